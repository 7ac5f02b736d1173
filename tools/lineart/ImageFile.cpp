/*
 * Moves pixels between Raster, whose alpha is straight, and PNG files, going through cairo image
 * surfaces whose colours are premultiplied by alpha. Writing multiplies the colours by alpha and
 * reading divides them back, so partly transparent pixels can come back slightly changed. The
 * resampler works on Raster alone and weights by alpha itself. The methods share no state, and
 * each surface is released on the failing and the successful path alike.
 */
#include "tools/lineart/ImageFile.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace tools::lineart {

bool ImageFile::WritePng(const std::string& path, const Raster& raster, std::string& error) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, raster.width, raster.height);
    // Cairo reports a failed creation through the status of the returned surface, not through a
    // null pointer, and that error surface is still destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        error = "cannot make a " + std::to_string(raster.width) + "x" +
                std::to_string(raster.height) + " picture";
        return false;
    }
    // Cairo asks for a flush before its pixels are touched directly and for a mark-dirty
    // afterwards, so that it sees the new contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < raster.height; ++y) {
        // Rows are found by the stride in bytes, since cairo may pad them beyond width * 4.
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < raster.width; ++x) {
            const std::uint8_t* p = raster.At(x, y);
            const std::uint32_t a = p[3];
            // Rounds to nearest, and c = 255 gives exactly a, so a colour never exceeds its alpha.
            // With c = 200 and a = 128 this is 25727 / 255 = 100.
            const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool ImageFile::ReadPng(const std::string& path, Raster& raster, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    const cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        error = "cannot read " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    // From here argb is the one surface still owned: either the loaded one itself or a copy that
    // replaces it, so a single destroy at the end is enough.
    cairo_surface_t* argb = surface;
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        // Opaque and grey files load in other formats; paint them into ARGB32.
        argb =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                       cairo_image_surface_get_height(surface));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_flush(argb);
    raster = Raster(cairo_image_surface_get_width(argb), cairo_image_surface_get_height(argb));
    const unsigned char* data = cairo_image_surface_get_data(argb);
    const int stride = cairo_image_surface_get_stride(argb);
    for (int y = 0; y < raster.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < raster.width; ++x) {
            const std::uint32_t v = row[x];
            const std::uint32_t a = v >> 24;
            std::uint8_t* p = raster.At(x, y);
            const auto straight = [a](std::uint32_t c) {
                // Undoes the premultiplying: 100 at a = 128 gives 25564 / 128 = 199, not the 200
                // it may have started as. Zero alpha would divide by zero, and the cap keeps a
                // colour above its alpha from wrapping in eight bits.
                return std::uint8_t(a == 0 ? 0
                                           : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            p[0] = straight(v >> 16 & 0xff);
            p[1] = straight(v >> 8 & 0xff);
            p[2] = straight(v & 0xff);
            p[3] = std::uint8_t(a);
        }
    }
    cairo_surface_destroy(argb);
    return true;
}

Raster ImageFile::Scale(const Raster& source, int width, int height) {
    Raster out(width, height);
    for (int y = 0; y < height; ++y) {
        const int y0 = int(std::int64_t(y) * source.height / height);
        // When enlarging, a box can be empty, so it is widened to one source pixel. As y0 is below
        // source.height, y0 + 1 stays in range. Going from 10 rows to 4, the boxes are 0-2, 2-5,
        // 5-7 and 7-10, end excluded.
        const int y1 = std::max(y0 + 1, int(std::int64_t(y + 1) * source.height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = int(std::int64_t(x) * source.width / width);
            const int x1 = std::max(x0 + 1, int(std::int64_t(x + 1) * source.width / width));
            double sum[3] = {0, 0, 0};
            double alpha = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = source.At(sx, sy);
                    for (int c = 0; c < 3; ++c) sum[c] += double(p[c]) * p[3];
                    alpha += p[3];
                }
            }
            std::uint8_t* q = out.At(x, y);
            const double count = double(x1 - x0) * (y1 - y0);
            // Colour is divided by the summed alpha, but alpha by the pixel count. One opaque
            // white and one clear pixel give white at alpha 128.
            for (int c = 0; c < 3; ++c) q[c] = alpha > 0 ? std::uint8_t(sum[c] / alpha + 0.5) : 0;
            q[3] = std::uint8_t(alpha / count + 0.5);
        }
    }
    return out;
}

}  // namespace tools::lineart
