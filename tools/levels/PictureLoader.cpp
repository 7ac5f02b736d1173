/*
 * Turns an SVG or PNG file into the flat picture and outline picture that level building starts
 * from. Load checks the requested size and chooses LoadSvg or LoadPng by the file's ending. An SVG
 * is parsed and rendered twice from the same bytes, each time under a different stylesheet: once
 * with crisp edges for the flat colors, once on white for the lines, whose darkness then becomes
 * alpha. A PNG supplies only the flat picture and leaves the outline empty. Failures come back as
 * no picture with error set.
 */
#include "tools/levels/PictureLoader.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/levels/PngFile.h"

namespace tools::levels {
namespace {

constexpr std::size_t kMaxSvgBytes = 16u * 1024 * 1024;

// Presentation attributes lose against any style rule, so these sheets override the
// picture's own settings without editing its text.
constexpr const char* kFlatStyle = "* { shape-rendering: crispEdges !important; }";
// The "*" rule has the lowest specificity, so the rules below it win where they match. They
// compare the text of the element's own fill attribute: a black written another way, or a "none"
// inherited from a group, turns white. Strokes are not touched and keep their color.
constexpr const char* kOutlineStyle =
    "* { fill: #ffffff !important; }\n"
    "[fill=\"none\"] { fill: none !important; }\n"
    "[fill=\"#000\"], [fill=\"#000000\"], [fill=\"black\"], .ink { fill: #000000 !important; }";

bool EndsWith(const std::string& text, const std::string& suffix) {
    // Must come first: std::equal walks the whole suffix backwards and would run past the start of
    // a shorter text.
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

bool SizeIsValid(PictureSize size) {
    return size.width > 0 && size.height > 0 && size.width <= PictureLoader::kMaxSide &&
           size.height <= PictureLoader::kMaxSide;
}

// Renders the handle into a width x height picture, on white when onWhite is set.
std::optional<RgbaImage> Render(RsvgHandle* handle, PictureSize size, bool onWhite,
                                std::string& error) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
    // Cairo reports failure through the surface's status instead of a null pointer, and the failed
    // surface is still released.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = "cannot create a drawing surface";
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    cairo_t* cr = cairo_create(surface);
    // A new ARGB32 surface is fully transparent, so without this step undrawn areas keep alpha 0.
    if (onWhite) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    RsvgRectangle viewport{0, 0, double(size.width), double(size.height)};
    GError* gerror = nullptr;
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    // The context is finished with on both paths, so it is released before the result is checked.
    cairo_destroy(cr);
    if (!ok) {
        error = std::string("cannot render SVG: ") + (gerror ? gerror->message : "unknown error");
        if (gerror) g_error_free(gerror);
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Cairo requires a flush before the surface's memory is read directly.
    cairo_surface_flush(surface);
    RgbaImage image(size.width, size.height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < size.height; ++row) {
        // Rows are located by the stride, which may be larger than width * 4.
        const auto* src = reinterpret_cast<const std::uint32_t*>(data + std::size_t(row) * stride);
        for (int x = 0; x < size.width; ++x) {
            // Cairo stores premultiplied ARGB in native 32-bit words.
            const std::uint32_t p = src[x];
            const int a = int(p >> 24);
            std::uint8_t* out = image.At(x, row);
            // A transparent pixel has no color to recover, and dividing by its alpha would be a
            // division by zero.
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            const int channels[3] = {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
            for (int c = 0; c < 3; ++c) {
                // Undoes the premultiplication with rounding: alpha 128 and channel 64 give (64 *
                // 255 + 64) / 128 = 128. The min keeps a channel larger than its alpha from
                // wrapping around in 8 bits.
                out[c] = std::uint8_t(std::min(255, (channels[c] * 255 + a / 2) / a));
            }
            out[3] = std::uint8_t(a);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

// Returns a handle the caller must release with g_object_unref, or null with error set. The
// stylesheet is applied here because it has to be in place before rendering.
RsvgHandle* OpenSvg(const std::vector<std::uint8_t>& bytes, const char* style, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(bytes.data(), bytes.size(), &gerror);
    if (!handle) {
        error = std::string("cannot parse SVG: ") + (gerror ? gerror->message : "unknown error");
        if (gerror) g_error_free(gerror);
        return nullptr;
    }
    if (!rsvg_handle_set_stylesheet(handle, reinterpret_cast<const guint8*>(style),
                                    std::char_traits<char>::length(style), &gerror)) {
        error = std::string("cannot style SVG: ") + (gerror ? gerror->message : "unknown error");
        if (gerror) g_error_free(gerror);
        // Parsing succeeded, so the handle exists and must be released before giving up.
        g_object_unref(handle);
        return nullptr;
    }
    return handle;
}

}  // namespace

// A given size is checked before the file is touched, so the two loaders can rely on it being in
// range.
std::optional<Picture> PictureLoader::Load(const std::string& path, std::optional<PictureSize> size,
                                           std::string& error) {
    if (size && !SizeIsValid(*size)) {
        error = "picture size must be between 1x1 and " + std::to_string(kMaxSide) + "x" +
                std::to_string(kMaxSide);
        return std::nullopt;
    }
    if (EndsWith(path, ".svg")) return LoadSvg(path, size, error);
    if (EndsWith(path, ".png")) return LoadPng(path, size, error);
    error = "unsupported picture " + path + " (expected .svg or .png)";
    return std::nullopt;
}

std::optional<Picture> PictureLoader::LoadSvg(const std::string& path,
                                              std::optional<PictureSize> size, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    // The last read usually comes up short and reports failure, yet its bytes count, hence the
    // gcount test. A file of 70000 bytes arrives as 65536 and then 4464, and the next read gets
    // nothing and ends the loop.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + file.gcount());
        // Checked after each block, so at most one block beyond the limit is ever held.
        if (bytes.size() > kMaxSvgBytes) {
            error = "SVG " + path + " is larger than 16 MB";
            return std::nullopt;
        }
    }

    RsvgHandle* flatHandle = OpenSvg(bytes, kFlatStyle, error);
    if (!flatHandle) return std::nullopt;
    PictureSize target{1024, 1024};
    if (size) {
        target = *size;
    } else {
        double w = 0, h = 0;
        // The SVG may state no size in pixels, or one below a pixel; the 1024 x 1024 default then
        // stays. Otherwise each side is rounded to the nearest pixel, so 299.6 becomes 300.
        if (rsvg_handle_get_intrinsic_size_in_pixels(flatHandle, &w, &h) && w >= 1 && h >= 1) {
            target = {int(w + 0.5), int(h + 0.5)};
        }
        // The picture's own size has not been checked yet, unlike one passed in.
        if (!SizeIsValid(target)) {
            g_object_unref(flatHandle);
            error = "SVG " + path + " has an unsupported size";
            return std::nullopt;
        }
    }
    // Rendered without a white background, so places where nothing is drawn stay transparent
    // instead of looking like a white region.
    std::optional<RgbaImage> flat = Render(flatHandle, target, false, error);
    g_object_unref(flatHandle);
    if (!flat) return std::nullopt;

    RsvgHandle* outlineHandle = OpenSvg(bytes, kOutlineStyle, error);
    if (!outlineHandle) return std::nullopt;
    // Uses the same target as the flat picture so that both match pixel for pixel.
    std::optional<RgbaImage> lines = Render(outlineHandle, target, true, error);
    g_object_unref(outlineHandle);
    if (!lines) return std::nullopt;

    // On white, darkness is line coverage.
    for (std::size_t i = 0; i < lines->pixels.size(); i += 4) {
        std::uint8_t* p = &lines->pixels[i];
        // The weights add up to 1000, so white gives 255 and alpha 0, black gives 0 and alpha 255,
        // and a grey of 128 gives alpha 127. Partly covered edge pixels thus become partly
        // transparent black.
        const int lightness = (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
        p[0] = p[1] = p[2] = 0;
        p[3] = std::uint8_t(255 - lightness);
    }
    return Picture{std::move(*flat), std::move(*lines)};
}

std::optional<Picture> PictureLoader::LoadPng(const std::string& path,
                                              std::optional<PictureSize> size, std::string& error) {
    RgbaImage source;
    if (!PngFile::Read(path, source, error)) return std::nullopt;
    // The header check in PngFile::Read limits the number of pixels, not the length of each side,
    // so the sides are checked here.
    if (!SizeIsValid({source.width, source.height})) {
        error = "PNG " + path + " is larger than " + std::to_string(kMaxSide) + " pixels";
        return std::nullopt;
    }
    RgbaImage flat = source;
    // Each side is scaled on its own, so a size of other proportions stretches the picture.
    if (size && (size->width != source.width || size->height != source.height)) {
        flat = RgbaImage(size->width, size->height);
        for (int row = 0; row < size->height; ++row) {
            // Rounding down keeps the index inside the source: scaling 100 rows to 250, the last
            // row 249 reads row 99. Pixels are copied whole, as averaging neighbours would create
            // colors the picture does not have.
            const int srcRow = int((long long)row * source.height / size->height);
            for (int x = 0; x < size->width; ++x) {
                const int srcX = int((long long)x * source.width / size->width);
                std::copy_n(source.At(srcX, srcRow), 4, flat.At(x, row));
            }
        }
    }
    // The outline of a flat PNG is made by the region finder from its outline pixels.
    return Picture{std::move(flat), RgbaImage()};
}

}  // namespace tools::levels
