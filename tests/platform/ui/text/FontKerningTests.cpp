#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/text/FontKerning.h"

namespace engine::ui {
namespace {

// A positioning table written out by hand: a "kern" feature with a glyph-pair lookup and a
// class-pair lookup behind an extension, and a "liga" feature whose pair lookup must be ignored.
std::vector<std::uint8_t> HandMadeTable() {
    std::vector<std::uint8_t> t;
    auto u16 = [&](int v) {
        t.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        t.push_back(static_cast<std::uint8_t>(v & 0xFF));
    };
    auto tag = [&](const char* s) { t.insert(t.end(), s, s + 4); };
    // Header at 0: version 1.0, script list at 10, feature list at 12, lookup list at 40.
    u16(1), u16(0), u16(10), u16(12), u16(40);
    u16(0);  // 10: empty script list
    // 12: feature list: "kern" -> lookups 0 and 1 (at +14), "liga" -> lookup 2 (at +22).
    u16(2), tag("kern"), u16(14), tag("liga"), u16(22);
    u16(0), u16(2), u16(0), u16(1);  // 26
    u16(0), u16(1), u16(2);          // 34
    // 40: lookup list with lookups at 48, 84 and 172.
    u16(3), u16(8), u16(44), u16(132);
    // 48: lookup 0, pair adjustment, one subtable at +8.
    u16(2), u16(0), u16(1), u16(8);
    // 56: glyph pairs, coverage at +12, x advance only, one pair set at +18.
    u16(1), u16(12), u16(0x4), u16(0), u16(1), u16(18);
    u16(1), u16(1), u16(5);                      // 68: coverage {5}
    u16(2), u16(7), u16(-30), u16(9), u16(-40);  // 74: 5+7 -30, 5+9 -40
    // 84: lookup 1, extension, one subtable at +8 pointing 8 further.
    u16(9), u16(0), u16(1), u16(8);
    u16(1), u16(2), u16(0), u16(8);  // 92
    // 100: class pairs: coverage +40, x placement and x advance, classes +50 and +62, 3 x 2.
    u16(2), u16(40), u16(0x5), u16(0), u16(50), u16(62), u16(3), u16(2);
    u16(0), u16(0), u16(0), u16(0);                   // first class 0
    u16(0), u16(-11), u16(99), u16(-22);              // first class 1
    u16(0), u16(-33), u16(0), u16(-44);               // first class 2
    u16(2), u16(1), u16(10), u16(12), u16(0);         // 140: coverage 10..12
    u16(1), u16(10), u16(3), u16(0), u16(1), u16(2);  // 150: classes of 10, 11, 12
    u16(2), u16(1), u16(20), u16(21), u16(1);         // 162: 20..21 are second class 1
    // 172: lookup 2 under "liga".
    u16(2), u16(0), u16(1), u16(8);
    u16(1), u16(12), u16(0x4), u16(0), u16(1), u16(18);
    u16(1), u16(1), u16(5);
    u16(1), u16(7), u16(-999);
    return t;
}

struct Pair {
    std::uint16_t left;
    std::uint16_t right;
    int value;
};

const Pair kPairs[] = {
    {5, 7, -30},   {5, 9, -40},   {5, 8, 0},    {6, 7, 0},   {11, 20, -22}, {11, 21, -22},
    {11, 25, -11}, {12, 20, -44}, {12, 3, -33}, {10, 20, 0}, {13, 20, 0},   {7, 5, 0},
};

TEST(FontKerning, ReadsGlyphPairsAndClassPairsOfTheKernFeature) {
    const FontKerning kerning(HandMadeTable());
    ASSERT_FALSE(kerning.empty());
    for (const Pair& p : kPairs) {
        EXPECT_EQ(kerning.Get(p.left, p.right), p.value) << p.left << "+" << p.right;
    }
}

TEST(FontKerning, CutOrScrambledTablesGiveNoWrongValues) {
    const std::vector<std::uint8_t> table = HandMadeTable();
    for (std::size_t length = 0; length < table.size(); ++length) {
        const FontKerning kerning(std::vector<std::uint8_t>(table.begin(), table.begin() + length));
        for (const Pair& p : kPairs) {
            const int value = kerning.Get(p.left, p.right);
            EXPECT_TRUE(value == 0 || value == p.value)
                << length << ": " << p.left << "+" << p.right;
        }
    }
    // Every 16-bit field set to 0xFFFF in turn: offsets and counts point far outside.
    for (std::size_t at = 0; at + 1 < table.size(); at += 2) {
        std::vector<std::uint8_t> broken = table;
        broken[at] = 0xFF;
        broken[at + 1] = 0xFF;
        const FontKerning kerning(std::move(broken));
        for (const Pair& p : kPairs) kerning.Get(p.left, p.right);
    }
    EXPECT_TRUE(FontKerning({0, 2, 0, 0}).empty());
    EXPECT_EQ(FontKerning().Get(5, 7), 0);
}

}  // namespace
}  // namespace engine::ui
