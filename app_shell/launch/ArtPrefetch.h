#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::render {
class Texture2D;
}

namespace colorwood {

// The interface art, decoded on worker threads from the launch on and kept loaded for the
// whole run: the launch starts it before it shows its own screen, so the screens that follow
// (the overlay's panels, the home screen) find their buttons, panels and logo decoded instead
// of decoding them on the main thread while they are built. An app-lifetime object: the first
// one wins and later copies destroy themselves.
class ArtPrefetch : public engine::core::Component {
public:
    static engine::core::Ref<ArtPrefetch> instance;

    // Worker threads; the pictures are decoded one at a time on each.
    static constexpr int kThreads = 2;
    // How many of AppArt's first paths are the launch screen's own pictures.
    static constexpr std::size_t kLaunchArt = 4;

    // The art this app keeps decoded: every picture of "UI" and "MoreGames"; the launch
    // screen's own pictures first (kLaunchArt of them), then the overlay's big panels.
    static std::vector<std::string> AppArt();

    // Starts decoding paths (resource paths, "UI/Panel"), in order; a path already loaded is
    // only kept. Called once; a second call does nothing.
    void Load(std::vector<std::string> paths);
    // Decodes the first count paths of Load now, on this thread next to the workers, and
    // returns once each of them has been tried: a screen that needs its pictures at once gets
    // them decoded side by side instead of one after the other.
    void LoadFirstNow(std::size_t count);
    // Every path of Load has been tried (a missing one is logged by the loader and skipped).
    bool IsDone() const;
    // The pictures decoded and kept so far.
    std::size_t KeptCount() const;

    ~ArtPrefetch() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Work();
    // Decodes and keeps the path at index i.
    void LoadOne(std::size_t i);
    // Stops the workers after the picture each is decoding and waits for them.
    void Stop();

    std::vector<std::string> m_paths;
    std::vector<std::thread> m_threads;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // Under m_mutex: what was decoded, how many paths were tried, and which.
    std::vector<std::shared_ptr<engine::render::Texture2D>> m_kept;
    std::size_t m_tried = 0;
    std::vector<bool> m_triedFlags;
};

}  // namespace colorwood
