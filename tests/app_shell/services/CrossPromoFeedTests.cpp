#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_shell/services/CrossPromoFeed.h"

namespace colorwood {
namespace {

using Strings = std::vector<std::string>;

struct FeedCase {
    const char* feed;
    Strings ids;
    Strings packages;
};

void ExpectEntries(const std::vector<CrossPromoFeed::Entry>& entries, const FeedCase& c) {
    Strings ids, packages;
    for (const CrossPromoFeed::Entry& entry : entries) {
        ids.push_back(entry.id);
        packages.push_back(entry.packageId);
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(packages, c.packages);
}

TEST(CrossPromoFeed, ParseKeepsEveryWholeEntryInOrder) {
    const FeedCase cases[] = {
        {"", {}, {}},
        {"1|org.a.one;2|org.b.two", {"1", "2"}, {"org.a.one", "org.b.two"}},
        // Entries without a bar or with an empty half are skipped; duplicates are kept.
        {"junk;|org.x;4|;5|org.e;;5|org.f;", {"5", "5"}, {"org.e", "org.f"}},
        {"7|org.colorwood.app", {"7"}, {"org.colorwood.app"}},
        // Spaces and line ends around entries and their halves do not count.
        {" 3|pkg.a ;\r\n5 | pkg.b\n;", {"3", "5"}, {"pkg.a", "pkg.b"}},
        // Ids and package ids go into addresses, file names and store links: only plain ones.
        {"../3|org.a;3?x|org.a;3#|org.a;a3|org.a;-1|org.a;1234567890|org.a;9|org.ok",
         {"9"},
         {"org.ok"}},
        {"1|org.a&b;2|org:a;3|org a;4|org;5|.org.a;6|org..a;7|org.a.;8|org.9a;9|Org.A_1",
         {"9"},
         {"Org.A_1"}},
        {"1|org.a|b;2|org.b", {"2"}, {"org.b"}},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.feed);
        ExpectEntries(CrossPromoFeed::Parse(c.feed), c);
    }
}

TEST(CrossPromoFeed, AHugeFeedGivesItsFirstUsableEntriesOnly) {
    std::string feed = "junk;";
    for (int i = 0; i < 100000; ++i)
        feed += std::to_string(i) + "|org.colorwood.app" + std::to_string(i) + ";";
    auto entries = CrossPromoFeed::Parse(feed);
    ASSERT_EQ(entries.size(), CrossPromoFeed::kMaxEntries);
    EXPECT_EQ(entries.front().id, "0");
    EXPECT_EQ(entries.back().id, std::to_string(CrossPromoFeed::kMaxEntries - 1));
    EXPECT_EQ(CrossPromoFeed::IconFileName(entries.back()), "35.png");
}

TEST(CrossPromoFeed, OtherAppsDropThisAppAndRepeatedIds) {
    const FeedCase cases[] = {
        {"", {}, {}},
        {"1|org.a.one;2|org.colorwood.app;3|org.c", {"1", "3"}, {"org.a.one", "org.c"}},
        {"junk;|org.x;4|;5|org.e;;5|org.f;", {"5"}, {"org.e"}},
        // This app's own entry is known even with a line end after it.
        {"1|org.a.one;2|org.colorwood.app\n", {"1"}, {"org.a.one"}},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.feed);
        ExpectEntries(CrossPromoFeed::OtherApps(c.feed, "org.colorwood.app"), c);
    }
}

}  // namespace
}  // namespace colorwood
