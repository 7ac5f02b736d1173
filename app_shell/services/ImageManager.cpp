/*
 * Turns the catalog's JSON text into typed lists and keeps them in one app-lifetime component.
 * LoadTemplateAsync reads and parses the text within the call, InstantiateTemplate creates the
 * objects, and Fill copies the lists into the manager that registered. Parse keeps unusable pages,
 * stickers and patterns in their places as locked entries, while unusable by-number categories and
 * pictures are dropped. Pictures stay undecoded until Get or GetAsync asks for them, and copies of
 * an entry share one cache.
 */
#include "app_shell/services/ImageManager.h"

#include "app_shell/kit/PictureTexture.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/sound/SoundManager.h"
#include "platform/core/AppLifetime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/File.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"
#include "platform/io/web/WebRequest.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using nlohmann::json;

Ref<ImageManager> ImageManager::instance;

std::shared_ptr<engine::render::Texture2D> ImageManager::Texture::Get() const {
    // The tried flag is set before loading, so a missing picture is looked for once and later
    // calls return null without another attempt. An empty path gives null and leaves the flag
    // down.
    if (!m_cache->tried && !path.empty()) {
        m_cache->tried = true;
        m_cache->loaded = engine::io::Resources::LoadTexture(path);
    }
    return m_cache->loaded;
}

std::shared_ptr<engine::io::WebRequest> ImageManager::Texture::GetAsync(Done done) const {
    // Only a picture file that is there goes to the worker; anything else (a refused path, a
    // missing picture) takes the loader's own road, which logs it and reports it missing.
    const std::string file = engine::io::Resources::Root() + "/" + path + ".png";
    // On this road done runs before GetAsync returns, so the caller must be ready for it before
    // making the call.
    if (m_cache->tried || path.empty() || !engine::io::Resources::IsSafePath(path) ||
        !engine::io::File::Exists(file)) {
        done(Get());
        return nullptr;
    }
    auto request = engine::io::WebRequest::GetTexture("file://" + file, engine::io::kResourcePixels);
    // The callback holds its own copies of the cache and the entry, so it still works if the entry
    // it was asked through has moved or gone.
    const std::shared_ptr<Cache> cache = m_cache;
    Texture self = *this;
    request->OnCompleted([cache, self, done](engine::io::WebRequest& read) {
        // Get, or another request for the same picture, may have filled the cache while the worker
        // was reading; the first result is then kept.
        if (!cache->tried && read.Result() == engine::io::WebResult::Success && read.Texture()) {
            if (auto texture = TextureFromImage(*read.Texture(), self.name())) {
                cache->tried = true;
                cache->loaded = std::move(texture);
            }
        }
        // After a successful read this returns the cached texture. After a failed one tried is
        // still false, so Get loads the picture here and settles the outcome.
        done(self.Get());
    });
    return request;
}

std::string ImageManager::Texture::name() const {
    return engine::io::Resources::LastComponent(path);
}

namespace {

// One catalog entry's picture path, or nothing (logged) when the member is not a string.
std::optional<ImageManager::Texture> PictureOf(const json& entry, const char* member,
                                               const std::string& what) {
    // An entry that is not an object, a missing member and an empty path all count as having no
    // picture.
    auto path = entry.is_object() ? engine::io::Json::GetString(entry, member) : std::nullopt;
    if (!path || path->empty()) {
        Log::Error("Catalog: " + what + " has no " + member + ", shown as unavailable");
        return std::nullopt;
    }
    ImageManager::Texture texture;
    texture.path = std::move(*path);
    return texture;
}

// A coin lock: LockedByCoins and Coins. A free entry needs no price; a locked one whose price
// is missing, not a whole number or out of range stays locked and cannot be sold (false,
// logged), never free.
bool LockOf(const json& entry, bool& locked, int& coins, const std::string& what) {
    const auto lockedIt = entry.find("LockedByCoins");
    // Only a JSON true locks the entry; a missing member or a value of another type leaves it free
    // with a price of 0.
    locked = lockedIt != entry.end() && lockedIt->is_boolean() && lockedIt->get<bool>();
    coins = 0;
    if (!locked) return true;
    const auto price = engine::io::Json::GetInteger(entry, "Coins");
    // Prices from 0 to 1000000 are accepted, both ends included, so the cast to int below always
    // fits. A locked entry priced -5 or 1000001 returns false with coins at 0 and locked still
    // true.
    if (!price || *price < 0 || *price > 1000000) {
        const auto raw = entry.find("Coins");
        Log::Error("Catalog: " + what + " has the price " +
                   (raw == entry.end() ? std::string("(none)") : engine::io::Json::Dump(*raw)) +
                   ", which cannot be read: it stays locked and cannot be bought");
        return false;
    }
    coins = static_cast<int>(*price);
    return true;
}

// Label for the log with the position counted from 0, such as "sticker entry 3".
std::string Entry(const char* list, std::size_t index) {
    return std::string(list) + " entry " + std::to_string(index);
}

// The array member name of the top-level object, or an empty array (logged) when it is
// missing or not an array.
const json& ArrayOf(const json& root, const char* name) {
    // Static because the function returns a reference, which must outlive the call.
    static const json empty = json::array();
    const auto it = root.find(name);
    if (it == root.end() || !it->is_array()) {
        Log::Error(std::string("Catalog: no list ") + name);
        return empty;
    }
    return *it;
}

}  // namespace

