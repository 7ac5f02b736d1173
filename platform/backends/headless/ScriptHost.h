#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine::headless {

// What a headless script drives: the running app on the virtual clock. The headless backend
// implements it over the real engine; the script runner knows nothing else of the app.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Runs n frames of the fixed virtual step.
    virtual void RunFrames(int n) = 0;
    // The fixed virtual step in seconds (1/60 on the headless backend).
    virtual double FrameStep() const = 0;

    // Screen position (pixels, bottom-left origin) of the centre of the first object, active in
    // the hierarchy, with that name or path "a/b/c"; nullopt when there is none.
    virtual std::optional<core::Vector2> ScreenCentreOf(std::string_view nameOrPath) = 0;
    // Pointer (the first touch and the mouse) events, in screen pixels.
    virtual void PointerDown(core::Vector2 position) = 0;
    virtual void PointerMove(core::Vector2 position) = 0;
    virtual void PointerUp(core::Vector2 position) = 0;
    // A finger of the touch screen (id 0 is the one the pointer also plays), in screen pixels.
    virtual void TouchDown(int fingerId, core::Vector2 position) = 0;
    virtual void TouchMove(int fingerId, core::Vector2 position) = 0;
    virtual void TouchUp(int fingerId, core::Vector2 position) = 0;
    // The scroll wheel turned by notches (positive away from the user).
    virtual void Wheel(float notches) = 0;
    // The device's back key (Escape on a desktop) is pressed.
    virtual void BackKey() = 0;

    // Asks to close the app's window, as its close button or the window manager would; the app
    // sees the request in the next frame.
    virtual void RequestWindowClose() = 0;
    // True once the app has asked to end (its own quit, or a close request that quits); from
    // then on no more frames run.
    virtual bool HasQuit() = 0;

    // The current frame's pixel at a screen point (bottom-left origin) as 0xRRGGBB, or nullopt
    // outside the frame.
    virtual std::optional<unsigned> FramePixel(int x, int y) = 0;
    // Writes the current frame as PNG; false with error set when it cannot.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    // Starts a switch to the scene through the app's own scene switch.
    virtual bool SwitchScene(const std::string& name, std::string& error) = 0;

    virtual std::string ActiveSceneName() = 0;
    // nullopt when no object of that name or path exists; otherwise whether one is active.
    virtual std::optional<bool> IsActiveInHierarchy(std::string_view nameOrPath) = 0;
    // The stored preference as text (ints in decimal, floats in shortest form), or nullopt.
    virtual std::optional<std::string> PrefText(const std::string& key) = 0;
    // Every log line so far.
    virtual std::vector<std::string> LogLines() = 0;
    // Names of the clips started since the last call.
    virtual std::vector<std::string> TakeStartedSounds() = 0;
};

}  // namespace engine::headless
