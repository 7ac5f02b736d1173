/*
 * Stores one picture at a time on a worker thread. Start, the finished checks and Wait share a Job
 * that the worker also owns, so the result outlives whichever side lets go first.
 */
#include "coloring_book/ArtworkWriter.h"

#include <system_error>
#include <utility>

#include "coloring_book/TextureStore.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

ArtworkWriter::~ArtworkWriter() { Wait(); }

void ArtworkWriter::Start(int category, int page, std::shared_ptr<const engine::render::Texture2D> picture) {
    Wait();
    auto job = std::make_shared<Job>();
    m_job = job;
    auto store = [job, category, page, picture = std::move(picture)] {
        // A null picture counts as a failed store.
        job->stored = picture && TextureStore::StorePicture(category, page, *picture);
        // Set last, with release order: whoever reads true with acquire also sees the stored
        // result.
        job->finished.store(true, std::memory_order_release);
    };
    try {
        m_thread = std::thread(store);
    } catch (const std::system_error& e) {
        // Without a thread the picture is still stored: late is better than lost.
        engine::core::Log::Error(std::string("Artwork: no thread to store the picture (") + e.what() +
                                 "), storing it now");
        store();
    }
}

bool ArtworkWriter::Finished() const { return !m_job || m_job->finished.load(std::memory_order_acquire); }

std::function<bool()> ArtworkWriter::FinishedCheck() const {
    // Holds this job itself, so a later Start or Wait does not change what the check reports.
    std::shared_ptr<const Job> job = m_job;
    return [job] { return !job || job->finished.load(std::memory_order_acquire); };
}

bool ArtworkWriter::Wait() {
    if (m_thread.joinable()) m_thread.join();
    if (!m_job) return true;
    const bool stored = m_job->stored;
    // Forgotten once reported: a second Wait returns true even after a failed store.
    m_job.reset();
    return stored;
}

}  // namespace colorwood
