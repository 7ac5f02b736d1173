/*
 * Keeps the process-wide table from Android class names to the C++ classes that answer for them,
 * and picks the method or constructor that fits a call's arguments. Every registry call first
 * makes sure the built-in player classes are in the table, then takes the mutex for the map
 * access. Lookups hand out shared pointers, so a class that is replaced or removed lives on for
 * whoever still holds it.
 */
#include "platform/plugins/JavaClassRegistry.h"

#include <atomic>
#include <mutex>

#include "platform/plugins/AndroidJavaObject.h"

namespace engine::plugins {

namespace {

// The engine's player and the Android objects it hands out. They carry no state: they exist
// so that the calls that pass the context to a plug-in find what they expect.
struct PlayerActivity {};
struct ApplicationContext {};
struct ContentResolver {};

std::mutex g_mutex;

// Built on the first call, so a registration made during static initialisation still finds a
// constructed map. Callers hold g_mutex while they use the reference.
std::map<std::string, std::shared_ptr<JavaClass>, std::less<>>& Classes() {
    static std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes;
    return classes;
}

// Registers the built-in classes the first time the registry is used. Registering them calls
// Insert, which comes back here and finds the flag already set.
void RegisterBuiltIns() {
    static std::atomic<bool> done{false};
    if (done.exchange(true)) return;
    {
        JavaClassRegistry::Register<ContentResolver>("android.content.ContentResolver");
        JavaClassRegistry::Register<ApplicationContext>("android.content.Context");
        JavaClassRegistry::Register<PlayerActivity>("android.app.Activity")
            .Method("getApplicationContext",
                    [](PlayerActivity&) {
                        return AndroidJavaObject::Wrap("android.content.Context",
                                                       std::make_shared<ApplicationContext>());
                    })
            .Method("getContentResolver", [](PlayerActivity&) {
                return AndroidJavaObject::Wrap("android.content.ContentResolver",
                                               std::make_shared<ContentResolver>());
            });
        struct Player {};
        auto activity = std::make_shared<PlayerActivity>();
        // The getter captures activity, so each read of currentActivity wraps the same
        // PlayerActivity, whereas getApplicationContext makes a new object per call.
        JavaClassRegistry::Register<Player>(JavaClassRegistry::kPlayerClass)
            .StaticField("currentActivity", [activity]() -> JavaValue {
                return AndroidJavaObject::Wrap("android.app.Activity", activity);
            });
    }
}

// Parameter types taken from JavaTraits are never Void, so a null argument fails the exact
// comparison and can match only with widening on.
bool Matches(const std::vector<JavaType>& parameters, std::span<const JavaValue> args,
             bool widening) {
    if (parameters.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        JavaType given = TypeOf(args[i]);
        if (widening ? !JavaAccepts(parameters[i], given) : parameters[i] != given) {
            return false;
        }
    }
    return true;
}

}  // namespace

// With f(long) registered before f(int), an int argument passes over f(long) in the exact pass and
// gets f(int); f(long) alone is found in the second pass. Within a pass the earliest registered
// overload wins, so a null offered to f(String) and f(Object) goes to whichever came first. The
// result points into candidates and is valid only while that vector is unchanged.
const JavaMethod* JavaClass::FindOverload(const std::vector<JavaMethod>& candidates,
                                          std::string_view name, std::span<const JavaValue> args,
                                          std::string& error) {
    std::vector<const JavaMethod*> named;
    for (const JavaMethod& method : candidates) {
        if (method.name == name) named.push_back(&method);
    }
    if (named.empty()) {
        error = "no method \"";
        error += name;
        error += '"';
        return nullptr;
    }
    for (bool widening : {false, true}) {
        for (const JavaMethod* method : named) {
            if (Matches(method->parameters, args, widening)) return method;
        }
    }
    error = "no overload ";
    error += name;
    error += JavaSignature(args);
    error += " (known:";
    for (const JavaMethod* method : named) {
        error += ' ';
        error += name;
        error += JavaSignature(method->parameters);
    }
    error += ')';
    return nullptr;
}

const JavaConstructor* JavaClass::FindConstructor(std::span<const JavaValue> args) const {
    for (bool widening : {false, true}) {
        for (const JavaConstructor& constructor : constructors) {
            if (Matches(constructor.parameters, args, widening)) return &constructor;
        }
    }
    return nullptr;
}

namespace detail {

// error must hold an exception: rethrowing a null exception_ptr is undefined behaviour.
std::string ExceptionReason(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace detail

// Registering the built-ins first lets one of them be removed for good, because they are added
// only once.
bool JavaClassRegistry::Unregister(const std::string& className) {
    RegisterBuiltIns();
    std::lock_guard lock(g_mutex);
    return Classes().erase(className) > 0;
}

bool JavaClassRegistry::Contains(const std::string& className) {
    return Find(className) != nullptr;
}

std::shared_ptr<const JavaClass> JavaClassRegistry::Find(const std::string& className) {
    RegisterBuiltIns();
    std::lock_guard lock(g_mutex);
    auto it = Classes().find(className);
    return it == Classes().end() ? nullptr : it->second;
}

void JavaClassRegistry::Insert(std::shared_ptr<JavaClass> entry) {
    // Must come before the lock: the built-ins are themselves inserted through here, and one
    // thread cannot lock g_mutex twice.
    RegisterBuiltIns();
    std::lock_guard lock(g_mutex);
    // std::move is only a cast here; the pointer is emptied inside the assignment, after
    // entry->name has been read as the key.
    Classes()[entry->name] = std::move(entry);
}

}  // namespace engine::plugins
