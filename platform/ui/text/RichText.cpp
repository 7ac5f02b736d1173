/*
 * Turns marked-up UTF-8 into a flat list of styled code points. Tokenize cuts the source into text
 * runs and well-formed tags, MatchTags marks the tags that have a partner, and Parse then walks
 * the tokens in order, keeping the open styles on stacks and stamping the current ones on each
 * decoded character. Positions stay byte offsets into the source throughout, so a character can be
 * traced back to where it was written. StripTags goes through the same parse and encodes the
 * result again, so both agree on what counts as a tag.
 */
#include "platform/ui/text/RichText.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace engine::ui {
namespace {

// Count must stay last: it sizes the array of stacks in MatchTags, which is indexed by kind. A new
// kind also needs a name in KindFromName and a case in Parse.
enum class TagKind { Color, Bold, Italic, Underline, Size, Link, Count };

// Longest tag looked at: a longer "<..." is text. Keeps hostile strings from making the scan
// for a closing '>' quadratic.
constexpr std::size_t kMaxTagLength = 2048;

// A text run or a tag, covering the bytes [begin, end). For a text run the fields after isTag mean
// nothing; color, size and linkId are filled only on an opening tag of the matching kind.
struct Token {
    int begin = 0;  // bytes of the source
    int end = 0;
    bool isTag = false;
    TagKind kind = TagKind::Color;
    bool closing = false;
    // Set by MatchTags on both halves of a pair. Parse prints a tag without it as text.
    bool matched = false;
    core::Color32 color;
    float size = 0.0f;
    std::string linkId;
};

// Works byte by byte. The cast to unsigned char matters: where char is signed, UTF-8 bytes above
// 0x7F are negative, and tolower is undefined for those.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Ignores case, so <B> can be closed by </b>. An empty name matches nothing, which is why "<>" and
// "</>" stay text.
std::optional<TagKind> KindFromName(std::string_view name) {
    const std::string n = Lower(name);
    if (n == "color") return TagKind::Color;
    if (n == "b") return TagKind::Bold;
    if (n == "i") return TagKind::Italic;
    if (n == "u") return TagKind::Underline;
    if (n == "size") return TagKind::Size;
    if (n == "link") return TagKind::Link;
    return std::nullopt;
}

// Takes off the quotes only as a pair. The size check keeps a lone quote, which is both front and
// back, from being cut twice.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A positive decimal number ("24", "12.5"); anything else is empty.
std::optional<float> ParseSize(std::string_view value) {
    // Sixteen characters at most keep the value far inside the range of a float, so strtof cannot
    // overflow to infinity.
    if (value.empty() || value.size() > 16) return std::nullopt;
    int dots = 0;
    // strtof alone would also take signs, exponents, hex and "inf", so only digits and dots are
    // let through to it. "12." and ".5" pass.
    for (char c : value) {
        if (c == '.') {
            ++dots;
        } else if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    if (dots > 1 || value == ".") return std::nullopt;
    const std::string text(value);
    const float size = std::strtof(text.c_str(), nullptr);
    // Zero has to be refused because a RichChar size of 0 means that no size tag applies.
    if (!(size > 0.0f)) return std::nullopt;
    return size;
}

// Reads the tag starting at source[pos] == '<'. On success fills token and returns true.
bool ReadTag(std::string_view source, std::size_t pos, Token& token) {
    // The closing '>' must lie below this limit, so a tag is at most kMaxTagLength bytes with both
    // brackets. It also stops at the end of the source, so the scans below can index freely while
    // they are under it.
    const std::size_t limit = std::min(source.size(), pos + kMaxTagLength);
    std::size_t i = pos + 1;
    token.begin = static_cast<int>(pos);
    token.isTag = true;
    if (i < limit && source[i] == '/') {
        token.closing = true;
        ++i;
    }
    // Everything up to '>' (or up to the closing quote of a quoted value, then '>').
    std::size_t nameEnd = i;
    // A name is letters only and must be followed directly by '=' or '>'. "<b >" therefore fails
    // at the check for '>' and stays text.
    while (nameEnd < limit && std::isalpha(static_cast<unsigned char>(source[nameEnd]))) {
        ++nameEnd;
    }
    const std::string_view name = source.substr(i, nameEnd - i);
    std::string_view value;
    bool hasValue = false;
    std::size_t close = nameEnd;
    // The '#' stays in the slice because ParseColor needs it to tell digits from a name. For
    // "<#F00>" at 0, nameEnd is 1 and end is 5, so "#F00" is parsed and the token ends at 6.
    if (!token.closing && name.empty() && nameEnd < limit && source[nameEnd] == '#') {
        // The short color form <#RRGGBB>.
        std::size_t end = nameEnd;
        while (end < limit && source[end] != '>' && source[end] != '<') ++end;
        if (end >= limit || source[end] != '>') return false;
        const auto color = RichText::ParseColor(source.substr(nameEnd, end - nameEnd));
        if (!color) return false;
        token.kind = TagKind::Color;
        token.color = *color;
        token.end = static_cast<int>(end + 1);
        return true;
    }
    // A closing tag takes no value: for "</color=red>" this is skipped, and the '=' then fails the
    // check for '>'.
    if (close < limit && source[close] == '=' && !token.closing) {
        hasValue = true;
        std::size_t start = close + 1;
        std::size_t end = start;
        if (end < limit && source[end] == '"') {
            // Inside quotes '<' and '>' are ordinary characters, so <link="a>b"> has the id a>b.
            // The slice keeps both quotes; Unquote removes them later.
            ++end;
            while (end < limit && source[end] != '"') ++end;
            if (end >= limit) return false;
            ++end;  // past the closing quote
        } else {
            while (end < limit && source[end] != '>' && source[end] != '<') ++end;
        }
        value = source.substr(start, end - start);
        close = end;
    }
    if (close >= limit || source[close] != '>') return false;
    const auto kind = KindFromName(name);
    if (!kind) return false;
    token.kind = *kind;
    token.end = static_cast<int>(close + 1);
    if (token.closing) return true;
    switch (*kind) {
        case TagKind::Color: {
            if (!hasValue) return false;
            const auto color = RichText::ParseColor(Unquote(value));
            if (!color) return false;
            token.color = *color;
            return true;
        }
        case TagKind::Size: {
            if (!hasValue) return false;
            const auto size = ParseSize(Unquote(value));
            if (!size) return false;
            token.size = *size;
            return true;
        }
        case TagKind::Link:
            if (!hasValue) return false;
            // An empty id is accepted, as in <link=>, whereas an empty color or size makes the tag
            // text.
            token.linkId = std::string(Unquote(value));
            return true;
        default:
            // Bold, italic and underline take no value, so "<b=1>" is text.
            return !hasValue;
    }
}

// The tokens cover the source in order, without gaps or overlaps, which is what lets Parse show
// every byte that is not part of a matched tag. An empty source gives no tokens; without richText
// a source that is not empty gives one.
std::vector<Token> Tokenize(std::string_view source, bool richText) {
    std::vector<Token> tokens;
    std::size_t pos = 0;
    // Joins a piece to the text token it touches, so "a<c" ends up as one token although it is
    // added in three pieces.
    auto addText = [&](std::size_t begin, std::size_t end) {
        if (begin >= end) return;
        if (!tokens.empty() && !tokens.back().isTag &&
            tokens.back().end == static_cast<int>(begin)) {
            tokens.back().end = static_cast<int>(end);
            return;
        }
        Token t;
        t.begin = static_cast<int>(begin);
        t.end = static_cast<int>(end);
        tokens.push_back(t);
    };
    while (pos < source.size()) {
        if (richText && source[pos] == '<') {
            // A fresh token for each try, since ReadTag may have filled in some fields before it
            // fails.
            Token tag;
            if (ReadTag(source, pos, tag)) {
                pos = static_cast<std::size_t>(tag.end);
                tokens.push_back(std::move(tag));
                continue;
            }
            // Only the '<' itself becomes text and the scan goes on at the next byte, so in "<<b>"
            // the tag is still found.
            addText(pos, pos + 1);
            ++pos;
            continue;
        }
        std::size_t end = richText ? source.find('<', pos) : std::string_view::npos;
        if (end == std::string_view::npos) end = source.size();
        addText(pos, end);
        pos = end;
    }
    return tokens;
}

// Pairs each closing tag with the innermost open tag of its kind; what stays unpaired is text.
void MatchTags(std::vector<Token>& tokens) {
    // Separate stacks let kinds cross: in "<b><i></b></i>" both pairs match. They hold token
    // indices.
    std::array<std::vector<int>, static_cast<int>(TagKind::Count)> open;
    for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        auto& stack = open[static_cast<int>(t.kind)];
        if (!t.closing) {
            stack.push_back(i);
        } else if (!stack.empty()) {
            // In "<b>x<b>y</b>" the second tag is paired and the first stays on the stack
            // unmatched. Matched tags of one kind are thus properly nested, which Parse relies on
            // when it pops.
            tokens[stack.back()].matched = true;
            t.matched = true;
            stack.pop_back();
        }
    }
}

// Expects a valid code point, as DecodeUtf8 yields, and checks nothing. U+00E9 becomes 0xC0 | 3
// and 0x80 | 0x29, the bytes C3 A9.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    core::Color32 color;
};

