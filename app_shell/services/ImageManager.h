#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::io {
class WebRequest;
}
namespace engine::render {
class Texture2D;
}

namespace colorwood {

// The content catalog: the authored lists of coloring-book categories and their pages, glow
// pages, more-games icons, stickers and patterns. An app-lifetime object (the first one
// created wins and survives scene switches; later copies destroy themselves). A list position
// is the item's id. Nothing changes the lists once the template has filled them.
class ImageManager : public engine::core::Component {
public:
    // A picture of the catalog, named by its resource path ("Thumbnails/Animals/bee"). It is
    // decoded on first use and kept while the catalog lives, so the launch does not decode
    // every picture of the app.
    struct Texture {
        std::string path;
        // The decoded texture; null (logged once by the loader) when the resource is missing.
        std::shared_ptr<engine::render::Texture2D> Get() const;
        // The same texture, read and decoded on the web worker, so a screen of many pictures is
        // built without decoding them on the main thread. done runs on the main thread: at
        // once when the picture was decoded before (and then nothing is returned), else in the
        // poll of a later frame. A picture the worker cannot read goes the way of Get (logged,
        // null). Keep the returned request while done may run: dropping it cancels the read,
        // and done never runs.
        using Done = std::function<void(std::shared_ptr<engine::render::Texture2D>)>;
        std::shared_ptr<engine::io::WebRequest> GetAsync(Done done) const;
        // The asset name: the last part of the path ("bee").
        std::string name() const;

    private:
        // Shared by the copies of an entry, so a picture is decoded once for all of them.
        struct Cache {
            std::shared_ptr<engine::render::Texture2D> loaded;
            bool tried = false;
        };
        std::shared_ptr<Cache> m_cache = std::make_shared<Cache>();
    };

    // An entry of the manifest that cannot be used (no picture, or a coin lock whose price
    // cannot be read) keeps its place, since positions are ids that the unlock registry and the
    // saved pictures name; it is marked Unavailable, logged, shown locked and never opened or
    // sold.
    struct imageInfo {
        Texture DisplayImage;  // the grid thumbnail; its name names the full-size page
        bool LockedByCoins = false;
        int Coins = 0;  // price in coins when LockedByCoins
        bool Unavailable = false;
    };
    struct Category {
        std::string CategoryName = "Null";
        std::vector<imageInfo> imageInfos;
        bool Unavailable = false;  // not an object in the manifest: no tab, no pages
    };
    struct GlowImages {
        Texture GlowImage;
    };
    struct MoreGame {
        Texture Icon;
        std::string GameName;  // descriptive only
        std::string GameURL;   // descriptive only
    };
    struct Stickers {
        Texture Sticker;
        bool LockedByCoins = false;
        int Coins = 0;
        bool Unavailable = false;
    };
    struct Patterns {
        Texture Pattern;
        bool LockedByCoins = false;
        int Coins = 0;
        bool Unavailable = false;
    };

    // A category of by-number pictures, in gallery order. Each picture's name ("L01") names its
    // level, its outline and, with every "L" as "S", its special texture under
    // "<CategoryName>/"; pictures from position kFreeByNumberPictures on cost Price coins until
    // bought.
    struct ByNumberCategory {
        std::string CategoryName = "Null";
        std::vector<std::string> ImageNames;
        int Price = 0;
    };
    static constexpr int kFreeByNumberPictures = 20;
    // The template's data: the catalog's fields in order.
    struct Catalog {
        std::vector<Category> Categories;
        std::vector<GlowImages> _GlowImages;
        std::vector<MoreGame> moreGame;
        std::vector<Stickers> stickers;
        std::vector<Patterns> patterns;
        std::vector<ByNumberCategory> ByNumberCategories;
    };

    // An asynchronous load of a template: done from the frame after it was asked for, with
    // asset() empty when the template is missing or broken (logged).
    class TemplateLoad : public engine::core::AsyncOperation {
    public:
        bool IsDone() const override;
        const std::optional<Catalog>& asset() const { return m_asset; }

    private:
        friend class ImageManager;
        int m_requestFrame = 0;
        std::optional<Catalog> m_asset;
    };

    // The live catalog, empty before the template is instantiated.
    static engine::core::Ref<ImageManager> instance;

    std::vector<Category> Categories;
    std::vector<GlowImages> _GlowImages;
    std::vector<MoreGame> moreGame;
    std::vector<Stickers> stickers;
    std::vector<Patterns> patterns;
    std::vector<ByNumberCategory> ByNumberCategories;

    // The resource name of the catalog template.
    static constexpr const char* kTemplateName = "ImageManager";

    // Reads the catalog from its JSON text (the manifest format of content/README.md). A
    // malformed text gives nothing and sets error; entries of the wrong shape are skipped and
    // logged, negative prices become 0, so a bad entry never takes the rest with it.
    static std::optional<Catalog> Parse(std::string_view json, std::string* error = nullptr);
    // Starts loading the template resource name (kTemplateName for the app's catalog).
    static std::shared_ptr<TemplateLoad> LoadTemplateAsync(std::string_view name = kTemplateName);

    // Creates the template's objects as roots of the active scene: "ImageManager" holding the
    // catalog, "SoundManager" and "DisablePanel" (the loading overlay). Each follows the
    // first-instance-wins rule, so instantiating it again adds nothing. Returns the catalog's
    // object.
    static engine::core::GameObject* InstantiateTemplate(const Catalog& catalog);

    // The resource path of a page's full-size picture: "Origine/" + category + "/" + name.
    static std::string PagePath(const Category& category, const imageInfo& page);

    // The catalog's data, copied into c.
    void Fill(const Catalog& c);

protected:
    void Awake() override;
};

}  // namespace colorwood
