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
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.feed);
        ExpectEntries(CrossPromoFeed::Parse(c.feed), c);
    }
}

TEST(CrossPromoFeed, OtherAppsDropThisAppAndRepeatedIds) {
    const FeedCase cases[] = {
        {"", {}, {}},
        {"1|org.a.one;2|org.colorwood.app;3|org.c", {"1", "3"}, {"org.a.one", "org.c"}},
        {"junk;|org.x;4|;5|org.e;;5|org.f;", {"5"}, {"org.e"}},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.feed);
        ExpectEntries(CrossPromoFeed::OtherApps(c.feed, "org.colorwood.app"), c);
    }
}

}  // namespace
}  // namespace colorwood
