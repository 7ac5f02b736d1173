// The by-number board on a level of 2,500 shapes, next to plain peers in the same run:
//   tap:   finding the shape under the finger and updating the layers for the filled shape,
//          against a linear scan over the shapes' boxes and triangles plus a memcpy of all the
//          layers' vertex data (what a full rebuild would at least have to move);
//   frame: one panning frame at 1080x1920 with every layer rasterized, against OpenCV's
//          fillConvexPoly of the same triangles into a buffer of the same size.
// Prints one summary line a case:
//   bynumber_tap shapes=2500 ours_us=X peer_us=Y ratio=X/Y
//   bynumber_frame size=1080x1920 ours_ms=X peer_ms=Y ratio=X/Y
// and exits 1 when the two sides disagree: a tap finding another shape than the scan, or frames
// whose base pictures differ in more than 0.1% of the pixels away from edges.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/bynumber/ByNumberBench.h"
#include "color_by_number/ShapesData.h"
#include "color_by_number/board/ColorNumbersText.h"
#include "color_by_number/board/CustomImage.h"
#include "color_by_number/board/RectMath.h"
#include "color_by_number/board/ShapeLocator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VertexHelper.h"
#include "platform/ui/text/Font.h"

namespace {

using namespace colorwood::bynumber;
using engine::core::Color32;
using engine::core::Vector2;

using bynumber_bench::kGrid;
using bynumber_bench::kSide;
constexpr int kFrameW = 1080;
constexpr int kFrameH = 1920;
constexpr float kBoard = 1000.0f;
constexpr float kZoom = 2.0f;
constexpr int kShift = 4;
constexpr float kSubpixel = float(1 << kShift);

// The board's layers in a masked view on a 1080x1920 screen, zoomed in and panned.
struct Board {
    engine::core::Engine engine;
    std::shared_ptr<ShapesData> level = bynumber_bench::GridLevel();
    ShapeLocator locator;
    engine::ui::RectTransform* board = nullptr;
    std::vector<CustomImage*> layers;
    ColorNumbersText* numbers = nullptr;

    Board() {
        engine::core::Log::SetEcho(false);
        engine::render::Screen::SetSize(kFrameW, kFrameH);
        engine.AddFrameHook(engine::core::FramePhase::Render,
                            [] { engine::render::Camera::RenderAll(); });
        auto* canvas = engine::core::GameObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
        auto* view = engine::ui::RectTransform::Create("BoardView", canvas->gameObject());
        view->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        view->SetSizeDelta({kBoard + 40, kBoard + 40});
        view->gameObject()->AddComponent<engine::ui::Image>();
        view->gameObject()->AddComponent<engine::ui::Mask>();
        board = engine::ui::RectTransform::Create("ParentImage", view->gameObject());
        board->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        board->SetSizeDelta({kBoard, kBoard});
        board->SetLocalScale({kZoom, kZoom, 1});
        auto stretch = [this](const char* name) {
            auto* rect = engine::ui::RectTransform::Create(name, board->gameObject());
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetSizeDelta({0, 0});
            return rect->gameObject();
        };
        auto pattern = std::make_shared<engine::render::Texture2D>(8, 8);
        for (auto& p : pattern->Pixels()) p = Color32{230, 230, 240, 255};
        auto special = std::make_shared<engine::render::Texture2D>(256, 256);
        for (auto& p : special->Pixels()) p = Color32{250, 240, 220, 255};
        for (int i = 0; i < 3; ++i) {
            auto* layer = stretch(i == 0 ? "Base" : i == 1 ? "Special" : "Highlight")
                              ->AddComponent<CustomImage>();
            layer->Setup(i == 0, i == 2, i == 1, i == 2);
            if (i == 1) layer->SetTexture(special);
            if (i == 2) {
                layer->SetTexture(pattern);
                layer->SetUVRect({0, 0, 6, 6});
            }
            layer->SetLevel(level);
            layers.push_back(layer);
        }
        numbers = stretch("Numbers")->AddComponent<ColorNumbersText>();
        numbers->SetFont(engine::ui::Font::Default());
        numbers->SetFontSize(40);
        numbers->SetResizeTextMinSize(14);
        numbers->SetResizeTextMaxSize(64);
        numbers->SetLevel(level);
        locator.Build(*level);
        engine.Frame(1.0 / 60.0);
    }

    void Reset() {
        for (Shape& s : level->shapes) s.Colored = false;
        for (CustomImage* layer : layers) layer->set();
        numbers->SetVerticesDirty();
        engine.Frame(1.0 / 60.0);
    }

