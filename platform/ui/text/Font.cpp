/*
 * Opens an outline font through FreeType and serves its measurements and rasterized glyphs by
 * pixel size. Advances, kerning and line metrics are cached for the font's life, while glyph
 * pixels live in a FontAtlas and their entries count only until that atlas is cleared. The
 * FreeType face has one current size and one glyph slot, so the order is SetPixelSize, then
 * LoadGlyph, then reading the slot before anything else loads. FromMemory returns a font only once
 * a scalable face is open, and the other methods rely on that.
 */
#include "platform/ui/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <fstream>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/text/FontAtlas.h"
#include "platform/ui/text/FontKerning.h"

namespace engine::ui {
namespace {

// Packs the character into bits 0 to 20, the size from bit 21 and the style from bit 40. 'A' (65)
// at 32 pixels gives 65 + 32 * 2097152 = 67108929 before the style is added. Sizes must be clamped
// first: a negative one would fill the upper bits.
std::uint64_t GlyphKey(char32_t code, int pixelSize, FontStyle style) {
    return static_cast<std::uint64_t>(code & 0x1FFFFF) |
           (static_cast<std::uint64_t>(pixelSize) << 21) |
           (static_cast<std::uint64_t>(style) << 40);
}

int ClampPixelSize(int pixelSize) { return std::clamp(pixelSize, 1, Font::kMaxPixelSize); }

// FreeType counts in 64ths of a pixel, so 96 becomes 1.5.
float FromFixed(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

}  // namespace

std::string Font::defaultFontPath = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";

// A glyph's place in the atlas, valid while clearCount equals the atlas's own count. An entry with
// hasPixels false records a glyph that has nothing to draw, such as a space, or that failed.
struct Font::CachedGlyph {
    AtlasGlyph glyph;
    render::RectInt pixels;
    bool hasPixels = false;
    std::uint64_t clearCount = 0;
};

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<std::uint8_t> bytes;  // FreeType reads from these for the face's whole life
    // 0 means no size is set, or the last attempt failed.
    int pixelSize = 0;
    FontKerning kerning;
    std::unordered_map<std::uint64_t, float> advances;
    // Keyed by glyph indices and size, not by characters.
    std::unordered_map<std::uint64_t, float> kerns;
    std::unordered_map<std::uint64_t, CachedGlyph> glyphs;
    std::unordered_map<int, FaceMetrics> metrics;

    ~Face() {
        // The face goes before the library that owns it. The bytes are a member, so they are freed
        // only after this body has run. Either handle is null when loading stopped early.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Font::Font() : m_face(std::make_unique<Face>()), m_atlas(std::make_unique<FontAtlas>()) {}

// Defined here because deleting through the unique_ptr needs the complete Face.
Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static std::string loadedPath;
    static bool tried = false;
    // A font that failed is not read again (and logged again) for every text, only after the
    // path changes.
    if (!tried || loadedPath != defaultFontPath) {
        tried = true;
        loadedPath = defaultFontPath;
        font = Load(loadedPath);
    }
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    // Opened at the end, so that tellg gives the file's size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        core::Log::Error("Font not found: " + path);
        return nullptr;
    }
    const std::streamoff size = file.tellg();
    // A failed tellg returns -1 and is turned away here too.
    if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxFileBytes) {
        core::Log::Error("Font file empty or too large: " + path);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        core::Log::Error("Font file could not be read: " + path);
        return nullptr;
    }
    return FromMemory(std::move(bytes), path);
}

std::shared_ptr<Font> Font::FromMemory(std::vector<std::uint8_t> bytes, std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->m_name = std::move(name);
    Face& f = *font->m_face;
    // Moved into the face before opening, because FreeType keeps pointing into this buffer and
    // does not copy it.
    f.bytes = std::move(bytes);
    if (FT_Init_FreeType(&f.library) != 0) {
        f.library = nullptr;
        core::Log::Error("Font engine could not start for " + font->m_name);
        return nullptr;
    }
    // The size is tested again because bytes can arrive here without going through Load.
    if (f.bytes.empty() || f.bytes.size() > kMaxFileBytes ||
        FT_New_Memory_Face(f.library, f.bytes.data(), static_cast<FT_Long>(f.bytes.size()), 0,
                           &f.face) != 0) {
        f.face = nullptr;
        core::Log::Error("Font could not be read: " + font->m_name);
        return nullptr;
    }
    // GetFaceMetrics and GetKerning divide by units_per_EM, so zero must not get past this point.
    if (!FT_IS_SCALABLE(f.face) || f.face->units_per_EM == 0) {
        core::Log::Error("Font is not a scalable outline font: " + font->m_name);
        return nullptr;
    }
    FT_Select_Charmap(f.face, FT_ENCODING_UNICODE);
    FT_ULong length = 0;
    // The first call has no buffer and only asks for the table's length; the second reads it. If
    // either fails, kerning stays empty and GetKerning turns to FreeType's own kerning.
    if (FT_Load_Sfnt_Table(f.face, TTAG_GPOS, 0, nullptr, &length) == 0 && length > 0 &&
        length <= kMaxFileBytes) {
        std::vector<std::uint8_t> gpos(length);
        if (FT_Load_Sfnt_Table(f.face, TTAG_GPOS, 0, gpos.data(), &length) == 0) {
            f.kerning = FontKerning(std::move(gpos));
        }
    }
    return font;
}

