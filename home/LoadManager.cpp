#include "home/LoadManager.h"

#include <algorithm>

#include "home/HomeTextures.h"
#include "home/SetImage.h"
#include "platform/core/Log.h"
#include "platform/io/Paths.h"
#include "platform/io/web/WebRequest.h"

namespace colorwood {

using engine::core::Ref;
using engine::core::Routine;

Ref<LoadManager> LoadManager::instance;

void LoadManager::Awake() { instance = Ref<LoadManager>(this); }

void LoadManager::OnDestroy() {
    // Dropping the requests aborts them, so no answer reaches a cell of a closed scene.
    list.clear();
}

std::string LoadManager::ArtworkFolder() {
    return engine::io::Paths::TemporaryCache() + "/My Works/";
}

void LoadManager::AddImage(int categoryId, const std::string& fileName, SetImage* cell) {
    auto entry = std::make_shared<LoadInfo>();
    entry->FileName = fileName;
    entry->Display = Ref<SetImage>(cell);
    list[categoryId].push_back(std::move(entry));
}

void LoadManager::StartLoading(int categoryId) {
    list[categoryId];
    SelectedCategory = categoryId;
    if (m_worker.IsRunning()) StopCoroutine(m_worker);
    m_worker = StartCoroutine(Worker());
}

void LoadManager::Load(const std::shared_ptr<LoadInfo>& entry) {
    entry->request = engine::io::WebRequest::GetTexture(
        "file://" + ArtworkFolder() + entry->FileName, engine::io::kThumbnailPixels);
    const std::weak_ptr<LoadInfo> weak = entry;
    entry->request->OnCompleted([weak](engine::io::WebRequest& request) {
        const auto info = weak.lock();
        if (!info) return;
        std::shared_ptr<engine::render::Texture2D> texture;
        if (request.Result() == engine::io::WebResult::Success && request.Texture())
            texture = TextureFromImage(*request.Texture(), info->FileName);
        if (!texture) {
            engine::core::Log::Error("Home: thumbnail " + info->FileName +
                                     " not read: " + engine::io::ToString(request.Result()));
            info->Error = true;
            info->isLoading = false;
            return;
        }
        if (info->Display) info->Display->OnImageLoaded(std::move(texture));
        info->Error = false;
        info->isLoading = true;
    });
}

Routine LoadManager::Worker() {
    // The map keeps its elements in place, so the queue outlives insertions of other keys.
    std::vector<std::shared_ptr<LoadInfo>>& queue = list[SelectedCategory];
    while (!queue.empty()) {
        std::size_t i = 0;
        while (i < queue.size()) {
            const std::shared_ptr<LoadInfo> entry = queue[i];
            // A thumbnail that arrived from a retry, or a cell that is gone, is done.
            if (entry->isLoading || !entry->Display) {
                queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            const bool retry = entry->Error;
            Load(entry);
            if (!retry) {
                while (!entry->isLoading && !entry->Error) co_await engine::core::NextFrame();
            }
            const auto at = std::find(queue.begin(), queue.end(), entry);
            if (entry->isLoading && at != queue.end()) {
                // The entry that moves into this place waits for the next walk.
                i = static_cast<std::size_t>(at - queue.begin());
                queue.erase(at);
            }
            ++i;
        }
        co_await engine::core::NextFrame();
    }
}

}  // namespace colorwood
