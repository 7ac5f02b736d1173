#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class RawImage;
}

namespace colorwood {

class DraggableItem;

// One row of the fruit puzzle: a container (ParentDisplay) holding two halves side by side,
// and the whole fruit (FullDisplay, in a holder hidden until the row is whole).
class FruitInfo : public engine::core::Component {
public:
    engine::core::Ref<DraggableItem> LeftDisplay;
    engine::core::Ref<DraggableItem> RightDisplay;
    engine::core::Ref<engine::core::GameObject> ParentDisplay;
    engine::core::Ref<engine::ui::RawImage> FullDisplay;
    engine::core::Ref<engine::core::GameObject> FullHolder;
    bool isOver = false;

    // The left half shows leftImage with fruit id leftId, the right half rightImage / rightId.
    void SetImage(std::shared_ptr<engine::render::Texture2D> leftImage, int leftId,
                  std::shared_ptr<engine::render::Texture2D> rightImage, int rightId);
    // Whether the row is whole: its container holds two halves, a left one then a right one of
    // the same fruit. A row that becomes whole shows the whole fruit, hides its halves, pays a
    // coin and plays ValidDrop when awardCoin is set, and tells the level.
    bool CompareImage(bool awardCoin);

    // The row a half (or anything inside a row) belongs to, or null.
    static FruitInfo* RowOf(engine::core::GameObject* object);

    static constexpr float kPulseScale = 1.02f;
    static constexpr float kPulseUp = 0.4f;
    static constexpr float kPulseDown = 0.2f;

protected:
    void OnDestroy() override;
};

}  // namespace colorwood
