#include "app_shell/services/ImageManager.h"

#include "app_shell/services/DisablePanel.h"
#include "app_shell/sound/SoundManager.h"
#include "platform/core/AppLifetime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using nlohmann::json;

Ref<ImageManager> ImageManager::instance;

std::shared_ptr<engine::render::Texture2D> ImageManager::Texture::Get() const {
    if (!m_tried && !path.empty()) {
        m_tried = true;
        m_loaded = engine::io::Resources::LoadTexture(path);
    }
    return m_loaded;
}

std::string ImageManager::Texture::name() const {
    return engine::io::Resources::LastComponent(path);
}

namespace {

// One catalog entry's picture path, or nothing (logged) when the member is not a string.
std::optional<ImageManager::Texture> PictureOf(const json& entry, const char* member,
                                               const char* list, std::size_t index) {
    auto path = engine::io::Json::GetString(entry, member);
    if (!path || path->empty()) {
        Log::Error(std::string("Catalog: ") + list + " entry " + std::to_string(index) +
                   " has no " + member + ", skipped");
        return std::nullopt;
    }
    ImageManager::Texture texture;
    texture.path = std::move(*path);
    return texture;
}

// A coin lock: LockedByCoins and Coins, read leniently (missing means free).
void LockOf(const json& entry, bool& locked, int& coins, const char* list, std::size_t index) {
    const auto lockedIt = entry.find("LockedByCoins");
    locked = lockedIt != entry.end() && lockedIt->is_boolean() && lockedIt->get<bool>();
    const auto price = engine::io::Json::GetInteger(entry, "Coins");
    coins = 0;
    if (price) {
        if (*price < 0 || *price > 1000000) {
            Log::Error(std::string("Catalog: ") + list + " entry " + std::to_string(index) +
                       " has a price out of range, made free");
            locked = false;
        } else {
            coins = static_cast<int>(*price);
        }
    }
}

// The array member name of the top-level object, or an empty array (logged) when it is
// missing or not an array.
const json& ArrayOf(const json& root, const char* name) {
    static const json empty = json::array();
    const auto it = root.find(name);
    if (it == root.end() || !it->is_array()) {
        Log::Error(std::string("Catalog: no list ") + name);
        return empty;
    }
    return *it;
}

}  // namespace

