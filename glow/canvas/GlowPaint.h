#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "glow/canvas/GlowCanvas.h"
#include "platform/plugins/JavaValue.h"
#include "platform/render/Forward.h"

namespace colorwood::glow {

// The glow canvas as the painter reaches it: the class "com.nuro.test.GlowPaint" behind the
// native bridge, with the painter's calls by name and with their Java argument types. Byte
// arrays are PNG files; x, y are canvas pixels from the bottom-left corner; the texture the
// painting is drawn into comes as an id of TextureHandles, and every change is copied into
// that texture's changed rectangle at once.
//
// Until a painting is opened (SetBitmapFromOrvel, initPaint, drawBitmapForDrawing) and after
// Reset or once the texture is gone, every call does nothing. Every call received is written
// to CallLog(), so tests can read what the painter sent, in order. Main thread only.
class GlowPaint {
public:
    static constexpr const char* kClassName = "com.nuro.test.GlowPaint";

    // Registers the class with the bridge (again, if it was already).
    static void Register();

    GlowPaint();

    // The bridge's methods.
    void setContext(engine::plugins::JavaObjectPtr context);
    void SetBitmapFromOrvel(std::span<const std::uint8_t> texture, int texPtr);
    void initPaint();
    void drawBitmapForDrawing(int x, int height, std::span<const std::uint8_t> original,
                              std::span<const std::uint8_t> original2);
    void SetCustomBrushTexture(std::span<const std::uint8_t> png);
    void SetSticker(std::span<const std::uint8_t> png);
    void setGlowColor(float r, float g, float b, float a);
    void setDrawMode(int mode);
    void touchDown(float x, float y);
    void touchDragg(float x, float y);
    void touchUp(float x, float y);
    void touchUp2();
    void DrawSticker(float x, float y);
    void setLineWidth(float width);
    void clearDraw();
    void Undo();
    // Copies the PNG or JPEG file at path into the photo gallery's album "My Art": 1 when
    // saved, 2 when it could not be (no such file, not a picture, no room).
    int addImageToGallery(std::string path, engine::plugins::JavaObjectPtr resolver);
    void callToast(std::string message, int duration);

    // Forgets the painting (the painter leaving); calls do nothing until the next opening.
    void Reset();
    bool IsOpen() const { return m_canvas.IsOpen(); }
    const GlowCanvas& Canvas() const { return m_canvas; }
    // Every call received, as "name(arguments)": "setDrawMode(0)", "touchDown(12, 40.5)",
    // "SetSticker(byte[812])".
    const std::vector<std::string>& CallLog() const { return m_calls; }
    // The last message callToast showed.
    const std::string& Toast() const { return m_toast; }

private:
    void Record(std::string call);
    // True when a painting is open and its texture still exists; resets otherwise.
    bool Ready();
    // Copies the canvas's changed rectangle into the texture.
    void Flush();

    GlowCanvas m_canvas;
    std::vector<std::string> m_calls;
    std::string m_toast;
    std::vector<std::uint8_t> m_startPng;
    int m_textureId = 0;
    bool m_paintReady = false;
    std::weak_ptr<engine::render::Texture2D> m_target;
};

}  // namespace colorwood::glow
