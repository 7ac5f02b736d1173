/*
 * Builds interface objects in code, with small helpers that create or decorate a rectangle and
 * larger ones put together from them. MakeButton and FlatButton each place a rectangle, give it a
 * face and a label, and attach the callback, while Sky fills its parent with a generated gradient.
 * Positions and sizes are canvas units on the reference that MakeCanvas sets up; FitSafeArea
 * instead turns screen pixels into anchor fractions.
 */
#include "app_shell/kit/SceneKit.h"

#include "app_shell/kit/AnimatedButton.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace colorwood::scenekit {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Vector2;
using namespace engine::ui;

// Maps 0..255 to 0..1 without clamping, so 255 gives 1 and a larger argument goes above it.
Color Rgb(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* canvas = RectTransform::Create(name)->gameObject();
    canvas->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = kReference;
    // At 1 the height alone sets the scale: a 1080 x 2400 screen scales by 1.25 and is only 864
    // units wide, so wide layouts can run past its sides.
    scaler->matchWidthOrHeight = 1.0f;
    return canvas;
}

void MakeEventSystem() { GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

RectTransform* Place(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    RectTransform* rect = RectTransform::Create(name, parent);
    // With both anchors on one point the size delta is the actual size, and the rectangle does not
    // stretch with its parent.
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

RectTransform* Fill(const std::string& name, GameObject* parent, float margin) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin({margin, margin});
    // Measured from the parent's top right corner, so an inset is negative here.
    rect->SetOffsetMax({-margin, -margin});
    return rect;
}

Image* Paint(RectTransform* rect, Color color, bool raycast) {
    Image* image = rect->gameObject()->AddComponent<Image>();
    image->SetColor(color);
    image->raycastTarget = raycast;
    return image;
}

Image* Picture(RectTransform* rect, const std::string& art, Color color, bool raycast) {
    Image* image = Paint(rect, color, raycast);
    // A missing picture is logged by the loader; the image then shows its flat color.
    if (auto texture = engine::io::Resources::LoadTexture("UI/" + art)) image->SetTexture(texture);
    image->SetPreserveAspect(true);
    return image;
}

Text* Label(GameObject* parent, const std::string& text, int size, Color color,
            TextAnchor alignment) {
    RectTransform* rect = Fill("Label", parent, 8);
    Text* label = rect->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->SetResizeTextForBestFit(true);
    // Best fit may shrink the text to a third of its size but not below 8: 64 can go down to 21,
    // while 18 stops at 8.
    label->SetResizeTextMinSize(size / 3 > 8 ? size / 3 : 8);
    label->SetResizeTextMaxSize(size);
    // The label lies over its parent's face and would otherwise catch the touches meant for it.
    label->raycastTarget = false;
    return label;
}

AnimatedButton* MakeButton(const std::string& name, GameObject* parent, Vector2 anchor,
                           Vector2 position, Vector2 size, const std::string& art,
                           const std::string& label, std::function<void()> onClick, bool isClose) {
    RectTransform* rect = Place(name, parent, anchor, position, size);
    Image* face = Picture(rect, art, Color::White(), true);
    // Picture keeps the art's proportions; a button's face has to cover the whole rectangle, so it
    // is stretched instead.
    face->SetPreserveAspect(false);
    if (!label.empty()) Label(rect->gameObject(), label, 64, Color::White());
    auto* button = rect->gameObject()->AddComponent<AnimatedButton>();
    button->isCloseButton = isClose;
    button->onClick.AddListener(std::move(onClick));
    return button;
}

Button* FlatButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                   Vector2 size, Color color, const std::string& caption, int fontSize,
                   std::function<void()> onClick) {
    RectTransform* rect = Place(name, parent, anchor, position, size);
    Image* face = Paint(rect, color, true);
    Text* text = Label(rect->gameObject(), caption, fontSize, Color::White());
    // Label turns best fit on; switching it off keeps the caption at exactly fontSize.
    text->SetResizeTextForBestFit(false);
    auto* button = rect->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(face);
    button->onClick.AddListener(std::move(onClick));
    return button;
}

GameObject* TileGrid(const std::string& name, GameObject* parent, Vector2 cellSize, float spacing,
                     RectOffset padding, int columns) {
    RectTransform* content = RectTransform::Create(name, parent);
    content->SetAnchors({0, 1}, {1, 1});
    // The pivot on the top edge holds that edge in place, so added rows extend the content
    // downwards.
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0, 0});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize(cellSize);
    grid->SetSpacing({spacing, spacing});
    grid->SetPadding(padding);
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(columns);
    grid->SetChildAlignment(TextAnchor::UpperCenter);
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    // The grid reports the height its rows need and the fitter applies it, replacing the zero
    // height set above; the width still follows the parent.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return content->gameObject();
}

void FitSafeArea(RectTransform* panel) {
    const float w = static_cast<float>(engine::input::Screen::width());
    const float h = static_cast<float>(engine::input::Screen::height());
    // A zero screen size would make the divisions below meaningless.
    if (!panel || w <= 0.0f || h <= 0.0f) return;
    const engine::core::Rect safe = engine::input::Screen::safeArea();
    // On a screen 2000 pixels high with a safe area from 100 to 1900, the vertical anchors become
    // 0.05 and 0.95.
    panel->SetAnchorMin({safe.x / w, safe.y / h});
    panel->SetAnchorMax({safe.xMax() / w, safe.yMax() / h});
    // Only the bottom offset is cleared; the left one is written back unchanged and the top and
    // right are not touched.
    panel->SetOffsetMin({panel->offsetMin().x, 0.0f});
}

void Sky(GameObject* parent, Color top, Color bottom) {
    // One picture of the whole gradient, stretched: the screen is filled once, and the bilinear
    // stretch makes the bands melt into each other.
    constexpr int kSteps = 64;
    auto gradient = std::make_shared<engine::render::Texture2D>(1, kSteps);
    // Row 0 is the bottom. Each row takes the color at its middle, so row 0 lies 0.5 / 64 of the
    // way to top and row 63 just short of it.
    for (int y = 0; y < kSteps; ++y)
        gradient->SetPixel32(0, y, engine::core::Color32::FromColor(
                                       Color::Lerp(bottom, top, (y + 0.5f) / kSteps)));
    gradient->Apply();
    RectTransform* sky = Fill("Background", parent);
    // White leaves the gradient's colors untinted, and Paint's default keeps the background from
    // taking touches.
    Paint(sky, Color::White())->SetTexture(std::move(gradient));
}

}  // namespace colorwood::scenekit
