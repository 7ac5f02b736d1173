#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"

namespace engine::core {

using SceneCallbackId = std::uint64_t;

// Scene switching, as a static facade over the current Engine. Scenes are builder functions
// registered by name; the build index is the registration order. A load replaces the active
// scene at the start of a later frame: the old scene's objects are destroyed (OnDisable,
// OnDestroy), the builder assembles the new one inside a ConstructionScope, it becomes the
// active scene, and the sceneLoaded callbacks run. Objects in the persistent scene stay.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // A second registration of the same name logs an error and is ignored.
    static void Register(std::string name, Builder builder);
    static int sceneCountInBuildSettings();
    // -1 when no scene has that name.
    static int GetBuildIndex(std::string_view name);

    // Switches at the start of the next frame. An unknown name or index logs an error and
    // does nothing.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    // As LoadScene, with progress to watch and activation that can be held. Null for an
    // unknown scene (error logged).
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

    // The scene new root objects go into. Before any load, an unnamed start-up scene.
    // Precondition: an Engine exists.
    static Scene& GetActiveScene();

    // fn runs after each scene becomes active, once its objects had Awake and OnEnable.
    static SceneCallbackId AddSceneLoaded(std::function<void(Scene&)> fn);
    static void RemoveSceneLoaded(SceneCallbackId id);
};

}  // namespace engine::core
