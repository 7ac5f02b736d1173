#pragma once

#include "coloring_book/SelectItem.h"

namespace colorwood {

// A sticker button of the tool list. The current sticker stands raised above the others; a
// sticker bought with coins waits for another tap to be used.
class SelectSticker : public SelectItem {
public:
    bool Selected = false;
    // How far the current sticker is raised, canvas units.
    static constexpr float kRaise = 15.0f;

    void OnClick(bool withSound) override;

protected:
    std::string Entry() const override;
    void Remember() override;
};

}  // namespace colorwood
