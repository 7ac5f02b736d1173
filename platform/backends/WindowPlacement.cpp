/*
 * Turns a window placement into JSON text and back, and keeps that text in a file. Save writes
 * what ToText gives; Load reads the file and lets Parse check it, so values are range-checked on
 * the way in and not on the way out. Parse reports a failure through error, while Load and Save
 * turn theirs into log lines.
 */
#include "platform/backends/WindowPlacement.h"

#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/io/Json.h"
#include "platform/io/Paths.h"

namespace engine {

std::string WindowPlacement::DefaultPath() { return io::Paths::PersistentData() + "/window.json"; }

std::string WindowPlacement::ToText() const {
    nlohmann::json json = {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
    return io::Json::Dump(json, io::JsonStyle::Pretty) + "\n";
}

std::optional<WindowPlacement> WindowPlacement::Parse(const std::string& text, std::string& error) {
    const auto json = io::Json::Parse(text, &error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        error = "not an object";
        return std::nullopt;
    }
    WindowPlacement placement;
    struct Member {
        const char* key;
        int* out;
        long long min;
        long long max;
    };
    // Each row ties a key to the field of the local placement it fills and to its inclusive
    // limits. The keys must match those in ToText.
    const Member members[] = {{"x", &placement.x, -kMaxCoordinate, kMaxCoordinate},
                              {"y", &placement.y, -kMaxCoordinate, kMaxCoordinate},
                              {"width", &placement.width, 1, kMaxSide},
                              {"height", &placement.height, 1, kMaxSide}};
    for (const Member& member : members) {
        const auto value = io::Json::GetInteger(*json, member.key);
        if (!value) {
            error = std::string("\"") + member.key + "\" is missing or not a whole number";
            return std::nullopt;
        }
        // Checked before the value is narrowed to int: x = -1920 passes, while a width of 0 or
        // 3000000000 is refused.
        if (*value < member.min || *value > member.max) {
            error = std::string("\"") + member.key + "\" is out of range";
            return std::nullopt;
        }
        *member.out = static_cast<int>(*value);
    }
    return placement;
}

std::optional<WindowPlacement> WindowPlacement::Load(const std::string& path) {
    if (!io::File::Exists(path)) return std::nullopt;
    std::string error;
    const auto text = io::File::ReadAllText(path, &error);
    std::optional<WindowPlacement> placement;
    // A failed read and a failed parse both leave placement empty, so the one log line below
    // serves both.
    if (text) placement = Parse(*text, error);
    if (!placement) {
        core::Log::Info("Window: ignored the saved place in " + path + " (" + error +
                        "); the window opens at its default place");
    }
    return placement;
}

bool WindowPlacement::Save(const std::string& path) const {
    std::string error;
    if (io::File::WriteAllText(path, ToText(), &error)) return true;
    core::Log::Error("Window: cannot keep the window's place in " + path + ": " + error);
    return false;
}

}  // namespace engine
