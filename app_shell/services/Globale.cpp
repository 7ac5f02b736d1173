/*
 * Gives the selection fields their storage and starting values, which Reset repeats, so a changed
 * default has to be written in both places.
 */
#include "app_shell/services/Globale.h"

namespace colorwood {

int Globale::SelectedCategoryID = 0;
int Globale::SelectedImageID = 0;
float Globale::ScrollValue = 0.0f;
bool Globale::isColoring = false;
bool Globale::isGlow = false;
std::optional<std::string> Globale::crossPromoFeed;
int Globale::ColorSelected = 0;
int Globale::PatternSelected = 0;
int Globale::StickerSelected = 0;

void Globale::Reset() {
    SelectedCategoryID = 0;
    SelectedImageID = 0;
    ScrollValue = 0.0f;
    isColoring = false;
    isGlow = false;
    // Back to no value, which is distinct from a feed with empty text.
    crossPromoFeed.reset();
    ColorSelected = 0;
    PatternSelected = 0;
    StickerSelected = 0;
}

}  // namespace colorwood
