#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RectInt.h"

namespace colorwood::glow {

// The glow canvas's undo history: for each of the last actions (a stroke, a fill, a sticker, a
// clear) the pixels of the 64x64 tiles it changed, as they were before. A stroke across a
// corner of the picture keeps a few tiles, not a copy of the whole canvas. The history holds
// at most maxActions actions and maxBytes of pixels; the oldest go first. An action bigger
// than maxBytes on its own cannot be undone and empties the history.
class UndoHistory {
public:
    using Pixel = engine::core::Color32;
    static constexpr int kTile = 64;

    UndoHistory(std::size_t maxActions, std::size_t maxBytes);

    // Forgets every action and sets the canvas size (pixels).
    void Reset(int width, int height);

    // Starts recording an action; an action still open is committed first.
    void Begin();
    bool IsRecording() const { return m_recording; }
    // Keeps the tiles `rect` touches, read from `before` (the canvas as it was when the action
    // began, width·height pixels), unless this action kept them already.
    void Capture(engine::render::RectInt rect, std::span<const Pixel> before);
    // The tiles the open action has kept, as tile indices.
    const std::vector<int>& OpenTiles() const;
    // Ends the open action. One that kept no tile is dropped.
    void Commit();

    // Puts the newest action's tiles back into `pixels` and drops the action. Returns the
    // rectangle restored; empty when there was nothing to undo.
    engine::render::RectInt Undo(std::span<Pixel> pixels);

    // The canvas rectangle of tile `index` (clipped to the canvas).
    engine::render::RectInt TileRect(int index) const;

    std::size_t Count() const { return m_actions.size(); }
    std::size_t Bytes() const { return m_bytes; }

private:
    struct Tile {
        int index = 0;
        std::vector<Pixel> pixels;
    };
    struct Action {
        std::vector<Tile> tiles;
        std::vector<int> indices;
        std::size_t bytes = 0;
    };

    void DropOldest();

    std::size_t m_maxActions;
    std::size_t m_maxBytes;
    int m_width = 0;
    int m_height = 0;
    int m_tilesX = 0;
    int m_tilesY = 0;
    std::deque<Action> m_actions;
    std::size_t m_bytes = 0;
    bool m_recording = false;
    Action m_open;
    // The serial of the action that last kept each tile, so a tile is kept once per action.
    std::vector<std::uint32_t> m_keptBy;
    std::uint32_t m_serial = 0;
};

}  // namespace colorwood::glow
