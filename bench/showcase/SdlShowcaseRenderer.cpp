/*
 * Turns recorded frame passes into SDL vertex batches once, at construction, and replays them
 * through SDL's software renderer into a memory surface. The constructor hands the passes in order
 * to AddPass, which appends to the batch list and fills the texture cache through Upload. Draw
 * only walks that list, so it does no conversion or upload itself. The engine's rows run from the
 * bottom and SDL's from the top, so clips, vertices, texture rows and texture coordinates are all
 * flipped on the way in.
 */
#include "bench/showcase/SdlShowcaseRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace bench_showcase {

using engine::core::Color;
using engine::core::Color32;
using engine::core::Vector3;
using namespace engine::render;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s failed: %s\n", what, SDL_GetError());
    std::exit(1);
}

std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Compared field by field because SDL_Rect is a plain C struct without operator==. Two absent
// clips count as equal.
bool SameRect(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

}  // namespace

SdlShowcaseRenderer::SdlShowcaseRenderer(int width, int height,
                                         const std::vector<FramePass>& passes,
                                         WhiteImages whiteImages)
    : m_width(width), m_height(height), m_whiteImages(whiteImages) {
    // No subsystem is asked for: a software renderer on a surface needs no window.
    if (SDL_Init(0) != 0) Fail("SDL_Init");
    // On a little-endian machine this packed format lies in memory as R, G, B, A bytes.
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!m_surface) Fail("SDL_CreateRGBSurfaceWithFormat");
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_renderer) Fail("SDL_CreateSoftwareRenderer");
    // Untextured geometry blends with the renderer's draw blend mode.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    // Comes last because Upload creates its textures on m_renderer.
    for (const FramePass& pass : passes) AddPass(pass);
}

// The order matters: destroying the renderer also frees its textures, and the renderer draws into
// the surface, so the surface goes last.
SdlShowcaseRenderer::~SdlShowcaseRenderer() {
    for (auto& [texture, sdl] : m_textures) SDL_DestroyTexture(sdl);
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
}

// A clip covering the whole frame becomes "no clip". Otherwise the top edge is measured from the
// other side: in a frame 1920 high, y = 100 with height 200 gives yMax 300 and an SDL y of 1620.
std::optional<SDL_Rect> SdlShowcaseRenderer::ToSdlClip(RectInt pixels) const {
    if (pixels == RectInt{0, 0, m_width, m_height}) return std::nullopt;
    // SDL counts rows from the top.
    return SDL_Rect{pixels.x, m_height - pixels.yMax(), pixels.width, pixels.height};
}

// The cache is keyed by the texture's address, so pixels and filter mode are taken at the first
// use and later changes to them don't reach SDL.
SDL_Texture* SdlShowcaseRenderer::Upload(const Texture2D& texture) {
    const auto found = m_textures.find(&texture);
    if (found != m_textures.end()) return found->second;
    SDL_Texture* sdl =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                          texture.width(), texture.height());
    if (!sdl) Fail("SDL_CreateTexture");
    const auto pixels = texture.Pixels();
    const std::size_t row = static_cast<std::size_t>(texture.width());
    std::vector<Color32> flipped(pixels.size());
    // Reverses the row order: with height 4, row 0 of the copy takes row 3 of the source.
    for (int y = 0; y < texture.height(); ++y) {
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(texture.height() - 1 - y) * row],
                    row * sizeof(Color32));
    }
    SDL_UpdateTexture(sdl, nullptr, flipped.data(),
                      texture.width() * static_cast<int>(sizeof(Color32)));
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(
        sdl, texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    m_textures.emplace(&texture, sdl);
    return sdl;
}

