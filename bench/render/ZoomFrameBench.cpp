#include "bench/render/ZoomFrameBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <span>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/text/Font.h"

namespace bench_render {
namespace {

using engine::core::Color;
using engine::core::Color32;
using engine::core::Rect;

constexpr int kFrameW = 1080;
constexpr int kFrameH = 1920;
constexpr int kPictureW = 2048;
constexpr int kPictureH = 1536;
// The picture covers the drawing area at zoom 1 (864x1536 texels of it show on the portrait
// screen); at zoom 2 half of that shows: 432x768 texels, 2.5 screen pixels a texel.
constexpr float kVisibleW = 432.0f / kPictureW;
constexpr float kVisibleH = 768.0f / kPictureH;
// warpAffine places its taps to 1/32 texel and weighs them with 15 bits, ours to 1/256 with
// 8 bits: on a page of flat colors, soft gradients and dark outlines a channel is a few steps
// apart at most, and only where an outline crosses (measured: mean 0.02, at most 6, no pixel
// more than 8 apart). A tap misplaced by a texel, a flipped row order or a lost tint goes far
// past this.
constexpr bench_support::PictureBound kWarpBound{0.25, 8, 0.0};

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); }

// A page being colored: soft gradients, flat colored blobs and their dark outlines.
std::shared_ptr<engine::render::Texture2D> Page() {
    static const std::shared_ptr<engine::render::Texture2D> page = [] {
        auto texture = std::make_shared<engine::render::Texture2D>(kPictureW, kPictureH);
        struct Blob {
            double x, y, r;
            Color32 c;
        };
        std::vector<Blob> blobs;
        for (int k = 0; k < 40; ++k) {
            blobs.push_back({(k * 397 % kPictureW) * 1.0,
                             (k * 241 % kPictureH) * 1.0,
                             60.0 + (k * 53 % 140),
                             {Byte(k * 67 % 256), Byte(k * 131 % 256), Byte(k * 29 % 256), 255}});
        }
        const std::span<Color32> pixels = texture->Pixels();
        for (int y = 0; y < kPictureH; ++y) {
            for (int x = 0; x < kPictureW; ++x) {
                Color32 p{Byte(200 + 50.0 * x / kPictureW), Byte(220 - 40.0 * y / kPictureH), 245,
                          255};
                for (const Blob& b : blobs) {
                    if (std::fabs(x - b.x) > b.r + 4 || std::fabs(y - b.y) > b.r + 4) continue;
                    const double d = std::hypot(x - b.x, y - b.y);
                    // A soft-edged outline of width 6 around each blob, the blob flat inside.
                    if (d < b.r - 3) p = b.c;
                    const double ink = std::clamp(1.0 - std::fabs(d - b.r) / 3.0, 0.0, 1.0);
                    if (ink > 0) {
                        p = {Byte(p.r * (1 - ink) + 30 * ink), Byte(p.g * (1 - ink) + 30 * ink),
                             Byte(p.b * (1 - ink) + 40 * ink), 255};
                    }
                }
                pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * kPictureW] = p;
            }
        }
        return texture;
    }();
    return page;
}

// A small picture for the buttons: a soft-edged disc, transparent around it.
std::shared_ptr<engine::render::Texture2D> Disc() {
    static const std::shared_ptr<engine::render::Texture2D> disc = [] {
        constexpr int kSide = 128;
        auto texture = std::make_shared<engine::render::Texture2D>(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const double d = std::hypot(x + 0.5 - kSide / 2.0, y + 0.5 - kSide / 2.0);
                const double a = std::clamp(kSide / 2.0 - 2 - d, 0.0, 1.0);
                texture->Pixels()[static_cast<std::size_t>(x + y * kSide)] = {255, 255, 255,
                                                                              Byte(255 * a)};
            }
        }
        return texture;
    }();
    return disc;
}

// Where the preview shows the picture in the n-th frame of a slow pan (texture units).
Rect Visible(int frame) {
    const float x = 0.3f + 0.0002f * static_cast<float>(frame % 200);
    const float y = 0.2f + 0.0001f * static_cast<float>(frame % 200);
    return {x, y, kVisibleW, kVisibleH};
}

