#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/text/GlyphSource.h"

namespace engine::render {
class Texture2D;
}

namespace engine::ui {

class FontAtlas;

// A typeface read with FreeType (the app's is Comic Neue), with its glyph atlas: glyphs are
// rasterized per pixel size on first use and kept, white with their coverage in alpha, in one
// texture that the texts on screen draw from. Bold and italic are synthesised from the face
// (outline emboldening and a slant), since the app ships one weight. Kerning comes from the
// face's OpenType pair positioning (or its old kern table). Held by std::shared_ptr among the
// texts that use it; main thread only.
class Font final : public GlyphSource {
public:
    // Largest glyph size rasterized; larger requests are drawn at this size.
    static constexpr int kMaxPixelSize = 512;
    // Largest font file read.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // Where Default() reads the app's font; Debian's fonts-comic-neue bold face unless changed.
    static std::string defaultFontPath;

    // The font at defaultFontPath, read once and shared (again after the path changes). Null, with
    // an error logged, when it cannot be read.
    static std::shared_ptr<Font> Default();
    // Reads a TrueType or OpenType file. Null, with an error logged, when the file is missing,
    // too large or not a scalable font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The same from the bytes of a font file; name is used in log lines.
    static std::shared_ptr<Font> FromMemory(std::vector<std::uint8_t> bytes, std::string name);

    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return m_name; }
    // The family name the face gives itself ("Comic Neue").
    std::string familyName() const;
    // Whether the face has a glyph for code (without one, the face's missing-glyph box is drawn).
    bool HasCharacter(char32_t code) const;

    // The atlas the glyphs are drawn from.
    const std::shared_ptr<render::Texture2D>& texture() const;
    const FontAtlas& atlas() const { return *m_atlas; }

    FaceMetrics GetFaceMetrics(int pixelSize) override;
    float GetAdvance(char32_t code, int pixelSize, FontStyle style) override;
    float GetKerning(char32_t left, char32_t right, int pixelSize) override;
    const AtlasGlyph* RequestGlyph(char32_t code, int pixelSize, FontStyle style) override;
    core::Rect SolidUV() override;
    std::uint64_t atlasGeneration() const override;

private:
    struct Face;
    struct CachedGlyph;

    Font();
    bool SetPixelSize(int pixelSize);
    // Loads the outline of code at the current size with the style synthesised; false on error.
    bool LoadGlyph(char32_t code, FontStyle style);

    std::string m_name;
    std::unique_ptr<Face> m_face;
    std::unique_ptr<FontAtlas> m_atlas;
    AtlasGlyph m_lastGlyph;
};

}  // namespace engine::ui
