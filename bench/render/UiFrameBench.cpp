/*
 * Draws one made-up UI frame with two renderers, our rasterizer and SDL2's software renderer, so
 * that their pictures can be compared and their speeds timed. TheScene builds the pictures and the
 * lists of quads once from a fixed seed, and both renderers read that same scene through Render,
 * which picks the quads of a case. Quads and our frame count rows from the bottom and SDL from the
 * top, so the SDL side flips rows on upload, when placing a quad and when its picture is read
 * back. CheckUiFrames draws each case once on fresh renderers, while the registered benchmarks
 * repeat Render on one renderer per run.
 */
#include "bench/render/UiFrameBench.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <span>
#include <random>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Texture2D.h"

namespace bench_render {
namespace {

using engine::core::Color;
using engine::core::Color32;
using namespace engine::render;

constexpr int kFrameW = 1080;
constexpr int kFrameH = 1920;
constexpr int kPictureW = 540;
constexpr int kPictureH = 960;
constexpr int kAtlas = 1024;
constexpr int kCell = 128;   // image cells: 8 x 6 in the atlas's top 768 rows
// 1024 / 24 gives 42 whole cells across, so the last 16 columns of these rows hold no glyph; 256 /
// 32 gives 8 rows of cells.
constexpr int kGlyphW = 24;  // glyph cells: in the bottom 256 rows
constexpr int kGlyphH = 32;
constexpr int kImages = 50;
constexpr int kGlyphs = 500;
// SDL scales with its own bilinear filter and blends with its own rounding, and turns quads with
// its own edge coverage: a channel is rarely more than a step apart and only pixels on turned
// edges are far apart (measured: mean at most 0.41, 0.03% of the pixels of the turned case more
// than 8 apart). A quad misplaced by a pixel or a tint left out goes far past this.
constexpr bench_support::PictureBound kSdlBound{0.6, 255, 0.001};

// Clamps instead of wrapping, which the atlas code relies on: its alpha formulas run far below 0
// outside a shape and far above 255 inside it.
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// One textured quad: where it lands (pixels, y up, integer so both renderers place it alike),
// which texels it shows (y up) and its tint.
struct Quad {
    // True takes the texels from the atlas, false from the background picture; sx, sy, sw and sh
    // are texels of that texture.
    bool atlas = true;
    int x = 0, y = 0, w = 0, h = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    Color32 tint{255, 255, 255, 255};
};

// The vectors are in drawing order. The quads overlap and blend, so both renderers must walk them
// in the same order to get the same picture.
struct Scene {
    std::shared_ptr<Texture2D> picture;
    std::shared_ptr<Texture2D> atlas;
    Quad background;
    std::vector<Quad> images;
    std::vector<Quad> glyphs;
};

// Built on the first call and shared from then on. One generator feeds everything, so adding,
// removing or moving a random() call changes all the content drawn after it, and with it the
// measured picture differences and times.
const Scene& TheScene() {
    static const Scene scene = [] {
        Scene s;
        std::mt19937 random(11);
        s.picture = std::make_shared<Texture2D>(kPictureW, kPictureH);
        for (int y = 0; y < kPictureH; ++y) {
            for (int x = 0; x < kPictureW; ++x) {
                s.picture->Pixels()[x + y * kPictureW] = {
                    Byte(x * 255 / kPictureW), Byte(y * 255 / kPictureH),
                    Byte(128 + static_cast<int>(random() % 64)), 255};
            }
        }
        s.atlas = std::make_shared<Texture2D>(kAtlas, kAtlas);
        auto& a = *s.atlas;
        // Images: soft-edged discs in solid colors, transparent around them (stickers, icons).
        for (int cy = 0; cy < 6; ++cy) {
            for (int cx = 0; cx < 8; ++cx) {
                const Color32 c{Byte(static_cast<int>(random() % 256)),
                                Byte(static_cast<int>(random() % 256)),
                                Byte(static_cast<int>(random() % 256)), 255};
                for (int y = 0; y < kCell; ++y) {
                    for (int x = 0; x < kCell; ++x) {
                        // 63.5 is the middle of a cell whose texels run from 0 to 127.
                        const double d = std::hypot(x - 63.5, y - 63.5);
                        // Alpha falls by 64 per texel, so the edge is about four texels wide:
                        // distance 58 gives 256, clamped to 255, distance 60 gives 128 and
                        // distance 62 gives 0. A cell's outermost texels are at least 63.5 from
                        // the middle and so transparent, which keeps neighbouring images from
                        // showing when bilinear filtering reaches over a cell's border.
                        const int alpha = static_cast<int>((62.0 - d) * 64.0);
                        // The 256 skips the glyph rows at the bottom of the atlas. Red falls and
                        // blue rises by up to 63 across the cell, so a flipped or shifted image
                        // shows in the comparison.
                        a.Pixels()[(cx * kCell + x) + (256 + cy * kCell + y) * kAtlas] = {
                            Byte(c.r - y / 2), c.g, Byte(c.b + x / 2), Byte(alpha)};
                    }
                }
            }
        }
        // Glyphs: white with coverage in alpha, mostly empty, like rasterized letters.
        for (int gy = 0; gy < 256 / kGlyphH; ++gy) {
            for (int gx = 0; gx < kAtlas / kGlyphW; ++gx) {
                const int strokes = 2 + static_cast<int>(random() % 3);
                for (int k = 0; k < strokes; ++k) {
                    // The ends lie within 4..19 across and 4..27 up, at least 4 texels from the
                    // cell's border. That is more than the stroke's reach of 2.5, so no coverage
                    // touches a neighbouring glyph.
                    const double x0 = 4 + random() % 16, y0 = 4 + random() % 24;
                    const double x1 = 4 + random() % 16, y1 = 4 + random() % 24;
                    for (int y = 0; y < kGlyphH; ++y) {
                        for (int x = 0; x < kGlyphW; ++x) {
                            // Distance to the stroke's segment, 2.5 pixels thick.
                            const double vx = x1 - x0, vy = y1 - y0;
                            // The squared length. It is 0 when both ends fall on the same texel; t
                            // then stays 0 and the stroke becomes a dot.
                            const double len = vx * vx + vy * vy;
                            double t = len > 0 ? ((x - x0) * vx + (y - y0) * vy) / len : 0;
                            // Holding t to the segment measures texels beyond an end from that
                            // end, which rounds the stroke's caps.
                            t = t < 0 ? 0 : (t > 1 ? 1 : t);
                            const double d = std::hypot(x - (x0 + t * vx), y - (y0 + t * vy));
                            // Full coverage up to 1.5 texels from the segment, 127 at 2.0 and none
                            // from 2.5 on.
                            const int cover = static_cast<int>((2.5 - d) * 255.0);
                            Color32& p =
                                a.Pixels()[(gx * kGlyphW + x) + (gy * kGlyphH + y) * kAtlas];
                            // The maximum keeps earlier strokes where a later one has less
                            // coverage. Empty texels are written white too, so filtering at a
                            // letter's edge mixes in no other color.
                            p = {255, 255, 255, Byte(std::max<int>(p.a, cover))};
                        }
                    }
                }
            }
        }
        // The 540x960 picture covers the frame at exactly twice its size.
        s.background = {false, 0, 0,         kFrameW,   kFrameH,
                        0,     0, kPictureW, kPictureH, {255, 255, 255, 255}};
        for (int i = 0; i < kImages; ++i) {
            Quad q;
            // Sides of 96 to 320 pixels from a 128-texel cell, so images are both shrunk (0.75)
            // and enlarged (up to 2.5).
            q.w = q.h = 96 + static_cast<int>(random() % 225);
            // The remainder is below the frame's size less the quad's, so an unturned image lies
            // wholly inside the frame. This needs quads smaller than the frame.
            q.x = static_cast<int>(random() % (kFrameW - q.w));
            q.y = static_cast<int>(random() % (kFrameH - q.h));
            q.sx = static_cast<int>(random() % 8) * kCell;
            q.sy = 256 + static_cast<int>(random() % 6) * kCell;
            q.sw = q.sh = kCell;
            // 17 of the 50 images get a tint that is also translucent, so color and alpha
            // modulation are both compared.
            if (i % 3 == 0) q.tint = {255, 220, 200, 200};
            s.images.push_back(q);
        }
        for (int i = 0; i < kGlyphs; ++i) {
            Quad q;
            // Lines of text: 25 lines of 20 letters.
            q.w = kGlyphW;
            q.h = kGlyphH;
            q.x = 40 + (i % 20) * (kGlyphW + 2);
            q.y = 200 + (i / 20) * (kGlyphH + 30);
            q.sx = static_cast<int>(random() % (kAtlas / kGlyphW)) * kGlyphW;
            q.sy = static_cast<int>(random() % (256 / kGlyphH)) * kGlyphH;
            q.sw = kGlyphW;
            q.sh = kGlyphH;
            q.tint = {40, 40, 90, 255};
            s.glyphs.push_back(q);
        }
        return s;
    }();
    return scene;
}

// The order must match kCases: the parts arrays further down repeat it and pair each part with its
// name by index.
enum class Part { Background, Images, Glyphs, Frame, Turned };
const char* const kCases[] = {"background", "images", "glyphs", "ui_frame", "turned"};

// The images' turn in the "turned" case, degrees counter-clockwise (as seen), per image.
double TurnOf(std::size_t image) { return 7.0 + 13.0 * static_cast<double>(image % 23); }

// Ours: each quad is one DrawTriangles call of the UI shader, as a UI image draws it.
class OurRenderer {
public:
    OurRenderer() : m_frame(kFrameW, kFrameH) {
        const Scene& s = TheScene();
        m_pictureMaterial.SetMainTexture(s.picture);
        m_atlasMaterial.SetMainTexture(s.atlas);
    }
    void Draw(const Quad& q, double turn = 0.0) {
        const Scene& s = TheScene();
        const Texture2D& texture = q.atlas ? *s.atlas : *s.picture;
        const float tw = static_cast<float>(texture.width());
        const float th = static_cast<float>(texture.height());
        const float x0 = static_cast<float>(q.x), x1 = static_cast<float>(q.x + q.w);
        const float y0 = static_cast<float>(q.y), y1 = static_cast<float>(q.y + q.h);
        // Texture coordinates are the cell's outer edges as a share of the texture: sx = 128 in
        // the 1024 atlas gives u0 = 0.125. The division is in float because tw is.
        const float u0 = q.sx / tw, u1 = (q.sx + q.sw) / tw;
        const float v0 = q.sy / th, v1 = (q.sy + q.sh) / th;
        RasterVertex corners[4] = {{{x0, y0}, {u0, v0}, Color::White()},
                                   {{x0, y1}, {u0, v1}, Color::White()},
                                   {{x1, y1}, {u1, v1}, Color::White()},
                                   {{x1, y0}, {u1, v0}, Color::White()}};
        if (turn != 0.0) {
            const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
            // Inside this block s is the sine and hides the scene of the same name.
            const double c = std::cos(turn * std::numbers::pi / 180.0),
                         s = std::sin(turn * std::numbers::pi / 180.0);
            for (RasterVertex& v : corners) {
                // Turns each corner about the quad's centre and leaves its texture coordinates
                // alone. With y up a positive angle is counter-clockwise: at 90 degrees an offset
                // of (1, 0) becomes (0, 1).
                const double dx = v.position.x - cx, dy = v.position.y - cy;
                v.position = {static_cast<float>(cx + c * dx - s * dy),
                              static_cast<float>(cy + s * dx + c * dy)};
            }
        }
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        Material& material = q.atlas ? m_atlasMaterial : m_pictureMaterial;
        // The material is shared by all quads of its texture, so the color is set for each one,
        // white included; otherwise the previous quad's tint would carry over.
        material.SetColor(q.tint.ToColor());
        m_rasterizer.DrawTriangles(m_frame, corners, kIndices, material);
    }
    // The whole frame goes background, images, glyphs, each over the last. SdlRenderer::Render
    // must keep the same order. Nothing here clears the frame, so repeated calls blend over the
    // previous result.
    void Render(Part part) {
        const Scene& s = TheScene();
        if (part == Part::Background || part == Part::Frame) Draw(s.background);
        if (part == Part::Images || part == Part::Frame) {
            for (const Quad& q : s.images) Draw(q);
        }
        if (part == Part::Glyphs || part == Part::Frame) {
            for (const Quad& q : s.glyphs) Draw(q);
        }
        if (part == Part::Turned) {
            for (std::size_t i = 0; i < s.images.size(); ++i) Draw(s.images[i], TurnOf(i));
        }
    }
    const Texture2D& frame() const { return m_frame; }

private:
    Texture2D m_frame;
    Rasterizer m_rasterizer;
    Material m_pictureMaterial;
    Material m_atlasMaterial;
};

// SDL: a software renderer on a surface of the same byte layout, one SDL_RenderCopy per quad
// with color and alpha modulation for the tint and blend mode blend, linear scaling.
class SdlRenderer {
public:
    // Each step needs the one before: the renderer draws into the surface, and the textures belong
    // to the renderer. No SDL subsystem is started, since everything is drawn in memory without a
    // window.
    SdlRenderer() {
        if (SDL_Init(0) != 0) Fail("SDL_Init");
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, kFrameW, kFrameH, 32, SDL_PIXELFORMAT_RGBA32);
        if (!m_surface) Fail("SDL_CreateRGBSurfaceWithFormat");
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        if (!m_renderer) Fail("SDL_CreateSoftwareRenderer");
        const Scene& s = TheScene();
        m_picture = Upload(*s.picture);
        m_atlas = Upload(*s.atlas);
    }
    // Releases in the reverse order of need: textures before their renderer, the renderer before
    // the surface it draws into.
    ~SdlRenderer() {
        SDL_DestroyTexture(m_picture);
        SDL_DestroyTexture(m_atlas);
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    void Draw(const Quad& q, double turn = 0.0) {
        SDL_Texture* texture = q.atlas ? m_atlas : m_picture;
        const int th = q.atlas ? kAtlas : kPictureH;
        // SDL counts rows from the top.
        const SDL_Rect src{q.sx, th - (q.sy + q.sh), q.sw, q.sh};
        // The top row of the target comes from the quad's upper edge: y = 200 with h = 32 gives
        // 1920 - 232 = 1688.
        const SDL_Rect dst{q.x, kFrameH - (q.y + q.h), q.w, q.h};
        // Modulation stays on the texture between copies, so it is set for every quad, as the
        // material's color is on our side.
        SDL_SetTextureColorMod(texture, q.tint.r, q.tint.g, q.tint.b);
        SDL_SetTextureAlphaMod(texture, q.tint.a);
        if (turn != 0.0) {
            // SDL turns clockwise on its y-down screen: the same turn as seen.
            SDL_RenderCopyEx(m_renderer, texture, &src, &dst, -turn, nullptr, SDL_FLIP_NONE);
        } else {
            SDL_RenderCopy(m_renderer, texture, &src, &dst);
        }
    }
    void Render(Part part) {
        const Scene& s = TheScene();
        if (part == Part::Background || part == Part::Frame) Draw(s.background);
        if (part == Part::Images || part == Part::Frame) {
            for (const Quad& q : s.images) Draw(q);
        }
        if (part == Part::Glyphs || part == Part::Frame) {
            for (const Quad& q : s.glyphs) Draw(q);
        }
        if (part == Part::Turned) {
            for (std::size_t i = 0; i < s.images.size(); ++i) Draw(s.images[i], TurnOf(i));
        }
        // SDL may queue copies; flushing runs them now, so their cost falls inside the timed loop
        // and the surface holds the finished picture when it is read.
        SDL_RenderFlush(m_renderer);
    }
    const SDL_Surface* surface() const { return m_surface; }

private:
    // Never returns, so the constructor and Upload can use their pointers unchecked afterwards.
    // Call it right after the failing SDL call, while SDL_GetError still describes it.
    [[noreturn]] static void Fail(const char* what) {
        std::fprintf(stderr, "%s failed: %s\n", what, SDL_GetError());
        std::exit(1);
    }
    // Writes the rows in reverse, the last one first, because SDL takes row 0 as the top. Blend
    // and scale modes belong to each texture, so both textures get them here.
    SDL_Texture* Upload(const Texture2D& from) {
        SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, from.width(), from.height());
        if (!t) Fail("SDL_CreateTexture");
        std::vector<Color32> flipped(from.Pixels().size());
        for (int y = 0; y < from.height(); ++y) {
            std::memcpy(
                &flipped[static_cast<std::size_t>(y) * from.width()],
                &from.Pixels()[static_cast<std::size_t>(from.height() - 1 - y) * from.width()],
                static_cast<std::size_t>(from.width()) * sizeof(Color32));
        }
        SDL_UpdateTexture(t, nullptr, flipped.data(),
                          from.width() * static_cast<int>(sizeof(Color32)));
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_picture = nullptr;
    SDL_Texture* m_atlas = nullptr;
};

// Setting up the renderer, and the scene on its first use, happens before the loop and is not
// timed. Sdl does the same, so both sides time only Render.
void Ours(benchmark::State& state, Part part) {
    OurRenderer renderer;
    for (auto _ : state) {
        renderer.Render(part);
        benchmark::DoNotOptimize(renderer.frame().Pixels().data());
    }
}

void Sdl(benchmark::State& state, Part part) {
    SdlRenderer renderer;
    for (auto _ : state) {
        renderer.Render(part);
        benchmark::DoNotOptimize(renderer.surface()->pixels);
    }
}

}  // namespace

void RegisterUiFrameBenchmarks() {
    const Part parts[] = {Part::Background, Part::Images, Part::Glyphs, Part::Frame, Part::Turned};
    for (int i = 0; i < 5; ++i) {
        // The "ours/" and "sdl/" prefixes are what the summary uses to find the two medians of a
        // case, so they must stay the same there.
        benchmark::RegisterBenchmark((std::string("ours/") + kCases[i]).c_str(), Ours, parts[i]);
        benchmark::RegisterBenchmark((std::string("sdl/") + kCases[i]).c_str(), Sdl, parts[i]);
    }
}

// The array has static storage and is not the caller's to free; count must match its length and
// the loops over the parts.
const char* const* UiCases(int& count) {
    count = 5;
    return kCases;
}

std::vector<bench_support::PictureCheck> CheckUiFrames() {
    std::vector<bench_support::PictureCheck> checks;
    const Part parts[] = {Part::Background, Part::Images, Part::Glyphs, Part::Frame, Part::Turned};
    for (int i = 0; i < 5; ++i) {
        // New renderers for each case, so nothing drawn by an earlier case is left in either
        // frame.
        OurRenderer ours;
        SdlRenderer sdl;
        ours.Render(parts[i]);
        sdl.Render(parts[i]);
        // SDL's rows run from the top, ours from the bottom.
        const SDL_Surface* s = sdl.surface();
        std::vector<std::uint8_t> theirs(static_cast<std::size_t>(kFrameW) * kFrameH * 4);
        // Copied row by row because the surface's pitch may be more than 1080 * 4 bytes, while the
        // comparison takes tightly packed pixels.
        for (int y = 0; y < kFrameH; ++y) {
            std::memcpy(&theirs[static_cast<std::size_t>(y) * kFrameW * 4],
                        static_cast<const std::uint8_t*>(s->pixels) +
                            static_cast<std::size_t>(kFrameH - 1 - y) * s->pitch,
                        static_cast<std::size_t>(kFrameW) * 4);
        }
        const auto pixels = ours.frame().Pixels();
        const std::span<const std::uint8_t> mine(
            reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4);
        // No byte channel can differ by more than the bound's 255, so the mean and the share of
        // differing pixels decide here.
        checks.push_back({kCases[i], bench_support::Compare(mine, theirs), kSdlBound});
    }
    return checks;
}

}  // namespace bench_render
