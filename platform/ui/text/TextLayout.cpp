/*
 * Turns a string and its settings into glyph quads, cursor positions, line boxes and link areas.
 * Populate parses the markup, settles on a font size, has Break measure the characters and cut
 * them into lines, and has Emit place the result. The steps share m_parse, m_measured and
 * m_breaking: each Break overwrites the last two, so the Break before Emit must be the one for the
 * final size. Work is done in pixels with y pointing up, and results are divided by the scale
 * factor on their way out. The GetPreferred functions stop after Break and reuse the same members,
 * but leave the quads of the last Populate alone.
 */
#include "platform/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {
namespace {

// Rounding slack when comparing a layout with its rectangle, pixels.
constexpr float kFitSlack = 0.01f;
// Limits the base size in text units. The pixel size of each character is clamped separately in
// Break.
constexpr int kMaxFontSize = 4096;

// Spaces end a word and do not count toward a line's width when they trail.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000; }
// '\r' falls under the control characters below, so "\r\n" breaks a line once.
bool IsBreak(char32_t c) { return c == '\n'; }
// Characters that take no room and draw nothing.
bool IsControl(char32_t c) { return (c < 0x20 && c != '\t' && c != '\n') || c == 0x200B; }

// Styles only add up: a tag can make italic base text bold and italic, but nothing in the markup
// takes the base style away.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
    const bool b = bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    const bool i = italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    if (b && i) return FontStyle::BoldAndItalic;
    if (b) return FontStyle::Bold;
    if (i) return FontStyle::Italic;
    return FontStyle::Normal;
}

// Both rely on TextAnchor running row by row with three columns: 5 gives column 2 and row 1, which
// Emit treats as right and middle.
int HorizontalIndex(TextAnchor a) { return static_cast<int>(a) % 3; }
int VerticalIndex(TextAnchor a) { return static_cast<int>(a) / 3; }

// Halves go up for negative values too: -2.5 gives -2, where std::round would give -3. Positions
// on either side of the pivot thus round in the same direction.
float Round(float v) { return std::floor(v + 0.5f); }

}  // namespace

