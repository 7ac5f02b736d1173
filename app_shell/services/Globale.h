#pragma once

#include <optional>
#include <string>

namespace colorwood {

// The selection carried from one scene to the next: the page last opened, the page grid's
// scroll position, the requests to reopen a page group on the home screen and the
// cross-promotion feed text. Static fields that start at their defaults in every process and
// are never stored.
struct Globale {
    // Category id of the page last opened (position in ImageManager::Categories).
    static int SelectedCategoryID;
    // Image id of the page last opened, within its category.
    static int SelectedImageID;
    // Vertical normalized position of the page grid (0 bottom, 1 top) when a page was opened.
    static float ScrollValue;
    // Asks the home screen to reopen the page grid of SelectedCategoryID; it clears it.
    static bool isColoring;
    // Asks the home screen to reopen the glow pages; nothing in the app raises it yet.
    static bool isGlow;
    // The cross-promotion feed: entries of a number id, "|" and a package id, separated by
    // ";". Empty (no feed yet) until the launch sequence's version check has run.
    static std::optional<std::string> crossPromoFeed;
    // Ids of the swatch, pattern and sticker last tapped in the coloring book.
    static int ColorSelected;
    static int PatternSelected;
    static int StickerSelected;

    // Puts every field back to its process-start value (tests start each case afresh).
    static void Reset();
};

}  // namespace colorwood
