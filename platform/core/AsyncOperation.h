#pragma once

namespace engine::core {

// Something that finishes later: a scene load, a web request, a resource load. Routines can
// await one. State changes are published on the main thread only (once per frame), so what a
// routine sees never changes mid-frame.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    // 0..1; 1 when done.
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

}  // namespace engine::core
