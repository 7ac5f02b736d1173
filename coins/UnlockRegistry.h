#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace colorwood {

// The registry of items bought with coins: three preference strings ("UnlockedList",
// "ByNumberUnlockedList", "GlowUnlockedList") made of entries, each followed by "|". Entries are
// only ever appended; an absent key reads as the empty string, meaning nothing is unlocked.
class UnlockRegistry {
public:
    // Entry of coloring page imageId of category categoryId: "0_image_3".
    static std::string PageEntry(int categoryId, int imageId);
    // "Color_12", "Pattern_4", "Sticker_7".
    static std::string ColorEntry(int colorId);
    static std::string PatternEntry(int patternId);
    static std::string StickerEntry(int stickerId);
    // By-number picture: category name + "-" + image name.
    static std::string ByNumberEntry(std::string_view categoryName, std::string_view imageName);
    // Glow page: "_Glowimage_" + id.
    static std::string GlowEntry(int glowImageId);

    // Appends entry and "|" to the string stored under key (one durable write).
    static void Append(std::string_view key, std::string_view entry);
    // The raw stored string ("" when absent).
    static std::string Raw(std::string_view key);
    // The stored string split at every "|", the piece after the last one included (so
    // "a|b|" reads as "a", "b", ""); nothing when the key is absent. Entries are never empty,
    // so the last piece never matches one.
    static std::vector<std::string> Load(std::string_view key);
    // Whether the list holds entry exactly.
    static bool Contains(const std::vector<std::string>& list, std::string_view entry);
    // Load, logging the raw string after prefix ("Unlocked Image : " and the like), as a scene
    // does when it starts.
    static std::vector<std::string> LoadAndLog(std::string_view key, std::string_view prefix);
};

}  // namespace colorwood
