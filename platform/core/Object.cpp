/*
 * Gives each object its id and life token at construction, and passes destroy requests on to the
 * current engine rather than deleting anything itself; with no current engine, a request is
 * dropped.
 */
#include "platform/core/Object.h"

#include <atomic>

#include "platform/core/Engine.h"

namespace engine::core {
namespace {

std::atomic<std::int64_t> g_nextInstanceId{1};

}  // namespace

Object::Object(std::string name)
    : m_name(std::move(name)),
      m_instanceId(g_nextInstanceId.fetch_add(1)),
      m_life(std::make_shared<Object*>(this)) {}

Object::~Object() = default;

void Object::Destroy(Object* object, float delaySeconds) {
    if (object == nullptr) return;
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    // Zero, negative and NaN delays fail this test and take the undelayed path.
    if (delaySeconds > 0.0f) {
        engine->RequestDestroyLater(object, delaySeconds);
    } else {
        engine->RequestDestroy(object);
    }
}

}  // namespace engine::core