// The coloring page zoomed in: the preview fills the screen, the page's controls on top (the
// top bar with its buttons, the palette of twelve colors and the tool bar along the bottom).
struct ZoomedPage {
    engine::core::Engine engine;
    engine::ui::RawImage* preview = nullptr;
    engine::ui::RectTransform* controls = nullptr;
    int frame = 0;

    ZoomedPage() {
        engine::core::Log::SetEcho(false);
        engine::render::Screen::SetSize(kFrameW, kFrameH);
        engine.AddFrameHook(engine::core::FramePhase::Render,
                            [] { engine::render::Camera::RenderAll(); });
        auto* root = engine::core::GameObject::Create("Canvas");
        root->AddComponent<engine::ui::Canvas>();
        auto place = [](const char* name, engine::core::GameObject* parent, float x0, float y0,
                        float x1, float y1) {
            auto* rect = engine::ui::RectTransform::Create(name, parent);
            rect->SetAnchors({x0, y0}, {x1, y1});
            rect->SetSizeDelta({0, 0});
            return rect;
        };
        auto* area = place("Preview", root, 0, 0, 1, 1);
        preview = area->gameObject()->AddComponent<engine::ui::RawImage>();
        preview->SetTexture(Page());
        preview->SetUVRect(Visible(0));
        controls = place("Controls", root, 0, 0, 1, 1);
        auto image = [&](const char* name, engine::core::GameObject* parent, float x0, float y0,
                         float x1, float y1, Color color, bool disc) {
            auto* rect = place(name, parent, x0, y0, x1, y1);
            auto* img = rect->gameObject()->AddComponent<engine::ui::Image>();
            if (disc) img->SetTexture(Disc());
            img->SetColor(color);
            return rect->gameObject();
        };
        auto* top =
            image("TopBar", controls->gameObject(), 0, 0.93f, 1, 1, {1, 1, 1, 0.85f}, false);
        for (int i = 0; i < 4; ++i) {
            const float x = i < 2 ? 0.02f + 0.12f * i : 0.74f + 0.12f * (i - 2);
            image("TopButton", top, x, 0.1f, x + 0.1f, 0.9f, {0.3f, 0.6f, 1.0f, 1}, true);
        }
        auto* title = place("Title", top, 0.3f, 0.1f, 0.7f, 0.9f);
        auto* text = title->gameObject()->AddComponent<engine::ui::Text>();
        text->SetFont(engine::ui::Font::Default());
        text->SetFontSize(56);
        text->SetText("Zoom");
        text->SetColor({0.2f, 0.2f, 0.3f, 1});
        auto* palette =
            image("Palette", controls->gameObject(), 0, 0.1f, 1, 0.17f, {1, 1, 1, 0.9f}, false);
        for (int i = 0; i < 12; ++i) {
            const float x = 0.01f + i * (0.98f / 12);
            image("ColorsButton", palette, x, 0.1f, x + 0.075f, 0.9f,
                  {(i * 37 % 12) / 12.0f, (i * 5 % 12) / 12.0f, (i * 7 % 12) / 12.0f, 1}, true);
        }
        auto* tools =
            image("Tools", controls->gameObject(), 0, 0, 1, 0.1f, {0.95f, 0.9f, 1, 1}, false);
        for (int i = 0; i < 6; ++i) {
            const float x = 0.02f + i * 0.165f;
            image("ToolButton", tools, x, 0.1f, x + 0.13f, 0.9f, {1.0f, 0.7f, 0.3f, 1}, true);
        }
        engine.Frame(1.0 / 60.0);
    }

    // A panning frame: the visible part moves, so the preview is drawn anew.
    void Pan() {
        preview->SetUVRect(Visible(++frame));
        engine.Frame(1.0 / 60.0);
    }
    void Idle() { engine.Frame(1.0 / 60.0); }
    std::span<const Color32> Pixels() const {
        return engine::render::Screen::Framebuffer().ColorBuffer().Pixels();
    }
};

