#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_shell/kit/SceneKit.h"
#include "coins/CoinsManager.h"
#include "coins/IScoreDisplay.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace colorwood::testing_coins {

// A scene's balance display that remembers every number it was told.
class RecordingDisplay : public IScoreDisplay {
public:
    RecordingDisplay() { ScoreDisplays::Add(this); }
    ~RecordingDisplay() override { ScoreDisplays::Remove(this); }
    void UpdateScore(int score) override { told.push_back(score); }
    std::vector<int> told;
};

// A headless app on a portrait screen with a fresh data folder and a scene "CoinsTest" holding
// the wallet and a "ScoreTXT" target, as the by-number board has.
class CoinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("colorwood-coins-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine::RuntimeSettings settings;
        settings.width = 540;
        settings.height = 960;
        settings.seed = 3;
        settings.dataDir = dir.string();
        backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        for (const char* name : {"CoinsTest", "Coloring", "Game", "Game 2", "Zadid Ororid"})
            engine::core::SceneManager::Register(name, [](engine::core::Scene&) { BuildScene(); });
    }
    void TearDown() override {
        backend.reset();
        std::filesystem::remove_all(dir);
    }

    static void BuildScene() {
        scenekit::MakeEventSystem();
        auto* rect = engine::ui::RectTransform::Create("ScoreTXT");
        rect->SetPosition({500, 1800, 0});
    }

    // Loads the test scene with a wallet made before it (as the launch scene makes it).
    CoinsManager* Start(const std::string& scene = "CoinsTest") {
        engine::core::SceneManager::LoadScene(scene);
        backend->RunFrames(1);
        CoinsManager* wallet = CoinsManager::Create();
        backend->RunFrames(2);
        return wallet;
    }

    int StoredScore() { return engine::prefs::Prefs::GetInt("Score", -1); }

    float ScaleX(const char* name) {
        auto object = engine::core::GameObject::FindIncludingInactive(name);
        return object ? object->transform()->localScale().x : -1.0f;
    }
    bool Active(const char* name) {
        auto object = engine::core::GameObject::FindIncludingInactive(name);
        return object && object->activeInHierarchy();
    }

    engine::core::LogCapture log;
    std::filesystem::path dir;
    std::unique_ptr<engine::headless::HeadlessBackend> backend;
};

}  // namespace colorwood::testing_coins