// Measures every character at the given size, then fills lines greedily. maxWidth is in pixels,
// and 0 turns wrapping off. There is at least one line in the result, even for empty text.
// m_source must be set; the callers check it.
void TextLayout::Break(int size, const TextGenerationSettings& settings, float maxWidth,
                       Breaking& out) {
    out.lines.clear();
    out.brokeWord = false;
    out.widest = 0.0f;
    const std::vector<RichChar>& chars = m_parse.chars;
    const int n = static_cast<int>(chars.size());
    m_measured.resize(chars.size());
    // During best fit, sizes from tags shrink and grow with the base: with fontSize 20 and a tried
    // size of 10, <size=30> counts as 15.
    const float tagScale = settings.resizeTextForBestFit && settings.fontSize > 0
                               ? static_cast<float>(size) / static_cast<float>(settings.fontSize)
                               : 1.0f;
    const float scale = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
    for (int i = 0; i < n; ++i) {
        const RichChar& c = chars[i];
        Measured& m = m_measured[i];
        const float units = c.size > 0.0f ? c.size * tagScale : static_cast<float>(size);
        m.pixelSize = static_cast<int>(std::clamp(Round(units * scale), 1.0f, 512.0f));
        m.style = Combine(settings.fontStyle, c.bold, c.italic);
        // These still get an entry, so m_measured and chars share one index.
        if (IsBreak(c.code) || IsControl(c.code)) {
            m.advance = 0.0f;
        } else if (c.code == '\t') {
            // A tab is four spaces wide wherever it stands; there are no tab stops.
            m.advance = 4.0f * m_source->GetAdvance(' ', m.pixelSize, m.style);
        } else {
            m.advance = m_source->GetAdvance(c.code, m.pixelSize, m.style);
        }
    }

    const bool wrap = maxWidth > 0.0f;
    Line line;
    float x = 0.0f;         // pen after the last character placed
    float inkRight = 0.0f;  // right edge of the last non-space character
    // Ends the current line before index end and resets the pen for the next. The width stops at
    // the last ink, so trailing spaces do not shift centered or right-aligned text, and the
    // largest character sets the metrics of the whole line.
    auto closeLine = [&](int end) {
        line.count = end - line.first;
        line.width = inkRight;
        int largest = 0;
        for (int k = line.first; k < end; ++k) largest = std::max(largest, m_measured[k].pixelSize);
        if (largest == 0) {
            // An empty line is as tall as the character ending it, or the base size.
            largest =
                end < n ? m_measured[end].pixelSize
                        : (n > 0 ? m_measured[n - 1].pixelSize
                                 : static_cast<int>(std::clamp(Round(size * scale), 1.0f, 512.0f)));
        }
        line.metrics = m_source->GetFaceMetrics(largest);
        out.widest = std::max(out.widest, line.width);
        out.lines.push_back(line);
        line = Line{};
        line.first = end;
        x = 0.0f;
        inkRight = 0.0f;
    };
    // Pairs are kerned only within one line, size and style. The result depends on line.first, so
    // a letter that has just been moved to a new line gets none.
    auto kerning = [&](int i) -> float {
        if (i <= line.first) return 0.0f;
        const RichChar& a = chars[i - 1];
        const RichChar& b = chars[i];
        const Measured& ma = m_measured[i - 1];
        const Measured& mb = m_measured[i];
        if (ma.pixelSize != mb.pixelSize || ma.style != mb.style || IsSpace(a.code) ||
            IsSpace(b.code) || IsControl(a.code) || IsControl(b.code)) {
            return 0.0f;
        }
        return m_source->GetKerning(a.code, b.code, mb.pixelSize);
    };
    // The kerning has to move the pen before x is stored. The number of lines closed so far is the
    // index of the line being filled.
    auto place = [&](int i) {
        x += kerning(i);
        m_measured[i].x = x;
        m_measured[i].line = static_cast<int>(out.lines.size());
        x += m_measured[i].advance;
        if (!IsSpace(chars[i].code) && !IsControl(chars[i].code)) inkRight = x;
    };

    int i = 0;
    while (i < n) {
        const char32_t code = chars[i].code;
        // A line break belongs to the line it ends: "a\nb" gives the ranges [0, 2) and [2, 3). Its
        // x is the pen position, so a cursor can stand at the end of the line.
        if (IsBreak(code)) {
            m_measured[i].x = x;
            m_measured[i].line = static_cast<int>(out.lines.size());
            closeLine(i + 1);
            ++i;
            continue;
        }
        // Spaces are placed without a width check and may hang over the edge. They stay with the
        // word before them instead of opening the next line.
        if (IsSpace(code) || IsControl(code)) {
            place(i);
            ++i;
            continue;
        }
        // A word: the run up to the next space or line break.
        int end = i;
        while (end < n && !IsSpace(chars[end].code) && !IsBreak(chars[end].code)) ++end;
        if (!wrap) {
            for (int k = i; k < end; ++k) place(k);
            i = end;
            continue;
        }
        // Sums the same advances and kerning that place will use, so the decision agrees with the
        // result. No kerning is needed before the first letter, as a word follows a space, a
        // control character or the start of a line.
        float wordWidth = 0.0f;
        for (int k = i; k < end; ++k) {
            if (k > i) {
                const Measured& ma = m_measured[k - 1];
                const Measured& mb = m_measured[k];
                if (ma.pixelSize == mb.pixelSize && ma.style == mb.style &&
                    !IsControl(chars[k - 1].code) && !IsControl(chars[k].code)) {
                    wordWidth +=
                        m_source->GetKerning(chars[k - 1].code, chars[k].code, mb.pixelSize);
                }
            }
            wordWidth += m_measured[k].advance;
        }
        const bool lineHasContent = i > line.first;
        // With maxWidth 100, the pen at 70 and a word of 40, 110 is too wide, so the word starts a
        // new line at 0.
        if (lineHasContent && x + wordWidth > maxWidth + kFitSlack) closeLine(i);
        if (wordWidth > maxWidth + kFitSlack) {
            // Too wide for any line: split between letters, at least one letter per line.
            out.brokeWord = true;
            for (int k = i; k < end; ++k) {
                const float right = x + kerning(k) + m_measured[k].advance;
                // The test on line.first lets a letter wider than the whole line be placed anyway,
                // and avoids an empty line before it. After closeLine, place works out the kerning
                // again, now as 0.
                if (k > line.first && right > maxWidth + kFitSlack) closeLine(k);
                place(k);
            }
        } else {
            for (int k = i; k < end; ++k) place(k);
        }
        i = end;
    }
    // Runs even if nothing is left to place, which is what gives empty text its one line.
    closeLine(n);
    // A text ending in "\n" has an empty last line, as typing one would show.
}

