/*
 * Checks which places among a page's tiles go to promotions, and which feed texts are accepted as
 * a package id for a store link.
 */
#include "glow/GlowPromo.h"

#include <gtest/gtest.h>

namespace colorwood::glow {
namespace {

TEST(GlowPromoTest, TilesGoEverySixthPlaceBeforeThePagesLastSeven) {
    struct Case {
        int children;
        int entries;
        std::vector<int> positions;
    };
    // Places are 5, 11, 17 and so on, below children - 7. With 12 tiles the limit is 5, so 5 is
    // out; with 13 it is 6 and 5 fits. At 40 tiles the number of entries sets the end.
    for (const Case& c : {Case{6, 3, {}}, Case{12, 3, {}}, Case{13, 3, {5}}, Case{20, 5, {5, 11}},
                          Case{40, 3, {5, 11, 17}}, Case{40, 0, {}}}) {
        EXPECT_EQ(GlowPromo::Positions(c.children, c.entries), c.positions)
            << c.children << " tiles, " << c.entries << " apps";
    }
}

TEST(GlowPromoTest, OnlyAPackageIdBecomesAStoreLink) {
    EXPECT_EQ(GlowPromo::StoreUrl("org.colorwood.bubblegarden"),
              "market://details?id=org.colorwood.bubblegarden");
    EXPECT_EQ(GlowPromo::StoreUrl("com.Example_2.app"), "market://details?id=com.Example_2.app");
    for (const char* bad : {"", "app", "com.", ".com.app", "com..app", "1com.app", "com.app&x=1",
                            "javascript:alert(1)", "https://example.org", "com.app/../../x",
                            "com.app id", "com.app\n"}) {
        EXPECT_FALSE(GlowPromo::StoreUrl(bad)) << bad;
    }
    // Well formed but 302 characters long, so it is refused for its length.
    EXPECT_FALSE(GlowPromo::StoreUrl("a." + std::string(300, 'b')));
}

}  // namespace
}  // namespace colorwood::glow
