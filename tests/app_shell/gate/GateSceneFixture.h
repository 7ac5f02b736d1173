#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_shell/sound/SoundManager.h"
#include "app_shell/gate/BackButton.h"
#include "app_shell/gate/GateOverlay.h"
#include "app_shell/gate/InfoPanels.h"
#include "app_shell/gate/ParentalGate.h"
#include "app_shell/gate/SettingsManager.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/plugins/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace colorwood::testing {

// A scene with what the overlay and the home screen put together: the sound manager with a
// short clip in every field the gate plays, an overlay canvas holding the gate and the info
// panels (with the promotion panels given to Boot), and a settings bar. The scene is built
// afresh by every Boot, as a new run of the app on the same data folder.
class GateScene : public ::testing::Test {
protected:
    static constexpr const char* kScene = "GateTest";

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("colorwood-gate-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine::plugins::Application::ClearOpenedUrls();
        // The sound manager names every clip the scene does not give it; that is no news here.
        engine::core::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::core::Log::SetEcho(true);
        backend.reset();
        engine::plugins::Application::ClearOpenedUrls();
        std::filesystem::remove_all(dir);
    }

    // Starts the app (again) with these promotion panels and runs two frames.
    void Boot(std::vector<PromoApp> promo = {}) {
        backend.reset();
        apps = std::move(promo);
        engine::RuntimeSettings settings;
        settings.width = 540;
        settings.height = 960;
        settings.seed = 3;
        settings.dataDir = dir.string();
        backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        engine::core::SceneManager::Register(kScene, [this](engine::core::Scene&) { Build(); });
        engine::core::SceneManager::LoadScene(kScene);
        backend->RunFrames(2);
        backend->TakeStartedSounds();
    }

    void Build() {
        using namespace engine::ui;
        engine::core::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        auto* sound =
            engine::core::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sound->AskYourParent = Clip("AskYourParent");
        sound->onClickSound = Clip("onClickSound");
        sound->Undo = Clip("Undo");
        sound->Close = Clip("Close");
        sound->RightAnswer = Clip("RightAnswer");
        sound->WroungAnswer = Clip("WroungAnswer");

        RectTransform* root = RectTransform::Create("Overlay");
        root->gameObject()->AddComponent<Canvas>();
        auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = 1.0f;
        settingsBar = BuildSettingsBar(root->gameObject());
        panels = BuildInfoPanels(root->gameObject(), root->gameObject(), apps);
        gate = BuildParentalGate(root->gameObject());
        gate->CurrentYear = 2025;
    }

    static AudioClipRef Clip(const std::string& name) {
        return std::make_shared<engine::audio::AudioClip>(name, 1, 1000,
                                                          std::vector<std::int16_t>(100, 500));
    }

    engine::core::GameObject* Object(const char* path) {
        const auto found = engine::core::GameObject::FindIncludingInactive(path);
        return found.Get();
    }
    bool Shown(const char* path) {
        const auto shown = backend->IsActiveInHierarchy(path);
        return shown.value_or(false);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::headless::HeadlessBackend> backend;
    std::vector<PromoApp> apps;
    ParentalGate* gate = nullptr;
    InfoPanels* panels = nullptr;
    SettingsManager* settingsBar = nullptr;
};

}  // namespace colorwood::testing
