/*
 * Forwards static scene calls to the SceneSystem of the current Engine, which holds all the state.
 * Each call looks the engine up again, so nothing is cached between calls. Without an engine most
 * calls do nothing or return a neutral value, while GetActiveScene aborts because it must return a
 * reference. Loads by name are turned into a build index first and then share the path of loads by
 * index.
 */
#include "platform/core/SceneManager.h"

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneSystem.h"

namespace engine::core {
namespace {

SceneSystem* Scenes() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? &engine->scenes() : nullptr;
}

// Returns the index, or a negative one after logging, so the caller only has to test the sign.
int IndexOrLog(SceneSystem& scenes, std::string_view name) {
    const int index = scenes.BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been registered");
    }
    return index;
}

}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
    if (SceneSystem* scenes = Scenes()) scenes->Register(std::move(name), std::move(builder));
}

int SceneManager::sceneCountInBuildSettings() {
    SceneSystem* scenes = Scenes();
    return scenes != nullptr ? scenes->Count() : 0;
}

int SceneManager::GetBuildIndex(std::string_view name) {
    SceneSystem* scenes = Scenes();
    return scenes != nullptr ? scenes->BuildIndexOf(name) : -1;
}

// The returned operation is dropped; the queue in SceneSystem shares ownership, so the load still
// goes ahead.
void SceneManager::LoadScene(std::string_view name) { LoadSceneAsync(name); }

void SceneManager::LoadScene(int buildIndex) { LoadSceneAsync(buildIndex); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    SceneSystem* scenes = Scenes();
    if (scenes == nullptr) return nullptr;
    const int index = IndexOrLog(*scenes, name);
    return index >= 0 ? scenes->Request(index) : nullptr;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    SceneSystem* scenes = Scenes();
    // The index goes on unchecked, because Request does the range test and logs the error itself.
    return scenes != nullptr ? scenes->Request(buildIndex) : nullptr;
}

Scene& SceneManager::GetActiveScene() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        Log::Error("SceneManager used before an Engine exists");
        std::abort();
    }
    return engine->scenes().active();
}

SceneCallbackId SceneManager::AddSceneLoaded(std::function<void(Scene&)> fn) {
    SceneSystem* scenes = Scenes();
    // Real ids start at 1, so 0 means nothing was added, and passing it to RemoveSceneLoaded
    // matches no callback.
    return scenes != nullptr ? scenes->AddSceneLoaded(std::move(fn)) : 0;
}

void SceneManager::RemoveSceneLoaded(SceneCallbackId id) {
    if (SceneSystem* scenes = Scenes()) scenes->RemoveSceneLoaded(id);
}

}  // namespace engine::core
