/*
 * Keeps the screen's state in file-local variables, so all callers share it and read what the
 * setters last stored.
 */
#include "platform/input/Screen.h"

#include <optional>

namespace engine::input {
namespace {

int g_width = 1080;
int g_height = 1920;
std::optional<core::Rect> g_safeArea;
int g_sleepTimeout = Screen::SystemSetting;

}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

core::Rect Screen::safeArea() {
    // Without a stored area the rectangle is built from the current size, so it follows later
    // SetSize calls.
    if (g_safeArea) return *g_safeArea;
    return {0.0f, 0.0f, static_cast<float>(g_width), static_cast<float>(g_height)};
}

int Screen::sleepTimeout() { return g_sleepTimeout; }
void Screen::SetSleepTimeout(int value) { g_sleepTimeout = value; }

void Screen::SetSize(int width, int height) {
    // Zero and negative sizes become 1: 0 x 600 is stored as 1 x 600.
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
}

void Screen::SetSafeArea(core::Rect area) { g_safeArea = area; }
void Screen::ClearSafeArea() { g_safeArea.reset(); }

}  // namespace engine::input
