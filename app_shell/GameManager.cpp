/*
 * Scene changes here all end in SwitchScene, which hands them to the loading overlay when one
 * exists and otherwise loads the scene directly. At start the controller passes the sound toggle
 * to the sound manager, then a coroutine looks for the image catalog. Without a catalog the app
 * goes back to scene index 0; with one, the overlay is told to stop loading.
 */
#include "app_shell/GameManager.h"

#include "app_shell/DisablePanel.h"
#include "app_shell/ImageManager.h"
#include "app_shell/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

using engine::core::Ref;
using engine::core::Routine;

Ref<GameManager> GameManager::instance;

void GameManager::Awake() { instance = Ref<GameManager>(this); }

void GameManager::Start() {
    if (SoundManager::instance) SoundManager::instance->Setup(SoundButton.Get());
    StartCoroutine(SetupRoutine());
}

Routine GameManager::SetupRoutine() {
    // The check runs a frame after Start, so a catalog that appears during this frame's start-up
    // still counts.
    co_await engine::core::NextFrame();
    if (!ImageManager::instance) {
        engine::core::Log::Info("Home: no catalog yet, starting from the launch scene");
        engine::core::SceneManager::LoadScene(0);
        // Leaving here skips StopLoading, so this path does not end the loading overlay while the
        // launch scene is on its way.
        co_return;
    }
    co_await engine::core::WaitForEndOfFrame();
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
}

void GameManager::SwitchScene(std::string_view sceneName, bool showPromo) {
    if (DisablePanel::instance) {
        DisablePanel::instance->LoadScene(sceneName, showPromo);
        return;
    }
    engine::core::Log::Info("Scene switch without the loading overlay to " + std::string(sceneName));
    engine::core::SceneManager::LoadScene(sceneName);
}

namespace {

void Sfx(Sound sound) {
    if (SoundManager::instance) SoundManager::instance->PlaySfx(sound);
}

}  // namespace

void GameManager::Play() { SwitchScene("Coloring", false); }
void GameManager::Glow() {
    Sfx(Sound::Click);
    SwitchScene("GlowGame", false);
}
void GameManager::ColorByNumber() {
    Sfx(Sound::Click);
    SwitchScene("HomeColoringNumber", false);
}
void GameManager::PlayShadow() {
    Sfx(Sound::OpenCategory);
    SwitchScene("Game 2", false);
}
void GameManager::PlayHappyMonkey() {
    Sfx(Sound::OpenCategory);
    SwitchScene("Zadid Ororid", false);
}
void GameManager::PlayFruitConnect() {
    Sfx(Sound::OpenCategory);
    SwitchScene("ConnectFruit", false);
}
void GameManager::PlayFireWorks() {
    Sfx(Sound::OpenCategory);
    SwitchScene("FireWorks", false);
}

}  // namespace colorwood
