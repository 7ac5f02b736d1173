/*
 * Keeps the old pixels of changed canvas tiles so that whole actions can be taken back, newest
 * first. Begin opens an action, Capture copies tiles into it before they are drawn on, Commit
 * moves it onto the history, and Undo writes the newest one back. Reset has to set the canvas size
 * first, since tile numbers and the buffer size checks depend on it.
 */
#include "glow/canvas/UndoHistory.h"

#include <algorithm>

namespace colorwood::glow {

using engine::render::RectInt;

UndoHistory::UndoHistory(std::size_t maxActions, std::size_t maxBytes)
    : m_maxActions(maxActions), m_maxBytes(maxBytes) {}

// Drops the history as well, because stored tile numbers mean nothing under another size. Partial
// tiles at the right and top edges count as tiles. Marks of 0 read as not kept, since Begin raises
// the serial to at least 1.
void UndoHistory::Reset(int width, int height) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_tilesX = (m_width + kTile - 1) / kTile;
    m_tilesY = (m_height + kTile - 1) / kTile;
    m_actions.clear();
    m_bytes = 0;
    m_recording = false;
    m_open = {};
    m_keptBy.assign(static_cast<std::size_t>(m_tilesX) * static_cast<std::size_t>(m_tilesY), 0);
    m_serial = 0;
}

// An action still open is committed, not lost. Raising the serial makes all the marks in m_keptBy
// stale at once, without clearing the array.
void UndoHistory::Begin() {
    if (m_recording) Commit();
    m_recording = true;
    m_open = {};
    ++m_serial;
    if (m_serial == 0) {
        // After four billion actions the serials start over; no tile may look kept.
        std::fill(m_keptBy.begin(), m_keptBy.end(), 0u);
        m_serial = 1;
    }
}

// Edge tiles are cut to the canvas, so Capture and Undo must both take a tile's size from here for
// the stored rows to line up.
RectInt UndoHistory::TileRect(int index) const {
    if (m_tilesX == 0) return {};
    const int tx = index % m_tilesX;
    const int ty = index / m_tilesX;
    return RectInt::Intersect({tx * kTile, ty * kTile, kTile, kTile}, {0, 0, m_width, m_height});
}

// Call this before drawing on rect: whole tiles are copied, and Undo restores them whole, so
// `before` must still show them as they were when the action began.
void UndoHistory::Capture(RectInt rect, std::span<const Pixel> before) {
    if (!m_recording ||
        before.size() != static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)) {
        return;
    }
    rect = RectInt::Intersect(rect, {0, 0, m_width, m_height});
    if (rect.IsEmpty()) return;
    const int tx0 = rect.x / kTile;
    const int ty0 = rect.y / kTile;
    // xMax is exclusive; without the -1, a rectangle ending exactly on a tile border would pull in
    // the next tile.
    const int tx1 = (rect.xMax() - 1) / kTile;
    const int ty1 = (rect.yMax() - 1) / kTile;
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            const int index = ty * m_tilesX + tx;
            std::uint32_t& kept = m_keptBy[static_cast<std::size_t>(index)];
            // The first copy in an action wins. Copying again later would store pixels the action
            // has already changed.
            if (kept == m_serial) continue;
            kept = m_serial;
            const RectInt area = TileRect(index);
            Tile tile{index, {}};
            tile.pixels.reserve(static_cast<std::size_t>(area.width) * area.height);
            for (int y = area.y; y < area.yMax(); ++y) {
                const Pixel* row = before.data() + static_cast<std::size_t>(y) * m_width + area.x;
                tile.pixels.insert(tile.pixels.end(), row, row + area.width);
            }
            m_open.bytes += tile.pixels.size() * sizeof(Pixel);
            m_open.indices.push_back(index);
            m_open.tiles.push_back(std::move(tile));
        }
    }
}

// Tiles in the order they were first captured. The list empties when the action is committed or a
// new one begins.
const std::vector<int>& UndoHistory::OpenTiles() const { return m_open.indices; }

void UndoHistory::Commit() {
    if (!m_recording) return;
    m_recording = false;
    // An action that captured nothing leaves no entry, so no undo step is spent on it.
    if (m_open.tiles.empty()) return;
    if (m_open.bytes > m_maxBytes) {
        // Too big to keep: undo must not bring back an older state across this one.
        m_actions.clear();
        m_bytes = 0;
        m_open = {};
        return;
    }
    m_bytes += m_open.bytes;
    m_actions.push_back(std::move(m_open));
    m_open = {};
    // Both limits apply, with the oldest actions going first: with a limit of 2 actions, a third
    // pushes out the first.
    while (!m_actions.empty() && (m_actions.size() > m_maxActions || m_bytes > m_maxBytes)) {
        DropOldest();
    }
}

void UndoHistory::DropOldest() {
    m_bytes -= m_actions.front().bytes;
    m_actions.pop_front();
}

// An open action is committed first, so undoing in the middle of a stroke takes back that stroke.
// If the buffer has the wrong size, nothing is restored and the history keeps its newest action.
RectInt UndoHistory::Undo(std::span<Pixel> pixels) {
    if (m_recording) Commit();
    if (m_actions.empty() ||
        pixels.size() != static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)) {
        return {};
    }
    Action action = std::move(m_actions.back());
    m_actions.pop_back();
    m_bytes -= action.bytes;
    // Starts inside out so that the first tile sets all four sides; stored actions hold at least
    // one tile. The result is one box around all restored tiles, so two in opposite corners return
    // the whole canvas.
    int x0 = m_width, y0 = m_height, x1 = 0, y1 = 0;
    for (const Tile& tile : action.tiles) {
        const RectInt area = TileRect(tile.index);
        for (int y = 0; y < area.height; ++y) {
            std::copy_n(tile.pixels.data() + static_cast<std::size_t>(y) * area.width, area.width,
                        pixels.data() + static_cast<std::size_t>(area.y + y) * m_width + area.x);
        }
        x0 = std::min(x0, area.x);
        y0 = std::min(y0, area.y);
        x1 = std::max(x1, area.xMax());
        y1 = std::max(y1, area.yMax());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace colorwood::glow
