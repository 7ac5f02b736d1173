/*
 * Checks the parser that turns marked-up text into a list of shown characters, each with its own
 * styles, link index and byte position in the source. Helpers flatten a parse into short strings,
 * so a whole result fits in one table row. The main rule under test is that a tag takes effect
 * only when it is well formed and has a partner; otherwise its characters are shown as written.
 * UTF-8 decoding, colour parsing and very long unmatched markup are covered separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text/RichText.h"

namespace engine::ui {
namespace {

using core::Color32;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// One character's styles written as a short code: b, i, u, s<size>, c<r>,<g>,<b>,<a>, l<link>.
std::string Styles(const RichChar& c) {
    // The order of the codes is fixed, so bold italic reads "bi" whichever tag came first. A plain
    // character gives an empty string.
    std::string out;
    if (c.bold) out += "b";
    if (c.italic) out += "i";
    if (c.underline) out += "u";
    // A size of 0 or less means that no size tag applies; the cast drops any fraction.
    if (c.size > 0) {
        out += 's';
        out += std::to_string(static_cast<int>(c.size));
    }
    if (c.color) {
        out += 'c';
        const int channels[] = {c.color->r, c.color->g, c.color->b, c.color->a};
        for (int k = 0; k < 4; ++k) {
            if (k) out += ',';
            out += std::to_string(channels[k]);
        }
    }
    // Link 0 is a real link, so "none" has to be negative.
    if (c.link >= 0) {
        out += 'l';
        out += std::to_string(c.link);
    }
    return out;
}

// Narrows each code to one byte, so it suits ASCII sources only; the tests with other characters
// compare codes directly.
std::string Shown(const RichTextParse& parse) {
    std::string out;
    for (const RichChar& c : parse.chars) out += static_cast<char>(c.code);
    return out;
}

// One row of the parse table. When the styles text is empty, every shown character is expected to
// be plain, which saves writing out the separators for long malformed inputs.
struct ParseCase {
    const char* source;
    const char* shown;
    // Styles of each shown character, "|"-separated.
    const char* styles;
};

// The bar goes between characters, so n characters give n - 1 bars: two plain ones read "|", and a
// bold one followed by a plain one reads "b|".
std::string JoinedStyles(const RichTextParse& parse) {
    std::string out;
    for (std::size_t k = 0; k < parse.chars.size(); ++k) {
        if (k) out += "|";
        out += Styles(parse.chars[k]);
    }
    return out;
}

TEST(RichText, ParsesTagsAndKeepsMalformedOnesAsText) {
    // In the row with "<<b>x</b>>", the stray brackets are shown and the tag between them still
    // works, giving "<x>" with only the x bold.
    const ParseCase cases[] = {
        {"ab", "ab", "|"},
        {"<b>a</b>b", "ab", "b|"},
        {"<i>a</i>", "a", "i"},
        {"<u>a</u>", "a", "u"},
        {"<size=30>a</size>b", "ab", "s30|"},
        {"<color=red>a</color>", "a", "c255,0,0,255"},
        {"<color=#00FF0080>a</color>", "a", "c0,255,0,128"},
        {"<color=\"blue\">a</color>", "a", "c0,0,255,255"},
        {"<#7f7fe5>a</color>", "a", "c127,127,229,255"},
        {"<color=#f00>a</color>", "a", "c255,0,0,255"},
        // Nested: the innermost tag of a kind wins, the outer one comes back after it closes.
        {"<color=red>a<color=blue>b</color>c</color>", "abc",
         "c255,0,0,255|c0,0,255,255|c255,0,0,255"},
        {"<b>a<i>b</i></b>", "ab", "b|bi"},
        {"<size=10>a<size=20>b</size>c</size>", "abc", "s10|s20|s10"},
        // Kinds may cross.
        {"<b>a<i>b</b>c</i>", "abc", "b|bi|i"},
        // Never closed, closed without opening, unknown, broken values: shown as written.
        {"<b>a", "<b>a", "|||"},
        {"a</b>", "a</b>", "||||"},
        {"<x>a</x>", "<x>a</x>", "|||||||"},
        {"<color=#12>a</color>", "<color=#12>a</color>", ""},
        {"<color=nocolor>a</color>", "<color=nocolor>a</color>", ""},
        {"<size=0>a</size>", "<size=0>a</size>", ""},
        {"<size=-3>a</size>", "<size=-3>a</size>", ""},
        {"<size=ab>a</size>", "<size=ab>a</size>", ""},
        {"<b", "<b", "|"},
        {"a < b > c", "a < b > c", ""},
        {"<<b>x</b>>", "<x>", "|b|"},
        {"<b>a</i>", "<b>a</i>", ""},
        {"<b=1>a</b>", "<b=1>a</b>", ""},
        {"<link=\"x>a</link>", "<link=\"x>a</link>", ""},
        {"</>", "</>", ""},
        {"<>", "<>", ""},
        // The outer bold has no partner and is shown; the inner pair works.
        {"<b><b>a</b>", "<b>a", "|||b"},
    };
    for (const ParseCase& c : cases) {
        const RichTextParse parse = RichText::Parse(c.source);
        EXPECT_EQ(Shown(parse), c.shown) << c.source;
        // An empty expectation cannot go through JoinedStyles, which would return bars for several
        // plain characters, so each character is checked by itself.
        if (c.styles[0] != '\0') {
            EXPECT_EQ(JoinedStyles(parse), c.styles) << c.source;
        } else {
            for (const RichChar& ch : parse.chars) EXPECT_EQ(Styles(ch), "") << c.source;
        }
    }
}

TEST(RichText, LinksCarryTheirIdsInOrder) {
    const RichTextParse parse = RichText::Parse(
        "go <link=\"https://a.b/c?d=1&e=2\">here</link> or <link=two>there</link> "
        "<link=\"\">x</link>");
    // A character stores an index into this list, not the id itself. The first id holds =, & and
    // ?, which must not end the quoted value early.
    ASSERT_EQ(parse.linkIds, (std::vector<std::string>{"https://a.b/c?d=1&e=2", "two", ""}));
    EXPECT_EQ(Shown(parse), "go here or there x");
    std::string links;
    for (const RichChar& c : parse.chars)
        links += c.link < 0 ? '.' : static_cast<char>('0' + c.link);
    // A dot stands for no link and a digit for the link's index, which works for up to ten links.
    // The three dots are "go ", the four after 0000 are " or ".
    EXPECT_EQ(links, "...0000....11111.2");
}

TEST(RichText, TheShortenedLinkMarkupReadsAsAColoredUnderlinedLink) {
    const RichTextParse parse = RichText::Parse(
        "Mail <#7f7fe5><u><link=\"https://www.example.org/x\">www.example.org</link></u></color>!");
    EXPECT_EQ(Shown(parse), "Mail www.example.org!");
    ASSERT_EQ(parse.linkIds.size(), 1u);
    EXPECT_EQ(parse.linkIds[0], "https://www.example.org/x");
    for (std::size_t k = 0; k < parse.chars.size(); ++k) {
        // "Mail " takes positions 0 to 4 and the 15 characters of the address 5 to 19, so the
        // exclamation mark at 20 must be plain again.
        const bool inLink = k >= 5 && k < 20;
        EXPECT_EQ(parse.chars[k].link, inLink ? 0 : -1) << k;
        EXPECT_EQ(parse.chars[k].underline, inLink) << k;
        EXPECT_EQ(parse.chars[k].color.has_value(), inLink) << k;
        if (inLink) {
            // Hex 7f is 127 and e5 is 229; alpha is 255 when the tag gives none.
            EXPECT_EQ(*parse.chars[k].color, (Color32{127, 127, 229, 255}));
        }
    }
}

TEST(RichText, WithoutRichTextEveryCharacterIsPlain) {
    // With the flag off, even well-formed tags stay in the text as ordinary characters.
    const RichTextParse parse = RichText::Parse("<b>a</b>", false);
    EXPECT_EQ(Shown(parse), "<b>a</b>");
    for (const RichChar& c : parse.chars) EXPECT_FALSE(c.bold);
}

TEST(RichText, SourceIndicesPointAtTheCharactersBytes) {
    const RichTextParse parse = RichText::Parse("<b>\xC3\xA9</b>x");
    ASSERT_EQ(parse.chars.size(), 2u);
    EXPECT_EQ(parse.chars[0].code, U'\u00E9');
    // Indices count bytes of the source, tags included. The opening tag fills bytes 0 to 2, the
    // accented letter 3 and 4, and the closing tag 5 to 8, so x is at 9.
    EXPECT_EQ(parse.chars[0].sourceIndex, 3);
    EXPECT_EQ(parse.chars[1].code, U'x');
    EXPECT_EQ(parse.chars[1].sourceIndex, 9);
}

TEST(RichText, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        std::string bytes;
        std::u32string codes;
    };
    // A broken sequence costs one replacement character per bad byte: the two overlong bytes give
    // two, the three of the surrogate give three. A valid byte after a broken one is kept, as the
    // bracket shows.
    const Case cases[] = {
        {"a\xC3\xA9", U"a\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", U"\uFFFD"},                      // cut short
        {"\xC3(", U"\uFFFD("},                    // bad continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xFF", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> codes;
        std::vector<int> offsets;
        RichText::DecodeUtf8(c.bytes, codes, offsets);
        EXPECT_EQ(std::u32string(codes.begin(), codes.end()), c.codes);
        // Both lists are filled in step, one offset for each code, so they can be indexed
        // together.
        EXPECT_EQ(codes.size(), offsets.size());
    }
}

TEST(RichText, ParsesColorsByNameAndHex) {
    EXPECT_EQ(RichText::ParseColor("red"), kRed);
    EXPECT_EQ(RichText::ParseColor("BLUE"), kBlue);
    EXPECT_EQ(RichText::ParseColor("#0000ff"), kBlue);
    EXPECT_EQ(RichText::ParseColor("#FF000080"), (Color32{255, 0, 0, 128}));
    // Each digit of the short form is doubled, so the last 8 becomes hex 88, which is 136, while
    // 80 in the long form is 128.
    EXPECT_EQ(RichText::ParseColor("#f008"), (Color32{255, 0, 0, 136}));
    // Hex forms have 3, 4, 6 or 8 digits; the others here have 0, 2, 5, 7 and 10. Names must match
    // as a whole, so "reddish" is not red.
    for (const char* bad :
         {"", "#", "#12", "#12345", "#1234567", "#gg0000", "reddish", "#ff00ff00ff"}) {
        EXPECT_FALSE(RichText::ParseColor(bad).has_value()) << bad;
    }
}

TEST(RichText, HostileMarkupStaysLinearAndShowsEverything) {
    std::string source;
    // Makes 10000 bold tags and 10000 unfinished link tags, 100000 bytes in all. A parser that
    // searched the rest of the text for each tag's partner would take quadratic time on this.
    for (int k = 0; k < 20000; ++k) source += k % 2 ? "<link=\"" : "<b>";
    const RichTextParse parse = RichText::Parse(source);
    // Every opening tag is unmatched, so every byte is shown.
    EXPECT_EQ(parse.chars.size(), source.size());
    // StripTags keeps the text between matched tags and drops the tags themselves.
    EXPECT_EQ(RichText::StripTags("<b>a</b><u>b</u>"), "ab");
}

}  // namespace
}  // namespace engine::ui
