#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine::core {

// The base of everything that lives in the world and can be destroyed: game objects and their
// components. Each has a name and a unique instance id, and a life token that other modules
// (tweens, web requests, Ref handles) watch to learn that the object is gone.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The object's name; a component reports the name of its game object.
    virtual const std::string& name() const { return m_name; }
    virtual void SetName(std::string name) { m_name = std::move(name); }

    // Unique for the whole run, never reused; positive.
    std::int64_t GetInstanceID() const { return m_instanceId; }

    // Expires when the object is really destroyed (at the end of the frame of its Destroy).
    // Callbacks that outlive their owner lock or test this before running.
    std::weak_ptr<void> LifeToken() const { return m_life; }
    std::weak_ptr<Object*> LifeHandle() const { return m_life; }

    // True once Destroy has been called on this object or on a game object above it. The
    // object stays reachable until the end of the frame but gets no more Update calls.
    bool IsDestroyPending() const { return m_destroyPending; }

    // Destroys a game object (with its children and components) or a component at the end of
    // the current frame, or after delaySeconds of scaled time. Null is ignored. OnDisable and
    // OnDestroy run then; handles read as empty afterwards.
    static void Destroy(Object* object, float delaySeconds = 0.0f);

protected:
    explicit Object(std::string name);

private:
    friend class Engine;
    friend class GameObject;

    // Expires the life token; the object is about to be deleted.
    void EndLife() { m_life.reset(); }

    std::string m_name;
    std::int64_t m_instanceId;
    std::shared_ptr<Object*> m_life;
    bool m_destroyPending = false;
};

}  // namespace engine::core
