#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class RawImage;
class Text;
}  // namespace engine::ui

namespace colorwood::glow {

// One picture tile of the glow gallery: the saved painting or the line art, a coin badge for
// pictures on sale, a link badge for link tiles. A tap opens the painter, sells the picture or
// follows the link.
class GlowSelectImage : public engine::core::Component {
public:
    // Every picture is shown this many canvas units wide.
    static constexpr int kTileWidth = 240;

    engine::core::Ref<engine::ui::RawImage> _Image;
    engine::core::Ref<engine::core::GameObject> _PromoImage;
    engine::core::Ref<engine::core::GameObject> CoinIcon;
    engine::core::Ref<engine::ui::Text> Price;
    std::string _GameUrl;
    bool _isPromo = false;
    bool LockedByCoins = false;
    int _Imageid = 0;
    int _Albumid = 0;

    void SetImage(int id, std::shared_ptr<engine::render::Texture2D> texture, bool isLink,
                  const std::string& url, bool isLockedByCoin, int price);
    void UpdateImage(std::shared_ptr<engine::render::Texture2D> texture);
    void UpdateSize();
    void _ImageClick();
    void UnlockByCoins();
};

}  // namespace colorwood::glow
