/*
 * Drives the app without a window, one fixed step at a time, and answers a script's questions
 * about the result. The input methods only push an event to the runtime, so RunFrames has to
 * follow before the app can react; Tap does both. The query methods read the frame, scenes,
 * preferences, log and started sounds as they stand when called.
 */
#include "platform/backends/headless/HeadlessBackend.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

namespace engine::headless {

HeadlessBackend::HeadlessBackend(const RuntimeSettings& settings)
    : m_runtime(std::make_unique<AppRuntime>(settings)) {
    // Touch input on the headless backend comes as the mouse playing finger 0, the way a
    // desktop without a touch screen works.
    m_runtime->input().SetTouchScreenPresent(false);
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::RunFrames(int n) {
    core::Engine& engine = m_runtime->engine();
    // Quit is tested before each frame, so the frame that asks for it still finishes, with its
    // mixer step and callback, and a call made after that runs none.
    for (int i = 0; i < n && !engine.quitRequested(); ++i) {
        m_runtime->Frame(kStep);
        // No audio device pulls samples here, so without this step a one-shot voice would never
        // end.
        m_runtime->mixer().Advance(kStep);
        if (m_afterFrame) m_afterFrame();
    }
    if (engine.quitRequested()) engine.DeliverApplicationQuit();
}

// Only pushes the event: frames go on until the engine itself reports a quit.
void HeadlessBackend::RequestWindowClose() {
    input::InputEvent event;
    event.kind = input::InputEvent::Kind::CloseRequest;
    m_runtime->input().Push(event);
}

bool HeadlessBackend::HasQuit() { return m_runtime->engine().quitRequested(); }

void HeadlessBackend::RunSeconds(double seconds) {
    // Rounds to the nearest frame, so 0.5 s gives 30 frames. 0.005 s would round to 0, and the
    // next line lifts any such positive time to one frame.
    int frames = static_cast<int>(seconds / kStep + 0.5);
    if (seconds > 0 && frames < 1) frames = 1;
    RunFrames(frames);
}

std::optional<core::Vector2> HeadlessBackend::ScreenCentreOf(std::string_view nameOrPath) {
    const core::Ref<core::GameObject> object = core::GameObject::Find(nameOrPath);
    if (!object) return std::nullopt;
    return AppRuntime::ScreenCentreOf(*object);
}

// kind is an InputEvent::Kind passed as an int and cast back here, so callers must pass one of its
// values. Mouse events leave id at 0.
void HeadlessBackend::PushPointer(int kind, core::Vector2 position, int id) {
    input::InputEvent event;
    event.kind = static_cast<input::InputEvent::Kind>(kind);
    event.id = id;
    event.position = position;
    m_runtime->input().Push(event);
}

void HeadlessBackend::PointerDown(core::Vector2 position) {
    PushPointer(static_cast<int>(input::InputEvent::Kind::MouseDown), position);
}
void HeadlessBackend::PointerMove(core::Vector2 position) {
    PushPointer(static_cast<int>(input::InputEvent::Kind::MouseMove), position);
}
void HeadlessBackend::PointerUp(core::Vector2 position) {
    PushPointer(static_cast<int>(input::InputEvent::Kind::MouseUp), position);
}

void HeadlessBackend::TouchDown(int fingerId, core::Vector2 position) {
    PushPointer(static_cast<int>(input::InputEvent::Kind::TouchDown), position, fingerId);
}
void HeadlessBackend::TouchMove(int fingerId, core::Vector2 position) {
    PushPointer(static_cast<int>(input::InputEvent::Kind::TouchMove), position, fingerId);
}
void HeadlessBackend::TouchUp(int fingerId, core::Vector2 position) {
    PushPointer(static_cast<int>(input::InputEvent::Kind::TouchUp), position, fingerId);
}

void HeadlessBackend::Wheel(float notches) {
    input::InputEvent event;
    event.kind = input::InputEvent::Kind::Wheel;
    event.wheel = notches;
    m_runtime->input().Push(event);
}

void HeadlessBackend::BackKey() {
    input::InputEvent event;
    event.kind = input::InputEvent::Kind::KeyDown;
    event.key = input::KeyCode::Escape;
    m_runtime->input().Push(event);
}

// The press gets a frame of its own, so the app can see the button down before it comes up. The
// centre is looked up once, so the release lands on the same point even if the object has moved.
// True means the events were sent, not that the object reacted.
bool HeadlessBackend::Tap(std::string_view nameOrPath) {
    const auto centre = ScreenCentreOf(nameOrPath);
    if (!centre) return false;
    PointerDown(*centre);
    RunFrames(1);
    PointerUp(*centre);
    RunFrames(1);
    return true;
}

std::optional<unsigned> HeadlessBackend::FramePixel(int x, int y) {
    const render::Texture2D& frame = render::Screen::Framebuffer().ColorBuffer();
    if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) return std::nullopt;
    const core::Color32 p = frame.GetPixel32(x, y);
    // Packed as 0xRRGGBB without alpha: red 255, green 128, blue 0 gives 0xFF8000.
    return (static_cast<unsigned>(p.r) << 16) | (static_cast<unsigned>(p.g) << 8) | p.b;
}

bool HeadlessBackend::SaveScreenshot(const std::string& path, std::string& error) {
    return m_runtime->SaveFrame(path, error);
}

bool HeadlessBackend::SwitchScene(const std::string& name, std::string& error) {
    if (!AppRuntime::SwitchScene(name)) {
        error = "no scene named " + name;
        return false;
    }
    return true;
}

std::string HeadlessBackend::ActiveSceneName() {
    return core::SceneManager::GetActiveScene().name();
}

std::optional<bool> HeadlessBackend::IsActiveInHierarchy(std::string_view nameOrPath) {
    // The search that leaves out inactive objects comes first; if an active and an inactive object
    // share a name, the answer is true.
    if (core::GameObject::Find(nameOrPath)) return true;
    if (core::GameObject::FindIncludingInactive(nameOrPath)) return false;
    return std::nullopt;
}

std::optional<std::string> HeadlessBackend::PrefText(const std::string& key) {
    return prefs::Prefs::GetText(key);
}

std::vector<std::string> HeadlessBackend::LogLines() {
    std::vector<std::string> lines;
    for (auto& line : m_log.Lines()) lines.push_back(std::move(line.text));
    return lines;
}

std::vector<std::string> HeadlessBackend::TakeStartedSounds() {
    return m_runtime->mixer().TakeStartedClips();
}

}  // namespace engine::headless
