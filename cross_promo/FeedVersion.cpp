#include "cross_promo/FeedVersion.h"

#include <cstdint>

namespace colorwood {
namespace {

constexpr std::size_t kMaxWholeDigits = 9;
constexpr std::size_t kMaxFractionDigits = 6;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<float> FeedVersion::Parse(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    std::size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (whole.empty() || whole.size() > kMaxWholeDigits) return std::nullopt;
    if (dot != std::string_view::npos && (fraction.empty() || fraction.size() > kMaxFractionDigits))
        return std::nullopt;
    // At most fifteen digits: the integer below is exact in a double, and so is the power of
    // ten, so the one division rounds the decimal correctly.
    std::uint64_t digits = 0;
    double scale = 1.0;
    for (char c : whole) {
        if (!IsDigit(c)) return std::nullopt;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
    for (char c : fraction) {
        if (!IsDigit(c)) return std::nullopt;
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        scale *= 10.0;
    }
    return static_cast<float>(static_cast<double>(digits) / scale);
}

}  // namespace colorwood
