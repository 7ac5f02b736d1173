#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/TextAnchor.h"

namespace engine::core {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace colorwood {

class AnimatedButton;

// Small building blocks shared by the app's scene builders: canvases on the app's portrait
// reference, anchored rectangles, pictures from the interface art, labels and buttons.
namespace scenekit {

// Every screen is laid out on a 1080 x 1920 portrait reference, matched by height.
inline constexpr engine::core::Vector2 kReference{1080.0f, 1920.0f};

engine::core::Color Rgb(int r, int g, int b, int a = 255);

// A root canvas named name, scaled to the reference; sortingOrder puts it above lower ones.
engine::core::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// The scene's event system (one per scene).
void MakeEventSystem();

// A rectangle under parent anchored at anchor (0..1 of the parent), its centre offset by
// position canvas units from there.
engine::ui::RectTransform* Place(const std::string& name, engine::core::GameObject* parent,
                                 engine::core::Vector2 anchor, engine::core::Vector2 position,
                                 engine::core::Vector2 size);
// A rectangle stretched over its parent, inset by margin canvas units on every side.
engine::ui::RectTransform* Fill(const std::string& name, engine::core::GameObject* parent,
                                float margin = 0.0f);
// A flat-colored image on rect; raycast says whether it takes touches.
engine::ui::Image* Paint(engine::ui::RectTransform* rect, engine::core::Color color,
                         bool raycast = false);
// An image of the interface art "UI/<art>" (tinted by color) on rect.
engine::ui::Image* Picture(engine::ui::RectTransform* rect, const std::string& art,
                           engine::core::Color color = {1, 1, 1, 1}, bool raycast = false);
// A label filling parent (inset by 8), in the app's font.
engine::ui::Text* Label(engine::core::GameObject* parent, const std::string& text, int size,
                        engine::core::Color color,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);

// A big rounded button named name: the art "UI/<art>", a label and an AnimatedButton that
// runs onClick 0.1 s after touch-down. isClose makes it sound as a back button.
AnimatedButton* MakeButton(const std::string& name, engine::core::GameObject* parent,
                           engine::core::Vector2 anchor, engine::core::Vector2 position,
                           engine::core::Vector2 size, const std::string& art,
                           const std::string& label, std::function<void()> onClick,
                           bool isClose = false);

// A flat button named name: a face of color with a caption of fontSize, an engine button that
// runs onClick on a tap (no sound, no squash: the gate's and the info panels' keys).
engine::ui::Button* FlatButton(const std::string& name, engine::core::GameObject* parent,
                               engine::core::Vector2 anchor, engine::core::Vector2 position,
                               engine::core::Vector2 size, engine::core::Color color,
                               const std::string& caption, int fontSize,
                               std::function<void()> onClick);

// The content of a vertical scroll view of tiles, named name under parent: stretched across the
// top of parent, growing downwards to fit its rows of `columns` cells of cellSize, spacing apart,
// inside padding (left, right, top, bottom).
engine::core::GameObject* TileGrid(const std::string& name, engine::core::GameObject* parent,
                                   engine::core::Vector2 cellSize, float spacing,
                                   engine::ui::RectOffset padding, int columns = 3);

// Fits each panel into the screen's safe area: anchor minimum = safe-area position / screen
// size, anchor maximum = (safe-area position + safe-area size) / screen size, bottom offset 0.
// Nothing happens while the screen has no size.
void FitSafeArea(engine::ui::RectTransform* panel);

// A soft sky of horizontal bands from top to bottom color, filling parent.
void Sky(engine::core::GameObject* parent, engine::core::Color top, engine::core::Color bottom);

}  // namespace scenekit
}  // namespace colorwood
