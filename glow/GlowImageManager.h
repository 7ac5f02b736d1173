#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_shell/services/ImageManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace colorwood::glow {

// The glow mode's catalog: its albums of line-art pictures and the painter's stickers, read
// from the "GlowImageManager" member of the app's catalog. A scene component; `instance` is
// set while it is active and reads as empty once it is gone.
class GlowImageManager : public engine::core::Component {
public:
    struct ColoringImage {
        ImageManager::Texture OriginImage;  // white lines on a transparent ground
        bool IsLink = false;
        bool LockedByIcon = false;
        std::string URL;
        int Price = 0;
    };
    struct Album {
        int id = 0;
        std::string AlbumName = "Album Name";
        std::vector<ColoringImage> coloringImage;
    };
    struct Stickers {
        ImageManager::Texture Sticker;
    };
    struct Catalog {
        std::vector<Album> AlbumList;
        std::vector<Stickers> stickers;
    };

    static engine::core::Ref<GlowImageManager> instance;

    std::vector<Album> AlbumList;
    std::vector<Stickers> stickers;

    // The catalog from the app's catalog text; entries of the wrong shape are skipped (logged),
    // negative prices become 0. Nothing when the text is not JSON or has no such member.
    static std::optional<Catalog> Parse(std::string_view json, std::string* error = nullptr);
    // The catalog from the app's catalog resource; an empty one (logged) when it is missing.
    static Catalog Load();

    void Fill(Catalog catalog);

protected:
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace colorwood::glow