// Names must be written in lower case here: ParseColor lowers only the text it is given before
// comparing.
constexpr NamedColor kNamedColors[] = {
    {"aqua", {0, 255, 255, 255}},        {"black", {0, 0, 0, 255}},
    {"blue", {0, 0, 255, 255}},          {"brown", {165, 42, 42, 255}},
    {"cyan", {0, 255, 255, 255}},        {"darkblue", {0, 0, 160, 255}},
    {"fuchsia", {255, 0, 255, 255}},     {"green", {0, 128, 0, 255}},
    {"grey", {128, 128, 128, 255}},      {"gray", {128, 128, 128, 255}},
    {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},
    {"magenta", {255, 0, 255, 255}},     {"maroon", {128, 0, 0, 255}},
    {"navy", {0, 0, 128, 255}},          {"olive", {128, 128, 0, 255}},
    {"orange", {255, 165, 0, 255}},      {"purple", {128, 0, 128, 255}},
    {"red", {255, 0, 0, 255}},           {"silver", {192, 192, 192, 255}},
    {"teal", {0, 128, 128, 255}},        {"white", {255, 255, 255, 255}},
    {"yellow", {255, 255, 0, 255}},
};

}  // namespace

std::optional<core::Color32> RichText::ParseColor(std::string_view value) {
    if (value.empty()) return std::nullopt;
    // Digits without '#' are looked up as a name, so "FF0000" is refused.
    if (value.front() != '#') {
        const std::string lower = Lower(value);
        for (const NamedColor& named : kNamedColors) {
            if (lower == named.name) return named.color;
        }
        return std::nullopt;
    }
    const std::string_view hex = value.substr(1);
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    std::array<int, 8> digits{};
    for (std::size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    // Alpha starts opaque, and the forms without an alpha part leave it so.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    if (hex.size() <= 4) {
        for (std::size_t i = 0; i < hex.size(); ++i) {
            // Times 17 repeats the digit: 8 becomes 0x88, which is 136, and F becomes 255.
            channels[i] = static_cast<std::uint8_t>(digits[i] * 17);
        }
    } else {
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            channels[i] = static_cast<std::uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
        }
    }
    return core::Color32{channels[0], channels[1], channels[2], channels[3]};
}

