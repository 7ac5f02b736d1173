#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app_shell/camera/RestingTouches.h"
#include "coloring_book/ArtworkWriter.h"
#include "coloring_book/PaintCanvas.h"
#include "coloring_book/UndoHistory.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/EventHandlers.h"

namespace engine::core {
class GameObject;
}
namespace engine::render {
class Camera;
class Texture2D;
}
namespace engine::ui {
class RawImage;
class RectTransform;
class ScrollRect;
class Selectable;
class Toggle;
}  // namespace engine::ui

namespace colorwood {

class AnimatedButton;
class ShareManager;

// The coloring book's canvas controller: one per "Coloring" scene, on the drawing area
// `_CustomSize`, whose touches it turns into fills, brush and pattern strokes and stickers. It
// holds the tool state, the page's pictures and masks (PaintCanvas), the undo history, and the
// operations the tool panel, the item pickers and the scene's buttons call. Reached through
// the weak `instance`, empty once the scene is gone.
//
// Picture positions are pixels of the picture, which has one pixel per canvas unit of the
// drawing area; stamps are drawn into the picture at once through the paint material.
class DrawManager : public engine::core::Component,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IPointerUpHandler {
public:
    enum class PlayMode { Paint = 0, Fill = 1, Pattern = 2, Sticker = 3 };
    enum class Mode { Draw = 0, Zoom = 1 };
    enum class ColorsMode { Glitter = 0, Colors = 1 };
    enum class ToolsType { Brush = 0, Sticker = 1, Pattern = 2 };

    static engine::core::Ref<DrawManager> instance;

    // The brush sizes in pixels, in the order of the size panel's toggles.
    static constexpr std::array<int, 3> BrushSizes{25, 40, 70};
    // Seconds a particle burst lives.
    static constexpr float EffectSeconds = 1.5f;

    // Tool state.
    PlayMode playMode = PlayMode::Paint;
    Mode mode = Mode::Draw;
    ColorsMode colorsMode = ColorsMode::Glitter;
    engine::core::Color _color{1, 0, 0, 1};
    int _BrushSize = 70;
    int _OldBrushSize = 70;
    // A sticker covers StickerSize² pixels on a side.
    int StickerSize = 12;
    float spacing = 3.0f;
    float _Tollerance = 100.0f;
    TelvaDrawing::Vector2Int _CurrentMPos;
    bool isDraging = false;
    bool StarDrawing = false;
    std::vector<engine::core::Vector3> Positions;
    std::vector<engine::core::Vector3> NewPoints;
    engine::core::Vector3 LastPoint;
    engine::core::Vector3 LastDraw;
    // The stamps drawn since the page opened (for tests and the scenario log).
    int stampsDrawn = 0;

    // The page being colored (set by the tool panel before Setup).
    int SelectedCategoryID = 0;
    int SelectedImageID = 0;

    // Scene references.
    engine::core::Ref<engine::ui::RectTransform> _CustomSize;
    // The picture on screen: a child of the drawing area showing the part of the picture the
    // main camera sees there.
    engine::core::Ref<engine::ui::RawImage> PreviewImage;
    // The main camera, whose world units are canvas units: it turns screen positions into
    // picture positions, through the zoom and the drag. Without one the picture is shown whole.
    engine::core::Ref<engine::render::Camera> cam;
    engine::core::Ref<engine::ui::Toggle> BrushToggle;
    engine::core::Ref<engine::ui::Toggle> fillToggle;
    engine::core::Ref<engine::ui::Toggle> PatternToggle;
    engine::core::Ref<engine::ui::Toggle> StickerToggle;
    // The size panel: its first three children are the toggles of BrushSizes, in order.
    engine::core::Ref<engine::ui::RectTransform> BrushSizePanel;
    engine::core::Ref<AnimatedButton> UndoButton;
    engine::core::Ref<AnimatedButton> RedoButton;
    engine::core::Ref<engine::ui::ScrollRect> ToolsScrollRect;
    engine::core::Ref<engine::ui::RectTransform> ColorsParent;
    engine::core::Ref<engine::ui::RectTransform> PatternParent;
    engine::core::Ref<engine::ui::RectTransform> StickerParent;
    engine::core::Ref<engine::core::GameObject> SharePanel;
    engine::core::Ref<engine::ui::RawImage> ShareDisplay;
    // Saves and shares the finished picture that Valide hands over.
    engine::core::Ref<ShareManager> shareManager;
    // Fill a list the first time it is shown (the pattern and sticker buttons of the catalog).
    std::function<void()> BuildPatterns;
    std::function<void()> BuildStickers;
    // Picks the first color without sound (the first color button's Set).
    std::function<void()> PickFirstColor;
    // The particle burst template: a new burst at a screen position (pixels), or null. Its
    // object's scale is the template scale.
    std::function<engine::core::GameObject*(engine::core::Vector3)> Effect;
    // The running burst, empty once it is gone.
    engine::core::Ref<engine::core::GameObject> effectObject;
    // The glitter's sparkle texture.
    std::shared_ptr<engine::render::Texture2D> glitterTexture;

