#pragma once

#include <memory>
#include <vector>

#include "app_shell/camera/RestingTouches.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class Image;
class RawImage;
class RectTransform;
}  // namespace engine::ui

namespace colorwood::glow {

class ColorsManager;
class NuroNative;
class SelectTools;

// The glow painter: the paint panel of the glow scene. It turns the chosen line art into the
// canvas's pictures, opens the glow canvas on them, shows the canvas texture, turns the first
// touch into canvas strokes and saves the painting for its tile. `instance` is set while the
// panel is up and empty once it is gone.
class Painter : public engine::core::Component {
public:
    enum class Mode { GlowDraw = 0, Eraser = 1, Sticker = 2, Bucket = 3, Brush = 4 };

    static engine::core::Ref<Painter> instance;

    engine::core::Color32 PaintColor{255, 255, 255, 255};
    Mode mode = Mode::GlowDraw;
    // The canvas size in pixels (the canvas rectangle on screen).
    int SizeX = 0;
    int SizeY = 0;
    // The canvas (line art in the line color, then the painting) and the line art in white.
    std::shared_ptr<engine::render::Texture2D> texture;
    std::shared_ptr<engine::render::Texture2D> OriginTexture;
    std::shared_ptr<engine::render::Texture2D> BrushTexture;
    // The picture to paint (white lines on a transparent ground) and the line color.
    std::shared_ptr<engine::render::Texture2D> OriginImage;
    engine::core::Color getColor{0.78f, 0.74f, 1.0f, 1.0f};
    bool isModified = false;
    bool isOutside = false;
    bool isZomming = false;
    bool IeFinished = false;
    engine::core::Vector2 texturePos;

    engine::core::Ref<engine::ui::RectTransform> CustomPanel;
    engine::core::Ref<engine::ui::RawImage> DrawImage;
    engine::core::Ref<engine::core::GameObject> WaitPanel;
    engine::core::Ref<engine::ui::Image> FillLoading;
    engine::core::Ref<engine::core::GameObject> TopBar;
    engine::core::Ref<engine::core::GameObject> SizeLinePanel;
    engine::core::Ref<engine::core::GameObject> SavePanel;
    // The two-finger zoom hint, shown the first time the painter ever opens.
    engine::core::Ref<engine::core::GameObject> ZoomtutoPanel;
    engine::core::Ref<engine::core::GameObject> ColorContent;
    engine::core::Ref<engine::core::GameObject> StickerContent;
    std::vector<engine::core::Ref<SelectTools>> Tools;
    engine::core::Ref<ColorsManager> colorsManager;
    engine::core::Ref<NuroNative> nuro;

    // Opens the picture in OriginImage (the gallery has set it): the set-up routine.
    void Play();
    void Undo();
    void ClearDraw();
    // w: the stroke width in canvas pixels.
    void setLineWidth(float w);
    void ShowSavePanel();
    void SaveAndBack();
    void BackWithoutSave();
    // Hands a copy of the painting to the gallery's share panel.
    void ShareClick();
    void ActiveSizeLinePanel(bool hide);
    void SelectTheColor();
    void InitTools();
    void GenerateColors();
    void GenerateStickers();
    void HideAllContent();
    // Lets go of the strip's color (a pinch starts the zoom mode); SelectTheColor takes it back.
    void DesactivateAllColors();
    // The view: a screen point in the view's units at rest (the canvas's centre 0, its
    // half-height 5), the canvas's width ÷ height, and the part of the canvas the glow camera
    // sees (centre and scale of its view) shown on screen, resampled from the full canvas.
    engine::core::Vector2 RestPoint(engine::core::Vector2 screen) const;
    float CanvasAspect() const;
    void ShowView(engine::core::Vector2 centre, float scale);
    static constexpr float kViewHalfHeight = 5.0f;
    // A copy of the canvas as shown.
    std::shared_ptr<engine::render::Texture2D> MaterialToTexture() const;
    // Whether a stroke is open on the canvas.
    bool IsStroking() const { return m_stroking; }
    int CanvasTextureId() const { return m_textureId; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::core::Routine Setup();
    void Progress(float to, float seconds);
    // Fills texture and OriginTexture from OriginImage at the canvas size.
    void CaptureLineArt();
    // The touch position in canvas pixels, when it lies on the canvas.
    bool CanvasPoint(engine::core::Vector2 screen, engine::core::Vector2& canvas) const;
    void CloseStroke();
    void SlideTopBar(bool up);

    int m_textureId = 0;
    bool m_stroking = false;
    bool m_ready = false;
    int m_strokeFinger = -1;
    RestingTouches m_rest;
};

}  // namespace colorwood::glow