// Appends to both vectors without clearing them, one offset per code, so the two stay in step.
// Offsets count from the start of utf8, not of any larger string it was cut from.
void RichText::DecodeUtf8(std::string_view utf8, std::vector<char32_t>& codes,
                          std::vector<int>& offsets) {
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t code = 0;
        // The smallest code that needs this length. It rejects overlong forms: C0 80 decodes to 0,
        // below 0x80, and gives U+FFFD for each of its two bytes.
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        }
        // A length of 0 means the byte cannot start a character. The bound has to be tested here,
        // before the loop reads the following bytes.
        bool ok = length > 0 && i + length <= n;
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
            } else {
                code = (code << 6) | (next & 0x3F);
            }
        }
        if (ok && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) {
            ok = false;
        }
        offsets.push_back(static_cast<int>(i));
        if (!ok) {
            codes.push_back(0xFFFD);
            // Skipping one byte rather than the announced length saves valid text after a broken
            // sequence: E2 82 41 gives two U+FFFD and then 'A'.
            ++i;  // skip one byte and try again from the next
            continue;
        }
        codes.push_back(code);
        i += static_cast<std::size_t>(length);
    }
}

RichTextParse RichText::Parse(std::string_view utf8, bool richText) {
    std::vector<Token> tokens = Tokenize(utf8, richText);
    MatchTags(tokens);

    RichTextParse result;
    // These point into tokens, which must not be changed or resized from here on.
    std::vector<const Token*> colors;
    std::vector<const Token*> sizes;
    std::vector<int> links;
    // Counters are enough for the on/off styles: with <b> nested in <b>, the inner </b> leaves the
    // count at 1 and the text stays bold.
    int bold = 0;
    int italic = 0;
    int underline = 0;
    std::vector<char32_t> codes;
    std::vector<int> offsets;

    auto emit = [&](int begin, int end) {
        codes.clear();
        offsets.clear();
        DecodeUtf8(utf8.substr(begin, end - begin), codes, offsets);
        for (std::size_t k = 0; k < codes.size(); ++k) {
            RichChar c;
            c.code = codes[k];
            // DecodeUtf8 saw only this run, so the run's start is added to get back to an offset
            // in the whole source.
            c.sourceIndex = begin + offsets[k];
            if (!colors.empty()) c.color = colors.back()->color;
            if (!sizes.empty()) c.size = sizes.back()->size;
            c.bold = bold > 0;
            c.italic = italic > 0;
            c.underline = underline > 0;
            c.link = links.empty() ? -1 : links.back();
            result.chars.push_back(c);
        }
    };

    for (const Token& t : tokens) {
        // An unmatched tag is emitted from its own source bytes and takes the styles open around
        // it.
        if (!t.isTag || !t.matched) {
            emit(t.begin, t.end);
            continue;
        }
        const int delta = t.closing ? -1 : 1;
        switch (t.kind) {
            case TagKind::Color:
                if (t.closing) {
                    // No check for empty is needed: a matched closing tag has its opening tag
                    // earlier in the list, and that one was pushed.
                    colors.pop_back();
                } else {
                    colors.push_back(&t);
                }
                break;
            case TagKind::Size:
                if (t.closing) {
                    sizes.pop_back();
                } else {
                    sizes.push_back(&t);
                }
                break;
            case TagKind::Link:
                if (t.closing) {
                    links.pop_back();
                } else {
                    // The index is taken before the id is added, so it is that of the new entry.
                    // Two links with the same id get separate entries.
                    links.push_back(static_cast<int>(result.linkIds.size()));
                    result.linkIds.push_back(t.linkId);
                }
                break;
            case TagKind::Bold:
                bold += delta;
                break;
            case TagKind::Italic:
                italic += delta;
                break;
            case TagKind::Underline:
                underline += delta;
                break;
            case TagKind::Count:
                break;
        }
    }
    return result;
}

std::string RichText::StripTags(std::string_view utf8) {
    std::string out;
    // The loop holds a member of the returned temporary, which keeps the whole result alive until
    // the loop ends. A bad input byte comes out as the three bytes of U+FFFD, so the result can be
    // longer than the input.
    for (const RichChar& c : Parse(utf8).chars) AppendUtf8(out, c.code);
    return out;
}

}  // namespace engine::ui
