/*
 * Wraps a list of 32-bit ids in a JSON object and reads it back, rejecting the whole text as soon
 * as one item does not fit.
 */
#include "color_by_number/board/JsonHelper.h"

#include <limits>

#include "platform/io/Json.h"

namespace colorwood::bynumber {

std::string JsonHelper::ToJson(const std::vector<std::int32_t>& items, bool prettyPrint) {
    nlohmann::json wrapper = nlohmann::json::object();
    wrapper["Items"] = items;
    return engine::io::Json::Dump(wrapper, prettyPrint ? engine::io::JsonStyle::Pretty
                                                       : engine::io::JsonStyle::Compact);
}

std::optional<std::vector<std::int32_t>> JsonHelper::FromJson(std::string_view json) {
    const std::optional<nlohmann::json> parsed = engine::io::Json::Parse(json);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto found = parsed->find("Items");
    if (found == parsed->end() || !found->is_array()) return std::nullopt;
    std::vector<std::int32_t> items;
    items.reserve(found->size());
    for (const nlohmann::json& item : *found) {
        // Fractions, strings and also 3.0 are refused; signed and unsigned integers both pass.
        if (!item.is_number_integer()) return std::nullopt;
        const auto value = item.get<std::int64_t>();
        // A huge unsigned number can wrap here: 18446744073709551615 becomes -1 and would pass the
        // range test below. The unsigned value is therefore compared first.
        if (item.is_number_unsigned() && item.get<std::uint64_t>() >
                                             std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
            return std::nullopt;
        }
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        items.push_back(std::int32_t(value));
    }
    // An empty array gives an empty list, which is distinct from the nullopt of a failed read.
    return items;
}

}  // namespace colorwood::bynumber
