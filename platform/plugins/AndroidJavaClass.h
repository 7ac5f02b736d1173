#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/plugins/AndroidJavaObject.h"

namespace engine::plugins {

// A class behind the native bridge seen without an instance: its static methods and static
// fields by name (AndroidJavaClass(JavaClassRegistry::kPlayerClass)
// .GetStatic<JavaObjectPtr>("currentActivity")). Errors are handled like AndroidJavaObject's:
// logged ("AndroidJavaClass: ..."), with the default result. Main thread only.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className);

    // True when the class is registered.
    bool IsValid() const { return m_class != nullptr; }
    const std::string& className() const { return m_className; }

    template <class R = void, class... Args>
    R CallStatic(std::string_view method, Args&&... args) {
        std::vector<JavaValue> values{ToJavaValue(std::forward<Args>(args))...};
        return detail::ResultAs<R>(CallStaticValues(method, values), Where(method));
    }
    std::optional<JavaValue> CallStaticValues(std::string_view method,
                                              std::span<const JavaValue> args);

    template <class R>
    R GetStatic(std::string_view field) {
        return detail::ResultAs<R>(GetStaticValue(field), Where(field));
    }
    std::optional<JavaValue> GetStaticValue(std::string_view field);

private:
    std::string Where(std::string_view member) const;

    std::string m_className;
    std::shared_ptr<const JavaClass> m_class;
};

}  // namespace engine::plugins
