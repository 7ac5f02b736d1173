#pragma once

#include <optional>
#include <string>

namespace engine {

// Where the desktop window stood and how large it was when the app last ended, so the next
// run opens it there again. Kept in the persistent data folder as "window.json"; the file is
// replaced atomically, and one that cannot be read or makes no sense is ignored with one log
// line (the window then opens at its default place).
struct WindowPlacement {
    int x = 0;  // the window's top-left corner on the desktop, in desktop pixels
    int y = 0;
    int width = 0;  // the window's inner size in desktop pixels
    int height = 0;

    // Positions may be negative (a display to the left of the first); sizes are at least 1.
    static constexpr int kMaxCoordinate = 65535;
    static constexpr int kMaxSide = 16384;

    // The file under the persistent data folder.
    static std::string DefaultPath();

    // The placement as stored text, and back. Parse returns nullopt with error set for text
    // that is not a placement (missing or mistyped members, sizes or positions out of range).
    std::string ToText() const;
    static std::optional<WindowPlacement> Parse(const std::string& text, std::string& error);

    // Reads path; nullopt when there is no file (silently) or it cannot be used (logged).
    static std::optional<WindowPlacement> Load(const std::string& path);
    // Writes path atomically; false (logged) when it cannot.
    bool Save(const std::string& path) const;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

}  // namespace engine