// warpAffine from the picture into a frame of the same size, pixel centres mapped as ours: our
// target pixel (x, y) samples texel coordinates (uv.x * W + (x + 0.5) * sx, ...), texel centres
// at i + 0.5; OpenCV's centres sit on integers. Rows in memory order on both sides.
class WarpPreview {
public:
    WarpPreview()
        : m_source(kPictureH, kPictureW, CV_8UC4, Page()->Pixels().data()),
          m_frame(kFrameH, kFrameW, CV_8UC4, cv::Scalar(0, 0, 0, 0)) {}
    void Draw(int frame) {
        const Rect uv = Visible(frame);
        const double sx = double(uv.width) * kPictureW / kFrameW;
        const double sy = double(uv.height) * kPictureH / kFrameH;
        const cv::Matx23d map(sx, 0, double(uv.x) * kPictureW + 0.5 * sx - 0.5, 0, sy,
                              double(uv.y) * kPictureH + 0.5 * sy - 0.5);
        cv::warpAffine(m_source, m_frame, map, m_frame.size(),
                       cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    }
    std::span<const std::uint8_t> Bytes() const {
        return {m_frame.data, static_cast<std::size_t>(kFrameW) * kFrameH * 4};
    }

private:
    cv::Mat m_source;
    cv::Mat m_frame;
};

// The one page of the program (one engine), its controls shown or hidden as a case needs.
ZoomedPage& ThePage(bool withControls) {
    static ZoomedPage page;
    page.controls->gameObject()->SetActive(withControls);
    return page;
}

void OursPreview(benchmark::State& state) {
    ZoomedPage& page = ThePage(false);
    for (auto _ : state) {
        page.Pan();
        benchmark::ClobberMemory();
    }
}

void OpenCvPreview(benchmark::State& state) {
    WarpPreview warp;
    int frame = 0;
    for (auto _ : state) {
        warp.Draw(++frame);
        benchmark::ClobberMemory();
    }
}

void OursFrame(benchmark::State& state) {
    ZoomedPage& page = ThePage(true);
    for (auto _ : state) {
        page.Pan();
        benchmark::ClobberMemory();
    }
}

void OursIdle(benchmark::State& state) {
    ZoomedPage& page = ThePage(true);
    for (auto _ : state) {
        page.Idle();
        benchmark::ClobberMemory();
    }
}

}  // namespace

void RegisterZoomFrameBenchmarks() {
    // Not interleaved with the other cases' engines: each case makes the page it needs.
    benchmark::RegisterBenchmark("ours/zoom_preview", OursPreview);
    benchmark::RegisterBenchmark("opencv/zoom_preview", OpenCvPreview);
    benchmark::RegisterBenchmark("ours/zoom_frame", OursFrame);
    benchmark::RegisterBenchmark("ours/idle_frame", OursIdle);
}

bench_support::PictureCheck CheckZoomPreview() {
    ZoomedPage& page = ThePage(false);
    page.frame = 40;
    page.Pan();
    WarpPreview warp;
    warp.Draw(41);
    const std::span<const Color32> ours = page.Pixels();
    const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(ours.data()),
                                              ours.size() * 4};
    return {"zoom_preview", bench_support::Compare(bytes, warp.Bytes()), kWarpBound};
}

void PrintZoomSummary(const std::map<std::string, double>& medianMs) {
    auto at = [&](const char* name) {
        const auto it = medianMs.find(name);
        return it == medianMs.end() ? 0.0 : it->second;
    };
    const double preview = at("ours/zoom_preview");
    const double warp = at("opencv/zoom_preview");
    if (preview > 0 && warp > 0) {
        std::printf("render zoom_preview ours_ms=%.3f opencv_ms=%.3f ratio=%.2f\n", preview, warp,
                    preview / warp);
    }
    constexpr double kBudget = 1000.0 / 60.0;
    for (const char* name : {"zoom_frame", "idle_frame"}) {
        const double ms = at((std::string("ours/") + name).c_str());
        if (ms > 0) {
            std::printf("render %s ours_ms=%.3f budget_ms=%.1f share=%.2f\n", name, ms, kBudget,
                        ms / kBudget);
        }
    }
}

}  // namespace bench_render
