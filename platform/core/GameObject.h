#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::core {

class Scene;
class Transform;

// An object in a scene: a name, an active flag, a parent, children and components. It owns
// its children and its components; a Transform is always its first component. Everything
// else holds it through Ref<GameObject>. Created with GameObject::Create and destroyed with
// Object::Destroy; an Engine must exist.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active object, a child of parent (keeping its local placement), or a root of the
    // active scene when parent is null. Precondition: an Engine exists.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    // The first object active in the hierarchy named nameOrPath, searching the active scene
    // and then the persistent one, roots in order, depth first. A path "a/b/c" matches c
    // under b under a, where a may sit at any depth; "/a/b/c" requires a to be a root.
    static Ref<GameObject> Find(std::string_view nameOrPath);
    // As Find, but also finds objects that exist and are inactive.
    static Ref<GameObject> FindIncludingInactive(std::string_view nameOrPath);

    // Moves a root object (with its subtree) to the persistent scene, which survives scene
    // switches. For a child an error is logged and nothing changes.
    static void DontDestroyOnLoad(GameObject* object);

    // Activity.
    void SetActive(bool active);
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;

    // Hierarchy. worldPositionStays keeps the world placement (position, z rotation, scale);
    // otherwise the local values are kept. A null parent makes the object a root of its
    // scene. Parenting under itself or a descendant logs an error and changes nothing.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    GameObject* parent() const { return m_parent; }
    // The top of this object's hierarchy (itself for a root).
    GameObject* root();
    int childCount() const { return static_cast<int>(m_children.size()); }
    // Precondition-free: nullptr when index is out of range.
    GameObject* GetChild(int index) const;
    // A child by name, or a path "a/b" below this object; inactive children included.
    GameObject* FindChild(std::string_view nameOrPath) const;
    int GetSiblingIndex() const;
    // Clamped to the valid range. The last sibling draws on top.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True when ancestor is this object or one of its parents.
    bool IsChildOf(const GameObject* ancestor) const;
    Scene* scene() const { return m_scene; }

    int layer() const { return m_layer; }
    // 0..31, for camera culling masks.
    void SetLayer(int layer) { m_layer = layer & 31; }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    // Components. AddComponent constructs T(args...) on this object; Awake and OnEnable run
    // at once when the object is active in the hierarchy (see Component). Adding a kind of
    // Transform replaces the current transform, keeping its local placement.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Transform* transform() const { return m_transform; }
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // On this object or a descendant, depth first; only objects active in the hierarchy
    // unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // On this object or the nearest parent.
    template <class T>
    T* GetComponentInParent() const;
    int componentCount() const { return static_cast<int>(m_components.size()); }
    Component* GetComponentAt(int index) const;

private:
    friend class Engine;
    friend class Scene;
    friend class SceneSystem;
    // The scene graph check's tests break links on purpose, to see the check find them.
    friend struct SceneGraphTestAccess;

    explicit GameObject(std::string name);

    Component* AttachComponent(std::unique_ptr<Component> component);
    Transform* ReplaceTransform(std::unique_ptr<Transform> transform);
    // The list that owns this object: its parent's children or its scene's roots.
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    // Removes this object from its parent's or scene's list, handing over its ownership.
    std::unique_ptr<GameObject> DetachFromOwner();
    void AttachToScene(Scene* scene, std::unique_ptr<GameObject> self);
    void SetSceneRecursive(Scene* scene);
    void RemoveComponent(Component* component);

    template <class T>
    void CollectInChildren(bool includeInactive, std::vector<T*>& out, bool firstOnly) const;

    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<GameObject>> m_children;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    Transform* m_transform = nullptr;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::move(component));
    } else {
        AttachComponent(std::move(component));
    }
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : m_components) {
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& component : m_components) {
        if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(bool includeInactive, std::vector<T*>& out,
                                   bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& component : m_components) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            out.push_back(match);
            if (firstOnly) return;
        }
    }
    for (const auto& child : m_children) {
        child->CollectInChildren(includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(includeInactive, out, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* at = this; at != nullptr; at = at->m_parent) {
        if (T* match = at->GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

}  // namespace engine::core
