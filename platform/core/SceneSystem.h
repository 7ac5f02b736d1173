#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace engine::core {

class Engine;

// The engine's scenes: the registered builders, the active scene, the persistent scene and
// the queue of requested loads. Owned by the Engine; reached through SceneManager.
class SceneSystem {
public:
    explicit SceneSystem(Engine& engine);
    ~SceneSystem();

    void Register(std::string name, SceneManager::Builder builder);
    int Count() const { return static_cast<int>(m_builds.size()); }
    int BuildIndexOf(std::string_view name) const;
    // Null (error logged) for an index out of range.
    std::shared_ptr<SceneLoadOperation> Request(int buildIndex);

    // At the start of each frame: loads requested in earlier frames reach 0.9; the first
    // in line activates when allowed. At most one switch per frame.
    void Process();

    Scene& active() { return *m_active; }
    // The persistent scene, made on first use.
    Scene& persistent();
    // The active scene, then the persistent one if it exists.
    std::vector<Scene*> LoadedScenes();

    SceneCallbackId AddSceneLoaded(std::function<void(Scene&)> fn);
    void RemoveSceneLoaded(SceneCallbackId id);

    // Destroys every object of every scene, with callbacks (engine shutdown).
    void DestroyEverything();

private:
    struct Build {
        std::string name;
        SceneManager::Builder builder;
    };
    struct Callback {
        SceneCallbackId id;
        std::function<void(Scene&)> fn;
    };

    void Activate(SceneLoadOperation& operation);
    void DestroyObjectsOf(Scene& scene);

    Engine& m_engine;
    std::vector<Build> m_builds;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::vector<std::shared_ptr<SceneLoadOperation>> m_queue;
    std::vector<Callback> m_callbacks;
    SceneCallbackId m_nextCallbackId = 1;
};

}  // namespace engine::core
