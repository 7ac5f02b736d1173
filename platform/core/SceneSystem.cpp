/*
 * Keeps the registered builders and carries out scene switches in request order. Request queues an
 * operation, Process marks it loaded on a later frame and, once it is first and allowed, hands it
 * to Activate. Activate tears down the active scene, builds the next one and then tells the
 * callbacks. The persistent scene is left alone by switches and is emptied only by
 * DestroyEverything.
 */
#include "platform/core/SceneSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine::core {
namespace {

constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
// Objects created while a scene is being torn down get this many more passes.
constexpr int kMaxTeardownRounds = 8;

}  // namespace

// The unnamed start-up scene is made here, so m_active is set before any load.
SceneSystem::SceneSystem(Engine& engine)
    : m_engine(engine), m_active(new Scene(std::string(), -1)) {}

SceneSystem::~SceneSystem() = default;

void SceneSystem::Register(std::string name, SceneManager::Builder builder) {
    if (BuildIndexOf(name) >= 0) {
        Log::Error("Scene '" + name + "' is registered twice; the first one stays");
        return;
    }
    m_builds.push_back({std::move(name), std::move(builder)});
}

int SceneSystem::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < m_builds.size(); ++i) {
        if (m_builds[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<SceneLoadOperation> SceneSystem::Request(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= Count()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: only " + std::to_string(Count()) +
                   " scenes are registered");
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->m_sceneName = m_builds[static_cast<std::size_t>(buildIndex)].name;
    operation->m_buildIndex = buildIndex;
    // Process compares against this frame, which keeps a switch out of the frame that asked for
    // it.
    operation->m_requestFrame = m_engine.clock().frameCount;
    m_queue.push_back(operation);
    return operation;
}

void SceneSystem::Process() {
    if (m_queue.empty()) return;
    const std::int64_t frame = m_engine.clock().frameCount;
    for (auto& operation : m_queue) {
        // A request made at frame count 5 passes this test once the count is 6. Every waiting
        // operation is marked, not just the first.
        if (!operation->m_loaded && frame > operation->m_requestFrame) {
            operation->m_loaded = true;
            operation->m_progress = 0.9f;
        }
    }
    // Only the first operation can activate, so one held by allowSceneActivation also holds back
    // those behind it. The local shared pointer keeps it alive after it leaves the queue.
    std::shared_ptr<SceneLoadOperation> front = m_queue.front();
    if (!front->m_loaded || !front->allowSceneActivation) return;
    // Removed before Activate runs, since builders and callbacks may request further loads and so
    // change the queue.
    m_queue.erase(m_queue.begin());
    Activate(*front);
}

void SceneSystem::Activate(SceneLoadOperation& operation) {
    // Teardown comes first, while the old scene is still the active one and its objects can run
    // their callbacks.
    DestroyObjectsOf(*m_active);
    m_active->m_loaded = false;
    // This reference must not be used after the builder has run: a registration can reallocate
    // m_builds.
    const Build& build = m_builds[static_cast<std::size_t>(operation.m_buildIndex)];
    m_active.reset(new Scene(build.name, operation.m_buildIndex));
    {
        ConstructionScope scope;
        // A copy: the builder may register scenes.
        const SceneManager::Builder builder = build.builder;
        if (builder) builder(*m_active);
    }
    // Set before the callbacks, so they already see the operation as done.
    operation.m_progress = 1.0f;
    operation.m_done = true;
    // Callbacks may add or remove others while these run. The copy keeps the loop valid: additions
    // first run at the next switch, and one removed midway still runs this time.
    const std::vector<Callback> callbacks = m_callbacks;
    for (const Callback& callback : callbacks) callback.fn(*m_active);
}

void SceneSystem::DestroyObjectsOf(Scene& scene) {
    // Destroy callbacks can create new roots: one spawned in the first round is collected by the
    // second. The limit ends the loop when every round spawns more.
    for (int round = 0; round < kMaxTeardownRounds && !scene.m_roots.empty(); ++round) {
        // Gathered into a separate list because destroying roots changes m_roots.
        std::vector<Object*> roots;
        for (const auto& root : scene.m_roots) roots.push_back(root.get());
        m_engine.DestroyNow(roots);
    }
}

Scene& SceneSystem::persistent() {
    if (m_persistent == nullptr) m_persistent.reset(new Scene(kPersistentSceneName, -1));
    return *m_persistent;
}

std::vector<Scene*> SceneSystem::LoadedScenes() {
    std::vector<Scene*> scenes{m_active.get()};
    if (m_persistent != nullptr) scenes.push_back(m_persistent.get());
    return scenes;
}

SceneCallbackId SceneSystem::AddSceneLoaded(std::function<void(Scene&)> fn) {
    const SceneCallbackId id = m_nextCallbackId++;
    m_callbacks.push_back({id, std::move(fn)});
    return id;
}

void SceneSystem::RemoveSceneLoaded(SceneCallbackId id) {
    std::erase_if(m_callbacks, [id](const Callback& callback) { return callback.id == id; });
}

void SceneSystem::DestroyEverything() {
    // Pending loads are dropped first; an operation a caller still holds never becomes done.
    m_queue.clear();
    DestroyObjectsOf(*m_active);
    if (m_persistent != nullptr) DestroyObjectsOf(*m_persistent);
}

}  // namespace engine::core
