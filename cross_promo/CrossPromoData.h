#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace colorwood {

// The feed as the app keeps it between runs: the built-in feed, and the last downloaded feed
// in the temporary cache folder + "/CrossPromo". Main thread only.
class CrossPromoData {
public:
    // Our own other apps, shown when no content host is configured or it cannot be reached.
    // Their icons are among the app's resources (BuiltInIcon).
    static constexpr const char* kFallbackFeed =
        "1|org.colorwood.bubblegarden;2|org.colorwood.starpuzzle;3|org.colorwood.tinytrain;"
        "4|org.colorwood.moonpiano";
    // The feed's file on the content host.
    static constexpr const char* kFeedFileName = "CrossPromo.txt";
    // Every request of the launch gives up after this many seconds.
    static constexpr double kRequestSeconds = 3.0;
    // The largest version text and feed accepted, in bytes.
    static constexpr std::size_t kMaxVersionBytes = 64;
    static constexpr std::size_t kMaxFeedBytes = std::size_t{4} << 20;

    // The cached feed's file.
    static std::string CachedFeedPath();
    // The cached feed's text when the file exists and holds a usable feed, else the built-in
    // feed (a broken cache file is logged).
    static std::string ReadCachedFeed();
    // Writes text as the cached feed, atomically. Returns whether it was written.
    static bool WriteCachedFeed(std::string_view text);

    // Whether text is a feed at all: text without zero bytes, with at least one usable entry.
    static bool IsUsableFeed(std::string_view text);

    // The resource path of a built-in feed app's icon ("MoreGames/TinyTrain" for "3.png" of
    // "org.colorwood.tinytrain"), or empty for any other icon or app.
    static std::string BuiltInIcon(std::string_view fileName, std::string_view package);
    // The plain picture a tile shows when its icon cannot be had.
    static constexpr const char* kPlainIcon = "MoreGames/PlainApp";
};

}  // namespace colorwood
