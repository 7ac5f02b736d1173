#include "color_by_number/mode/ProgressWriter.h"

#include <array>
#include <atomic>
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

// The picture's bands, each drawn once by whichever thread claims it first: a helper draws
// them in order, and the encoder draws the next unclaimed one itself when the rows it needs are
// not drawn yet, so a helper the system is slow to run never holds the encoder up. The lock
// orders each band's drawing before the encoder reads its rows.
class BandClaims {
public:
    BandClaims(const BoardSnapshot::BandPlan& plan, engine::render::Texture2D& target)
        : m_plan(plan), m_target(target), m_side(target.width()) {}

    // Claims and draws the next band; false when every band is claimed.
    bool DrawNext() {
        const int band = m_next.fetch_add(1);
        if (band >= BoardSnapshot::kBands) return false;
        try {
            BoardSnapshot::DrawBand(m_plan, band, m_target);
        } catch (...) {
            // The band stays as cleared; the rest of the thumbnail is still written.
            m_failed = true;
        }
        {
            std::lock_guard lock(m_mutex);
            m_done[std::size_t(band)] = true;
            while (m_ready < BoardSnapshot::kBands && m_done[std::size_t(m_ready)]) ++m_ready;
        }
        m_changed.notify_all();
        return true;
    }
    void DrawAll() {
        while (DrawNext()) {
        }
    }
    // Returns once the top rows are drawn, drawing bands itself while any are unclaimed.
    void NeedRows(int rows) {
        while (true) {
            {
                std::lock_guard lock(m_mutex);
                if (ReadyRows() >= rows) return;
            }
            if (!DrawNext()) break;
        }
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return ReadyRows() >= rows; });
    }
    bool Failed() const { return m_failed; }

private:
    int ReadyRows() const {
        return m_ready == 0 ? 0 : BoardSnapshot::BandEnd(m_ready - 1, m_side);
    }

    const BoardSnapshot::BandPlan& m_plan;
    engine::render::Texture2D& m_target;
    const int m_side;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_failed{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<bool, BoardSnapshot::kBands> m_done{};
    int m_ready = 0;  // bands done from the top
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
    // Placing reads the scene, so it is done here; the bands are then drawn from the plan.
    const auto plan = BoardSnapshot::PlanBands(layers, BoardSnapshot::kSide);
    BandClaims bands(*plan, target.ColorBuffer());
    {
        // The store is written once: setting a changed value saves it, and an unchanged one
        // is flushed as it is. The store may be used from any thread, and is written from the
        // start so its sync does not wait beside the thumbnail's at the end.
        auto store = [&progressKey, &ids] {
            const std::string progress = JsonHelper::ToJson(ids, true);
            if (engine::prefs::Prefs::GetText(progressKey) == progress) {
                engine::prefs::Prefs::Save();
            } else {
                engine::prefs::Prefs::SetString(progressKey, progress);
            }
        };
        auto start = [](std::optional<JoinedThread>& thread, auto&& body) {
            try {
                thread.emplace(body);
            } catch (const std::system_error&) {
                // The system has no thread to give: the work is done here.
                thread.reset();
            }
        };
        std::optional<JoinedThread> drawer, storer;
        start(drawer, [&bands] { bands.DrawAll(); });
        start(storer, store);
        // This thread encodes the rows top first as their bands are drawn, and writes the PNG.
        result.thumbnailSaved = BoardSnapshot::WritePng(
            picture, thumbnailPath, result.error, [&bands](int rows) { bands.NeedRows(rows); });
        bands.DrawAll();
        if (storer) {
            storer->Join();
        } else {
            store();
        }
    }
    if (bands.Failed() && result.thumbnailSaved) {
        result.thumbnailSaved = false;
        result.error = "part of the picture could not be drawn";
    }
    return result;
}

}  // namespace colorwood::bynumber
