#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "bench/showcase/ShowcaseFrame.h"

namespace engine::render {
class Texture2D;
}

namespace bench_showcase {

// How the peer draws items whose texture is the engine's plain white one (images without a
// sprite): sampling an uploaded copy like every other texture, or as SDL's untextured colored
// geometry, which gives the same picture through SDL's fill paths instead of its blits.
enum class WhiteImages { Textured, Untextured };

// The peer of the benchmark: SDL2's software renderer over a width x height ABGR8888 surface,
// drawing a gathered frame as SDL_RenderGeometry calls. Everything that is not drawing is done
// once at construction: the meshes are placed in screen pixels with their vertex colors times
// the material's tint, each texture (the glyph atlas included) becomes one SDL_Texture with the
// same pixels turned top row first, and clip rectangles become SDL clip rectangles. Draw then
// issues only the geometry and clip calls, as a renderer fed by the app would each frame.
class SdlShowcaseRenderer {
public:
    SdlShowcaseRenderer(int width, int height, const std::vector<FramePass>& passes,
                        WhiteImages whiteImages = WhiteImages::Textured);
    ~SdlShowcaseRenderer();
    SdlShowcaseRenderer(const SdlShowcaseRenderer&) = delete;
    SdlShowcaseRenderer& operator=(const SdlShowcaseRenderer&) = delete;

    // Draws the whole frame into the surface (blend mode BLEND, like the engine's alpha
    // blending) and flushes SDL's command queue.
    void Draw();
    // Fills the surface with transparent black.
    void ClearSurface();

    // The surface's pixels: RGBA bytes, row 0 the top row, pitch() bytes per row.
    const std::uint8_t* pixels() const;
    int pitch() const;

    // What was converted: items drawn, their triangles, textures uploaded, and the items whose
    // material SDL cannot express exactly (a shader other than the UI one, or a blending other
    // than straight alpha): those are drawn as texture times color, alpha blended.
    int items() const { return static_cast<int>(m_batches.size()); }
    int triangles() const { return m_triangles; }
    int textures() const { return static_cast<int>(m_textures.size()); }
    int approximated() const { return m_approximated; }

private:
    // One SDL_RenderGeometry call (texture null: untextured), or with clearFill set a fill of
    // the clip rectangle (a camera's clear).
    struct Batch {
        bool clearFill = false;
        SDL_Texture* texture = nullptr;
        std::optional<SDL_Rect> clip;  // none: the whole surface
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_Color fill{0, 0, 0, 0};
    };

    void AddPass(const FramePass& pass);
    SDL_Texture* Upload(const engine::render::Texture2D& texture);
    std::optional<SDL_Rect> ToSdlClip(engine::render::RectInt pixels) const;

    int m_width;
    int m_height;
    WhiteImages m_whiteImages;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::map<const engine::render::Texture2D*, SDL_Texture*> m_textures;
    std::vector<Batch> m_batches;
    int m_triangles = 0;
    int m_approximated = 0;
};

}  // namespace bench_showcase
