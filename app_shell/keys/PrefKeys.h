#pragma once

#include <string>

// Every key the app keeps in the preference store, with the subsystem that owns it. Code reads
// and writes preferences through these names only, so a key is never misspelt in one place.
namespace colorwood::PrefKeys {

// int: the coin balance (coins).
inline constexpr const char* Score = "Score";
// string: coin unlocks of pages, colors, patterns and stickers, entries followed by "|".
inline constexpr const char* UnlockedList = "UnlockedList";
// string: coin unlocks of by-number pictures, same format (by-number gallery).
inline constexpr const char* ByNumberUnlockedList = "ByNumberUnlockedList";
// string: coin unlocks of glow pages, same format (glow gallery).
inline constexpr const char* GlowUnlockedList = "GlowUnlockedList";
// string "True" (muted) or "False" (sound on): the sound manager's mute switch.
inline constexpr const char* SoundStatut = "SoundStatut";
// int 1, present once the parents' welcome panel was accepted (home screen).
inline constexpr const char* WelcomeParent = "WelcomeParent";
// int 0, present once the store page was opened to rate the app (info panels).
inline constexpr const char* RateUs = "RateUs";
// float: version number of the cached cross-promotion feed.
inline constexpr const char* VersionCrossPromo = "VersionCrossPromo";
// int: connect-fruit progress.
inline constexpr const char* Completedlevel = "Completedlevel";
// int: best jump count of the jumping game.
inline constexpr const char* TopJumpCount = "TopJumpCount";
// int 1 once the fireworks game was left.
inline constexpr const char* DemoComplete = "DemoComplete";
// int, present once the glow painter's zoom hint was shown.
inline constexpr const char* tuto = "tuto";
// string: a sale cut short by the end of the app, "before;after;" and the registry lengths,
// present from the start of a sale until it has landed (coin wallet).
inline constexpr const char* PendingSale = "PendingSale";
// string: set by the by-number gallery's picture cell.
inline constexpr const char* Name = "Name";

// The saved progress of one by-number picture: category name + "-" + image name.
inline std::string ByNumberProgress(const std::string& category, const std::string& image) {
    return category + "-" + image;
}

}  // namespace colorwood::PrefKeys