std::string Font::familyName() const {
    return m_face->face->family_name ? m_face->face->family_name : "";
}

// Index 0 is the font's missing-character glyph.
bool Font::HasCharacter(char32_t code) const { return FT_Get_Char_Index(m_face->face, code) != 0; }

const std::shared_ptr<render::Texture2D>& Font::texture() const { return m_atlas->texture(); }

core::Rect Font::SolidUV() { return m_atlas->SolidUV(); }

std::uint64_t Font::atlasGeneration() const { return m_atlas->generation(); }

bool Font::SetPixelSize(int pixelSize) {
    if (m_face->pixelSize == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(m_face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // Callers pass clamped sizes of at least 1, so 0 matches none of them and the next call
        // tries again.
        m_face->pixelSize = 0;
        return false;
    }
    m_face->pixelSize = pixelSize;
    return true;
}

// Leaves the styled outline in the face's slot, at whatever size was set before. A character the
// font lacks has index 0 and loads the missing-character glyph instead of failing.
bool Font::LoadGlyph(char32_t code, FontStyle style) {
    FT_Face face = m_face->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) {
        // This widens the advance as well as the strokes, which is why GetAdvance loads with the
        // style and keys by it.
        FT_GlyphSlot_Embolden(face->glyph);
    }
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) {
        FT_GlyphSlot_Oblique(face->glyph);
    }
    return true;
}

FaceMetrics Font::GetFaceMetrics(int pixelSize) {
    pixelSize = ClampPixelSize(pixelSize);
    auto found = m_face->metrics.find(pixelSize);
    if (found != m_face->metrics.end()) return found->second;
    FaceMetrics metrics;
    FT_Face face = m_face->face;
    if (SetPixelSize(pixelSize)) {
        metrics.ascender = FromFixed(face->size->metrics.ascender);
        metrics.descender = FromFixed(face->size->metrics.descender);
        metrics.lineHeight = FromFixed(face->size->metrics.height);
        // Underline values are in font units, unlike the metrics above. At 50 pixels with 1000
        // units per em the scale is 0.05: a position of -100 becomes -5, and a thickness of 10
        // becomes 0.5 and is raised to 1 pixel.
        const float scale = static_cast<float>(pixelSize) / face->units_per_EM;
        metrics.underlinePosition = face->underline_position * scale;
        metrics.underlineThickness = std::max(1.0f, face->underline_thickness * scale);
    }
    // A face that reports nothing still gets a usable line.
    if (metrics.lineHeight <= 0.0f) {
        metrics.ascender = pixelSize * 0.8f;
        metrics.descender = -pixelSize * 0.2f;
        metrics.lineHeight = static_cast<float>(pixelSize);
    }
    // An underline on or above the baseline is moved below it by a tenth of the size: -5 at 50
    // pixels.
    if (metrics.underlinePosition >= 0.0f) metrics.underlinePosition = -pixelSize * 0.1f;
    m_face->metrics.emplace(pixelSize, metrics);
    return metrics;
}

float Font::GetAdvance(char32_t code, int pixelSize, FontStyle style) {
    pixelSize = ClampPixelSize(pixelSize);
    const std::uint64_t key = GlyphKey(code, pixelSize, style);
    auto found = m_face->advances.find(key);
    if (found != m_face->advances.end()) return found->second;
    float advance = 0.0f;
    if (SetPixelSize(pixelSize) && LoadGlyph(code, style)) {
        advance = FromFixed(m_face->face->glyph->advance.x);
    }
    // A failed load is remembered as 0 too, so it is not repeated for each layout.
    m_face->advances.emplace(key, advance);
    return advance;
}

