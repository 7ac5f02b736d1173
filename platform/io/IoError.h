#pragma once

#include <cstring>
#include <string>

// Error reporting shared by the io library's files (not part of its public interface).
namespace engine::io::detail {

// Stores message in *error when the caller asked for it.
inline void SetError(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
}

// The system's text for an errno value.
inline std::string SystemReason(int code) { return std::strerror(code); }

}  // namespace engine::io::detail
