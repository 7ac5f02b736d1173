#pragma once

#include <optional>
#include <string_view>

namespace colorwood {

// The version text of the content host ("version.txt"): a decimal number with "." as the
// decimal point, whatever the device's language. Pure functions.
class FeedVersion {
public:
    // The number in text, after trimming spaces, tabs and line ends: one to nine digits,
    // optionally "." and one to six more. Anything else ("1,5", "abc", "", "nan", "1e400",
    // "-1", "+2") is no version, so the request counts as failed. The result is always
    // finite and reads the same under every locale.
    static std::optional<float> Parse(std::string_view text);
};

}  // namespace colorwood