float Font::GetKerning(char32_t left, char32_t right, int pixelSize) {
    pixelSize = ClampPixelSize(pixelSize);
    FT_Face face = m_face->face;
    const FT_UInt leftIndex = FT_Get_Char_Index(face, left);
    const FT_UInt rightIndex = FT_Get_Char_Index(face, right);
    if (leftIndex == 0 || rightIndex == 0) return 0.0f;
    // The left index starts at bit 40, the right one at bit 16 and the size fills the low 16 bits,
    // so a size must stay below 65536. Order matters: "AV" and "VA" are separate entries.
    const std::uint64_t key = (static_cast<std::uint64_t>(leftIndex) << 40) |
                              (static_cast<std::uint64_t>(rightIndex) << 16) |
                              static_cast<std::uint64_t>(pixelSize);
    auto found = m_face->kerns.find(key);
    if (found != m_face->kerns.end()) return found->second;
    float value = 0.0f;
    if (!m_face->kerning.empty()) {
        const int units = m_face->kerning.Get(static_cast<std::uint16_t>(leftIndex),
                                              static_cast<std::uint16_t>(rightIndex));
        // Font units to pixels, unrounded: -50 units at 40 pixels with 1000 units per em is -2. No
        // size needs to be set on the face for this, while the branch below reads values already
        // scaled to the current size.
        value = static_cast<float>(units) * pixelSize / face->units_per_EM;
    } else if (FT_HAS_KERNING(face) && SetPixelSize(pixelSize)) {
        FT_Vector delta{0, 0};
        if (FT_Get_Kerning(face, leftIndex, rightIndex, FT_KERNING_UNFITTED, &delta) == 0) {
            value = FromFixed(delta.x);
        }
    }
    m_face->kerns.emplace(key, value);
    return value;
}

// The result points at m_lastGlyph, which the next successful call overwrites, so a caller must
// copy what it wants to keep. Null means there is nothing to draw; the advance has to come from
// GetAdvance.
const AtlasGlyph* Font::RequestGlyph(char32_t code, int pixelSize, FontStyle style) {
    pixelSize = ClampPixelSize(pixelSize);
    const std::uint64_t key = GlyphKey(code, pixelSize, style);
    auto found = m_face->glyphs.find(key);
    if (found != m_face->glyphs.end() && found->second.clearCount == m_atlas->clearCount()) {
        if (!found->second.hasPixels) return nullptr;
        m_lastGlyph = found->second.glyph;
        // Worked out on each request from the stored pixel rectangle, because the same pixels have
        // other texture coordinates once the atlas has grown.
        m_lastGlyph.uv = m_atlas->ToUV(found->second.pixels);
        return &m_lastGlyph;
    }
    // A glyph cached before the atlas was last cleared has lost its pixels: rasterize again.
    CachedGlyph cached;
    if (SetPixelSize(pixelSize) && LoadGlyph(code, style) &&
        FT_Render_Glyph(m_face->face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_GlyphSlot slot = m_face->face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int rows = static_cast<int>(bitmap.rows);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && width > 0 && rows > 0 && bitmap.buffer) {
            // Top row first, whichever way FreeType stored the rows.
            const int pitch = std::abs(bitmap.pitch);
            std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * rows);
            for (int r = 0; r < rows; ++r) {
                // With a negative pitch and 3 rows, output row 0 is read from stored row 2. Rows
                // are copied one by one because the pitch may be wider than the glyph.
                const int sourceRow = bitmap.pitch >= 0 ? r : rows - 1 - r;
                std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(sourceRow) * pitch, width,
                            coverage.begin() + static_cast<std::ptrdiff_t>(r) * width);
            }
            // Add may clear the atlas to make room, and comparing the counts is how that is
            // noticed.
            const std::uint64_t before = m_atlas->clearCount();
            const auto placed = m_atlas->Add(width, rows, coverage, width);
            if (m_atlas->clearCount() != before) {
                // Everything cached before now points at pixels that moved or are gone.
                m_face->glyphs.clear();
            }
            if (placed) {
                cached.hasPixels = true;
                cached.pixels = *placed;
                // The texture coordinates stay empty in the cache and are filled in on the
                // returned copy.
                cached.glyph = {slot->bitmap_left, slot->bitmap_top, width, rows, {}};
            } else {
                core::Log::Error("Font atlas cannot hold a glyph of " + std::to_string(width) +
                                 "x" + std::to_string(rows) + " pixels");
            }
        }
    }
    // Read after Add: a count taken earlier would make this entry look outdated at once if Add
    // cleared the atlas.
    cached.clearCount = m_atlas->clearCount();
    // Looked up anew, since the clear above may have invalidated found. Failures are stored as
    // well, so a glyph that does not fit is not tried and logged again until the atlas is next
    // cleared.
    auto& stored = m_face->glyphs[key];
    stored = cached;
    if (!stored.hasPixels) return nullptr;
    m_lastGlyph = stored.glyph;
    m_lastGlyph.uv = m_atlas->ToUV(stored.pixels);
    return &m_lastGlyph;
}

}  // namespace engine::ui
