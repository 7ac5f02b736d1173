#pragma once

#include <string>
#include <vector>

#include "tools/sounds/Synth.h"

namespace tools::sounds {

// The app's sound effects as recipes, one per clip, named after the sound manager's clip
// fields (onClickSound, Close, WinSound, ...) and its tool clips (FillMode ... TrashBin).
// AskYourParent is spoken rather than synthesised, so it is not in the book.
class RecipeBook {
public:
    // Every recipe, in a fixed order.
    static const std::vector<Recipe>& All();
    // The recipe named name, or nullptr.
    static const Recipe* Find(const std::string& name);
};

}  // namespace tools::sounds
