/*
 * Receives painting calls by registered method name, drives a GlowCanvas with them and copies the
 * changed pixels into a texture found by id. A painting starts in three steps: SetBitmapFromOrvel
 * picks the texture and keeps the starting picture, initPaint arms the next step, and
 * drawBitmapForDrawing decodes the pictures and opens the canvas. After that, tool and drawing
 * calls pass through Ready, which ignores them while no canvas is open, and those that draw end in
 * Flush. Each registered call is recorded first, even if it is then ignored.
 */
#include "glow/canvas/GlowPaint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "glow/canvas/TextureHandles.h"
#include "platform/core/Log.h"
#include "platform/io/PngCodec.h"
#include "platform/plugins/AndroidJavaObject.h"
#include "platform/plugins/JavaClassRegistry.h"
#include "platform/plugins/PhotoGallery.h"
#include "platform/render/Texture2D.h"

namespace colorwood::glow {

using engine::core::Log;

namespace {

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Only the length is recorded, which keeps whole pictures out of the call record.
std::string Bytes(std::span<const std::uint8_t> bytes) {
    return "byte[" + std::to_string(bytes.size()) + "]";
}

// A PNG as canvas pixels (bottom row first), or nothing with the reason in `error`.
std::optional<CanvasImage> DecodePicture(std::span<const std::uint8_t> png, std::string& error) {
    // Empty input is answered here so that the log can give a reason of its own.
    if (png.empty()) {
        error = "no bytes";
        return std::nullopt;
    }
    std::optional<engine::io::Image> image = engine::io::PngCodec::Decode(png, engine::io::kSavedPicturePixels, &error);
    if (!image || !image->IsValid()) return std::nullopt;
    CanvasImage picture;
    picture.width = image->width;
    picture.height = image->height;
    picture.pixels.resize(static_cast<std::size_t>(image->width) * image->height);
    // The decoded rows run from the top and the canvas rows from the bottom, so the order is
    // reversed: with height 3, canvas row 0 reads image row 2.
    for (int y = 0; y < image->height; ++y) {
        const std::uint8_t* row =
            image->rgba.data() + static_cast<std::size_t>(image->height - 1 - y) * image->width * 4;
        for (int x = 0; x < image->width; ++x) {
            picture.pixels[static_cast<std::size_t>(y) * image->width + x] = {
                row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
        }
    }
    return picture;
}

std::uint8_t Channel(float value) {
    // NaN is handled first because clamp would pass it on to lround, which has no defined result
    // for it. Otherwise 127.6 gives 128 and -5 gives 0.
    if (std::isnan(value)) return 0;
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

std::string Describe(const CanvasImage& image) {
    return std::to_string(image.width) + "x" + std::to_string(image.height);
}

}  // namespace

void GlowPaint::Register() {
    // The strings are separate from the C++ names, so renaming a method here must leave its
    // registered string unchanged for callers that use it.
    engine::plugins::JavaClassRegistry::Register<GlowPaint>(kClassName)
        .Method("setContext", &GlowPaint::setContext)
        .Method("SetBitmapFromOrvel", &GlowPaint::SetBitmapFromOrvel)
        .Method("initPaint", &GlowPaint::initPaint)
        .Method("drawBitmapForDrawing", &GlowPaint::drawBitmapForDrawing)
        .Method("SetCustomBrushTexture", &GlowPaint::SetCustomBrushTexture)
        .Method("SetSticker", &GlowPaint::SetSticker)
        .Method("setGlowColor", &GlowPaint::setGlowColor)
        .Method("setDrawMode", &GlowPaint::setDrawMode)
        .Method("touchDown", &GlowPaint::touchDown)
        .Method("touchDragg", &GlowPaint::touchDragg)
        .Method("touchUp", &GlowPaint::touchUp)
        .Method("touchUp2", &GlowPaint::touchUp2)
        .Method("DrawSticker", &GlowPaint::DrawSticker)
        .Method("setLineWidth", &GlowPaint::setLineWidth)
        .Method("clearDraw", &GlowPaint::clearDraw)
        .Method("Undo", &GlowPaint::Undo)
        .Method("addImageToGallery", &GlowPaint::addImageToGallery)
        .Method("callToast", &GlowPaint::callToast);
}

GlowPaint::GlowPaint() = default;

void GlowPaint::Record(std::string call) { m_calls.push_back(std::move(call)); }

void GlowPaint::setContext(engine::plugins::JavaObjectPtr context) {
    Record(std::string("setContext(") + (context != nullptr ? context->className() : "null") + ")");
}

void GlowPaint::SetBitmapFromOrvel(std::span<const std::uint8_t> texture, int texPtr) {
    Record("SetBitmapFromOrvel(" + Bytes(texture) + ", " + std::to_string(texPtr) + ")");
    // Resetting before the lookup means that an unknown id closes the old painting too, and the id
    // stays 0 so initPaint cannot arm anything.
    Reset();
    if (TextureHandles::Find(texPtr) == nullptr) {
        Log::Error("GlowPaint: no canvas texture has the id " + std::to_string(texPtr));
        return;
    }
    m_textureId = texPtr;
    // The bytes are copied because the span belongs to the caller, while decoding waits for
    // drawBitmapForDrawing, when the size to compare with is read.
    m_startPng.assign(texture.begin(), texture.end());
}

void GlowPaint::initPaint() {
    Record("initPaint()");
    // An id of 0 stands for no texture chosen, as Reset leaves it.
    m_paintReady = m_textureId != 0;
}

void GlowPaint::drawBitmapForDrawing(int x, int height, std::span<const std::uint8_t> original,
                                     std::span<const std::uint8_t> original2) {
    Record("drawBitmapForDrawing(" + std::to_string(x) + ", " + std::to_string(height) + ", " +
           Bytes(original) + ", " + Bytes(original2) + ")");
    if (!m_paintReady) {
        Log::Error("GlowPaint: drawBitmapForDrawing before SetBitmapFromOrvel and initPaint");
        return;
    }
    // The flag is used up even if a later step fails, so another attempt needs initPaint again.
    m_paintReady = false;
    // This shared pointer keeps the texture alive until the call ends; the member set further down
    // does not, so the texture may go away between calls.
    std::shared_ptr<engine::render::Texture2D> target = TextureHandles::Find(m_textureId);
    if (target == nullptr || target->IsEmpty()) {
        Log::Error("GlowPaint: the canvas texture " + std::to_string(m_textureId) + " is gone");
        return;
    }
    const int w = target->width();
    const int h = target->height();
    // A different height is only logged. The texture decides the size, because Flush copies rows
    // straight into it.
    if (height != h) {
        Log::Error("GlowPaint: the height given is " + std::to_string(height) +
                   ", the canvas texture's is " + std::to_string(h) + "; the texture's is used");
    }
    std::string error;
    // Line art that fails to decode or has another size is dropped, and the canvas then opens on
    // its plain page color.
    std::optional<CanvasImage> page = DecodePicture(original, error);
    if (!page || page->width != w || page->height != h) {
        Log::Error("GlowPaint: the line art " +
                   (page ? "is " + Describe(*page) : "does not decode (" + error + ")") +
                   "; the page is left plain");
        page.reset();
    }
    // Missing walls are not reported, since Open takes the regions from the page instead.
    std::optional<CanvasImage> walls = DecodePicture(original2, error);
    if (!walls || walls->width != w || walls->height != h) walls.reset();
    std::optional<CanvasImage> start = DecodePicture(m_startPng, error);
    if (!start || start->width != w || start->height != h) {
        Log::Error("GlowPaint: the starting picture " +
                   (start ? "is " + Describe(*start) : "does not decode (" + error + ")") +
                   ", not " + std::to_string(w) + "x" + std::to_string(h) +
                   "; the line art is used");
        start.reset();
    }
    // The starting picture serves one opening. Arming and drawing again without a new
    // SetBitmapFromOrvel starts from the line art.
    m_startPng.clear();
    // A dropped picture is passed as an empty image, which fails the canvas's size check and
    // selects its fallback.
    if (!m_canvas.Open(w, h, start.value_or(CanvasImage{}), page.value_or(CanvasImage{}),
                       walls.value_or(CanvasImage{}))) {
        Log::Error("GlowPaint: a canvas of " + std::to_string(w) + "x" + std::to_string(h) +
                   " cannot be opened");
        return;
    }
    // The target must be set before Flush, which closes the painting if it cannot lock one. Open
    // has marked everything as changed, so this first Flush fills the whole texture.
    m_target = target;
    Flush();
}

void GlowPaint::SetCustomBrushTexture(std::span<const std::uint8_t> png) {
    Record("SetCustomBrushTexture(" + Bytes(png) + ")");
    if (!Ready()) return;
    std::string error;
    std::optional<CanvasImage> picture = DecodePicture(png, error);
    if (!picture) {
        Log::Error("GlowPaint: the brush does not decode (" + error + "); a round tip is used");
        // An empty tip replaces the earlier one, so a brush that fails to decode does not leave
        // the old shape in use.
        m_canvas.SetBrush({});
        return;
    }
    // The tip's shape is its alpha; a tip without transparency gives its shape by brightness.
    const bool opaque = std::all_of(picture->pixels.begin(), picture->pixels.end(),
                                    [](const GlowCanvas::Pixel& p) { return p.a == 255; });
    BrushTip tip{picture->width, picture->height, {}};
    tip.coverage.reserve(picture->pixels.size());
    for (const GlowCanvas::Pixel& p : picture->pixels) {
        // The weights add up to 256, so the shift by 8 keeps white at 255; pure red gives 255 · 77
        // >> 8 = 76. Black parts of an opaque tip get no coverage.
        tip.coverage.push_back(opaque ? static_cast<std::uint8_t>((p.r * 77 + p.g * 150 + p.b * 29) >> 8)
                                      : p.a);
    }
    m_canvas.SetBrush(std::move(tip));
}

void GlowPaint::SetSticker(std::span<const std::uint8_t> png) {
    Record("SetSticker(" + Bytes(png) + ")");
    if (!Ready()) return;
    std::string error;
    std::optional<CanvasImage> picture = DecodePicture(png, error);
    if (!picture) {
        // Unlike the brush, a sticker that fails to decode leaves the previous one in place.
        Log::Error("GlowPaint: the sticker does not decode (" + error + ")");
        return;
    }
    m_canvas.SetSticker(std::move(*picture));
}

void GlowPaint::setGlowColor(float r, float g, float b, float a) {
    Record("setGlowColor(" + Number(r) + ", " + Number(g) + ", " + Number(b) + ", " + Number(a) +
           ")");
    if (!Ready()) return;
    // Channels are expected in 0 to 255, not 0 to 1. The alpha argument is recorded but has no
    // effect on the color.
    m_canvas.SetColor({Channel(r), Channel(g), Channel(b), 255});
}

void GlowPaint::setDrawMode(int mode) {
    Record("setDrawMode(" + std::to_string(mode) + ")");
    if (!Ready()) return;
    // The bounds must match the values of DrawMode, since the cast below checks nothing. A
    // rejected mode keeps the current one.
    if (mode < 0 || mode > 3) {
        Log::Error("GlowPaint: there is no draw mode " + std::to_string(mode));
        return;
    }
    m_canvas.SetDrawMode(static_cast<GlowCanvas::DrawMode>(mode));
}

void GlowPaint::touchDown(float x, float y) {
    Record("touchDown(" + Number(x) + ", " + Number(y) + ")");
    if (!Ready()) return;
    // The canvas call comes before Flush, which picks up the rectangle it marked. The other
    // drawing methods follow the same pattern.
    m_canvas.TouchDown({x, y});
    Flush();
}

void GlowPaint::touchDragg(float x, float y) {
    Record("touchDragg(" + Number(x) + ", " + Number(y) + ")");
    if (!Ready()) return;
    m_canvas.TouchDragg({x, y});
    Flush();
}

void GlowPaint::touchUp(float x, float y) {
    Record("touchUp(" + Number(x) + ", " + Number(y) + ")");
    if (!Ready()) return;
    m_canvas.TouchUp({x, y});
    Flush();
}

void GlowPaint::touchUp2() {
    Record("touchUp2()");
    if (!Ready()) return;
    m_canvas.TouchUp2();
    Flush();
}

void GlowPaint::DrawSticker(float x, float y) {
    Record("DrawSticker(" + Number(x) + ", " + Number(y) + ")");
    if (!Ready()) return;
    m_canvas.DrawSticker({x, y});
    Flush();
}

void GlowPaint::setLineWidth(float width) {
    Record("setLineWidth(" + Number(width) + ")");
    if (!Ready()) return;
    // Setting a tool changes no pixels, so there is nothing to flush.
    m_canvas.SetLineWidth(width);
}

void GlowPaint::clearDraw() {
    Record("clearDraw()");
    if (!Ready()) return;
    m_canvas.Clear();
    Flush();
}

void GlowPaint::Undo() {
    Record("Undo()");
    if (!Ready()) return;
    m_canvas.Undo();
    Flush();
}

int GlowPaint::addImageToGallery(std::string path, engine::plugins::JavaObjectPtr resolver) {
    Record("addImageToGallery(" + path + ", " +
           (resolver != nullptr ? resolver->className() : std::string("null")) + ")");
    // The gallery name is what follows the last slash, "/a/b/pic.png" giving "pic.png"; a path
    // without a slash is used whole.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    bool saved = false;
    // The callback writes to a local variable by reference and the result is read straight
    // afterwards, so it has to run before this call returns. Without a reported success the answer
    // is 2.
    engine::plugins::PhotoGallery::SaveImageFileToGallery(
        path, "My Art", name, [&saved](bool success, const std::string&) { saved = success; });
    return saved ? 1 : 2;
}

void GlowPaint::callToast(std::string message, int duration) {
    Record("callToast(" + message + ", " + std::to_string(duration) + ")");
    // The message is kept and logged; the duration appears only in the call record.
    m_toast = message;
    Log::Info("Toast: " + message);
}

// Goes back to the state before SetBitmapFromOrvel, so a new painting needs all three opening
// steps again.
void GlowPaint::Reset() {
    m_canvas.Close();
    m_target.reset();
    m_textureId = 0;
    m_paintReady = false;
    m_startPng.clear();
}

// Not just a test: if the texture has gone, it closes the painting, and later calls stop at the
// first line without logging again.
bool GlowPaint::Ready() {
    if (!m_canvas.IsOpen()) return false;
    if (m_target.expired()) {
        Log::Info("GlowPaint: the canvas texture is gone; the painting is closed");
        Reset();
        return false;
    }
    return true;
}

void GlowPaint::Flush() {
    const engine::render::RectInt dirty = m_canvas.TakeDirty();
    // Calls that changed nothing end here, so the texture is not marked as changed for them.
    if (dirty.IsEmpty()) return;
    std::shared_ptr<engine::render::Texture2D> target = m_target.lock();
    // The sizes must match because one index, computed from the canvas width, addresses both pixel
    // arrays below. With another width the rows would land in the wrong place.
    if (target == nullptr || target->width() != m_canvas.width() ||
        target->height() != m_canvas.height()) {
        Log::Error("GlowPaint: the canvas texture is gone or changed size; the painting is closed");
        Reset();
        return;
    }
    std::span<engine::core::Color32> out = target->Pixels();
    std::span<const GlowCanvas::Pixel> pixels = m_canvas.Pixels();
    // Both sides store the bottom row first, so rows are copied without a flip, and only within
    // the changed rectangle.
    for (int y = dirty.y; y < dirty.yMax(); ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * m_canvas.width() + dirty.x;
        std::copy_n(pixels.data() + at, dirty.width, out.data() + at);
    }
    target->MarkChanged();
}

}  // namespace colorwood::glow
