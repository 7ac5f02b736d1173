#include "color_by_number/mode/ProgressWriter.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "color_by_number/board/JsonHelper.h"
#include "color_by_number/mode/BoardSnapshot.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace colorwood::bynumber {

namespace {

// Joins the thread however the scope is left, so the worker never outlives what it reads.
class JoinedThread {
public:
    template <typename F>
    explicit JoinedThread(F&& body) : m_thread(std::forward<F>(body)) {}
    ~JoinedThread() { Join(); }
    JoinedThread(const JoinedThread&) = delete;
    JoinedThread& operator=(const JoinedThread&) = delete;
    void Join() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::thread m_thread;
};

// How many rows of the picture, from the top, are drawn: the drawing thread publishes them,
// the encoder waits for them. Reading rows after Wait returns is safe: the lock orders the
// drawing before it.
class DrawnRows {
public:
    void Publish(int rows) {
        {
            std::lock_guard lock(m_mutex);
            m_rows = std::max(m_rows, rows);
        }
        m_changed.notify_all();
    }
    void Wait(int rows) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_rows >= rows; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_rows = 0;
};

// Lets the encoder run to its end however the drawing scope is left, so the join never waits
// for rows that will not come.
struct ReleaseAllRows {
    DrawnRows& rows;
    ~ReleaseAllRows() { rows.Publish(BoardSnapshot::kSide); }
};

}  // namespace

ProgressWriter::Result ProgressWriter::Write(const std::vector<engine::ui::Graphic*>& layers,
                                             const std::string& thumbnailPath,
                                             const std::string& progressKey,
                                             const std::vector<std::int32_t>& ids) {
    engine::render::RenderTexture target(BoardSnapshot::kSide, BoardSnapshot::kSide);
    target.Clear({1, 1, 1, 1});
    const engine::render::Texture2D& picture = target.ColorBuffer();
    Result result;
    DrawnRows drawn;
    {
        // The encoder takes the rows top first as soon as their band is drawn. The store is
        // written meanwhile, from the start, so its sync is not waiting beside the thumbnail's
        // at the end. Without a thread (the system has none to give) each runs here once the
        // picture is drawn.
        auto encode = [&picture, &thumbnailPath, &result, &drawn] {
            result.thumbnailSaved = BoardSnapshot::WritePng(
                picture, thumbnailPath, result.error, [&drawn](int rows) { drawn.Wait(rows); });
        };
        // The store is written once: setting a changed value saves it, and an unchanged one
        // is flushed as it is. The store may be used from any thread.
        auto store = [&progressKey, &ids] {
            const std::string progress = JsonHelper::ToJson(ids, true);
            if (engine::prefs::Prefs::GetText(progressKey) == progress) {
                engine::prefs::Prefs::Save();
            } else {
                engine::prefs::Prefs::SetString(progressKey, progress);
            }
        };
        auto start = [](std::optional<JoinedThread>& thread, auto& body) {
            try {
                thread.emplace(body);
            } catch (const std::system_error&) {
                thread.reset();
            }
        };
        std::optional<JoinedThread> encoder, storer;
        start(encoder, encode);
        start(storer, store);
        {
            ReleaseAllRows release{drawn};
            // Drawing reads the scene, so it stays on this thread.
            BoardSnapshot::DrawInBands(layers, target.ColorBuffer(),
                                       [&drawn](int rows) { drawn.Publish(rows); });
        }
        if (storer) {
            storer->Join();
        } else {
            store();
        }
        if (encoder) {
            encoder->Join();
        } else {
            encode();
        }
    }
    return result;
}

}  // namespace colorwood::bynumber
