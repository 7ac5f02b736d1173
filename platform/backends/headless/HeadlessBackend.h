#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backends/AppRuntime.h"
#include "platform/backends/headless/ScriptHost.h"
#include "platform/core/Log.h"

namespace engine::headless {

// The headless backend: the app on a virtual clock with a fixed step of 1/60 s, input from a
// script or a test, and offscreen frames saved as PNG on request. It is the ScriptHost that
// scripts run against, and the C++ harness scene tests use (boot a scene, step, tap by name,
// read prefs, the log and the sounds).
class HeadlessBackend : public ScriptHost {
public:
    static constexpr double kStep = 1.0 / 60.0;

    explicit HeadlessBackend(const RuntimeSettings& settings);
    ~HeadlessBackend() override;

    AppRuntime& runtime() { return *m_runtime; }

    // Runs after every frame: a window can show a scripted run as it happens. Input from the
    // window is not taken while a script drives the app.
    void SetAfterFrame(std::function<void()> afterFrame) { m_afterFrame = std::move(afterFrame); }

    // ScriptHost. Frames stop once the app has quit; the frame in which it quit is the last,
    // and every component is told at once (OnApplicationQuit), as the window program does
    // when its loop ends, so what the app saved can still be checked.
    void RunFrames(int n) override;
    double FrameStep() const override { return kStep; }
    std::optional<core::Vector2> ScreenCentreOf(std::string_view nameOrPath) override;
    void PointerDown(core::Vector2 position) override;
    void BackKey() override;
    void TouchDown(int fingerId, core::Vector2 position) override;
    void TouchMove(int fingerId, core::Vector2 position) override;
    void TouchUp(int fingerId, core::Vector2 position) override;
    void Wheel(float notches) override;
    void PointerMove(core::Vector2 position) override;
    void PointerUp(core::Vector2 position) override;
    void RequestWindowClose() override;
    bool HasQuit() override;
    std::optional<unsigned> FramePixel(int x, int y) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    bool SwitchScene(const std::string& name, std::string& error) override;
    std::string ActiveSceneName() override;
    std::optional<bool> IsActiveInHierarchy(std::string_view nameOrPath) override;
    std::optional<std::string> PrefText(const std::string& key) override;
    std::vector<std::string> LogLines() override;
    std::vector<std::string> TakeStartedSounds() override;

    // Harness conveniences for tests.
    void RunSeconds(double seconds);
    // Press and release at the centre of the named object, a frame apart; false when there is
    // no such active object on the screen.
    bool Tap(std::string_view nameOrPath);

private:
    void PushPointer(int kind, core::Vector2 position, int id = 0);

    core::LogCapture m_log;  // from the start, so expect-log sees every line of the run
    std::unique_ptr<AppRuntime> m_runtime;
    std::function<void()> m_afterFrame;
};

}  // namespace engine::headless
