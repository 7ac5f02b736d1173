/*
 * Turns the app's JSON catalog text into album and sticker lists and publishes the component that
 * holds them. Load reads the resource text and hands it to Parse, which builds a separate Catalog
 * without touching a component; Fill then moves that Catalog into the component's own lists.
 * OnEnable and OnDestroy keep the shared instance reference in step with the component's life.
 * Text that cannot be read ends as empty lists, so the caller of Load needs no error path.
 */
#include "glow/GlowImageManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/Resources.h"

namespace colorwood::glow {

using engine::core::Log;

engine::core::Ref<GlowImageManager> GlowImageManager::instance;

namespace {

ImageManager::Texture TextureAt(const std::string& path) {
    ImageManager::Texture texture;
    texture.path = path;
    return texture;
}

// Reads an optional member and gives fallback when it is absent or of another JSON type, so a
// wrong value does not throw. Nothing is converted: a Price written as "5" or 2.5 is not an
// integer and reads as the fallback 0.
template <class T>
T Field(const nlohmann::json& object, const char* name, T fallback) {
    const auto it = object.find(name);
    if (it == object.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else if constexpr (std::is_same_v<T, int>) {
        return it->is_number_integer() ? it->template get<int>() : fallback;
    } else {
        return it->is_string() ? it->template get<std::string>() : fallback;
    }
}

}  // namespace

std::optional<GlowImageManager::Catalog> GlowImageManager::Parse(std::string_view json,
                                                                 std::string* error) {
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value instead, which the next test catches.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    const auto member = root.find("GlowImageManager");
    if (member == root.end() || !member->is_object()) {
        if (error) *error = "no GlowImageManager member";
        return std::nullopt;
    }
    Catalog catalog;
    const auto albums = member->find("AlbumList");
    if (albums != member->end() && albums->is_array()) {
        for (const nlohmann::json& entry : *albums) {
            if (!entry.is_object()) {
                Log::Error("Glow catalog: an album that is not an object is skipped");
                continue;
            }
            Album album;
            // The id is the index among the kept albums, not in the JSON array: when the second of
            // three entries is skipped, the third gets id 1. So AlbumList[id] is the album itself.
            album.id = static_cast<int>(catalog.AlbumList.size());
            album.AlbumName = Field<std::string>(entry, "AlbumName", "Album Name");
            const auto images = entry.find("coloringImage");
            if (images != entry.end() && images->is_array()) {
                for (const nlohmann::json& picture : *images) {
                    const std::string path = picture.is_object()
                                                 ? Field<std::string>(picture, "OriginImage", "")
                                                 : std::string();
                    if (path.empty()) {
                        Log::Error("Glow catalog: a picture without OriginImage is skipped");
                        continue;
                    }
                    ColoringImage image;
                    image.OriginImage = TextureAt(path);
                    image.IsLink = Field<bool>(picture, "IsLink", false);
                    image.LockedByIcon = Field<bool>(picture, "LockedByIcon", false);
                    image.URL = Field<std::string>(picture, "URL", "");
                    image.Price = std::max(0, Field<int>(picture, "Price", 0));
                    album.coloringImage.push_back(std::move(image));
                }
            }
            // An album whose pictures are missing or all skipped is still kept, with an empty
            // picture list.
            catalog.AlbumList.push_back(std::move(album));
        }
    }
    const auto stickers = member->find("stickers");
    if (stickers != member->end() && stickers->is_array()) {
        for (const nlohmann::json& entry : *stickers) {
            const std::string path =
                entry.is_object() ? Field<std::string>(entry, "Sticker", "") : std::string();
            if (path.empty()) continue;
            catalog.stickers.push_back({TextureAt(path)});
        }
    }
    return catalog;
}

GlowImageManager::Catalog GlowImageManager::Load() {
    const auto text = engine::io::Resources::LoadText(ImageManager::kTemplateName);
    if (!text) return {};
    std::string error;
    std::optional<Catalog> catalog = Parse(*text, &error);
    if (!catalog) {
        Log::Error("Glow catalog: " + error);
        return {};
    }
    return std::move(*catalog);
}

void GlowImageManager::Fill(Catalog catalog) {
    AlbumList = std::move(catalog.AlbumList);
    stickers = std::move(catalog.stickers);
}

void GlowImageManager::OnEnable() { instance = engine::core::Ref<GlowImageManager>(this); }

void GlowImageManager::OnDestroy() {
    // Tested first so that a component destroyed after another one was enabled does not clear the
    // newer one's reference.
    if (instance.Get() == this) instance = {};
}

}  // namespace colorwood::glow
