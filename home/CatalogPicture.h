#pragma once

#include <memory>

#include "app_shell/services/ImageManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::io {
class WebRequest;
}
namespace engine::ui {
class RawImage;
}

namespace colorwood {

// A picture of the catalog on a raw image of the home screen (a glow page's tile), decoded off
// the main thread: the image stays clear until the picture is in, then shows it. The read
// belongs to this component and ends with it.
class CatalogPicture : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::RawImage> image;

    // Starts showing picture on image (at once when it was decoded before).
    void Show(const ImageManager::Texture& picture);

private:
    std::shared_ptr<engine::io::WebRequest> m_request;
};

}  // namespace colorwood