void SdlShowcaseRenderer::AddPass(const FramePass& pass) {
    const RectInt screen{0, 0, m_width, m_height};
    const RectInt area = RectInt::Intersect(pass.view.pixelRect, screen);
    // The clear is queued ahead of the pass's own items and limited to the part of its view that
    // lies on the screen.
    if (pass.clear && !area.IsEmpty()) {
        Batch clear;
        clear.clearFill = true;
        clear.clip = SDL_Rect{area.x, m_height - area.yMax(), area.width, area.height};
        const Color32 c = Color32::FromColor(pass.clearColor);
        clear.fill = {c.r, c.g, c.b, c.a};
        m_batches.push_back(std::move(clear));
    }
    const auto toPixels = pass.view.WorldToPixels();
    for (const DrawItem& item : pass.items.items()) {
        if (!item.mesh || !item.material) continue;
        RectInt clip = area;
        if (item.clipRect)
            clip = RectInt::Intersect(clip, pass.view.WorldRectToPixels(*item.clipRect));
        if (clip.IsEmpty()) continue;
        const Material& material = *item.material;
        std::shared_ptr<Texture2D> texture = material.mainTexture();
        if (!texture) texture = Texture2D::WhiteTexture();
        // An empty texture samples as transparent black: the draw leaves every pixel as it is.
        if (texture->IsEmpty()) continue;
        const Mesh& mesh = *item.mesh;
        if (mesh.triangles().size() < 3) continue;
        // Such a draw is still queued with plain alpha blending; the counter records that its
        // result may differ from the engine's.
        if (material.shader()->builtIn() != BuiltInShader::UIDefault ||
            material.blend != BlendState::AlphaBlend()) {
            ++m_approximated;
        }

        const auto& positions = mesh.vertices();
        const auto& colors = mesh.colors();
        const auto& uv = mesh.uv();
        // Colors and coordinates count only when there is one per vertex; otherwise the vertex is
        // white, leaving the tint alone, and its coordinates are zero.
        const bool hasColors = colors.size() == positions.size();
        const bool hasUV = uv.size() == positions.size();
        const Color tint = material.color();
        const auto objectToPixels = toPixels * item.world;
        Batch batch;
        // White texels multiply by one, so dropping the texture keeps the color while SDL takes
        // its untextured path.
        const bool untextured =
            m_whiteImages == WhiteImages::Untextured && texture == Texture2D::WhiteTexture();
        batch.texture = untextured ? nullptr : Upload(*texture);
        batch.clip = ToSdlClip(clip);
        batch.vertices.reserve(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Vector3 p = objectToPixels.MultiplyPoint(positions[i]);
            const Color vertex = hasColors ? colors[i].ToColor() : Color::White();
            SDL_Vertex v;
            v.position = {p.x, static_cast<float>(m_height) - p.y};
            // Both factors are clamped before the product: a vertex value of 2.0 with a tint of
            // 0.5 gives 0.5, stored as 128, not 255.
            v.color = {Channel(std::clamp(vertex.r, 0.0f, 1.0f) * std::clamp(tint.r, 0.0f, 1.0f)),
                       Channel(std::clamp(vertex.g, 0.0f, 1.0f) * std::clamp(tint.g, 0.0f, 1.0f)),
                       Channel(std::clamp(vertex.b, 0.0f, 1.0f) * std::clamp(tint.b, 0.0f, 1.0f)),
                       Channel(std::clamp(vertex.a, 0.0f, 1.0f) * std::clamp(tint.a, 0.0f, 1.0f))};
            // The texture went up top row first, so v counts from the top.
            const float u = hasUV ? uv[i].x : 0.0f;
            const float t = hasUV ? uv[i].y : 0.0f;
            v.tex_coord = {u, 1.0f - t};
            batch.vertices.push_back(v);
        }
        batch.indices = mesh.triangles();
        m_triangles += static_cast<int>(batch.indices.size() / 3);
        m_batches.push_back(std::move(batch));
    }
}

void SdlShowcaseRenderer::Draw() {
    std::optional<SDL_Rect> clip;
    // An earlier Draw may have left its last clip set, so the renderer is brought in line with the
    // empty local one.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    for (const Batch& batch : m_batches) {
        if (!SameRect(clip, batch.clip)) {
            clip = batch.clip;
            SDL_RenderSetClipRect(m_renderer, clip ? &*clip : nullptr);
        }
        if (batch.clearFill) {
            // The clear must replace what is there, alpha included, rather than blend over it.
            // Blending is restored afterwards because untextured geometry relies on it.
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_renderer, batch.fill.r, batch.fill.g, batch.fill.b,
                                   batch.fill.a);
            // A null rectangle means the whole target, so the batch's clip is what limits the
            // fill.
            SDL_RenderFillRect(m_renderer, nullptr);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
            continue;
        }
        SDL_RenderGeometry(m_renderer, batch.texture, batch.vertices.data(),
                           static_cast<int>(batch.vertices.size()), batch.indices.data(),
                           static_cast<int>(batch.indices.size()));
    }
    // SDL queues render commands; without the flush the surface might not hold the finished
    // picture when pixels() is read.
    SDL_RenderFlush(m_renderer);
}

// Writes transparent black straight to the surface, ignoring the renderer's clip. Draw doesn't do
// this itself, so without a clearing pass it blends over the previous picture.
void SdlShowcaseRenderer::ClearSurface() { SDL_FillRect(m_surface, nullptr, 0); }

const std::uint8_t* SdlShowcaseRenderer::pixels() const {
    return static_cast<const std::uint8_t*>(m_surface->pixels);
}

// Step rows by this byte count, not by width * 4, since SDL may pad them.
int SdlShowcaseRenderer::pitch() const { return m_surface->pitch; }

}  // namespace bench_showcase
