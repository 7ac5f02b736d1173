/*
 * Gives bridge values their Java types, spells those types for messages, and decides which
 * argument types a parameter takes. Overload matching rests on TypeOf and JavaAccepts together,
 * and the JavaTraits conversions then rely on that decision when they read the value.
 */
#include "platform/plugins/JavaValue.h"

namespace engine::plugins {

// The case numbers are the positions of the alternatives in JavaValue, so reordering the variant
// means changing them too. A null JavaObjectPtr still counts as Object; only std::monostate is the
// untyped null.
JavaType TypeOf(const JavaValue& value) {
    switch (value.index()) {
        case 1:
            return JavaType::Boolean;
        case 2:
            return JavaType::Int;
        case 3:
            return JavaType::Long;
        case 4:
            return JavaType::Float;
        case 5:
            return JavaType::String;
        case 6:
            return JavaType::Bytes;
        case 7:
            return JavaType::Object;
        default:
            return JavaType::Void;
    }
}

const char* JavaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return "void";
        case JavaType::Boolean:
            return "boolean";
        case JavaType::Int:
            return "int";
        case JavaType::Long:
            return "long";
        case JavaType::Float:
            return "float";
        case JavaType::String:
            return "String";
        case JavaType::Bytes:
            return "byte[]";
        case JavaType::Object:
            return "Object";
    }
    return "?";
}

std::string JavaSignature(std::span<const JavaType> types) {
    std::string text = "(";
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0) text += ", ";
        text += JavaTypeName(types[i]);
    }
    return text + ")";
}

// An int followed by a null gives "(int, null)", so a failed call's message shows which argument
// was null.
std::string JavaSignature(std::span<const JavaValue> values) {
    std::vector<JavaType> types;
    types.reserve(values.size());
    for (const JavaValue& value : values) {
        // A null argument has no type of its own.
        types.push_back(TypeOf(value) == JavaType::Void ? JavaType::Object : TypeOf(value));
    }
    std::string text = "(";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ", ";
        text += TypeOf(values[i]) == JavaType::Void ? "null" : JavaTypeName(types[i]);
    }
    return text + ")";
}

// Each pair accepted here needs a JavaTraits::From that can read it. Long reads a stored int, and
// String and Object turn null into an empty value, but Bytes uses std::get, which would throw on
// null.
bool JavaAccepts(JavaType wanted, JavaType given) {
    if (wanted == given) return true;
    if (wanted == JavaType::Long && given == JavaType::Int) return true;
    if (given == JavaType::Void) {
        return wanted == JavaType::String || wanted == JavaType::Object;
    }
    return false;
}

}  // namespace engine::plugins
