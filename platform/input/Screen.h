#pragma once

#include "platform/core/Math.h"

namespace engine::input {

// The device screen: its size in pixels, the safe area (the part not covered by a notch or
// rounded corners) and the sleep timeout. The backend sets the size; --safe-area or the device
// sets the safe area, which is the whole screen otherwise.
class Screen {
public:
    // NeverSleep keeps the screen on while the app runs; SystemSetting leaves it to the device.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width();
    static int height();
    static core::Rect safeArea();
    static int sleepTimeout();
    static void SetSleepTimeout(int value);

    // Backend side. Setting the size resets the safe area to the whole screen unless one was
    // given explicitly with SetSafeArea.
    static void SetSize(int width, int height);
    static void SetSafeArea(core::Rect area);
    static void ClearSafeArea();
};

}  // namespace engine::input
