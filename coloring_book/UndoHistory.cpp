/*
 * Keeps the last historySize snapshots of a picture in a ring of equal-sized textures and copies
 * them back to step through them. CurrentOrder is the slot that matches the present picture, while
 * Undocount and m_redoCount track how far it may move either way. Allocate has to come first, and
 * a picture of another size is refused.
 */
#include "coloring_book/UndoHistory.h"

#include <algorithm>

#include "platform/render/RenderTexture.h"

namespace colorwood {

using engine::render::RenderTexture;

// At an unchanged size both the textures and the recorded steps are kept; only a new size starts
// over.
void UndoHistory::Allocate(int width, int height) {
    if (IsAllocated() && UndoElement.front().texture->width() == width &&
        UndoElement.front().texture->height() == height) {
        return;
    }
    UndoElement.clear();
    UndoElement.reserve(historySize);
    for (int i = 0; i < historySize; ++i)
        UndoElement.push_back({std::make_shared<RenderTexture>(width, height)});
    Reset();
}

// With -1 the first snapshot lands in slot 0 and brings Undocount to 0: a picture, but no step
// behind it.
void UndoHistory::Reset() {
    CurrentOrder = -1;
    Undocount = -1;
    m_redoCount = 0;
}

bool UndoHistory::Fits(const RenderTexture& picture) const {
    return IsAllocated() && UndoElement.front().texture->width() == picture.width() &&
           UndoElement.front().texture->height() == picture.height();
}

void UndoHistory::Copy(const RenderTexture& from, RenderTexture& to) {
    const auto source = from.ColorBuffer().Pixels();
    auto target = to.ColorBuffer().Pixels();
    std::copy(source.begin(), source.end(), target.begin());
    to.ColorBuffer().MarkChanged();
}

bool UndoHistory::TakeScreenShot(const RenderTexture& picture, bool first) {
    if (!Fits(picture)) return false;
    ScreenShotsInProgress = true;
    if (first) Reset();
    // After the last slot the oldest snapshot is overwritten: with a historySize of 5, slot 4 is
    // followed by 0.
    CurrentOrder = CurrentOrder + 1 >= historySize ? 0 : CurrentOrder + 1;
    Copy(picture, *UndoElement[static_cast<std::size_t>(CurrentOrder)].texture);
    // One slot holds the present picture, so at most historySize - 1 steps lie behind it.
    if (Undocount < historySize - 1) ++Undocount;
    // A new snapshot replaces the steps that were undone, so they can't be redone.
    m_redoCount = 0;
    ScreenShotsInProgress = false;
    return true;
}

bool UndoHistory::Undo(RenderTexture& picture) {
    if (!CanUndo() || !Fits(picture)) return false;
    // The current slot already equals the picture, so the step back comes before the copy.
    CurrentOrder = CurrentOrder - 1 < 0 ? historySize - 1 : CurrentOrder - 1;
    Copy(*UndoElement[static_cast<std::size_t>(CurrentOrder)].texture, picture);
    --Undocount;
    ++m_redoCount;
    return true;
}

// Copies the current snapshot again without moving, discarding changes made since it was taken.
bool UndoHistory::Restore(RenderTexture& picture) const {
    if (CurrentOrder < 0 || !Fits(picture)) return false;
    Copy(*UndoElement[static_cast<std::size_t>(CurrentOrder)].texture, picture);
    return true;
}

bool UndoHistory::Redo(RenderTexture& picture) {
    if (!CanRedo() || !Fits(picture)) return false;
    CurrentOrder = CurrentOrder + 1 >= historySize ? 0 : CurrentOrder + 1;
    Copy(*UndoElement[static_cast<std::size_t>(CurrentOrder)].texture, picture);
    ++Undocount;
    --m_redoCount;
    return true;
}

}  // namespace colorwood