    // A tap at shape k's number with its number selected: find and fill.
    int Tap(int k) {
        const Shape& target = level->shapes[std::size_t(k)];
        for (CustomImage* layer : layers) layer->SelectedIndex = target.colorIndex;
        const int found = locator.GetRegionAt(*level, target.colorIndex, target.numberX, target.numberY);
        if (found < 0 || level->shapes[std::size_t(found)].Colored) return found;
        level->shapes[std::size_t(found)].Colored = true;
        for (CustomImage* layer : layers) layer->RecolorShape(found);
        numbers->HideNumber(found);
        return found;
    }

    std::size_t VertexBytes() {
        std::size_t vertices = 0;
        for (CustomImage* layer : layers) vertices += std::size_t(layer->mesh().vertexCount());
        vertices += std::size_t(numbers->mesh().vertexCount());
        return vertices * sizeof(engine::ui::UIVertex);
    }
};

Board& TheBoard() {
    static Board board;
    return board;
}

// The plain scan: the first shape of the number whose box and one of whose triangles hold the
// point.
int LinearScan(const ShapesData& level, int selected, int x, int y) {
    for (std::size_t k = 0; k < level.shapes.size(); ++k) {
        const Shape& s = level.shapes[k];
        if (s.colorIndex != selected) continue;
        if (x < s.bounds.minX || x > s.bounds.maxX || y < s.bounds.minY || y > s.bounds.maxY) continue;
        const Vector2 p{float(x - s.bounds.minX), float(y - s.bounds.minY)};
        for (std::size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
            if (RectMath::TriangleContainsPoint(p, s.vertices[s.triangles[t]], s.vertices[s.triangles[t + 1]],
                                                s.vertices[s.triangles[t + 2]])) {
                return int(k);
            }
        }
    }
    return -1;
}

void BM_TapOurs(benchmark::State& state) {
    Board& b = TheBoard();
    b.Reset();
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.Tap(k));
        if (++k == int(b.level->shapes.size())) {
            state.PauseTiming();
            b.Reset();
            k = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_TapOurs)->Unit(benchmark::kMicrosecond);

void BM_TapPeer(benchmark::State& state) {
    Board& b = TheBoard();
    b.Reset();
    const std::size_t bytes = b.VertexBytes();
    std::vector<std::uint8_t> from(bytes, 1), to(bytes);
    int k = 0;
    for (auto _ : state) {
        const Shape& s = b.level->shapes[std::size_t(k)];
        benchmark::DoNotOptimize(LinearScan(*b.level, s.colorIndex, s.numberX, s.numberY));
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        k = (k + 1) % int(b.level->shapes.size());
    }
}
BENCHMARK(BM_TapPeer)->Unit(benchmark::kMicrosecond);

// Half the shapes filled, the board zoomed in, panned a little each frame.
void PrepareFrame(Board& b) {
    b.Reset();
    for (int k = 0; k < int(b.level->shapes.size()); k += 2) b.Tap(k);
    for (CustomImage* layer : b.layers) layer->SelectedIndex = 3;
    for (CustomImage* layer : b.layers) layer->set();
    b.engine.Frame(1.0 / 60.0);
}

void BM_FrameOurs(benchmark::State& state) {
    Board& b = TheBoard();
    PrepareFrame(b);
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 200.0f ? 0.0f : x + 3.0f;
        b.board->SetAnchoredPosition({x, x / 2});
        b.engine.Frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameOurs)->Unit(benchmark::kMillisecond);

// The triangles of every layer in screen pixels (y down for OpenCV), with their colors.
struct CvTriangle {
    cv::Point p[3];
    cv::Scalar color;
};

std::vector<CvTriangle> ScreenTriangles(Board& b, bool baseOnly) {
    std::vector<CvTriangle> out;
    std::vector<const engine::ui::Graphic*> graphics(b.layers.begin(), b.layers.end());
    if (!baseOnly) graphics.push_back(b.numbers);
    else graphics.resize(1);
    for (const engine::ui::Graphic* g : graphics) {
        const engine::render::Mesh& mesh = const_cast<engine::ui::Graphic*>(g)->mesh();
        const auto world = g->transform()->localToWorldMatrix();
        const auto& v = mesh.vertices();
        const auto& c = mesh.colors();
        const auto& t = mesh.triangles();
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            CvTriangle tri;
            for (int j = 0; j < 3; ++j) {
                const auto p = world.MultiplyPoint(v[std::size_t(t[i + std::size_t(j)])]);
                // OpenCV's pixel centres sit on integers, ours on halves; 4 bits of subpixel.
                tri.p[j] = cv::Point(int(std::lround((p.x - 0.5f) * kSubpixel)),
                                     int(std::lround((float(kFrameH) - p.y - 0.5f) * kSubpixel)));
            }
            const Color32 col = c.empty() ? Color32{255, 255, 255, 255} : c[std::size_t(t[i])];
            if (col.a == 0) continue;
            tri.color = cv::Scalar(col.r, col.g, col.b, 255);
            out.push_back(tri);
        }
    }
    return out;
}

