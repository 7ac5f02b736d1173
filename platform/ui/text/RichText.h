#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine::ui {

// One character of a text after its markup has been read: the code point and the styles the
// tags around it gave it.
struct RichChar {
    char32_t code = 0;
    // Byte offset of the character in the source string.
    int sourceIndex = 0;
    // The color of the innermost <color> around it, if any.
    std::optional<core::Color32> color;
    // Font size from the innermost <size=N> around it, in the text's size units; 0: none.
    float size = 0.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Index into RichTextParse::linkIds of the innermost <link> around it, or -1.
    int link = -1;
};

struct RichTextParse {
    std::vector<RichChar> chars;
    // The id of every link, in the order the links open in the text.
    std::vector<std::string> linkIds;
};

// Reads the markup of a text: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (also quoted)
// and the short form <#RRGGBB>, each closed by </color>; <b>, <i>, <u>, <size=N> and
// <link="id"> (or <link=id>), each closed by its own closing tag. Tags of different kinds may
// cross; tags of one kind nest. A tag that is malformed, unknown, never closed, or a closing tag
// with nothing open, stays in the text as the characters it is written with, so a child never
// sees text vanish. Invalid UTF-8 bytes become U+FFFD.
class RichText {
public:
    // Parses utf8; with richText false every character is plain text.
    static RichTextParse Parse(std::string_view utf8, bool richText = true);

    // A color name (black, white, red, lime, ..., case-insensitive) or #RGB, #RGBA, #RRGGBB,
    // #RRGGBBAA. Empty for anything else.
    static std::optional<core::Color32> ParseColor(std::string_view value);

    // Decodes UTF-8 into code points with their byte offsets; invalid sequences give U+FFFD.
    static void DecodeUtf8(std::string_view utf8, std::vector<char32_t>& codes,
                           std::vector<int>& offsets);

    // Removes the markup: the characters Parse would show, as UTF-8.
    static std::string StripTags(std::string_view utf8);
};

}  // namespace engine::ui