// Height of the first n lines, from the ascender of the first to the descender of the last; n must
// not exceed the number of lines. With ascender 8, descender -2, lineHeight 12 and spacing 1, two
// lines have baselines at -8 and -20 and a height of 22.
float TextLayout::BlockHeight(const Breaking& breaking, int n, float lineSpacing) const {
    if (n <= 0) return 0.0f;
    float baseline = -breaking.lines[0].metrics.ascender;
    for (int k = 1; k < n; ++k) baseline -= breaking.lines[k].metrics.lineHeight * lineSpacing;
    return -(baseline + breaking.lines[n - 1].metrics.descender);
}

// Tries a size by really breaking the text, so m_breaking and m_measured afterwards belong to the
// tried size, whether it fits or not.
bool TextLayout::Fits(int size, const TextGenerationSettings& settings) {
    const float scale = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
    const float width = settings.generationExtents.x * scale;
    const float height = settings.generationExtents.y * scale;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    // A width of 0 would tell Break not to wrap at all, so an empty rectangle is given a tiny
    // width instead.
    Break(size, settings, wrap ? std::max(width, kFitSlack) : 0.0f, m_breaking);
    // A size that splits a word counts as too large, even if all its lines would fit.
    if (m_breaking.brokeWord) return false;
    if (m_breaking.widest > width + kFitSlack) return false;
    const int count = static_cast<int>(m_breaking.lines.size());
    return BlockHeight(m_breaking, count, settings.lineSpacing) <= height + kFitSlack;
}

// The old output is cleared before the check for a source, so without one the result is empty
// rather than left over from the last call.
void TextLayout::Populate(std::string_view text, const TextGenerationSettings& settings) {
    m_quads.clear();
    m_chars.clear();
    m_lines.clear();
    m_links.clear();
    m_glyphQuadCount = 0;
    m_usedSize = settings.fontSize;
    m_parse = RichText::Parse(text, settings.richText);
    if (!m_source) return;
    // Noted before any glyph is requested, to tell afterwards whether the atlas changed under the
    // quads.
    m_generation = m_source->atlasGeneration();

    int size = std::clamp(settings.fontSize, 1, kMaxFontSize);
    if (settings.resizeTextForBestFit) {
        int low = std::clamp(settings.resizeTextMinSize, 1, kMaxFontSize);
        // A maximum below the minimum is raised to it, leaving the minimum as the only candidate.
        int high = std::clamp(settings.resizeTextMaxSize, low, kMaxFontSize);
        // Larger sizes take more room, so the largest that fits is found by halving.
        while (low < high) {
            // Rounds up so that the range shrinks on each turn: with low 10 and high 11, mid is
            // 11. Rounding down would give 10 and, if that fits, loop forever.
            const int mid = low + (high - low + 1) / 2;
            if (Fits(mid, settings)) {
                low = mid;
            } else {
                high = mid - 1;
            }
        }
        // The minimum is used even if it does not fit; the search does not test it.
        size = low;
    }
    m_usedSize = size;

    const float scale = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
    const float width = settings.generationExtents.x * scale;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    // Needed after the search as well, since the last size tried may be one that was rejected.
    Break(size, settings, wrap ? std::max(width, kFitSlack) : 0.0f, m_breaking);
    Emit(settings);
    // Placing glyphs may grow or clear the atlas, which moves the coordinates of the glyphs
    // placed before; placing again finds them all in the atlas as it is now.
    if (m_source->atlasGeneration() != m_generation) {
        // The second pass reuses the line breaks and measurements; only the quads and their atlas
        // coordinates have to be made again.
        m_generation = m_source->atlasGeneration();
        Emit(settings);
        m_generation = m_source->atlasGeneration();
    }
}

