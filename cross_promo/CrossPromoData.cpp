/*
 * Keeps the last feed as one text file and decides at reading time whether it can be used.
 * WriteCachedFeed stores its text unchecked, so ReadCachedFeed tests size and content and turns to
 * the built-in feed when either fails.
 */
#include "cross_promo/CrossPromoData.h"

#include "app_shell/services/CrossPromoFeed.h"
#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"

namespace colorwood {

using engine::core::Log;

std::string CrossPromoData::CachedFeedPath() {
    return engine::io::Paths::TemporaryCache() + "/CrossPromo";
}

std::string CrossPromoData::ReadCachedFeed() {
    const std::string path = CachedFeedPath();
    // No file is the normal state before a first download, so this case is not logged.
    if (!engine::io::File::Exists(path)) return kFallbackFeed;
    std::string error;
    auto text = engine::io::File::ReadAllText(path, &error);
    // The size is tested before the text is parsed; exactly 4194304 bytes (4 << 20) still pass.
    if (text && text->size() <= kMaxFeedBytes && IsUsableFeed(*text)) return *text;
    Log::Error("Cross promo: the cached feed cannot be used" +
               (error.empty() ? std::string() : " (" + error + ")") + "; built-in feed");
    return kFallbackFeed;
}

bool CrossPromoData::WriteCachedFeed(std::string_view text) {
    std::string error;
    if (engine::io::File::WriteAllText(CachedFeedPath(), text, &error)) return true;
    Log::Error("Cross promo: cannot keep the feed: " + error);
    return false;
}

bool CrossPromoData::IsUsableFeed(std::string_view text) {
    return text.find('\0') == std::string_view::npos && !CrossPromoFeed::Parse(text).empty();
}

std::string CrossPromoData::BuiltInIcon(std::string_view fileName, std::string_view package) {
    static constexpr const char* kIcons[][3] = {
        {"1.png", "org.colorwood.bubblegarden", "MoreGames/BubbleGarden"},
        {"2.png", "org.colorwood.starpuzzle", "MoreGames/StarPuzzle"},
        {"3.png", "org.colorwood.tinytrain", "MoreGames/TinyTrain"},
        {"4.png", "org.colorwood.moonpiano", "MoreGames/MoonPiano"},
    };
    // File name and package must both match: "3.png" sent for another package gives an empty
    // result, not the TinyTrain picture.
    for (const auto& icon : kIcons) {
        if (fileName == icon[0] && package == icon[1]) return icon[2];
    }
    return {};
}

}  // namespace colorwood
