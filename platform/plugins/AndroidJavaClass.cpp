/*
 * Looks a class up in the registry once, at construction, and then runs its static methods and
 * reads its static fields by name. An unknown class, a call without a matching overload, a missing
 * field or an exception ends as one log line and std::nullopt, which the templates in the header
 * turn into the default result.
 */
#include "platform/plugins/AndroidJavaClass.h"

#include "platform/core/Log.h"
#include "platform/plugins/JavaClassRegistry.h"

namespace engine::plugins {

namespace {

void LogError(const std::string& text) { core::Log::Error("AndroidJavaClass: " + text); }

}  // namespace

// The lookup reads m_className, not the moved-from parameter, which relies on m_className being
// declared before m_class.
AndroidJavaClass::AndroidJavaClass(std::string className)
    : m_className(std::move(className)), m_class(JavaClassRegistry::Find(m_className)) {
    if (m_class == nullptr) LogError("no class \"" + m_className + "\" is registered");
}

std::string AndroidJavaClass::Where(std::string_view member) const {
    return m_className + "." + std::string(member);
}

std::optional<JavaValue> AndroidJavaClass::CallStaticValues(std::string_view method,
                                                            std::span<const JavaValue> args) {
    if (m_class == nullptr) {
        LogError("cannot call " + Where(method) + JavaSignature(args) + ": no such class");
        return std::nullopt;
    }
    std::string error;
    const JavaMethod* chosen = JavaClass::FindOverload(m_class->staticMethods, method, args, error);
    if (chosen == nullptr) {
        LogError(m_className + ": static " + error);
        return std::nullopt;
    }
    try {
        // A static method has no object, so the implementation gets a null instance.
        return chosen->invoke(nullptr, args);
    } catch (...) {
        LogError(Where(method) + " threw: " + detail::ExceptionReason(std::current_exception()));
        return std::nullopt;
    }
}

std::optional<JavaValue> AndroidJavaClass::GetStaticValue(std::string_view field) {
    if (m_class == nullptr) {
        LogError("cannot read " + Where(field) + ": no such class");
        return std::nullopt;
    }
    auto it = m_class->staticFields.find(field);
    if (it == m_class->staticFields.end()) {
        LogError(m_className + ": no static field \"" + std::string(field) + "\"");
        return std::nullopt;
    }
    try {
        // The field is stored as a function that runs at each read, so reading it can throw like a
        // call.
        return it->second();
    } catch (...) {
        LogError(Where(field) + " threw: " + detail::ExceptionReason(std::current_exception()));
        return std::nullopt;
    }
}

}  // namespace engine::plugins
