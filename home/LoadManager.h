#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::io {
class WebRequest;
}

namespace colorwood {

class SetImage;

// The home screen's reader of saved-picture thumbnails: one queue per category, worked one
// entry after another for the selected category only, from the artwork folder through
// "file://" requests, one request per entry. An entry that fails is logged once, its file is
// set aside (File::MoveAside) and its cell shows the page's own picture; it is not asked again.
// One per home scene; it registers itself as instance.
class LoadManager : public engine::core::Component {
public:
    struct LoadInfo {
        bool isLoading = false;  // the thumbnail has loaded
        bool Error = false;      // the last attempt failed
        std::string FileName;
        engine::core::Ref<SetImage> Display;
        std::shared_ptr<engine::io::WebRequest> request;
    };

    static engine::core::Ref<LoadManager> instance;

    std::map<int, std::vector<std::shared_ptr<LoadInfo>>> list;
    int SelectedCategory = 0;

    // Makes categoryId's queue the worked one and restarts the worker.
    void StartLoading(int categoryId);
    // Appends an entry for cell's thumbnail fileName to categoryId's queue.
    void AddImage(int categoryId, const std::string& fileName, SetImage* cell);
    // The folder the thumbnails are read from: MyWorks::Folder(), in the persistent data folder,
    // where the coloring book keeps the child's pictures.
    static std::string ArtworkFolder();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::core::Routine Worker();
    void Load(const std::shared_ptr<LoadInfo>& entry);
    // An entry's thumbnail cannot be used: see the class comment.
    static void Failed(LoadInfo& entry, const std::string& reason);

    engine::core::RoutineHandle m_worker;
};

}  // namespace colorwood
