/*
 * Creates or wraps a native instance under a registered class name and calls its methods by name.
 * Both constructors leave m_instance null when there is nothing to call, and that null is the
 * single mark of an invalid object, tested by IsValid, CallValues and Native. Failures are logged
 * where they happen and passed on as std::nullopt, which ResultAs turns into a default value.
 */
#include "platform/plugins/AndroidJavaObject.h"

#include "platform/core/Log.h"
#include "platform/plugins/JavaClassRegistry.h"

namespace engine::plugins {

namespace {

void LogError(const std::string& text) { core::Log::Error("AndroidJavaObject: " + text); }

}  // namespace

namespace detail {

void LogWrongResult(std::string_view where, JavaType wanted, JavaType given) {
    LogError(std::string(where) + " returned " + JavaTypeName(given) + ", not the " +
             JavaTypeName(wanted) + " asked for");
}

}  // namespace detail

AndroidJavaObject AndroidJavaObject::Create(std::string className, std::vector<JavaValue> args) {
    return AndroidJavaObject(std::move(className), std::move(args), ConstructTag{});
}

// Each early return leaves m_instance null. m_class may still be set then, so a known class alone
// does not mean that the object is valid.
AndroidJavaObject::AndroidJavaObject(std::string className, std::vector<JavaValue> args,
                                     ConstructTag)
    : m_className(std::move(className)) {
    m_class = JavaClassRegistry::Find(m_className);
    if (m_class == nullptr) {
        LogError("no class \"" + m_className + "\" is registered");
        return;
    }
    const JavaConstructor* chosen = m_class->FindConstructor(args);
    if (chosen == nullptr) {
        LogError("class " + m_className + " has no constructor " + JavaSignature(args));
        return;
    }
    try {
        m_instance = chosen->construct(args);
        // Set only after construct has returned: the instance is held as a void pointer, and
        // Native compares this type before it casts back.
        m_nativeType = m_class->nativeType;
    } catch (...) {
        LogError("the constructor of " + m_className +
                 " threw: " + detail::ExceptionReason(std::current_exception()));
        m_instance = nullptr;
    }
}

// Takes a definition already looked up by WrapNative. The definition may be null only together
// with a null instance, since it is read whenever there is an instance.
AndroidJavaObject::AndroidJavaObject(std::string className,
                                     std::shared_ptr<const JavaClass> definition,
                                     std::shared_ptr<void> instance)
    : m_className(std::move(className)),
      m_class(std::move(definition)),
      m_instance(std::move(instance)) {
    if (m_instance != nullptr) m_nativeType = m_class->nativeType;
}

// Gives back an object even on failure, then with a null instance, so the caller can test IsValid
// instead of the pointer. A null native of the right type also gives an invalid object, without a
// log line.
JavaObjectPtr AndroidJavaObject::WrapNative(std::string className, std::shared_ptr<void> native,
                                            std::type_index type) {
    std::shared_ptr<const JavaClass> definition = JavaClassRegistry::Find(className);
    if (definition == nullptr) {
        LogError("cannot wrap an object as \"" + className + "\": no such class is registered");
        native = nullptr;
    } else if (definition->nativeType != type) {
        // The types must match exactly, because the methods of the class receive the instance as
        // an untyped pointer.
        LogError("cannot wrap an object as \"" + className +
                 "\": the class is registered for another native type");
        native = nullptr;
    }
    // The constructor is private, which std::make_shared could not reach, hence the plain new.
    return JavaObjectPtr(
        new AndroidJavaObject(std::move(className), std::move(definition), std::move(native)));
}

std::string AndroidJavaObject::Where(std::string_view method) const {
    return m_className + "." + std::string(method);
}

std::optional<JavaValue> AndroidJavaObject::CallValues(std::string_view method,
                                                       std::span<const JavaValue> args) {
    if (m_instance == nullptr) {
        LogError("cannot call " + Where(method) + JavaSignature(args) + ": the object of class \"" +
                 m_className + "\" was not created");
        return std::nullopt;
    }
    std::string error;
    const JavaMethod* chosen = JavaClass::FindOverload(m_class->methods, method, args, error);
    if (chosen == nullptr) {
        LogError(m_className + ": " + error);
        return std::nullopt;
    }
    try {
        // The implementation gets a bare pointer, while ownership stays with m_instance.
        return chosen->invoke(m_instance.get(), args);
    } catch (...) {
        LogError(Where(method) + " threw: " + detail::ExceptionReason(std::current_exception()));
        return std::nullopt;
    }
}

}  // namespace engine::plugins
