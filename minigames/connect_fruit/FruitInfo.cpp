/*
 * Fills a row with two halves, decides whether they form one fruit and, once they do, closes the
 * row. CompareImage is the centre: it reads the first two children of ParentDisplay, hides them in
 * favour of the full picture, reports to LevelManager and starts a short pulse. isOver makes this
 * a one-way step here, so comparing a closed row again pays no second coin.
 */
#include "minigames/connect_fruit/FruitInfo.h"

#include "coins/CoinsManager.h"
#include "minigames/connect_fruit/ConnectFruitSound.h"
#include "minigames/connect_fruit/DraggableItem.h"
#include "minigames/connect_fruit/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector3;

void FruitInfo::SetImage(std::shared_ptr<engine::render::Texture2D> leftImage, int leftId,
                         std::shared_ptr<engine::render::Texture2D> rightImage, int rightId) {
    if (LeftDisplay) {
        LeftDisplay->SetPicture(std::move(leftImage));
        LeftDisplay->ID = leftId;
    }
    if (RightDisplay) {
        RightDisplay->SetPicture(std::move(rightImage));
        RightDisplay->ID = rightId;
    }
}

// Climbs from the object itself through its parents to the nearest row; a null object or a chain
// without a row gives nullptr.
FruitInfo* FruitInfo::RowOf(GameObject* object) {
    for (GameObject* o = object; o != nullptr;) {
        if (auto* row = o->GetComponent<FruitInfo>()) return row;
        const engine::core::Transform* parent = o->transform()->parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

bool FruitInfo::CompareImage(bool awardCoin) {
    if (isOver) return true;
    GameObject* container = ParentDisplay.Get();
    // While one half is being dragged its container holds only the other: not whole.
    DraggableItem* first = nullptr;
    DraggableItem* second = nullptr;
    if (container != nullptr && container->childCount() >= 2) {
        first = container->GetChild(0)->GetComponent<DraggableItem>();
        second = container->GetChild(1)->GetComponent<DraggableItem>();
    }
    // A matching ID is not enough: two halves with ID 4 but the Right one as child 0 are not
    // whole.
    const bool whole = first != nullptr && second != nullptr && first->ID == second->ID &&
                       first->place == DraggableItem::Place::Left &&
                       second->place == DraggableItem::Place::Right;
    if (!whole) {
        isOver = false;
        if (FullHolder) FullHolder->SetActive(false);
        return false;
    }
    LevelManager* level = LevelManager::instance.Get();
    if (awardCoin && CoinsManager::instance && level != nullptr && level->CoinsScore) {
        CoinsManager::instance->AddCoin(1, transform()->position(),
                                        level->CoinsScore->transform()->position(),
                                        level->CoinsScore);
    }
    if (awardCoin) ConnectFruitSound::Play(ConnectFruitSound::Sounds::ValidDrop);
    // Each half carries the whole picture, so the first one's texture fills the full display.
    if (FullDisplay && first->Image()) FullDisplay->SetTexture(first->Image()->texture());
    if (FullHolder) FullHolder->SetActive(true);
    first->gameObject()->SetActive(false);
    second->gameObject()->SetActive(false);
    // Set before CheckLevel, so that anything it runs sees this row as closed.
    isOver = true;
    if (level != nullptr) level->CheckLevel();

    const Ref<engine::core::Transform> row(transform());
    // The Ref is tested on each call, so a row that is gone reads as scale 1 and is not written.
    auto scale = [row] { return row ? row->localScale().x : 1.0f; };
    auto setScale = [row](float v) {
        if (row) row->SetLocalScale({v, v, 1.0f});
    };
    auto& tweens = engine::tween::TweenManager::Main();
    const engine::tween::TweenHandle down =
        tweens.To(scale, setScale, 1.0f, kPulseDown).SetGuard(row);
    // Scales up to kPulseScale, then back to 1. The target is the row's transform, which is what
    // OnDestroy passes to KillByTarget.
    tweens.Sequence()
        .Append(tweens.To(scale, setScale, kPulseScale, kPulseUp).SetGuard(row))
        .Append(down)
        .SetTarget(row.Get())
        .SetOwner(level)
        .SetGuard(row);
    return true;
}

void FruitInfo::OnDestroy() { engine::tween::TweenManager::Main().KillByTarget(transform()); }

}  // namespace colorwood
