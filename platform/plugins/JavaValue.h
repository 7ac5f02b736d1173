#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine::plugins {

class AndroidJavaObject;

using JavaBytes = std::vector<std::uint8_t>;
using JavaObjectPtr = std::shared_ptr<AndroidJavaObject>;

// One argument or result of a call through the native bridge, in the Java types the calls
// use: boolean, int, long (64-bit handles), float, String, byte[] and objects.
// std::monostate stands for void (no result) and for null.
using JavaValue = std::variant<std::monostate, bool, int, std::int64_t, float, std::string,
                               JavaBytes, JavaObjectPtr>;

enum class JavaType { Void, Boolean, Int, Long, Float, String, Bytes, Object };

JavaType TypeOf(const JavaValue& value);
// The Java spelling: "void", "boolean", "int", "long", "float", "String", "byte[]", "Object".
const char* JavaTypeName(JavaType type);
// "(int, float)" for a list of types or of values.
std::string JavaSignature(std::span<const JavaType> types);
std::string JavaSignature(std::span<const JavaValue> values);

// True when a value of type `given` may be passed where `wanted` is expected: the same type,
// or an int where a long is expected (Java's widening). Null passes for String and Object.
bool JavaAccepts(JavaType wanted, JavaType given);

namespace detail {

// How a C++ type crosses the bridge. Only the types listed have a specialisation, so a call
// with any other type (double, unsigned, size_t, pointers) fails to compile.
template <class T>
struct JavaTraits;

template <>
struct JavaTraits<bool> {
    static constexpr JavaType kType = JavaType::Boolean;
    static bool From(const JavaValue& v) { return std::get<bool>(v); }
    static JavaValue To(bool v) { return v; }
};
template <>
struct JavaTraits<int> {
    static constexpr JavaType kType = JavaType::Int;
    static int From(const JavaValue& v) { return std::get<int>(v); }
    static JavaValue To(int v) { return v; }
};
template <>
struct JavaTraits<std::int64_t> {
    static constexpr JavaType kType = JavaType::Long;
    static std::int64_t From(const JavaValue& v) {
        if (const int* narrow = std::get_if<int>(&v)) return *narrow;
        return std::get<std::int64_t>(v);
    }
    static JavaValue To(std::int64_t v) { return v; }
};
template <>
struct JavaTraits<float> {
    static constexpr JavaType kType = JavaType::Float;
    static float From(const JavaValue& v) { return std::get<float>(v); }
    static JavaValue To(float v) { return v; }
};
template <>
struct JavaTraits<std::string> {
    static constexpr JavaType kType = JavaType::String;
    static std::string From(const JavaValue& v) {
        const std::string* text = std::get_if<std::string>(&v);
        return text != nullptr ? *text : std::string();
    }
    static JavaValue To(std::string v) { return v; }
};
template <>
struct JavaTraits<JavaBytes> {
    static constexpr JavaType kType = JavaType::Bytes;
    static const JavaBytes& From(const JavaValue& v) { return std::get<JavaBytes>(v); }
    static JavaValue To(JavaBytes v) { return v; }
};
template <>
struct JavaTraits<std::span<const std::uint8_t>> {
    static constexpr JavaType kType = JavaType::Bytes;
    static std::span<const std::uint8_t> From(const JavaValue& v) { return std::get<JavaBytes>(v); }
    static JavaValue To(std::span<const std::uint8_t> v) { return JavaBytes(v.begin(), v.end()); }
};
template <>
struct JavaTraits<JavaObjectPtr> {
    static constexpr JavaType kType = JavaType::Object;
    static JavaObjectPtr From(const JavaValue& v) {
        const JavaObjectPtr* object = std::get_if<JavaObjectPtr>(&v);
        return object != nullptr ? *object : nullptr;
    }
    static JavaValue To(JavaObjectPtr v) { return v; }
};

template <class T>
using Bare = std::remove_cvref_t<T>;

}  // namespace detail

// A C++ type that can cross the bridge as an argument or a result.
template <class T>
concept JavaConvertible = requires {
    detail::JavaTraits<detail::Bare<T>>::kType;
};

// Converts a C++ argument to a bridge value: bool, int, std::int64_t, float, strings
// (std::string, string views, C strings), byte arrays (JavaBytes or a span of bytes), objects
// (JavaObjectPtr) or an existing JavaValue.
template <class T>
JavaValue ToJavaValue(T&& value) {
    using U = detail::Bare<T>;
    if constexpr (std::is_same_v<U, JavaValue>) {
        return std::forward<T>(value);
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        // Before the strings: a null pointer converts to a string view, and reading it crashes.
        return std::monostate{};
    } else if constexpr (std::is_pointer_v<U> || std::is_array_v<std::remove_reference_t<T>>) {
        static_assert(std::is_convertible_v<T, const char*>, "only C strings pass as pointers");
        const char* text = value;
        return text != nullptr ? JavaValue(std::string(text)) : JavaValue(std::monostate{});
    } else if constexpr (std::is_convertible_v<T, std::string_view> && !std::is_same_v<U, bool>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<U, std::span<std::uint8_t>>) {
        return JavaBytes(value.begin(), value.end());
    } else {
        static_assert(JavaConvertible<U>,
                      "bridge arguments are bool, int, std::int64_t, float, strings, byte arrays "
                      "or JavaObjectPtr (a double needs an f suffix, a size a cast to int)");
        if constexpr (JavaConvertible<U>) return detail::JavaTraits<U>::To(std::forward<T>(value));
    }
}

}  // namespace engine::plugins
