#pragma once

// Forward declarations of the core library, for headers that only pass these around.
namespace engine::core {

class AsyncOperation;
class Component;
class Engine;
class GameObject;
class Object;
class Routine;
class Scene;
class SceneLoadOperation;
class SceneManager;
class Time;
class Transform;
struct RoutineHandle;
template <class T>
class Ref;

}  // namespace engine::core
