#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app_shell/AppScenes.h"
#include "app_shell/services/Globale.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace colorwood::testing_spine {

// Boots the app's scene table on a small portrait screen with a fresh data folder, as the
// program does, without loading a scene yet.
class SpineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("colorwood-spine-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        Globale::Reset();
        engine::RuntimeSettings settings;
        settings.width = 540;
        settings.height = 960;
        settings.seed = 7;
        settings.dataDir = dir.string();
        settings.windowClose = windowClose;
        backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        RegisterAppScenes();
    }
    void TearDown() override {
        backend.reset();
        Globale::Reset();
        std::filesystem::remove_all(dir);
    }

    std::string Active() { return engine::core::SceneManager::GetActiveScene().name(); }

    bool Logged(const std::string& piece) { return log.Contains(piece); }

    // Runs frames until the active scene is name, at most seconds of app time.
    bool RunUntilScene(const std::string& name, double seconds = 20.0) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (Active() == name) return true;
            backend->RunFrames(1);
        }
        return Active() == name;
    }

    // Runs frames until done() holds, for at most seconds of the app's time; whether it holds.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames && !done(); ++i) backend->RunFrames(1);
        return done();
    }

    // Launches the app and runs until the home screen is up.
    void Launch() {
        engine::core::SceneManager::LoadScene(LaunchSceneName());
        ASSERT_TRUE(RunUntilScene("Game")) << "still on " << Active();
        backend->RunFrames(3);
    }

    // What closing the window does; a locked-down fixture sets GoesToTheApp before SetUp.
    engine::WindowClose windowClose = engine::WindowClose::Quits;
    engine::core::LogCapture log;
    std::filesystem::path dir;
    std::unique_ptr<engine::headless::HeadlessBackend> backend;
};

}  // namespace colorwood::testing_spine
