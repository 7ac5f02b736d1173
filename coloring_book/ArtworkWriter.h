#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace engine::render {
class Texture2D;
}

namespace colorwood {

// Stores a page's picture and thumbnail the way TextureStore::StorePicture does (both PNGs
// encoded, then each written atomically, the thumbnail put in place first) on a thread of its
// own, so that leaving a page never holds a frame while the files are encoded and synced.
//
// One store at a time: a second Start waits for the first, so two stores never write the same
// files together. The thread is always joined: by Wait, by the next Start and by the
// destructor (the scene going away, the app quitting or being terminated), so no store is ever
// abandoned half written. Owned by the canvas controller; main thread only, except for the
// check FinishedCheck hands out, which any thread may call.
class ArtworkWriter {
public:
    ArtworkWriter() = default;
    ~ArtworkWriter();
    ArtworkWriter(const ArtworkWriter&) = delete;
    ArtworkWriter& operator=(const ArtworkWriter&) = delete;

    // Starts storing picture (the page's finished picture, which nothing may change any more)
    // as page `page` of category `category`. When no thread can be created the picture is
    // stored at once, on the calling thread.
    void Start(int category, int page, std::shared_ptr<const engine::render::Texture2D> picture);
    // Whether a store was started and has not been waited for.
    bool Started() const { return m_job != nullptr; }
    // The store under way has finished (also true when none was started).
    bool Finished() const;
    // A check that turns true once the current store has finished, for a scene switch waiting
    // for the files; it keeps what it needs alive, so it may outlive this writer.
    std::function<bool()> FinishedCheck() const;
    // Waits for the store under way and joins its thread; the store's result (true when
    // nothing was under way).
    bool Wait();

private:
    struct Job {
        std::atomic<bool> finished{false};
        bool stored = false;  // written before finished is set
    };
    std::shared_ptr<Job> m_job;
    std::thread m_thread;
};

}  // namespace colorwood
