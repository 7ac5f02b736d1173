#pragma once

#include "coloring_book/SelectItem.h"

namespace colorwood {

// A pattern button of the tool list (a toggle of the patterns' group). Picking it lays the
// pattern with the brush; once paid for it is picked at once.
class SelectPattern : public SelectItem {
public:
    void OnClick(bool withSound) override;
    void UnlockByCoins() override;

protected:
    std::string Entry() const override;
    void Remember() override;
};

}  // namespace colorwood
