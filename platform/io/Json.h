#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

enum class JsonStyle { Compact, Pretty };

// The app's door to nlohmann-json for text it does not trust (downloaded feeds, stored
// progress, the preference file). Nothing here throws: a parse error gives an empty
// optional and a message with the position, and writing never fails on bad text.
class Json {
public:
    // The deepest nesting of arrays and objects Parse accepts. Deeper documents are refused
    // before parsing, since copying and writing a value recurses once per level.
    static constexpr int kMaxDepth = 256;

    static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error = nullptr);

    // The value as text: compact, or pretty with four-space indents. Strings that are not
    // valid UTF-8 get U+FFFD in place of the bad bytes instead of an exception.
    static std::string Dump(const nlohmann::json& value, JsonStyle style = JsonStyle::Compact);

    // Typed reads of one member of an object. A missing member, a value that is not an
    // object, or a member of another type (or an integer out of range) gives std::nullopt.
    static std::optional<std::int64_t> GetInteger(const nlohmann::json& object,
                                                  std::string_view key);
    static std::optional<double> GetNumber(const nlohmann::json& object, std::string_view key);
    static std::optional<std::string> GetString(const nlohmann::json& object, std::string_view key);
};

}  // namespace engine::io
