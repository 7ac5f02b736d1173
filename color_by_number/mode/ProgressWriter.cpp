#include "color_by_number/mode/ProgressWriter.h"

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

}  // namespace

ProgressWriter::Result ProgressWriter::Write(const std::vector<engine::ui::Graphic*>& layers,
                                             const std::string& thumbnailPath,
                                             const std::string& progressKey,
                                             const std::vector<std::int32_t>& ids) {
    // Drawing reads the scene, so it stays on this thread; the pixels are then only read.
    const std::shared_ptr<const engine::render::Texture2D> picture = BoardSnapshot::Render(layers);
    Result result;
    {
        JoinedThread encoder([&picture, &thumbnailPath, &result] {
            result.thumbnailSaved = BoardSnapshot::WritePng(*picture, thumbnailPath, result.error);
        });
        // The store is written once: setting a changed value saves it, and an unchanged one
        // is flushed as it is.
        const std::string progress = JsonHelper::ToJson(ids, true);
        if (engine::prefs::Prefs::GetText(progressKey) == progress) {
            engine::prefs::Prefs::Save();
        } else {
            engine::prefs::Prefs::SetString(progressKey, progress);
        }
        encoder.Join();
    }
    return result;
}

}  // namespace colorwood::bynumber
