#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine::render {
class Texture2D;
}

namespace engine::ui {
class RawImage;
}

namespace colorwood {

// How a promotion tile gets its icon, shared by the page grid's promotion tiles, the
// more-games tiles, the rotating icon and the galleries' tiles: from the icon cache, else
// from the app's own resources (the built-in feed's apps), else downloaded from the content
// host into the cache. A tile that gets none within kDownloadSeconds shows the plain picture,
// never a loading ring for ever, and tries again the next time it becomes active.
//
// The routines belong to the tile that starts them (StartCoroutine), so they stop, and their
// request is cancelled, when the tile is deactivated or destroyed: nothing calls back into a
// tile that is gone.
class PromoImage {
public:
    // The download of one icon gives up after this many seconds.
    static constexpr double kDownloadSeconds = 8.0;

    enum class Outcome { Icon, Plain };
    using Show = std::function<void(std::shared_ptr<engine::render::Texture2D>, Outcome)>;

    // The cached icon of fileName through a "file://" request, into *icon (null when it is not
    // cached or cannot be used; an unusable file is removed).
    static engine::core::Routine ReadCachedIcon(std::string fileName,
                                                std::shared_ptr<engine::render::Texture2D>* icon);

    // The whole road to a tile's icon for the app package with icon file fileName: the cache,
    // the built-in icons, the download (logging "Download Cross Promo" and storing the icon
    // with TracingUtilities::CreateCasheFile), else the plain picture. show runs once, with
    // Outcome::Plain when the icon could not be had.
    static engine::core::Routine GetPromoImage(std::string fileName, std::string package,
                                               Show show);

    // The plain picture (the resource CrossPromoData::kPlainIcon), or a white texture when the
    // resources are missing.
    static std::shared_ptr<engine::render::Texture2D> PlainPicture();

    // Puts icon on image, fading it in from clear over seconds (a tile's icon arriving).
    static void FadeIn(const engine::core::Ref<engine::ui::RawImage>& image,
                       std::shared_ptr<engine::render::Texture2D> icon, float seconds);
};

}  // namespace colorwood
