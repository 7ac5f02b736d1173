#pragma once

#include <memory>
#include <vector>

namespace engine::render {
class RenderTexture;
}

namespace colorwood {

// One slot of the undo history: a copy of the whole picture.
struct ScreenShotsData {
    std::shared_ptr<engine::render::RenderTexture> texture;
};

// The undo history of the coloring canvas: a ring of historySize full-size snapshots of the
// picture. A snapshot is taken after every action; undo steps back through the ring and redo
// steps forward again until the next action. The ring holds the current picture and up to
// historySize - 1 earlier (or, after undos, later) states, so undo and redo together never
// reach past its slots. Owned by the canvas; main thread only.
class UndoHistory {
public:
    static constexpr int historySize = 10;

    // Creates the slots for a width x height picture (InitScreenShots). Calling it again with
    // another size makes new slots and forgets the history.
    void Allocate(int width, int height);
    bool IsAllocated() const { return !UndoElement.empty(); }

    // Copies picture into the next slot (TakeScreenShots). first marks a page's starting state:
    // it forgets every earlier state. Forgets every redo state. Ignored (false) before
    // Allocate or when the picture's size differs from the slots'.
    bool TakeScreenShot(const engine::render::RenderTexture& picture, bool first);

    // Copies the previous state into picture; false (nothing changes) when there is none.
    bool Undo(engine::render::RenderTexture& picture);
    // Copies the state that the last undo left into picture; false when there is none.
    bool Redo(engine::render::RenderTexture& picture);

    // Copies the current state back into picture, dropping what was drawn since (a resting
    // palm's marks); false when there is no snapshot yet.
    bool Restore(engine::render::RenderTexture& picture) const;

    bool CanUndo() const { return Undocount > 0; }
    bool CanRedo() const { return m_redoCount > 0; }

    // Back to no snapshot at all (the reset of Clear, before its first snapshot).
    void Reset();

    int CurrentOrder = -1;  // slot of the current picture, -1 before the first snapshot
    int Undocount = -1;     // undo steps available, -1 before the first snapshot
    bool ScreenShotsInProgress = false;
    std::vector<ScreenShotsData> UndoElement;

private:
    static void Copy(const engine::render::RenderTexture& from, engine::render::RenderTexture& to);
    bool Fits(const engine::render::RenderTexture& picture) const;

    int m_redoCount = 0;
};

}  // namespace colorwood
