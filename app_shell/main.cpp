// The colorwood program: parses the launch options, starts the engine on the chosen backend,
// registers the app's scenes and runs the frame loop.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app_shell/AppScenes.h"
#include "app_shell/LaunchOptions.h"
#include "cross_promo/ContentHost.h"
#include "platform/backends/AppRuntime.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/headless/ScriptRunner.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/io/web/WebRequests.h"
#include "platform/plugins/Application.h"

namespace {

using colorwood::LaunchOptions;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

engine::RuntimeSettings SettingsFrom(const LaunchOptions& options) {
    engine::RuntimeSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    if (options.safeArea) {
        const auto& a = *options.safeArea;
        settings.safeArea =
            engine::core::Rect{static_cast<float>(a.x), static_cast<float>(a.y),
                               static_cast<float>(a.width), static_cast<float>(a.height)};
    }
    settings.seed = options.seed;
    settings.dataDir = options.dataDir;
    return settings;
}

// Starts the first scene: the one asked for, or the launch scene.
bool StartFirstScene(const LaunchOptions& options) {
    const std::string first = options.scene.empty() ? colorwood::LaunchSceneName() : options.scene;
    if (first.empty()) return true;  // no launch scene: the empty start-up scene runs
    if (engine::core::SceneManager::GetBuildIndex(first) < 0) {
        std::fprintf(stderr, "--scene: no scene named %s\n", first.c_str());
        return false;
    }
    engine::core::SceneManager::LoadScene(first);
    return true;
}

// Writes the last frame; with a window, the picture the window shows, read back from it, so
// the window and the headless frame can be compared.
int SaveScreenshotAtExit(const LaunchOptions& options, const engine::AppRuntime& runtime,
                         engine::sdl::SdlBackend* window) {
    if (options.screenshotPath.empty()) return kExitOk;
    std::string error;
    bool saved = false;
    if (window) {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        if (!window->ReadPresented(rgba, width, height)) {
            std::fprintf(stderr, "--screenshot: cannot read the window back (is it scaled?)\n");
            return kExitFailed;
        }
        saved = engine::AppRuntime::SavePixels(options.screenshotPath, rgba, width, height, error);
    } else {
        saved = runtime.SaveFrame(options.screenshotPath, error);
    }
    if (!saved) {
        std::fprintf(stderr, "--screenshot: %s\n", error.c_str());
        return kExitFailed;
    }
    engine::core::Log::Info("Screenshot written to " + options.screenshotPath);
    return kExitOk;
}

// A run on the virtual clock: a script, or a number of frames or seconds. With a window the run
// is shown as it goes.
int RunScripted(const LaunchOptions& options, engine::sdl::SdlBackend* window) {
    engine::headless::HeadlessBackend backend(SettingsFrom(options));
    if (window) {
        backend.SetAfterFrame([&] {
            window->DiscardEvents();  // window input is not taken during a script
            window->Present(backend.runtime().FramePixels(), backend.runtime().FrameWidth(),
                            backend.runtime().FrameHeight());
        });
    }
    colorwood::RegisterAppScenes();
    if (!StartFirstScene(options)) return kExitUsage;

    int status = kExitOk;
    if (!options.scriptPath.empty()) {
        std::string error;
        const auto script = engine::headless::Script::Load(options.scriptPath, error);
        if (!script) {
            std::fprintf(stderr, "--script: %s\n", error.c_str());
            return kExitUsage;
        }
        engine::headless::ScriptRunner runner(backend);
        const auto result = runner.Run(*script);
        if (!result.ok) {
            std::printf("%s\n", result.message.c_str());
            status = kExitFailed;
        }
    }
    if (options.frames) backend.RunFrames(*options.frames);
    if (options.seconds) backend.RunSeconds(*options.seconds);
    if (!options.frames && !options.seconds && options.scriptPath.empty()) backend.RunFrames(1);
    const int shot = SaveScreenshotAtExit(options, backend.runtime(), window);
    return status != kExitOk ? status : shot;
}

// The desktop app on the real clock until the window closes (or the frame or time budget ends).
int RunWindowed(const LaunchOptions& options, engine::sdl::SdlBackend& window) {
    engine::AppRuntime runtime(SettingsFrom(options));
    window.StartAudio(&runtime.mixer());
    // On the desktop, links and shared files open in the user's own programs; scripted and
    // headless runs only record them.
    engine::plugins::Application::SetOpener(engine::plugins::Application::SystemOpener());
    colorwood::RegisterAppScenes();
    if (!StartFirstScene(options)) return kExitUsage;

    constexpr double kFrame = 1.0 / 60.0;
    double last = window.Now();
    int frames = 0;
    while (window.PumpEvents(runtime.input())) {
        const double now = window.Now();
        runtime.Frame(now - last);
        last = now;
        window.Present(runtime.FramePixels(), runtime.FrameWidth(), runtime.FrameHeight());
        ++frames;
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine::core::Time::unscaledTime() >= *options.seconds) break;
        // Hold 60 frames a second when the display does not pace the loop.
        const double spare = kFrame - (window.Now() - now);
        if (spare > 0) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
    }
    return SaveScreenshotAtExit(options, runtime, &window);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = colorwood::ParseLaunchOptions({argv + 1, argv + argc}, error);
    if (!options) {
        std::fprintf(stderr, "colorwood: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options->help) {
        std::fputs(colorwood::LaunchUsage().c_str(), stdout);
        return kExitOk;
    }

    if (options->contentHost) colorwood::ContentHost::Set(*options->contentHost);
    if (!options->caFile.empty())
        engine::io::WebRequests::SetCertificateAuthorityFile(options->caFile);

    if (options->headless) return RunScripted(*options, nullptr);

    engine::sdl::SdlBackend window;
    if (!window.Open("Colorwood", options->width, options->height, error)) {
        std::fprintf(stderr, "colorwood: %s (use --headless to run without a window)\n",
                     error.c_str());
        return kExitFailed;
    }
    if (!options->scriptPath.empty()) return RunScripted(*options, &window);
    return RunWindowed(*options, window);
}
