/*
 * Forwards the painter's operations to the canvas object by method name. Awake creates that object
 * if its class is registered, and the forwarding calls check Exists first, so without a canvas
 * they do nothing. SetContext has to run before SaveImage, because it fetches the resolver that
 * SaveImage passes on, and Init comes before strokes can land on a picture.
 */
#include "glow/NuroNative.h"

#include "glow/canvas/GlowPaint.h"
#include "platform/plugins/AndroidJavaClass.h"
#include "platform/plugins/JavaClassRegistry.h"

namespace colorwood::glow {

using engine::plugins::AndroidJavaObject;
using engine::plugins::JavaBytes;
using engine::plugins::JavaObjectPtr;

namespace {

// The bridge is given its own byte array, so the caller's buffer has to live no longer than the
// call.
JavaBytes Copy(std::span<const std::uint8_t> bytes) { return JavaBytes(bytes.begin(), bytes.end()); }

}  // namespace

void NuroNative::Awake() {
    if (!engine::plugins::JavaClassRegistry::Contains(GlowPaint::kClassName)) return;
    m_paint = std::make_unique<AndroidJavaObject>(GlowPaint::kClassName);
}

std::shared_ptr<GlowPaint> NuroNative::Paint() const {
    return m_paint ? m_paint->Native<GlowPaint>() : nullptr;
}

void NuroNative::SetContext() {
    if (!Exists()) return;
    engine::plugins::AndroidJavaClass player(engine::plugins::JavaClassRegistry::kPlayerClass);
    const JavaObjectPtr activity = player.GetStatic<JavaObjectPtr>("currentActivity");
    // Without a current activity neither the context nor the resolver is set, and the canvas keeps
    // what it had.
    if (activity == nullptr) return;
    const JavaObjectPtr context = activity->Call<JavaObjectPtr>("getApplicationContext");
    m_resolver = activity->Call<JavaObjectPtr>("getContentResolver");
    m_paint->Call("setContext", context);
}

void NuroNative::Init(int Height, std::span<const std::uint8_t> texture, int texPtr,
                      std::span<const std::uint8_t> original,
                      std::span<const std::uint8_t> original2) {
    if (!Exists()) return;
    // The first bytes are the painting to start from, which may be a saved one; original and
    // original2 are the untouched line art and its white twin. The texture goes in before
    // initPaint, and the page is drawn last.
    m_paint->Call("SetBitmapFromOrvel", Copy(texture), texPtr);
    m_paint->Call("initPaint");
    m_paint->Call("drawBitmapForDrawing", 0, Height, Copy(original), Copy(original2));
}

void NuroNative::SetBrush(std::span<const std::uint8_t> bytes) {
    if (Exists()) m_paint->Call("SetCustomBrushTexture", Copy(bytes));
}

void NuroNative::SetSticker(std::span<const std::uint8_t> bytes) {
    if (Exists()) m_paint->Call("SetSticker", Copy(bytes));
}

void NuroNative::SetGlowColor(float r, float g, float b, float a) {
    if (Exists()) m_paint->Call("setGlowColor", r, g, b, a);
}

void NuroNative::SetDrawMode(DrawMode mode) {
    if (Exists()) m_paint->Call("setDrawMode", static_cast<int>(mode));
}

void NuroNative::OnTouchDown(float x, float y) {
    if (Exists()) m_paint->Call("touchDown", x, y);
}

void NuroNative::OnTouchDragg(float x, float y) {
    if (Exists()) m_paint->Call("touchDragg", x, y);
}

void NuroNative::OnTouchUp(float x, float y) {
    if (Exists()) m_paint->Call("touchUp", x, y);
}

void NuroNative::OnTouchUp2() {
    if (Exists()) m_paint->Call("touchUp2");
}

void NuroNative::DrawSticker(float x, float y) {
    if (Exists()) m_paint->Call("DrawSticker", x, y);
}

void NuroNative::setLineWidth(float w) {
    if (Exists()) m_paint->Call("setLineWidth", w);
}

void NuroNative::Clear() {
    if (Exists()) m_paint->Call("clearDraw");
}

void NuroNative::Undo() {
    if (Exists()) m_paint->Call("Undo");
}

int NuroNative::SaveImage(const std::string& path) {
    // Without a canvas the answer is 0, the same number as NOTSAVED, which would make a caller try
    // again. GlowShareManager therefore checks Exists before it asks.
    return Exists() ? m_paint->Call<int>("addImageToGallery", path, m_resolver) : 0;
}

void NuroNative::CallToast(const std::string& message) {
    if (Exists()) m_paint->Call("callToast", message, 0);
}

void NuroNative::Reset() {
    // Called straight on the C++ canvas and not by name through the bridge.
    if (std::shared_ptr<GlowPaint> paint = Paint()) paint->Reset();
}

}  // namespace colorwood::glow
