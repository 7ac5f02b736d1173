#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/PngCodec.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class Graphic;
}

namespace colorwood::bynumber {

// The board as a picture for the gallery, the photo gallery and sharing: its picture layers
// (base, special texture, outline) drawn in order into a square texture, without the numbers,
// the highlight or the zoom.
class BoardSnapshot {
public:
    static constexpr int kSide = 512;
    // Bands DrawInBands draws the picture in: a thin first band, so the rows can be encoded
    // almost at once, then each band longer than the one before.
    static constexpr int kBands = 8;

    // The rows from the top that band (0 .. kBands - 1) ends at in a picture of side rows.
    static int BandEnd(int band, int side);

    // The layers, each over its own rectangle, which should all be the board's picture.
    static std::shared_ptr<engine::render::Texture2D> Render(
        const std::vector<engine::ui::Graphic*>& layers, int side = kSide);

    // The same picture drawn into target (square, cleared by the caller) in kBands horizontal
    // bands (see BandEnd), the top band first, every layer within each band; afterBand gets the
    // number of rows finished from the top after each band. The pixels equal Render's. Main
    // thread (it reads the layers); another thread may read the finished rows meanwhile. The
    // layers' meshes stay placed and sorted into bands until the next call, which uses them
    // again while the meshes' corners and triangles are unchanged (the board's picture does
    // not move while it is open; only its colors change).
    static void DrawInBands(const std::vector<engine::ui::Graphic*>& layers,
                            engine::render::Texture2D& target,
                            const std::function<void(int rowsFromTop)>& afterBand);

    // The layers placed in side x side pixels and their triangles sorted into the bands, for
    // DrawBand. Main thread (it reads the layers). Kept for the next call as DrawInBands says.
    struct BandPlan;
    static std::shared_ptr<const BandPlan> PlanBands(const std::vector<engine::ui::Graphic*>& layers,
                                                     int side = kSide);
    // Draws band (0 .. kBands - 1) of plan into target (the plan's side, cleared by the caller).
    // Any thread; different bands may be drawn at once on different threads into one target,
    // as each writes only its own rows. Drawing every band gives Render's pixels.
    static void DrawBand(const BandPlan& plan, int band, engine::render::Texture2D& target);

    // Writes texture as a PNG file at path (its folder created when missing); false, with
    // error set, when it cannot. The texture's bottom-first rows are encoded as they lie;
    // rowsNeeded (see PngCodec::EncodeRows) lets them be encoded while they are drawn.
    static bool WritePng(const engine::render::Texture2D& texture, const std::string& path,
                         std::string& error,
                         const engine::io::PngCodec::RowsNeeded& rowsNeeded = {});
};

}  // namespace colorwood::bynumber