// Starts from cleared output, so it can run twice in a row. It reads m_breaking and m_measured but
// does not change them.
void TextLayout::Emit(const TextGenerationSettings& settings) {
    m_quads.clear();
    m_chars.clear();
    m_lines.clear();
    m_links.clear();
    m_glyphQuadCount = 0;
    const float scale = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
    const float width = settings.generationExtents.x * scale;
    const float height = settings.generationExtents.y * scale;
    const std::vector<RichChar>& chars = m_parse.chars;
    const std::vector<Line>& lines = m_breaking.lines;

    int shown = static_cast<int>(lines.size());
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        // Drops whole lines from the end until the rest fits. If even the first is too tall, none
        // is shown.
        while (shown > 0 &&
               BlockHeight(m_breaking, shown, settings.lineSpacing) > height + kFitSlack) {
            --shown;
        }
    }
    const float blockHeight = BlockHeight(m_breaking, shown, settings.lineSpacing);

    // The rectangle in pixels around the pivot; lines are placed at whole pixels from its edges.
    const float xMin = -settings.pivot.x * width;
    // Positions are relative to the pivot, which is the origin: with height 100 and pivot.y 0.25
    // the top edge is at 75.
    const float yMax = (1.0f - settings.pivot.y) * height;
    float top = yMax;
    // A block taller than the rectangle makes the difference negative: centered text then sticks
    // out at both ends, bottom-aligned text at the top.
    switch (VerticalIndex(settings.alignment)) {
        case 1:
            top -= Round((height - blockHeight) * 0.5f);
            break;
        case 2:
            top -= Round(height - blockHeight);
            break;
        default:
            break;
    }

    const core::Color32 baseColor = core::Color32::FromColor(settings.color);
    auto colorOf = [&](const RichChar& c) {
        if (!c.color) return baseColor;
        core::Color32 color = *c.color;
        // A tag replaces the color, but its alpha is multiplied by that of the base, so fading the
        // whole text fades tagged parts too. Adding 127 rounds to nearest: 128 and 128 give 64.
        color.a = static_cast<std::uint8_t>((color.a * baseColor.a + 127) / 255);
        return color;
    };
    auto toLocal = [&](float px, float py) { return core::Vector2{px / scale, py / scale}; };

    // One entry per parsed character, including those that draw nothing or sit on a dropped line,
    // so indices match m_parse.chars. Characters on dropped lines get no cursor or line below.
    m_chars.resize(chars.size());
    for (std::size_t k = 0; k < chars.size(); ++k) {
        m_chars[k].code = chars[k].code;
        m_chars[k].link = chars[k].link;
        m_chars[k].advance = m_measured[k].advance / scale;
    }
    // Links without a visible area keep an entry too, so RichChar::link can index this directly.
    m_links.resize(m_parse.linkIds.size());
    for (std::size_t k = 0; k < m_links.size(); ++k) m_links[k].id = m_parse.linkIds[k];

    // Collected while the glyphs are placed and turned into quads afterwards, in pixels until
    // then.
    struct Underline {
        float left, right, baseline;
        int pixelSize;
        core::Color32 color;
    };
    std::vector<Underline> underlines;

    float baseline = 0.0f;
    for (int l = 0; l < shown; ++l) {
        const Line& line = lines[l];
        // The baseline adds up unrounded and only y is rounded, so fractions do not pile up: with
        // a step of 12.4, ten lines come to 124 and not 120.
        baseline = l == 0 ? -line.metrics.ascender
                          : baseline - line.metrics.lineHeight * settings.lineSpacing;
        const float y = top + Round(baseline);
        float offset = 0.0f;
        switch (HorizontalIndex(settings.alignment)) {
            case 1:
                offset = Round((width - line.width) * 0.5f);
                break;
            case 2:
                offset = Round(width - line.width);
                break;
            default:
                break;
        }
        const float x0 = xMin + offset;
        TextLineInfo info;
        info.firstChar = line.first;
        info.charCount = line.count;
        info.left = x0 / scale;
        info.width = line.width / scale;
        info.baseline = y / scale;
        info.top = (y + line.metrics.ascender) / scale;
        info.bottom = (y + line.metrics.descender) / scale;
        m_lines.push_back(info);

        // The end of the line's ink: trailing spaces carry no underline and no link area.
        int inkEnd = line.first + line.count;
        // Spaces between words lie before this end and do get underlined.
        while (inkEnd > line.first &&
               (IsSpace(chars[inkEnd - 1].code) || IsBreak(chars[inkEnd - 1].code) ||
                IsControl(chars[inkEnd - 1].code))) {
            --inkEnd;
        }
        for (int k = line.first; k < line.first + line.count; ++k) {
            const RichChar& c = chars[k];
            const Measured& m = m_measured[k];
            const float penX = x0 + Round(m.x);
            m_chars[k].cursor = toLocal(penX, y);
            m_chars[k].line = l;
            if (k < inkEnd) {
                // Rounds the sum rather than the advance, so it meets the rounded pen of the next
                // character when there is no kerning between them.
                const float right = x0 + Round(m.x + m.advance);
                if (c.underline) {
                    const core::Color32 color = colorOf(c);
                    // Extends the last underline while color and line stay the same. Comparing
                    // floats with == works here because both hold the same y of this line. The
                    // largest size in the run decides the thickness.
                    if (!underlines.empty() && k > line.first && chars[k - 1].underline &&
                        underlines.back().color == color && underlines.back().baseline == y) {
                        underlines.back().right = right;
                        underlines.back().pixelSize =
                            std::max(underlines.back().pixelSize, m.pixelSize);
                    } else {
                        underlines.push_back({penX, right, y, m.pixelSize, color});
                    }
                }
                if (c.link >= 0) {
                    std::vector<core::Rect>& rects = m_links[c.link].rects;
                    const core::Rect area{penX / scale, info.bottom, (right - penX) / scale,
                                          info.top - info.bottom};
                    // A link that wraps gets a new rectangle on each line, and so does one that
                    // resumes after a nested link.
                    if (k > line.first && chars[k - 1].link == c.link && !rects.empty()) {
                        core::Rect& last = rects.back();
                        // Measured from the start of the rectangle, so gaps or overlaps from
                        // kerning between letters are covered.
                        last.width = area.xMax() - last.x;
                    } else {
                        rects.push_back(area);
                    }
                }
            }
            // Must come after the cursor, underline and link steps, which spaces take part in.
            if (IsSpace(c.code) || IsBreak(c.code) || IsControl(c.code)) continue;
            const AtlasGlyph* glyph = m_source->RequestGlyph(c.code, m.pixelSize, m.style);
            if (!glyph || glyph->width <= 0 || glyph->height <= 0) continue;
            const float left = penX + static_cast<float>(glyph->left);
            const float glyphTop = y + static_cast<float>(glyph->top);
            const float right = left + static_cast<float>(glyph->width);
            const float bottom = glyphTop - static_cast<float>(glyph->height);
            const core::Rect& uv = glyph->uv;
            TextQuad quad;
            // Corners run from top left clockwise; the uv list below has to keep the same order.
            quad.position = {toLocal(left, glyphTop), toLocal(right, glyphTop),
                             toLocal(right, bottom), toLocal(left, bottom)};
            quad.uv = {core::Vector2{uv.x, uv.yMax()}, core::Vector2{uv.xMax(), uv.yMax()},
                       core::Vector2{uv.xMax(), uv.y}, core::Vector2{uv.x, uv.y}};
            quad.color = colorOf(c);
            quad.charIndex = k;
            m_quads.push_back(quad);
        }
    }
    // Taken before the underlines are added, so glyph quads come first and everything past this
    // count is an underline.
    m_glyphQuadCount = static_cast<int>(m_quads.size());

    if (!underlines.empty()) {
        const core::Rect solid = m_source->SolidUV();
        // All four corners use one point in the middle of the solid area, so filtering cannot pull
        // in neighboring pixels of the atlas.
        const core::Vector2 uv = solid.center();
        for (const Underline& u : underlines) {
            const FaceMetrics metrics = m_source->GetFaceMetrics(u.pixelSize);
            const float thickness = std::max(1.0f, Round(metrics.underlineThickness));
            // Treats underlinePosition as the middle of the stroke: at -2 with thickness 2, it
            // runs from 3 to 1 below the baseline. The minimum thickness of one pixel keeps small
            // text underlined.
            const float bottom = u.baseline + Round(metrics.underlinePosition - thickness * 0.5f);
            const float topY = bottom + thickness;
            TextQuad quad;
            quad.position = {toLocal(u.left, topY), toLocal(u.right, topY),
                             toLocal(u.right, bottom), toLocal(u.left, bottom)};
            quad.uv = {uv, uv, uv, uv};
            quad.color = u.color;
            quad.charIndex = -1;
            m_quads.push_back(quad);
        }
    }
}

