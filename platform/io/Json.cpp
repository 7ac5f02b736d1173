/*
 * Turns text into a JSON tree and back, and reads typed members from objects. Parse first rejects
 * zero bytes, then lets nlohmann's parser send its events through GuardedBuilder, which tracks
 * depth and keeps the error text while the wrapped builder fills the result. A handler that
 * returns false ends the parse, and the partly built tree is dropped.
 */
#include "platform/io/Json.h"

#include <limits>

namespace engine::io {

namespace {

using nlohmann::json;

// Builds the value through nlohmann's own tree builder with exceptions off, and adds what
// that builder lacks: the error's message and a nesting limit. Working without exceptions
// keeps this usable where the C++ runtime has them disabled (the browser build).
class GuardedBuilder {
public:
    // False turns exceptions off in the wrapped builder, which writes into result by reference, so
    // result must outlive this object.
    explicit GuardedBuilder(json& result) : m_builder(result, false) {}

    bool null() { return m_builder.null(); }
    bool boolean(bool value) { return m_builder.boolean(value); }
    bool number_integer(json::number_integer_t value) { return m_builder.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return m_builder.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return m_builder.number_float(value, text);
    }
    bool string(json::string_t& value) { return m_builder.string(value); }
    bool binary(json::binary_t& value) { return m_builder.binary(value); }
    bool key(json::string_t& value) { return m_builder.key(value); }
    bool start_object(std::size_t size) { return Enter() && m_builder.start_object(size); }
    bool end_object() {
        --m_depth;
        return m_builder.end_object();
    }
    bool start_array(std::size_t size) { return Enter() && m_builder.start_array(size); }
    bool end_array() {
        --m_depth;
        return m_builder.end_array();
    }
    // A template because the parser reports more than one exception type, such as a syntax error
    // or an out-of-range number like 1e999.
    template <typename Exception>
    bool parse_error(std::size_t position, const std::string& lastToken, const Exception& ex) {
        m_message = ex.what();
        return m_builder.parse_error(position, lastToken, ex);
    }

    const std::string& Message() const { return m_message; }

private:
    bool Enter() {
        // The 256th open container passes and the 257th is refused; siblings do not add up, since
        // each end event lowers the depth again.
        if (++m_depth > Json::kMaxDepth) {
            m_message = "JSON nested deeper than " + std::to_string(Json::kMaxDepth) + " levels";
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> m_builder;
    int m_depth = 0;
    std::string m_message;
};

}  // namespace

std::optional<nlohmann::json> Json::Parse(std::string_view text, std::string* error) {
    // nlohmann's reader takes a zero byte for the end of the text and would accept whatever
    // follows it unseen; JSON itself never holds a raw zero byte.
    if (std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
        if (error != nullptr) {
            *error = "JSON parse error: a zero byte at offset " + std::to_string(zero);
        }
        return std::nullopt;
    }
    json result;
    GuardedBuilder builder(result);
    // The whole text must be one value: anything but whitespace after it is an error, and so is
    // empty text.
    bool ok = json::sax_parse(text.data(), text.data() + text.size(), &builder);
    if (!ok || result.is_discarded()) {
        if (error != nullptr) {
            *error = builder.Message().empty() ? "invalid JSON" : builder.Message();
        }
        return std::nullopt;
    }
    return result;
}

std::string Json::Dump(const nlohmann::json& value, JsonStyle style) {
    // An indent of -1 puts everything on one line, and false keeps non-ASCII characters as UTF-8
    // instead of escaping them.
    return value.dump(style == JsonStyle::Pretty ? 4 : -1, ' ', false,
                      json::error_handler_t::replace);
}

std::optional<std::int64_t> Json::GetInteger(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    // nlohmann counts unsigned values as integers too, and its parser stores 5 as unsigned but -5
    // as signed, so this branch takes the signed ones and the next range-checks the rest.
    if (it->is_number_integer() && !it->is_number_unsigned()) {
        return it->get<std::int64_t>();
    }
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        // 9223372036854775807 still fits; one more is refused instead of wrapping to a negative
        // number.
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(value);
        }
    }
    return std::nullopt;
}

std::optional<double> Json::GetNumber(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return std::nullopt;
    }
    // Integers are converted as well, and above 2^53 they may round: 9007199254740993 becomes
    // 9007199254740992.
    return it->get<double>();
}

std::optional<std::string> Json::GetString(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

}  // namespace engine::io
