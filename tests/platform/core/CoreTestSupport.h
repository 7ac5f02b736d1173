#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace coretest {

constexpr double kStep = 1.0 / 60.0;

// Writes "label:Event" into a shared journal for every lifecycle call it receives.
class Recorder : public engine::core::Component {
public:
    explicit Recorder(std::vector<std::string>* journal, std::string label = "R")
        : m_journal(journal), m_label(std::move(label)) {}

    std::function<void()> onAwake;
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
    std::function<void()> onQuit;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", nullptr); }
    void Start() override { Note("Start", nullptr); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", nullptr); }
    void OnDisable() override { Note("OnDisable", nullptr); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationQuit() override { Note("OnApplicationQuit", onQuit); }

private:
    void Note(const char* event, const std::function<void()>& then) {
        m_journal->push_back(m_label + ":" + event);
        if (then) then();
    }

    std::vector<std::string>* m_journal;
    std::string m_label;
};

// An engine on the fixed step with the log captured rather than echoed.
struct EngineFixture {
    EngineFixture() { engine::core::Log::SetEcho(false); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }

    // Declared before the engine: its teardown still writes to both.
    std::vector<std::string> journal;
    engine::core::LogCapture log;
    engine::core::Engine engine;
};

}  // namespace coretest