// Takes p in the same units and origin as the output, relative to the pivot. Edges count as
// inside, and where areas touch or overlap the link that opens first wins; -1 means no link.
int TextLayout::FindLinkAt(core::Vector2 p) const {
    for (std::size_t k = 0; k < m_links.size(); ++k) {
        for (const core::Rect& r : m_links[k].rects) {
            if (p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax()) {
                return static_cast<int>(k);
            }
        }
    }
    return -1;
}

float TextLayout::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    if (!m_source) return 0.0f;
    m_parse = RichText::Parse(text, settings.richText);
    TextGenerationSettings s = settings;
    // With best fit off, sizes from tags are not rescaled and the answer is for fontSize itself.
    s.resizeTextForBestFit = false;
    const float scale = s.scaleFactor > 0.0f ? s.scaleFactor : 1.0f;
    // A width of 0 means no wrapping, so this is the widest line between explicit breaks, without
    // trailing spaces.
    Break(std::clamp(s.fontSize, 1, kMaxFontSize), s, 0.0f, m_breaking);
    return m_breaking.widest / scale;
}

float TextLayout::GetPreferredHeight(std::string_view text,
                                     const TextGenerationSettings& settings) {
    if (!m_source) return 0.0f;
    m_parse = RichText::Parse(text, settings.richText);
    TextGenerationSettings s = settings;
    s.resizeTextForBestFit = false;
    const float scale = s.scaleFactor > 0.0f ? s.scaleFactor : 1.0f;
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float width = s.generationExtents.x * scale;
    // Only the width of the rectangle matters here. Empty text still has the height of one line,
    // as Break returns one for it.
    Break(std::clamp(s.fontSize, 1, kMaxFontSize), s, wrap ? std::max(width, kFitSlack) : 0.0f,
          m_breaking);
    return BlockHeight(m_breaking, static_cast<int>(m_breaking.lines.size()), s.lineSpacing) /
           scale;
}

}  // namespace engine::ui