// Fails as a whole only when the text does not parse or its top level is not an object. A missing
// list is logged and read as empty, and error may be null.
std::optional<ImageManager::Catalog> ImageManager::Parse(std::string_view text, std::string* error) {
    std::string parseError;
    const auto root = engine::io::Json::Parse(text, &parseError);
    if (!root || !root->is_object()) {
        if (error) *error = root ? "the catalog is not a JSON object" : parseError;
        return std::nullopt;
    }
    Catalog catalog;
    // Every entry keeps its position, the id others store; a bad one is kept as unavailable.
    const json& categories = ArrayOf(*root, "Categories");
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const json& entry = categories[i];
        Category category;
        if (!entry.is_object()) {
            Log::Error("Catalog: " + Entry("category", i) + " is not an object, left out");
            // The empty slot keeps later ids steady: in a list of A, the number 5 and B, B still
            // gets id 2.
            category.Unavailable = true;
            catalog.Categories.push_back(std::move(category));
            continue;
        }
        // Without a readable name the category keeps its default, "Null".
        if (auto name = engine::io::Json::GetString(entry, "CategoryName")) category.CategoryName = *name;
        const auto pages = entry.find("imageInfos");
        if (pages != entry.end() && pages->is_array()) {
            for (std::size_t p = 0; p < pages->size(); ++p) {
                const json& page = (*pages)[p];
                const std::string what =
                    "page " + std::to_string(p) + " of category " + std::to_string(i);
                imageInfo info;
                auto picture = PictureOf(page, "DisplayImage", what);
                if (picture) info.DisplayImage = std::move(*picture);
                // LockOf runs even when the picture is missing, so both problems of one page reach
                // the log.
                const bool priced =
                    page.is_object() && LockOf(page, info.LockedByCoins, info.Coins, what);
                info.Unavailable = !picture || !priced;
                // Locks pages that LockOf took as free: one with no picture and no LockedByCoins
                // comes back unlocked at 0 coins, then ends up Unavailable and locked.
                if (info.Unavailable) info.LockedByCoins = true;
                category.imageInfos.push_back(std::move(info));
            }
        }
        catalog.Categories.push_back(std::move(category));
    }
    const json& glow = ArrayOf(*root, "_GlowImages");
    for (std::size_t i = 0; i < glow.size(); ++i) {
        GlowImages image;
        // Glow pages have no Unavailable flag; a bad one keeps its place with an empty path, for
        // which Get returns null.
        if (auto picture = PictureOf(glow[i], "GlowImage", Entry("glow", i)))
            image.GlowImage = std::move(*picture);
        catalog._GlowImages.push_back(std::move(image));
    }
    const json& games = ArrayOf(*root, "moreGame");
    for (std::size_t i = 0; i < games.size(); ++i) {
        MoreGame game;
        // A bad icon leaves an empty path, and the entry still keeps its place and any texts it
        // has.
        if (auto picture = PictureOf(games[i], "Icon", Entry("more-games", i)))
            game.Icon = std::move(*picture);
        if (games[i].is_object()) {
            game.GameName = engine::io::Json::GetString(games[i], "GameName").value_or("");
            game.GameURL = engine::io::Json::GetString(games[i], "GameURL").value_or("");
        }
        catalog.moreGame.push_back(std::move(game));
    }
    const json& stickerList = ArrayOf(*root, "stickers");
    for (std::size_t i = 0; i < stickerList.size(); ++i) {
        Stickers sticker;
        auto picture = PictureOf(stickerList[i], "Sticker", Entry("sticker", i));
        if (picture) sticker.Sticker = std::move(*picture);
        const bool priced =
            stickerList[i].is_object() &&
            LockOf(stickerList[i], sticker.LockedByCoins, sticker.Coins, Entry("sticker", i));
        // The same rule as for pages: either problem makes the sticker unavailable and locks it,
        // in its place.
        sticker.Unavailable = !picture || !priced;
        if (sticker.Unavailable) sticker.LockedByCoins = true;
        catalog.stickers.push_back(std::move(sticker));
    }
    const json& patternList = ArrayOf(*root, "patterns");
    for (std::size_t i = 0; i < patternList.size(); ++i) {
        Patterns pattern;
        auto picture = PictureOf(patternList[i], "Pattern", Entry("pattern", i));
        if (picture) pattern.Pattern = std::move(*picture);
        const bool priced =
            patternList[i].is_object() &&
            LockOf(patternList[i], pattern.LockedByCoins, pattern.Coins, Entry("pattern", i));
        // Patterns follow the sticker rule, so a change to one block usually belongs in the other.
        pattern.Unavailable = !picture || !priced;
        if (pattern.Unavailable) pattern.LockedByCoins = true;
        catalog.patterns.push_back(std::move(pattern));
    }
    const json& byNumber = ArrayOf(*root, "ByNumberCategories");
    for (std::size_t i = 0; i < byNumber.size(); ++i) {
        const json& entry = byNumber[i];
        const std::optional<std::string> name = engine::io::Json::GetString(entry, "CategoryName");
        // For an entry that is not an object, end() stands for "not found" and the test below
        // refuses it.
        const auto names = entry.is_object() ? entry.find("ImageNames") : entry.end();
        // A name becomes a resource path, so only plain names are taken.
        auto plain = [](const std::string& text) {
            // "L01" passes; "a/b" and "L01.png" are refused, as is an empty name.
            return !text.empty() && text.find_first_of("/\\.") == std::string::npos;
        };
        if (!name || !plain(*name) || names == entry.end() || !names->is_array()) {
            engine::core::Log::Error("Catalog: by-number category " + std::to_string(i) +
                                     " skipped (it needs a CategoryName and ImageNames)");
            // Unlike the lists above, a refused category takes no slot, so the ones after it move
            // up by one.
            continue;
        }
        ByNumberCategory category;
        category.CategoryName = *name;
        // A refused picture is left out and the rest move up; a category left with no pictures is
        // still added.
        for (const json& image : *names) {
            if (image.is_string() && plain(image.get<std::string>())) {
                category.ImageNames.push_back(image.get<std::string>());
            } else {
                engine::core::Log::Error("Catalog: a picture of by-number category " + *name +
                                         " skipped (not a plain name)");
            }
        }
        // Clamped rather than refused, unlike a coin lock: -5 becomes 0, 2000000 becomes 1000000,
        // and a missing price is 0.
        category.Price = int(std::max<std::int64_t>(
            0, std::min<std::int64_t>(1000000, engine::io::Json::GetInteger(entry, "Price").value_or(0))));
        catalog.ByNumberCategories.push_back(std::move(category));
    }
    return catalog;
}

