// Leaving a coloring page as a child does, on the headless backend with the real scenes: the
// page opened from the grid, one region filled, the back button tapped, every frame timed on
// the wall clock until the pages are back. The picture and its thumbnail are stored on the
// artwork writer's thread while the loading overlay keeps turning, so no frame of the main
// thread should come near the 100 ms goal. Next to it, in the same run, what the main thread
// would spend storing the same picture itself (the store before it moved off the main thread).
// Prints one summary line:
//   coloring leave_frames picture=WxH longest_frame_ms=X goal_ms=100 frames=N held_frames=H
//       main_thread_store_ms=Y
// and exits 1 when the files are not there once the pages are back, or the spinner stood still.
//
//   ninja -C build/release bench_coloring_leave && build/release/bench/coloring/bench_coloring_leave
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app_shell/AppScenes.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/Globale.h"
#include "coloring_book/DrawManager.h"
#include "coloring_book/TextureStore.h"
#include "platform/backends/AppRuntime.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/io/File.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"

namespace {

using Clock = std::chrono::steady_clock;

double TimedFrame(engine::headless::HeadlessBackend& backend) {
    const auto start = Clock::now();
    backend.RunFrames(1);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string Active() { return engine::core::SceneManager::GetActiveScene().name(); }

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "coloring leave_frames: %s\n", what.c_str());
    std::exit(1);
}

}  // namespace

int main() {
    const std::string dir = (std::filesystem::temp_directory_path() / "colorwood-bench-leave").string();
    std::filesystem::remove_all(dir);
    engine::core::Log::SetEcho(false);
    colorwood::Globale::Reset();
    engine::RuntimeSettings settings;
    settings.width = 1080;
    settings.height = 1920;
    settings.seed = 7;
    settings.dataDir = dir;
    auto backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
    colorwood::RegisterAppScenes();
    engine::core::SceneManager::LoadScene(colorwood::LaunchSceneName());
    for (int i = 0; i < 1200 && Active() != "Game"; ++i) backend->RunFrames(1);
    if (Active() != "Game") Fail("the app never reached the home screen");

    colorwood::Globale::SelectedCategoryID = 0;
    colorwood::Globale::SelectedImageID = 1;
    engine::AppRuntime::SwitchScene("Coloring");
    auto ready = [] { return colorwood::DrawManager::instance && colorwood::DrawManager::instance->StarDrawing; };
    for (int i = 0; i < 1200 && !ready(); ++i) backend->RunFrames(1);
    if (!ready()) Fail("the page never opened");
    backend->RunFrames(5);
    colorwood::DrawManager& canvas = *colorwood::DrawManager::instance;
    canvas.canvas().ChooseMask(4, 4);
    canvas.canvas().Fill();
    const int w = canvas.canvas().width();
    const int h = canvas.canvas().height();
    // The same picture, for the store on the main thread next to it.
    const engine::render::Texture2D picture(canvas.canvas().DrawRenderer()->ColorBuffer());
    backend->RunFrames(5);

    const auto back = backend->ScreenCentreOf("BackButton");
    if (!back) Fail("no back button");
    double longest = 0.0;
    int frames = 0;
    int held = 0;
    int turns = 0;
    float angle = 0.0f;
    backend->PointerDown(*back);
    longest = std::max(longest, TimedFrame(*backend));
    backend->PointerUp(*back);
    for (; frames < 3600 && Active() != "Game"; ++frames) {
        const bool storing = colorwood::DrawManager::instance &&
                             !colorwood::DrawManager::instance->artworkWriter().Finished();
        const double ms = TimedFrame(*backend);
        if (std::getenv("LEAVE_FRAMES")) std::fprintf(stderr, "frame %d %.1f ms%s\n", frames, ms, storing ? " storing" : "");
        longest = std::max(longest, ms);
        held += storing;
        if (colorwood::DisablePanel::instance && colorwood::DisablePanel::instance->Loading) {
            const float now = colorwood::DisablePanel::instance->Loading->gameObject()->transform()->localEulerZ();
            turns += now != angle;
            angle = now;
        }
    }
    if (Active() != "Game") Fail("the pages never came back");
    // The frames in which the pages themselves come in count too.
    for (int i = 0; i < 30; ++i) {
        const double ms = TimedFrame(*backend);
        if (std::getenv("LEAVE_FRAMES")) std::fprintf(stderr, "pages frame %d %.1f ms\n", i, ms);
        longest = std::max(longest, ms);
    }
    if (!engine::io::File::Exists(colorwood::TextureStore::ImagePath(0, 1)) ||
        !engine::io::File::Exists(colorwood::TextureStore::DisplayPath(0, 1)))
        Fail("the picture and its thumbnail were not stored");
    if (turns < frames / 2) Fail("the loading spinner stood still");

    // What the main thread spent before: the same store done in place, median of five.
    double stores[5];
    for (double& each : stores) {
        const auto start = Clock::now();
        if (!colorwood::TextureStore::StorePicture(0, 1, picture)) Fail("the store failed");
        each = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    std::sort(stores, stores + 5);
    backend.reset();
    std::filesystem::remove_all(dir);
    std::printf("coloring leave_frames picture=%dx%d longest_frame_ms=%.1f goal_ms=100 frames=%d held_frames=%d "
                "main_thread_store_ms=%.1f\n",
                w, h, longest, frames, held, stores[2]);
    return 0;
}
