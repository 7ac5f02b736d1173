#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Component.h"
#include "platform/plugins/AndroidJavaObject.h"

namespace colorwood::glow {

class GlowPaint;

// The painter's way to the glow canvas: it creates one "com.nuro.test.GlowPaint" through the
// native bridge when it starts and forwards each operation as the method call of that name.
// Everything is gated on "a glow canvas exists" (the class is registered and its object was
// created), not on the platform, so the desktop paints too. Main thread only.
class NuroNative : public engine::core::Component {
public:
    // The draw modes the canvas takes with "setDrawMode".
    enum class DrawMode { Draw = 0, Erase = 1, Brush = 2, Bucket = 3 };

    bool Exists() const { return m_paint != nullptr && m_paint->IsValid(); }
    // The C++ canvas behind the bridge (tests read its call log), or nullptr.
    std::shared_ptr<GlowPaint> Paint() const;

    void SetContext();
    // texPtr is the canvas texture's id in TextureHandles.
    void Init(int Height, std::span<const std::uint8_t> texture, int texPtr,
              std::span<const std::uint8_t> original, std::span<const std::uint8_t> original2);
    void SetBrush(std::span<const std::uint8_t> bytes);
    void SetSticker(std::span<const std::uint8_t> bytes);
    void SetGlowColor(float r, float g, float b, float a);
    void SetDrawMode(DrawMode mode);
    void OnTouchDown(float x, float y);
    void OnTouchDragg(float x, float y);
    void OnTouchUp(float x, float y);
    void OnTouchUp2();
    void DrawSticker(float x, float y);
    void setLineWidth(float w);
    void Clear();
    void Undo();
    int SaveImage(const std::string& path);
    void CallToast(const std::string& message);
    // Closes the painting on the canvas side: later calls do nothing until the next Init.
    void Reset();

protected:
    void Awake() override;

private:
    std::unique_ptr<engine::plugins::AndroidJavaObject> m_paint;
    engine::plugins::JavaObjectPtr m_resolver;
};

}  // namespace colorwood::glow
