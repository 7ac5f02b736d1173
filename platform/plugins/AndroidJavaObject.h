#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/plugins/JavaValue.h"

namespace engine::plugins {

struct JavaClass;

namespace detail {

// Logs that a call's result had another type than the caller asked for.
void LogWrongResult(std::string_view where, JavaType wanted, JavaType given);

// The caller's view of a call's result: R{} for a failed call (already logged) or a result of
// another type (logged here).
template <class R>
R ResultAs(const std::optional<JavaValue>& result, std::string_view where) {
    if constexpr (std::is_void_v<R>) {
        (void)result;
        (void)where;
    } else {
        using Traits = JavaTraits<Bare<R>>;
        if (!result) return R{};
        if (!JavaAccepts(Traits::kType, TypeOf(*result))) {
            LogWrongResult(where, Traits::kType, TypeOf(*result));
            return R{};
        }
        return R(Traits::From(*result));
    }
}

}  // namespace detail

// An object created through the native bridge by its Android class name, whose methods are
// called by name: AndroidJavaObject canvas("com.nuro.test.GlowPaint");
// canvas.Call("setLineWidth", 12.0f); int status = canvas.Call<int>("addImageToGallery", path,
// resolver). The classes are our own C++ implementations registered in JavaClassRegistry.
//
// Nothing here throws or crashes on a wrong call: an unknown class gives an object that is not
// valid, and every call on it, an unknown method, arguments of the wrong types, a result of
// the wrong type, or an exception raised by the implementation is logged as one error line
// ("AndroidJavaObject: ...") and gives the default result (0, false, "", empty, null).
// Copies share the same native object. Main thread only.
class AndroidJavaObject {
public:
    // Creates an instance of className with constructor arguments (bridge types, see
    // ToJavaValue).
    template <class... Args>
    explicit AndroidJavaObject(std::string className, Args&&... args)
        : AndroidJavaObject(std::move(className),
                            std::vector<JavaValue>{ToJavaValue(std::forward<Args>(args))...},
                            ConstructTag{}) {}

    // The same with the arguments as values.
    static AndroidJavaObject Create(std::string className, std::vector<JavaValue> args);

    // An object of a registered class around an existing native instance (a method that
    // returns an object uses this). Invalid, and logged, when the class is not registered or
    // registered for another native type.
    template <class T>
    static JavaObjectPtr Wrap(std::string className, std::shared_ptr<T> native) {
        return WrapNative(std::move(className), std::move(native), typeid(T));
    }

    // True when the class exists and its constructor ran.
    bool IsValid() const { return m_instance != nullptr; }
    const std::string& className() const { return m_className; }

    // Calls an instance method by name. R is void or a bridge type (bool, int, std::int64_t,
    // float, std::string, JavaBytes, JavaObjectPtr).
    template <class R = void, class... Args>
    R Call(std::string_view method, Args&&... args) {
        std::vector<JavaValue> values{ToJavaValue(std::forward<Args>(args))...};
        return detail::ResultAs<R>(CallValues(method, values), Where(method));
    }

    // The call with the arguments as values: the result, or std::nullopt after an error.
    std::optional<JavaValue> CallValues(std::string_view method, std::span<const JavaValue> args);

    // The C++ object behind this one when it is a T, else nullptr.
    template <class T>
    std::shared_ptr<T> Native() const {
        if (m_instance == nullptr || m_nativeType != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(m_instance);
    }

private:
    struct ConstructTag {};
    AndroidJavaObject(std::string className, std::vector<JavaValue> args, ConstructTag);
    AndroidJavaObject(std::string className, std::shared_ptr<const JavaClass> definition,
                      std::shared_ptr<void> instance);
    static JavaObjectPtr WrapNative(std::string className, std::shared_ptr<void> native,
                                    std::type_index type);
    std::string Where(std::string_view method) const;

    std::string m_className;
    std::shared_ptr<const JavaClass> m_class;
    std::shared_ptr<void> m_instance;
    std::type_index m_nativeType = typeid(void);
};

}  // namespace engine::plugins
