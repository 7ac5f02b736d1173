/*
 * Builds the text entries that name bought items and keeps them in bar-separated preference
 * strings. A purchase passes a built entry to Append; a reader takes a list from Load and tests it
 * with Contains. That list is a snapshot, so an entry appended later shows up only after another
 * Load.
 */
#include "coins/UnlockRegistry.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace colorwood {

using engine::prefs::Prefs;

std::string UnlockRegistry::PageEntry(int categoryId, int imageId) {
    return std::to_string(categoryId) + "_image_" + std::to_string(imageId);
}
std::string UnlockRegistry::ColorEntry(int colorId) { return "Color_" + std::to_string(colorId); }
std::string UnlockRegistry::PatternEntry(int patternId) {
    return "Pattern_" + std::to_string(patternId);
}
std::string UnlockRegistry::StickerEntry(int stickerId) {
    return "Sticker_" + std::to_string(stickerId);
}
std::string UnlockRegistry::ByNumberEntry(std::string_view categoryName,
                                          std::string_view imageName) {
    return std::string(categoryName) + "-" + std::string(imageName);
}
std::string UnlockRegistry::GlowEntry(int glowImageId) {
    return "_Glowimage_" + std::to_string(glowImageId);
}

void UnlockRegistry::Append(std::string_view key, std::string_view entry) {
    // Rewrites the whole string without looking for duplicates, so the same entry can be stored
    // twice; an entry must not contain "|", or Load would split it.
    Prefs::SetString(key, Raw(key) + std::string(entry) + "|");
}

std::string UnlockRegistry::Raw(std::string_view key) { return Prefs::GetString(key, ""); }

std::vector<std::string> UnlockRegistry::Load(std::string_view key) {
    std::vector<std::string> list;
    if (!Prefs::HasKey(key)) return list;
    // A plain split at every "|": the piece after the last bar is kept (empty in a well-formed
    // string), as every screen has always read the registry.
    const std::string raw = Raw(key);
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = raw.find('|', from);
        if (bar == std::string::npos) {
            list.push_back(raw.substr(from));
            return list;
        }
        list.push_back(raw.substr(from, bar - from));
        // For "a|b|" from goes 0, 2, 4; 4 equals the length, which substr accepts, giving the
        // final "".
        from = bar + 1;
    }
}

bool UnlockRegistry::Contains(const std::vector<std::string>& list, std::string_view entry) {
    // Compares whole pieces, so "Color_1" is not found in a list holding just "Color_12".
    return std::find(list.begin(), list.end(), entry) != list.end();
}

std::vector<std::string> UnlockRegistry::LoadAndLog(std::string_view key, std::string_view prefix) {
    engine::core::Log::Info(std::string(prefix) + Raw(key));
    return Load(key);
}

}  // namespace colorwood