std::optional<ImageManager::Catalog> ImageManager::Parse(std::string_view text, std::string* error) {
    std::string parseError;
    const auto root = engine::io::Json::Parse(text, &parseError);
    if (!root || !root->is_object()) {
        if (error) *error = root ? "the catalog is not a JSON object" : parseError;
        return std::nullopt;
    }
    Catalog catalog;
    const json& categories = ArrayOf(*root, "Categories");
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const json& entry = categories[i];
        if (!entry.is_object()) continue;
        Category category;
        if (auto name = engine::io::Json::GetString(entry, "CategoryName")) category.CategoryName = *name;
        const auto pages = entry.find("imageInfos");
        if (pages != entry.end() && pages->is_array()) {
            for (std::size_t p = 0; p < pages->size(); ++p) {
                const json& page = (*pages)[p];
                if (!page.is_object()) continue;
                auto picture = PictureOf(page, "DisplayImage", "page", p);
                if (!picture) continue;
                imageInfo info;
                info.DisplayImage = std::move(*picture);
                LockOf(page, info.LockedByCoins, info.Coins, "page", p);
                category.imageInfos.push_back(std::move(info));
            }
        }
        catalog.Categories.push_back(std::move(category));
    }
    const json& glow = ArrayOf(*root, "_GlowImages");
    for (std::size_t i = 0; i < glow.size(); ++i) {
        if (!glow[i].is_object()) continue;
        if (auto picture = PictureOf(glow[i], "GlowImage", "glow", i))
            catalog._GlowImages.push_back({std::move(*picture)});
    }
    const json& games = ArrayOf(*root, "moreGame");
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (!games[i].is_object()) continue;
        auto picture = PictureOf(games[i], "Icon", "more-games", i);
        if (!picture) continue;
        MoreGame game;
        game.Icon = std::move(*picture);
        game.GameName = engine::io::Json::GetString(games[i], "GameName").value_or("");
        game.GameURL = engine::io::Json::GetString(games[i], "GameURL").value_or("");
        catalog.moreGame.push_back(std::move(game));
    }
    const json& stickerList = ArrayOf(*root, "stickers");
    for (std::size_t i = 0; i < stickerList.size(); ++i) {
        if (!stickerList[i].is_object()) continue;
        auto picture = PictureOf(stickerList[i], "Sticker", "sticker", i);
        if (!picture) continue;
        Stickers sticker;
        sticker.Sticker = std::move(*picture);
        LockOf(stickerList[i], sticker.LockedByCoins, sticker.Coins, "sticker", i);
        catalog.stickers.push_back(std::move(sticker));
    }
    const json& patternList = ArrayOf(*root, "patterns");
    for (std::size_t i = 0; i < patternList.size(); ++i) {
        if (!patternList[i].is_object()) continue;
        auto picture = PictureOf(patternList[i], "Pattern", "pattern", i);
        if (!picture) continue;
        Patterns pattern;
        pattern.Pattern = std::move(*picture);
        LockOf(patternList[i], pattern.LockedByCoins, pattern.Coins, "pattern", i);
        catalog.patterns.push_back(std::move(pattern));
    }
    const json& byNumber = ArrayOf(*root, "ByNumberCategories");
    for (std::size_t i = 0; i < byNumber.size(); ++i) {
        const json& entry = byNumber[i];
        const std::optional<std::string> name = engine::io::Json::GetString(entry, "CategoryName");
        const auto names = entry.is_object() ? entry.find("ImageNames") : entry.end();
        // A name becomes a resource path, so only plain names are taken.
        auto plain = [](const std::string& text) {
            return !text.empty() && text.find_first_of("/\\.") == std::string::npos;
        };
        if (!name || !plain(*name) || names == entry.end() || !names->is_array()) {
            engine::core::Log::Error("Catalog: by-number category " + std::to_string(i) +
                                     " skipped (it needs a CategoryName and ImageNames)");
            continue;
        }
        ByNumberCategory category;
        category.CategoryName = *name;
        for (const json& image : *names) {
            if (image.is_string() && plain(image.get<std::string>())) {
                category.ImageNames.push_back(image.get<std::string>());
            } else {
                engine::core::Log::Error("Catalog: a picture of by-number category " + *name +
                                         " skipped (not a plain name)");
            }
        }
        category.Price = int(std::max<std::int64_t>(
            0, std::min<std::int64_t>(1000000, engine::io::Json::GetInteger(entry, "Price").value_or(0))));
        catalog.ByNumberCategories.push_back(std::move(category));
    }
    return catalog;
}

bool ImageManager::TemplateLoad::IsDone() const {
    return engine::core::Time::frameCount() > m_requestFrame;
}

std::shared_ptr<ImageManager::TemplateLoad> ImageManager::LoadTemplateAsync(std::string_view name) {
    auto load = std::make_shared<TemplateLoad>();
    load->m_requestFrame = engine::core::Time::frameCount();
    const auto text = engine::io::Resources::LoadText(name);
    if (!text) return load;  // the loader has logged the missing resource
    std::string error;
    load->m_asset = Parse(*text, &error);
    if (!load->m_asset) Log::Error("Catalog: the template " + std::string(name) + " is broken: " + error);
    return load;
}

GameObject* ImageManager::InstantiateTemplate(const Catalog& catalog) {
    // The sound manager and the overlay come first, so the catalog's object is the one a
    // later copy of the template finds registered when it looks.
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    DisablePanel::Create();
    GameObject* object = GameObject::Create("ImageManager");
    auto* manager = object->AddComponent<ImageManager>();
    if (instance == manager) manager->Fill(catalog);
    return object;
}

std::string ImageManager::PagePath(const Category& category, const imageInfo& page) {
    return "Origine/" + category.CategoryName + "/" + page.DisplayImage.name();
}

void ImageManager::Fill(const Catalog& c) {
    Categories = c.Categories;
    _GlowImages = c._GlowImages;
    moreGame = c.moreGame;
    stickers = c.stickers;
    patterns = c.patterns;
    ByNumberCategories = c.ByNumberCategories;
}

void ImageManager::Awake() { engine::core::ClaimAppLifetimeInstance(this, instance); }

}  // namespace colorwood
