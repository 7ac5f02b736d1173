/*
 * Tests the link scanner and the markup built from its matches, without a scene. FindLinks gives
 * start and length of each address, Links turns these into substrings for comparison, and
 * ShortLink and WithLinks wrap an address in color, underline and link tags. The last test feeds
 * very long texts to check the scan limit and the use of the stack.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cross_promo/TestClick.h"

namespace colorwood {
namespace {

std::vector<std::string> Links(const std::string& text) {
    std::vector<std::string> found;
    // Matches come in text order and do not overlap, so the expected lists are ordered too.
    for (const TestClick::Match& m : TestClick::FindLinks(text))
        found.push_back(text.substr(m.start, m.length));
    return found;
}

TEST(TestClickTest, AddressesAreFoundAsTheLinkPatternReadsThem) {
    struct Case {
        const char* text;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"Visit https://colorwood.org/privacy today", {"https://colorwood.org/privacy"}},
        {"HTTP://A.B.COM and www.colorwood.org.", {"HTTP://A.B.COM", "www.colorwood.org."}},
        {"mail me at http://x.io?a=1&b=2#top!", {"http://x.io?a=1&b=2#top"}},
        // The host part gives back up to its last "." that two path characters follow.
        {"https://a.b.c/d.e", {"https://a.b.c/d.e"}},
        {"http://ab.c", {}},
        {"http://.co", {}},
        {"www.x", {}},
        {"no address here", {}},
        {"http://one.org http://two.org", {"http://one.org", "http://two.org"}},
        {"https://host:8080/x.html", {"https://host:8080/x.html"}},
        // "-" is not a host character, so a host with one starts its path there.
        {"https://my-site.com", {}},
        {"see www.my.site-x.com", {"www.my.site-x.com"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Links(c.text), c.links) << c.text;
}

TEST(TestClickTest, ShortLinkKeepsShortAddressesWhole) {
    const std::string of28 = "https://colorwood.org/abcdef";
    const std::string of29 = of28 + "g";
    ASSERT_EQ(of28.size(), 28u);
    // 28 characters is the longest address shown whole. One more and the visible part becomes the
    // first 9, three dots and the last 16, again 28, while the link tag keeps the full address.
    EXPECT_EQ(TestClick::ShortLink(of28),
              "<#7f7fe5><u><link=\"" + of28 + "\">" + of28 + "</link></u></color>");
    EXPECT_EQ(TestClick::ShortLink(of29),
              "<#7f7fe5><u><link=\"" + of29 + "\">https://c...wood.org/abcdefg</link></u></color>");
    EXPECT_EQ(
        TestClick::WithLinks("Go to www.colorwood.org now"),
        "Go to <#7f7fe5><u><link=\"www.colorwood.org\">www.colorwood.org</link></u></color> now");
}

TEST(TestClickTest, LongTextsAreScannedWithoutRecursion) {
    // A pattern library that recurses per character runs out of stack on a text like this.
    std::string hostile = "https://" + std::string(2'000'000, 'a') + ".bc";
    // The match needs the ".bc" that comes after two million letters, beyond the limit.
    EXPECT_TRUE(TestClick::FindLinks(hostile).empty());  // past the scanned part
    std::string many;
    for (int i = 0; i < 40000; ++i) many += "www.";
    auto found = TestClick::FindLinks(many);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].start, 0u);
    EXPECT_LE(found[0].length, TestClick::kMaxScannedText);
    std::string longLink = "http://" + std::string(50'000, 'a') + ".bc tail";
    ASSERT_EQ(TestClick::FindLinks(longLink).size(), 1u);
    // The 5 characters of " tail" are not part of the link; the 50010 before them still fit the
    // scanned part.
    EXPECT_EQ(TestClick::FindLinks(longLink)[0].length, longLink.size() - 5);
}

}  // namespace
}  // namespace colorwood