void BM_FramePeer(benchmark::State& state) {
    Board& b = TheBoard();
    PrepareFrame(b);
    b.board->SetAnchoredPosition({30, 15});
    b.engine.Frame(1.0 / 60.0);
    const std::vector<CvTriangle> triangles = ScreenTriangles(b, false);
    cv::Mat frame(kFrameH, kFrameW, CV_8UC4);
    for (auto _ : state) {
        frame.setTo(cv::Scalar(0, 0, 0, 0));
        for (const CvTriangle& tri : triangles) cv::fillConvexPoly(frame, tri.p, 3, tri.color, cv::LINE_8, kShift);
        benchmark::DoNotOptimize(frame.data);
    }
}
BENCHMARK(BM_FramePeer)->Unit(benchmark::kMillisecond);

// Every tap finds what the scan finds; the base picture drawn by both sides nearly matches.
bool SidesAgree() {
    Board& b = TheBoard();
    b.Reset();
    for (int k = 0; k < int(b.level->shapes.size()); ++k) {
        const Shape& s = b.level->shapes[std::size_t(k)];
        const int scan = LinearScan(*b.level, s.colorIndex, s.numberX, s.numberY);
        const int ours = b.Tap(k);
        if (ours != scan) {
            std::printf("bynumber_tap disagrees at shape %d: ours %d, scan %d\n", k, ours, scan);
            return false;
        }
    }
    PrepareFrame(b);
    for (std::size_t i = 1; i < b.layers.size(); ++i) b.layers[i]->gameObject()->SetActive(false);
    b.numbers->gameObject()->SetActive(false);
    b.board->SetAnchoredPosition({30, 15});
    b.engine.Frame(1.0 / 60.0);
    const auto& ours = engine::render::Screen::Framebuffer().ColorBuffer();
    cv::Mat peer(kFrameH, kFrameW, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    for (const CvTriangle& tri : ScreenTriangles(b, true)) cv::fillConvexPoly(peer, tri.p, 3, tri.color, cv::LINE_8, kShift);
    // Compared inside the view only (the view clips our board, OpenCV draws it whole), and
    // away from edges: OpenCV also fills the pixels an edge touches, we fill the pixels whose
    // centres are inside, so the two differ by design along every edge.
    const int x0 = (kFrameW - int(kBoard)) / 2, y0 = (kFrameH - int(kBoard)) / 2;
    auto peerAt = [&peer](int x, int y) { return peer.at<cv::Vec4b>(kFrameH - 1 - y, x); };
    long differing = 0, total = 0;
    for (int y = y0 + 1; y < y0 + int(kBoard) - 1; ++y) {
        for (int x = x0 + 1; x < x0 + int(kBoard) - 1; ++x) {
            const cv::Vec4b p = peerAt(x, y);
            bool interior = true;
            for (int dy = -1; dy <= 1 && interior; ++dy)
                for (int dx = -1; dx <= 1 && interior; ++dx) interior = peerAt(x + dx, y + dy) == p;
            if (!interior) continue;
            const Color32 a = ours.GetPixel32(x, y);
            const bool same = std::abs(a.r - p[0]) <= 8 && std::abs(a.g - p[1]) <= 8 && std::abs(a.b - p[2]) <= 8;
            differing += same ? 0 : 1;
            ++total;
        }
    }
    for (auto* layer : b.layers) layer->gameObject()->SetActive(true);
    b.numbers->gameObject()->SetActive(true);
    const double share = double(differing) / double(total);
    std::printf("bynumber_frame base picture differs in %.3f%% of the view's inner pixels\n",
                share * 100.0);
    return share <= 0.001;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bynumber_bench::Initialize(argc, argv)) return 1;
    if (!SidesAgree()) return 1;
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    using bynumber_bench::Ratio;
    const double tapOurs = reporter.MedianMs("BM_TapOurs") * 1000.0;
    const double tapPeer = reporter.MedianMs("BM_TapPeer") * 1000.0;
    const double frameOurs = reporter.MedianMs("BM_FrameOurs");
    const double framePeer = reporter.MedianMs("BM_FramePeer");
    std::printf("bynumber_tap shapes=%d ours_us=%.2f peer_us=%.2f ratio=%.3f\n", kGrid * kGrid,
                tapOurs, tapPeer, Ratio(tapOurs, tapPeer));
    std::printf("bynumber_frame size=%dx%d ours_ms=%.2f peer_ms=%.2f ratio=%.3f\n", kFrameW, kFrameH,
                frameOurs, framePeer, Ratio(frameOurs, framePeer));
    return 0;
}