bool ImageManager::TemplateLoad::IsDone() const {
    // Asked for in frame 120, the load is done from frame 121 on, even though its asset is already
    // set.
    return engine::core::Time::frameCount() > m_requestFrame;
}

std::shared_ptr<ImageManager::TemplateLoad> ImageManager::LoadTemplateAsync(std::string_view name) {
    auto load = std::make_shared<TemplateLoad>();
    load->m_requestFrame = engine::core::Time::frameCount();
    const auto text = engine::io::Resources::LoadText(name);
    // The caller gets a load object rather than null and learns of the failure from an empty
    // asset().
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
    // Only the registered manager is filled. When an earlier one holds instance, its lists stay as
    // they are and the new object gets none.
    if (instance == manager) manager->Fill(catalog);
    return object;
}

std::string ImageManager::PagePath(const Category& category, const imageInfo& page) {
    // Category "Animals" with the thumbnail "Thumbnails/Animals/bee" gives "Origine/Animals/bee";
    // only the last part of the thumbnail's path is used.
    return "Origine/" + category.CategoryName + "/" + page.DisplayImage.name();
}

// The copied entries share their picture caches with c, so a picture decoded through either is
// ready in both. A list added to Catalog has to be copied here too, or the live catalog lacks it.
void ImageManager::Fill(const Catalog& c) {
    Categories = c.Categories;
    _GlowImages = c._GlowImages;
    moreGame = c.moreGame;
    stickers = c.stickers;
    patterns = c.patterns;
    ByNumberCategories = c.ByNumberCategories;
}

// InstantiateTemplate relies on this claim being settled before it compares instance with the new
// manager.
void ImageManager::Awake() { engine::core::ClaimAppLifetimeInstance(this, instance); }

}  // namespace colorwood