    // The page: its line art fitted into the drawing area. Refused (false, logged) when the
    // drawing area or the page is smaller than 2 x 2 pixels.
    bool Setup(const std::shared_ptr<engine::render::Texture2D>& page);

    // Touch handling (the drawing area's pointer events, screen pixels).
    void ClickDown(engine::core::Vector2 screen);
    void ClickDrag();
    void ClickUp(engine::core::Vector2 screen);
    void MouseDown(engine::core::Vector2 screen);
    void MouseDrag(engine::core::Vector2 screen);
    void MouseUp(engine::core::Vector2 screen);

    // Tools.
    void Brush(bool value);
    void Fill(bool value);
    void PatternMode(bool value);
    void StickerMode(bool value);
    void ZoomMode(bool value);
    void Fill2();
    void Brush2();
    void SetTools(ToolsType type);
    void SizeValue();
    // The size toggle of BrushSizes[index] was switched on. In the brush and pattern tools the
    // stroke takes the size at once; in the fill and sticker tools the brush tool comes on with it.
    // Either way touches paint again (mode Draw).
    void SetBrushSize(int index);
    // A burst of particles at a screen position (pixels) in the color of the last action.
    void SpawEffect(engine::core::Vector3 q);

    // Picked items; item is the picked button's rectangle, brought into view.
    void SetColor(engine::core::Color color, engine::ui::RectTransform* item);
    void SetGlitter(engine::core::Color color, engine::ui::RectTransform* item);
    void SetPatterne(const std::shared_ptr<engine::render::Texture2D>& texture, engine::ui::RectTransform* item);
    void SetSticker(const std::shared_ptr<engine::render::Texture2D>& texture, engine::ui::RectTransform* item);

    // The buttons.
    void Valide();
    void BackToGamePlay();
    void Clear();
    void Undo();
    void Redo();
    void BackWithoutSave();
    void BackToMiniGame1();
    void BackToMiniGame2();

    // Stores the picture as the page's artwork files (only once the page was opened), on the
    // artwork writer's thread: true when the store started. The scene switch that leaves the
    // page waits for it; the scene going away joins it.
    bool RenderYourArt();
    ArtworkWriter& artworkWriter() { return m_writer; }
    void ResetAllSettings();

    // The content x that brings an item at itemX (in the content) into view: clamped to
    // -(contentWidth - viewportWidth)..0, and 0 when the content fits in its viewport.
    static float ScrollTarget(float itemX, float contentWidth, float viewportWidth);

    // The drawing area's rectangle in the main camera's world as the unzoomed view shows it.
    engine::core::Rect PictureRect() const;
    // Shows the part of the picture the camera sees, resampled from the full picture (the
    // preview's rectangle and texture coordinates), after the camera moved.
    void ShowView();
    // The camera's present view half-height and the zoom's largest (canvas units): a burst
    // scaled by their ratio keeps its size on screen at any zoom.
    float ViewSize() const;
    static float LargestViewSize();

    PaintCanvas& canvas() { return m_canvas; }
    UndoHistory& history() { return m_history; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

public:
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

private:
    engine::core::Routine RenderToTexture();
    engine::core::Routine TakeScreenShots(bool first);
    void Snapshot(bool first = false);
    bool ToPicture(engine::core::Vector2 screen, engine::core::Vector2& picture) const;
    void BeginLine(engine::core::Vector3 q);
    void ContinueLine(engine::core::Vector3 q);
    void EndLine();
    void DrawStamp(engine::core::Vector3 q, float size);
    void valideSticker(engine::core::Vector3 q);
    void ChooseTool(PlayMode tool, engine::ui::RectTransform* list, const std::function<void()>& build);
    void SetColorPlayMode();
    void ShowInView(engine::ui::RectTransform* item);
    void RefreshHistoryButtons();
    static void SetInteractable(const engine::core::Ref<AnimatedButton>& button, bool on);
    void Leave(const char* scene);
    engine::core::Color EffectColor() const;
    // A resting palm under the pointer: its marks go and the finger that strokes beside it
    // paints instead (HandOver), until it lifts.
    void FollowMovingFinger();
    void HandOver(int palm, const engine::input::Touch& hand);

    PaintCanvas m_canvas;
    UndoHistory m_history;
    ArtworkWriter m_writer;
    std::shared_ptr<engine::render::Texture2D> m_lineArt;
    std::shared_ptr<engine::render::Texture2D> m_patternTexture;
    std::shared_ptr<engine::render::Texture2D> m_stickerTexture;
    std::shared_ptr<engine::render::Texture2D> m_shareTexture;
    engine::core::Vector2 m_dragPosition;
    bool m_patternsBuilt = false;
    bool m_stickersBuilt = false;
    bool m_leaving = false;
    int m_strokeStart = 0;
    RestingTouches m_rest;
    int m_pointerFinger = -1;  // the finger whose press the drawing area took
    int m_palmFinger = -1;     // that finger, once found resting: its pointer events are ignored
    int m_handFinger = -1;     // the finger painting in its place
};

}  // namespace colorwood
