#pragma once

// Forward declarations of the user-interface toolkit, for headers that only pass these around.
namespace engine::ui {

class AspectRatioFitter;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class ContentSizeFitter;
class EventSystem;
class Graphic;
class GridLayoutGroup;
class HorizontalLayoutGroup;
class Image;
class LayoutElement;
class LayoutGroup;
class Mask;
class PointerEventData;
class RawImage;
class RectTransform;
class Sprite;
class UIBehaviour;
class VertexHelper;
struct RaycastResult;
struct UIVertex;

}  // namespace engine::ui
