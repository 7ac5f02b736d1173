#include "home/LoadManager.h"

#include <algorithm>

#include "app_shell/kit/PictureTexture.h"
#include "app_shell/services/MyWorks.h"
#include "home/SetImage.h"
#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/io/Image.h"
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

std::string LoadManager::ArtworkFolder() { return MyWorks::Folder(); }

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
            Failed(*info, request.Error().empty() ? engine::io::ToString(request.Result())
                                                  : request.Error());
            return;
        }
        if (info->Display) info->Display->OnImageLoaded(std::move(texture));
        info->Error = false;
        info->isLoading = true;
    });
}

void LoadManager::Failed(LoadInfo& entry, const std::string& reason) {
    entry.Error = true;
    entry.isLoading = false;
    // The file is set aside, as an unreadable preferences file is, so no later visit reads it
    // again; a new save of the page writes a new one. The picture itself is not touched.
    const std::string path = ArtworkFolder() + entry.FileName;
    std::string aside;
    const bool present = engine::io::File::Exists(path);
    if (present && engine::io::File::MoveAside(path, &aside)) {
        engine::core::Log::Error("Home: thumbnail " + entry.FileName + " cannot be read (" +
                                 reason + "); kept it as " + aside + ", the page shows instead");
    } else {
        engine::core::Log::Error("Home: thumbnail " + entry.FileName + " cannot be read (" +
                                 reason + "); the page shows instead");
    }
    if (entry.Display) entry.Display->OnImageFailed();
}

Routine LoadManager::Worker() {
    // The map keeps its elements in place, so the queue outlives insertions of other keys.
    std::vector<std::shared_ptr<LoadInfo>>& queue = list[SelectedCategory];
    // One request per entry, one entry at a time: an entry leaves the queue once it is
    // answered, loaded or not, so a bad file is never asked for again. An entry whose request
    // is on its way when the worker restarts is waited for, not asked again.
    while (!queue.empty()) {
        const std::shared_ptr<LoadInfo> entry = queue.front();
        if (entry->Display && !entry->isLoading && !entry->Error) {
            if (!entry->request) Load(entry);
            while (!entry->isLoading && !entry->Error) co_await engine::core::NextFrame();
        }
        const auto at = std::find(queue.begin(), queue.end(), entry);
        if (at != queue.end()) queue.erase(at);
    }
}

}  // namespace colorwood
