/*
 * Runs the by-number gallery: at start it shows the coin balance, loads the list of bought
 * pictures, then walks the pages in a coroutine and gives each picture tile its saved thumbnail or
 * its lock state. Promotion tiles are mixed in after that walk, and then the loading panel comes
 * down. What it reads is written elsewhere: the board stores the thumbnail and the progress key,
 * and a tile adds its own unlock entry after a sale.
 */
#include "color_by_number/mode/ByNumberGameManager.h"

#include "app_shell/keys/SceneNames.h"
#include "app_shell/services/CrossPromoFeed.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/Globale.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "coins/UnlockRegistry.h"
#include "color_by_number/mode/ByNumberImageInfo.h"
#include "color_by_number/mode/InstanceInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/io/File.h"
#include "platform/io/PngCodec.h"
#include "platform/plugins/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace colorwood::bynumber {

using engine::core::Log;
using engine::prefs::Prefs;

// The first gallery to wake takes this and keeps it while the Ref holds; a later one does not
// replace it.
engine::core::Ref<ByNumberGameManager> ByNumberGameManager::Instance;

namespace {

// Empty parts are kept, so "a;;b" gives "a", "" and "b", and an empty text gives one empty part;
// InsertPromotions skips those. For the last part, at is npos and at - start is far larger than
// the text, which substr cuts to what is left.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

void ByNumberGameManager::Awake() {
    if (!Instance) Instance = this;
    ScoreDisplays::Add(this);
}

// Pairs with the Add in Awake, which registered this object itself; leaving it out would let score
// updates reach a destroyed gallery.
void ByNumberGameManager::OnDestroy() { ScoreDisplays::Remove(this); }

void ByNumberGameManager::UpdateScore(int num) {
    if (Score) Score->SetText(std::to_string(num));
}

void ByNumberGameManager::Start() {
    CrossPromo = Split(Globale::crossPromoFeed.value_or(""), ';');
    // The stored balance wins over the wallet's value, and the starting balance serves when
    // neither exists. ColoringManager::Start uses the same order, so both scenes show the same
    // number.
    UpdateScore(Prefs::HasKey("Score") ? Prefs::GetInt("Score")
                : CoinsManager::instance   ? CoinsManager::instance->StarScore
                                           : CoinsManager::kStartingBalance);
    // The unlock list must be loaded before UpdateImages runs, because the locks are decided from
    // it.
    InitialImage();
    StartCoroutine(UpdateImages());
}

void ByNumberGameManager::InitialImage() {
    UnlockedList = UnlockRegistry::LoadAndLog("ByNumberUnlockedList", "By Number Unlocked Image : ");
}

// Each failure is logged and gives null, so the caller can leave the tile's picture alone. The
// size limit is passed to the decoder, before the pixel buffer here is allocated from the image's
// width and height.
std::shared_ptr<engine::render::Texture2D> ByNumberGameManager::LoadSavedImage(
    const std::string& path) {
    std::string error;
    const auto bytes = engine::io::File::ReadAllBytes(path, &error);
    if (!bytes) {
        Log::Error("By number: thumbnail " + path + " unreadable: " + error);
        return nullptr;
    }
    const auto image = engine::io::PngCodec::Decode(*bytes, engine::io::kThumbnailPixels, &error);
    if (!image) {
        Log::Error("By number: thumbnail " + path + " broken: " + error);
        return nullptr;
    }
    auto texture = std::make_shared<engine::render::Texture2D>(image->width, image->height);
    std::vector<engine::core::Color32> pixels(std::size_t(image->width) * std::size_t(image->height));
    // With a height of 512, texture row 0 is read from PNG row 511 and texture row 511 from PNG
    // row 0.
    for (int y = 0; y < image->height; ++y) {
        // PNG rows run top down, texture rows bottom up.
        const std::uint8_t* row =
            image->rgba.data() + std::size_t(image->height - 1 - y) * std::size_t(image->width) * 4;
        for (int x = 0; x < image->width; ++x) {
            pixels[std::size_t(y) * std::size_t(image->width) + std::size_t(x)] =
                engine::core::Color32{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// Works through one tile after another and gives up the frame after each tile with saved progress,
// so decoding many thumbnails does not block the gallery. ImageParent must not be resized
// meanwhile, as the loop keeps its place in the vector across those frames.
engine::core::Routine ByNumberGameManager::UpdateImages() {
    for (const auto& page : ImageParent) {
        if (!page) continue;
        // Counts the picture tiles of this page and starts again on the next; promotion tiles are
        // skipped before it rises. Positions 0 to 19 are free, and position 20 is the first that
        // needs an unlock entry.
        int k = 0;
        for (int c = 0; c < page->childCount(); ++c) {
            engine::core::GameObject* child = page->GetChild(c);
            auto* tile = child ? child->GetComponent<ByNumberImageInfo>() : nullptr;
            if (tile == nullptr || tile->isPromo) continue;
            const std::string path = InstanceInfo::ThumbnailPath(tile->CategoryName, tile->ImageName);
            const std::string key = InstanceInfo::ProgressKey(tile->CategoryName, tile->ImageName);
            // Both the file and the key are required. ColoringManager::Clear deletes the key but
            // not the file, so a cleared picture falls through to the lock check and its old
            // thumbnail is not shown.
            if (engine::io::File::Exists(path) && Prefs::HasKey(key)) {
                if (auto texture = LoadSavedImage(path)) {
                    Log::Info("By number: shows the saved picture of " + key);
                    tile->UpdateImage(texture);
                    tile->LockImage(false);
                }
                co_await engine::core::NextFrame{};
            } else {
                const std::string entry =
                    UnlockRegistry::ByNumberEntry(tile->CategoryName, tile->ImageName);
                tile->LockImage(k >= kFreeTiles && !UnlockRegistry::Contains(UnlockedList, entry));
            }
            ++k;
        }
    }
    InsertPromotions();
    m_ready = true;
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
}

// Promotions go into the page that is the scroll view's content at this moment, at positions 5,
// 11, 17 and so on. With 20 tiles, 5 < 13 inserts one, 11 < 14 inserts a second, and 17 < 15
// fails, so the end of the page stays free of them.
void ByNumberGameManager::InsertPromotions() {
    engine::ui::ScrollRect* scroll = ImageScroll.Get();
    engine::ui::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (content == nullptr || !PromoTemplate) return;
    const std::string own = engine::plugins::Application::identifier();
    int p = 5;
    for (const std::string& text : CrossPromo) {
        if (text.empty()) continue;
        const std::vector<CrossPromoFeed::Entry> entries = CrossPromoFeed::Parse(text);
        if (entries.empty()) continue;  // an entry without "|" is not one
        const CrossPromoFeed::Entry& entry = entries.front();
        // Skipping this app's own entry happens before p moves on, so it leaves no gap in the
        // spacing.
        if (entry.packageId == own) continue;
        const int children = content->gameObject()->childCount();
        if (p < children - 7) {
            ByNumberImageInfo* tile = PromoTemplate(content->gameObject());
            tile->SetPromo(true, entry.packageId, entry.id + ".png");
            tile->gameObject()->SetSiblingIndex(p);
        }
        p += 6;
    }
}

// A page number out of range hides every page and leaves the scroll view's content as it was.
void ByNumberGameManager::ShowCategory(int page) {
    for (int i = 0; i < int(ImageParent.size()); ++i) {
        if (ImageParent[std::size_t(i)]) ImageParent[std::size_t(i)]->SetActive(i == page);
    }
    if (page < 0 || page >= int(ImageParent.size()) || !ImageParent[std::size_t(page)]) return;
    if (engine::ui::ScrollRect* scroll = ImageScroll.Get()) {
        scroll->SetContent(
            dynamic_cast<engine::ui::RectTransform*>(ImageParent[std::size_t(page)]->transform()));
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

void ByNumberGameManager::OpenCoinsPanel() {
    SoundManager::Play(Sound::Click);
    DisablePanel::OpenBehindGate(
        [] {
            if (CoinsManager::instance) CoinsManager::instance->ShowCoinsPanel();
        },
        "coin panel");
}

void ByNumberGameManager::BackToHome() {
    SoundManager::Play(Sound::Close);
    SwitchScene(SceneNames::Home);
}

}  // namespace colorwood::bynumber
