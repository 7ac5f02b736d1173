/*
 * Builds and rearranges the tree of objects, in which one list, a parent's children or a scene's
 * roots, owns each object through a unique_ptr. A move takes the object out of its list with
 * DetachFromOwner, changes the parent and scene links, then appends it to the new list, so the old
 * links must stand until the detach is done. Changes of activity are measured over the whole
 * parent chain and passed to the engine, which runs the component callbacks. Lookups by name split
 * a path into parts and walk the same tree.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Transform.h"

namespace engine::core {
namespace {

// Keeps empty parts: "a/b" gives "a" and "b", "a/" gives "a" and an empty part, and an empty path
// gives one empty part, so the result has at least one entry. The parts are views into the
// caller's characters and must not outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(
            path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Does object's chain of names end with parts (object named parts.back())?
bool MatchesPath(const GameObject* object, const std::vector<std::string_view>& parts,
                 bool fromRoot) {
    // Walks upward from the last part: for "a/b" the object must be named b and its parent a. The
    // step to the parent is skipped after the first part, so at ends on the object that matched
    // it, which is the one fromRoot requires to be a root.
    const GameObject* at = object;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (at == nullptr || at->name() != *it) return false;
        if (std::next(it) != parts.rend()) at = at->parent();
    }
    return !fromRoot || at->parent() == nullptr;
}

const GameObject* FindInTree(const GameObject* object, const std::vector<std::string_view>& parts,
                             bool fromRoot, bool includeInactive) {
    // An inactive object makes its whole subtree inactive in the hierarchy, so the search can drop
    // the subtree here.
    if (!includeInactive && !object->activeInHierarchy()) return nullptr;
    if (MatchesPath(object, parts, fromRoot)) return object;
    for (int i = 0; i < object->childCount(); ++i) {
        if (const GameObject* found =
                FindInTree(object->GetChild(i), parts, fromRoot, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

Ref<GameObject> FindAnywhere(std::string_view nameOrPath, bool includeInactive) {
    Engine* engine = Engine::Current();
    if (engine == nullptr || nameOrPath.empty()) return {};
    const bool fromRoot = nameOrPath.front() == '/';
    if (fromRoot) nameOrPath.remove_prefix(1);
    const auto parts = SplitPath(nameOrPath);
    // An empty part rejects the whole path, so "/", "a//b" and "a/" find nothing. The leading
    // slash was removed first, as it would otherwise give an empty part itself.
    for (const std::string_view& part : parts) {
        if (part.empty()) return {};
    }
    for (Scene* scene : engine->scenes().LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (const GameObject* found = FindInTree(root, parts, fromRoot, includeInactive)) {
                return Ref<GameObject>(const_cast<GameObject*>(found));
            }
        }
    }
    return {};
}

// Matches parts[index] among the direct children and recurses for the next part. When a matching
// child lacks the rest of the path, the loop goes on to its siblings: with two children named a,
// "a/b" is found even if only the second has a b.
GameObject* FindBelow(const GameObject* object, const std::vector<std::string_view>& parts,
                      std::size_t index) {
    if (index == parts.size()) return const_cast<GameObject*>(object);
    for (int i = 0; i < object->childCount(); ++i) {
        GameObject* child = object->GetChild(i);
        if (child->name() != parts[index]) continue;
        if (GameObject* found = FindBelow(child, parts, index + 1)) return found;
    }
    return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components from the last added back to the transform, so nothing
    // outlives what it was added after.
    while (!m_children.empty()) m_children.pop_back();
    while (!m_components.empty()) m_components.pop_back();
    m_transform = nullptr;
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Engine& engine = Engine::Require();
    // The constructor is private, so make_unique could not call it. The raw pointer stays valid
    // when ownership moves into the parent's or scene's list.
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    if (parent != nullptr) {
        raw->m_parent = parent;
        raw->m_scene = parent->m_scene;
        // A child created under a parent already waiting for destruction is marked as pending too,
        // and AttachComponent passes the mark on to its components.
        raw->m_destroyPending = parent->IsDestroyPending();
        parent->m_children.push_back(std::move(object));
    } else {
        Scene& scene = engine.scenes().active();
        raw->m_scene = &scene;
        scene.m_roots.push_back(std::move(object));
    }
    // Comes after the object has its scene and owner, because attaching registers the component
    // with the engine, which may run callbacks at once. Being the first attachment, it also puts
    // the transform at the front of the component list.
    raw->AttachComponent(std::make_unique<Transform>());
    return raw;
}

Ref<GameObject> GameObject::Find(std::string_view nameOrPath) {
    return FindAnywhere(nameOrPath, false);
}

Ref<GameObject> GameObject::FindIncludingInactive(std::string_view nameOrPath) {
    return FindAnywhere(nameOrPath, true);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    Engine* engine = Engine::Current();
    if (object == nullptr || engine == nullptr) return;
    if (object->m_parent != nullptr) {
        Log::Error("DontDestroyOnLoad works on root objects only; '" + object->name() +
                   "' has a parent");
        return;
    }
    Scene& persistent = engine->scenes().persistent();
    if (object->m_scene == &persistent) return;
    // The detach is evaluated before AttachToScene runs, while m_scene still names the scene whose
    // root list holds the object.
    object->AttachToScene(&persistent, object->DetachFromOwner());
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* at = this; at != nullptr; at = at->m_parent) {
        if (!at->m_activeSelf) return false;
    }
    return true;
}

// Compares activity in the hierarchy before and after the change. Under an inactive parent only
// the flag changes and no component is synced; the new value takes effect when the parent becomes
// active.
void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    const bool wasActive = activeInHierarchy();
    m_activeSelf = active;
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) Engine::Require().SyncSubtree(this, !nowActive);
}

GameObject* GameObject::root() {
    GameObject* at = this;
    while (at->m_parent != nullptr) at = at->m_parent;
    return at;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<std::size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    const auto parts = SplitPath(nameOrPath);
    return FindBelow(this, parts, 0);
}

int GameObject::GetSiblingIndex() const {
    const auto& list = Siblings();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = Siblings();
    const int current = GetSiblingIndex();
    // The list holds at least this object, so the upper bound is never below zero.
    const int target = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (current == target) return;
    auto self = std::move(list[static_cast<std::size_t>(current)]);
    // The target is a position in the finished list, so it needs no correction after the erase:
    // moving A from 0 to 2 in A B C D leaves B C D, and inserting at 2 gives B C A D.
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, std::move(self));
}

void GameObject::SetAsLastSibling() {
    const auto& list = Siblings();
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* at = this; at != nullptr; at = at->m_parent) {
        if (at == ancestor) return true;
    }
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // Without this check the object could end up owned by its own descendant, a cycle that no
    // scene reaches and in which the walks up the parents would not end.
    if (parent != nullptr && parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + parent->name() + "' is '" + name() +
                   "' or one of its children");
        return;
    }
    // The world values are read while the old parent is still linked; after the move they would be
    // computed from the new one.
    const Vector3 worldPosition = m_transform->position();
    const float worldZ = m_transform->eulerZ();
    const Vector3 worldScale = m_transform->lossyScale();
    const bool wasActive = activeInHierarchy();

    std::unique_ptr<GameObject> self = DetachFromOwner();
    if (parent != nullptr) {
        m_parent = parent;
        SetSceneRecursive(parent->m_scene);
        parent->m_children.push_back(std::move(self));
    } else {
        m_parent = nullptr;
        // The object keeps its current scene, so the subtree's scene pointers need no update here.
        m_scene->m_roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        m_transform->SetPosition(worldPosition);
        m_transform->SetEulerZ(worldZ);
        const Vector3 parentScale =
            parent != nullptr ? parent->m_transform->lossyScale() : Vector3{1.0f, 1.0f, 1.0f};
        // Converts a world scale to a local one: world 2 under a parent scale of 4 gives 0.5. A
        // parent scale of zero cannot be divided out, so the world value is used as the local one.
        auto ratio = [](float world, float parentValue) {
            return parentValue != 0.0f ? world / parentValue : world;
        };
        m_transform->SetLocalScale({ratio(worldScale.x, parentScale.x),
                                    ratio(worldScale.y, parentScale.y),
                                    ratio(worldScale.z, parentScale.z)});
    }
    m_transform->OnParentChanged();
    const bool nowActive = activeInHierarchy();
    // Moving between an active and an inactive parent changes activity without touching
    // m_activeSelf, so components are synced as in SetActive.
    if (wasActive != nowActive) Engine::Require().SyncSubtree(this, !nowActive);
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= componentCount()) return nullptr;
    return m_components[static_cast<std::size_t>(index)].get();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Engine& engine = Engine::Require();
    Component* raw = component.get();
    raw->m_gameObject = this;
    if (IsDestroyPending()) raw->m_destroyPending = true;
    m_components.push_back(std::move(component));
    // Only the first transform is picked up here; later ones go through ReplaceTransform.
    if (m_transform == nullptr) m_transform = dynamic_cast<Transform*>(raw);
    engine.Register(raw);
    return raw;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    Engine& engine = Engine::Require();
    Transform* raw = transform.get();
    raw->m_gameObject = this;
    // The placement is copied while the old transform is still in its slot and owned by this
    // object.
    if (m_transform != nullptr) raw->CopyPlacementFrom(*m_transform);
    std::unique_ptr<Component> old;
    if (!m_components.empty() && m_components.front().get() == m_transform) {
        old = std::move(m_components.front());
        m_components.front() = std::move(transform);
    } else {
        m_components.insert(m_components.begin(), std::move(transform));
    }
    m_transform = raw;
    // The old transform goes to the engine instead of being destroyed here, marked as pending
    // first. By then m_transform and the front slot hold the new one.
    if (old != nullptr) {
        old->m_destroyPending = true;
        engine.Bury(std::move(old));
    }
    engine.Register(raw);
    return raw;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return m_parent != nullptr ? m_parent->m_children : m_scene->m_roots;
}

// Leaves m_parent and m_scene as they were, so the caller must relink the object. Dropping the
// returned pointer destroys the object and its subtree.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = Siblings();
    auto it = std::find_if(list.begin(), list.end(), [this](const std::unique_ptr<GameObject>& o) {
        return o.get() == this;
    });
    if (it == list.end()) {
        // Unreachable while the tree is consistent; fail loudly rather than lose the object.
        Log::Error("GameObject '" + name() + "' is missing from its owner's list");
        std::abort();
    }
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    return self;
}

void GameObject::AttachToScene(Scene* scene, std::unique_ptr<GameObject> self) {
    m_parent = nullptr;
    SetSceneRecursive(scene);
    scene->m_roots.push_back(std::move(self));
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& child : m_children) child->SetSceneRecursive(scene);
}

// Erasing the entry destroys the component without calling OnDisable or OnDestroy from here. A
// component not in the list is ignored.
void GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it != m_components.end()) m_components.erase(it);
}

}  // namespace engine::core
