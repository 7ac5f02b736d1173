#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace engine::core {

class GameObject;

// A loaded scene: its name, its build index (registration order; -1 for the start-up scene
// and the persistent one) and its root objects, which it owns. Scenes are made by the
// SceneManager from registered builders; the persistent scene, named "DontDestroyOnLoad",
// holds the objects that survive switches.
class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    // False once the scene has been unloaded (its objects are gone).
    bool isLoaded() const { return m_loaded; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class SceneSystem;

    Scene(std::string name, int buildIndex);

    std::string m_name;
    int m_buildIndex;
    bool m_loaded = true;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

// The progress of an asynchronous scene load. Progress rises to 0.9 while loading (at least
// one frame), waits at 0.9 while allowSceneActivation is false, and is 1 with IsDone() once
// the new scene is active.
class SceneLoadOperation : public AsyncOperation {
public:
    bool IsDone() const override { return m_done; }
    float Progress() const override { return m_progress; }
    const std::string& sceneName() const { return m_sceneName; }
    int buildIndex() const { return m_buildIndex; }

    // Set to false to hold the switch once loading is done; set back to true to let it
    // happen (at the start of the next frame).
    bool allowSceneActivation = true;

private:
    friend class SceneSystem;

    std::string m_sceneName;
    int m_buildIndex = -1;
    std::int64_t m_requestFrame = 0;
    float m_progress = 0.0f;
    bool m_loaded = false;
    bool m_done = false;
};

}  // namespace engine::core
