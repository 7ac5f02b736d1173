#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace colorwood::bynumber {

// The by-number progress format: a JSON object whose single member "Items" holds an array,
// here the ids of the colored shapes in the order they were colored.
class JsonHelper {
public:
    // {"Items": [ids...]}, pretty-printed on request.
    static std::string ToJson(const std::vector<std::int32_t>& items, bool prettyPrint = false);
    // The "Items" array of json; std::nullopt for text that is not such an object, or whose
    // items are not all 32-bit integers. Never throws.
    static std::optional<std::vector<std::int32_t>> FromJson(std::string_view json);
};

}  // namespace colorwood::bynumber
