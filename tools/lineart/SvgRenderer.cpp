/*
 * Loads an SVG through librsvg, paints it on a cairo surface and converts the pixels to
 * straight-alpha RGBA. Both public entry points check the size first, then load a handle and pass
 * it to RenderHandle, which draws once to find out where the ink lands. Document framing keeps
 * that first picture; Ink framing derives a new viewport from it and draws again. Failures travel
 * up as false plus a text in error, and raster may already have been overwritten by then.
 */
#include "tools/lineart/SvgRenderer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>

namespace tools::lineart {
namespace {

// Owns a handle and reports its errors as text.
struct Handle {
    // Null when loading failed, which the destructor allows for. Copying a Handle would drop the
    // same reference twice, so it stays a local of the function that loaded it.
    RsvgHandle* handle = nullptr;
    ~Handle() {
        if (handle) g_object_unref(handle);
    }
};

// Consumes error: the message is copied before g_error_free, so the caller must not touch the
// pointer afterwards. A null error or a null message yields fallback.
std::string TakeError(GError* error, const std::string& fallback) {
    if (error == nullptr) return fallback;
    std::string text = error->message ? error->message : fallback;
    g_error_free(error);
    return text;
}

bool Draw(RsvgHandle* handle, int width, int height, const RsvgRectangle& viewport, Raster& raster,
          std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    GError* gerror = nullptr;
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    if (!drawn) {
        cairo_surface_destroy(surface);
        error = TakeError(gerror, "the drawing failed");
        return false;
    }
    raster = Raster(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by cairo's stride in bytes, which may be larger than width * 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = row[x];
            // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte, so shifts
            // work on any byte order.
            const std::uint32_t a = v >> 24;
            std::uint8_t* p = raster.At(x, y);
            for (int c = 0; c < 3; ++c) {
                // The shift is 16, 8, 0 for c = 0, 1, 2, which puts red, green and blue in that
                // order in the raster.
                const std::uint32_t pre = v >> (16 - 8 * c) & 0xff;
                // Cairo stores colours multiplied by alpha; this divides it out again, with a / 2
                // added for rounding. For pre = 64 and a = 128 it gives (16320 + 64) / 128 = 128.
                // Alpha 0 has no colour to recover and would divide by zero.
                p[c] = std::uint8_t(a == 0 ? 0
                                           : std::min<std::uint32_t>(255, (pre * 255 + a / 2) / a));
            }
            p[3] = std::uint8_t(a);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

// The box of pixels with some opacity; false when there is none.
bool InkBox(const Raster& raster, int& x0, int& y0, int& x1, int& y1) {
    // Starts as an inverted box, so the first pixel that counts sets all four edges and x1 stays
    // -1 if there is none.
    x0 = raster.width;
    y0 = raster.height;
    x1 = y1 = -1;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            // Alpha 0 to 7 counts as empty, so a barely visible fringe neither widens the box nor
            // makes a picture count as drawn.
            if (raster.At(x, y)[3] < 8) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    return x1 >= 0;
}

bool RenderHandle(RsvgHandle* handle, int width, int height, int margin,
                  SvgRenderer::Framing framing, Raster& raster, std::string& error) {
    // Positive on both axes because SizeOk has already rejected a margin that takes up half the
    // shorter side.
    const double areaW = width - 2.0 * margin;
    const double areaH = height - 2.0 * margin;
    RsvgRectangle viewport{double(margin), double(margin), areaW, areaH};
    if (!Draw(handle, width, height, viewport, raster, error)) return false;
    int x0, y0, x1, y1;
    // Runs for Document framing too, so a blank picture is an error in both modes.
    if (!InkBox(raster, x0, y0, x1, y1)) {
        error = "the picture draws nothing";
        return false;
    }
    if (framing == SvgRenderer::Framing::Document) return true;
    // Scale the viewport so the drawn box fills the area, then centre that box.
    const double boxW = x1 - x0 + 1.0;
    // The box edges are inclusive, hence the + 1: columns 30 to 69 are 40 pixels wide.
    const double boxH = y1 - y0 + 1.0;
    const double scale = std::min(areaW / boxW, areaH / boxH);
    viewport.width = areaW * scale;
    viewport.height = areaH * scale;
    // Moves the scaled box's left edge to its centred place. With width 100, margin 10 and a
    // square box over 30 to 69, scale is 80 / 40 = 2 and x = 10 + 0 - 20 * 2 = -30; the ink began
    // 20 pixels into the viewport, now 40, and lands at -30 + 40 = 10.
    viewport.x = margin + (areaW - boxW * scale) / 2 - (x0 - margin) * scale;
    viewport.y = margin + (areaH - boxH * scale) / 2 - (y0 - margin) * scale;
    return Draw(handle, width, height, viewport, raster, error);
}

bool SizeOk(int width, int height, int margin, std::string& error) {
    // For a 100 x 60 picture margin 29 passes and leaves 2 rows, while 30 fails because 60 >= 60.
    if (width < 1 || height < 1 || width > 8192 || height > 8192 || margin < 0 ||
        2 * margin >= std::min(width, height)) {
        error = "size out of range";
        return false;
    }
    return true;
}

}  // namespace

bool SvgRenderer::Render(const std::string& path, int width, int height, int margin,
                         Framing framing, Raster& raster, std::string& error) {
    if (!SizeOk(width, height, margin, error)) return false;
    GError* gerror = nullptr;
    Handle h{rsvg_handle_new_from_file(path.c_str(), &gerror)};
    if (h.handle == nullptr) {
        error = path + ": " + TakeError(gerror, "cannot read the file");
        return false;
    }
    if (!RenderHandle(h.handle, width, height, margin, framing, raster, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool SvgRenderer::RenderText(const std::string& svg, int width, int height, int margin,
                             Framing framing, Raster& raster, std::string& error) {
    if (!SizeOk(width, height, margin, error)) return false;
    GError* gerror = nullptr;
    Handle h{rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(),
                                       &gerror)};
    if (h.handle == nullptr) {
        error = TakeError(gerror, "cannot parse the SVG");
        return false;
    }
    return RenderHandle(h.handle, width, height, margin, framing, raster, error);
}

}  // namespace tools::lineart
