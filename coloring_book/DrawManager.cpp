/*
 * Turns touches on the coloring page into paint on a canvas, and keeps the undo history, the tool
 * choice and the saved picture in step with it. Setup prepares the page and starts
 * RenderToTexture, which opens the canvas and then sets StarDrawing, the flag the painting methods
 * wait for. Pointer events, or FollowMovingFinger when a palm rests on the screen, lead through
 * ClickDown, Update and ClickUp to MouseDown, MouseDrag and MouseUp, where playMode picks stroke,
 * fill or sticker. Finished actions queue a history picture for the next frame. Leave saves,
 * closes the canvas and switches scene, in that order.
 */
#include "coloring_book/DrawManager.h"

#include <algorithm>
#include <cmath>

#include "app_shell/keys/SceneNames.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/Globale.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/sound/SoundManager.h"
#include "app_shell/camera/ViewWindow.h"
#include "coloring_book/ActionBurst.h"
#include "coloring_book/CameraZoom.h"
#include "coloring_book/PaintShader.h"
#include "coloring_book/ShareManager.h"
#include "coloring_book/TextureStore.h"
#include "drawing_lib/DrawPoints.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::render::Texture2D;
using engine::ui::RectTransform;

Ref<DrawManager> DrawManager::instance;

namespace {

// The drawing library has a vector type of its own, so stroke points are copied field by field on
// the way in and back out.
TelvaDrawing::Vector3 ToDrawing(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromDrawing(TelvaDrawing::Vector3 v) { return {v.x, v.y, v.z}; }

// The page fitted (aspect kept, centred) on white paper of w x h pixels: the line art as the
// line-art camera would draw it into CanvasRenderer.
std::shared_ptr<Texture2D> FitPage(const Texture2D& page, int w, int h) {
    engine::render::RenderTexture target(w, h);
    target.Clear(Color::White());
    // The smaller ratio makes the whole page fit. A 1000x2000 page in an 800x800 area gets
    // min(0.8, 0.4) = 0.4, so it is drawn 400x800 with white margins of 200 on the left and right.
    const float scale = std::min(static_cast<float>(w) / static_cast<float>(page.width()),
                                 static_cast<float>(h) / static_cast<float>(page.height()));
    const float fw = static_cast<float>(page.width()) * scale;
    const float fh = static_cast<float>(page.height()) * scale;
    // The filter mode is changed on a copy, as the caller's page is const and must keep its own
    // setting.
    auto source = std::make_shared<Texture2D>(page);
    source->filterMode = engine::render::FilterMode::Bilinear;
    engine::render::Material copy(engine::render::Shader::BlitCopy());
    copy.SetMainTexture(source);
    const auto quad = engine::render::Mesh::Quad({(static_cast<float>(w) - fw) * 0.5f, (static_cast<float>(h) - fh) * 0.5f, fw, fh});
    engine::render::Graphics::DrawMeshNow(quad, engine::core::Matrix4x4::Identity(), copy, target);
    auto fitted = std::make_shared<Texture2D>(w, h);
    // The render target ends with this function, so its pixels are copied into a texture that
    // outlives it.
    fitted->SetPixels32(target.ColorBuffer().Pixels());
    fitted->name = page.name;
    fitted->Apply();
    return fitted;
}

}  // namespace

void DrawManager::Awake() { instance = Ref<DrawManager>(this); }

// Leave has already started the save and closed the canvas when m_leaving is set, so the picture
// is stored here just for the other ways out.
void DrawManager::OnDestroy() {
    // The window closing (or any other way out) keeps the child's picture as well.
    if (StarDrawing && !m_leaving) RenderYourArt();
    // Whatever is being stored lands before the scene (or the app) goes.
    m_writer.Wait();
    m_canvas.Close();
}

// Returns false, with nothing started, when the scene is being left or the sizes are unusable. On
// true the page is not paintable yet: the canvas opens at the end of the frame in RenderToTexture.
bool DrawManager::Setup(const std::shared_ptr<Texture2D>& page) {
    if (m_leaving) return false;
    // The area's size is cut to whole pixels, so 799.6 becomes 799. A missing area counts as 0 and
    // is turned down by the check below.
    const int w = _CustomSize ? static_cast<int>(_CustomSize->rect().width) : 0;
    const int h = _CustomSize ? static_cast<int>(_CustomSize->rect().height) : 0;
    if (!page || page->width() < 2 || page->height() < 2 || w < 2 || h < 2) {
        Log::Error("Coloring: the page is " + std::to_string(page ? page->width() : 0) + "x" +
                   std::to_string(page ? page->height() : 0) + " pixels in a drawing area of " + std::to_string(w) +
                   "x" + std::to_string(h) + ", too small to color; back to the pages");
        return false;
    }
    // The line art must exist before Fill2, which works out the fill's brush size from its width
    // and height.
    m_lineArt = FitPage(*page, w, h);
    Fill2();
    SetInteractable(UndoButton, false);
    SetInteractable(RedoButton, false);
    isDraging = false;
    m_history.Allocate(w, h);
    m_rest.Clear();
    m_rest.SetTravel(RestingTouches::RestingTravel(engine::render::Screen::width(), engine::render::Screen::height()));
    // Finger ids count from 0 in the tests of this class, so -1 stands for no finger.
    m_pointerFinger = m_palmFinger = m_handFinger = -1;
    StartCoroutine(RenderToTexture());
    return true;
}

// Opens the canvas and brings it to the state chosen so far. The order matters: material, then
// picture, then the first history entry, then StarDrawing.
engine::core::Routine DrawManager::RenderToTexture() {
    co_await engine::core::WaitForEndOfFrame();
    if (!m_canvas.Open(*m_lineArt, _Tollerance, SelectedImageID == 0)) co_return;
    engine::render::Material& paint = m_canvas.paintMaterial();
    // Picks made before the canvas opened live on in the fields, and are written to the material
    // here so that the first touch paints with them.
    paint.SetColor("_Color", _color);
    SetColorPlayMode();
    if (glitterTexture) paint.SetTexture("_GlitterTex", glitterTexture);
    if (m_patternTexture) paint.SetTexture("_PatterneTex", m_patternTexture);
    if (m_stickerTexture) paint.SetTexture("_StickerTex", m_stickerTexture);
    // Pattern and sticker come after SetColorPlayMode, because they overwrite the same _PlayMode
    // value. The other way round the color mode would win.
    if (playMode == PlayMode::Pattern) paint.SetInt("_PlayMode", PaintShader::Pattern);
    if (playMode == PlayMode::Sticker) paint.SetInt("_PlayMode", PaintShader::Sticker);
    // This is a reference to the canvas's own buffer, so a stored picture is loaded straight into
    // the canvas with no copy afterwards.
    Texture2D& picture = m_canvas.DrawRenderer()->ColorBuffer();
    switch (TextureStore::LoadPicture(SelectedCategoryID, SelectedImageID, picture)) {
    case TextureStore::LoadResult::Loaded:
    case TextureStore::LoadResult::Scaled:
        Log::Info("Coloring: page " + TextureStore::ImageTag(SelectedCategoryID, SelectedImageID) +
                  " opens as it was left");
        break;
    default:
        m_canvas.Clear();
        break;
    }
    // Taken after the load or the clear, so the history starts from the page as the child finds
    // it.
    m_history.TakeScreenShot(*m_canvas.DrawRenderer(), true);
    RefreshHistoryButtons();
    if (PreviewImage) PreviewImage->SetTexture(m_canvas.DrawRenderer()->ColorTexture());
    ShowView();
    // From here on touches paint and RenderYourArt agrees to save. Set any earlier, a touch could
    // reach a canvas without its picture or history.
    StarDrawing = true;
    Log::Info("Coloring: page ready, " + std::to_string(m_canvas.width()) + "x" + std::to_string(m_canvas.height()));
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
}

// The wait of one frame gives the page time to be closed, so the canvas is tested again before its
// renderer is used.
engine::core::Routine DrawManager::TakeScreenShots(bool first) {
    co_await engine::core::NextFrame();
    if (!m_canvas.IsOpen()) co_return;
    m_history.TakeScreenShot(*m_canvas.DrawRenderer(), first);
    RefreshHistoryButtons();
}

// Returns at once; the picture is taken in the next frame, and the undo and redo buttons change
// then too.
void DrawManager::Snapshot(bool first) { StartCoroutine(TakeScreenShots(first)); }

void DrawManager::SetInteractable(const Ref<AnimatedButton>& button, bool on) {
    if (!button) return;
    button->interactable = on;
    // A button that does nothing now looks faded.
    if (auto* image = button->gameObject()->GetComponent<engine::ui::Image>()) {
        Color c = image->color();
        c.a = on ? 1.0f : 0.35f;
        image->SetColor(c);
    }
}

void DrawManager::RefreshHistoryButtons() {
    SetInteractable(UndoButton, m_history.CanUndo());
    SetInteractable(RedoButton, m_history.CanRedo());
}

// Gives the drawing area's place in the world as it would be with the camera centred and unzoomed.
// The live camera is left alone; a copy of its view is changed. Both ShowView and ToPicture
// measure against this fixed rectangle, so zoom and drag do not shift the picture's coordinates.
engine::core::Rect DrawManager::PictureRect() const {
    // The empty rectangle tells callers that no mapping exists; they test its width before
    // dividing by it.
    if (!_CustomSize || !cam) return {};
    engine::render::CameraView rest = cam->View();
    rest.position = {0.0f, 0.0f, rest.position.z};
    // A starting size of 0 or less cannot be used, so the camera's present size stands in for it.
    if (CameraZoom::initialOrthographicSize > 0.0f) rest.orthographicSize = CameraZoom::initialOrthographicSize;
    const engine::core::Rect screen = _CustomSize->GetScreenRect();
    const Vector3 low = rest.ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    const Vector3 high = rest.ScreenToWorldPoint({screen.xMax(), screen.yMax(), 0.0f});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Without a camera the starting size is reported, which amounts to no zoom.
float DrawManager::ViewSize() const { return cam ? cam->orthographicSize : CameraZoom::initialOrthographicSize; }

float DrawManager::LargestViewSize() { return CameraZoom::cameraScope.y; }

// Shows zoom and drag by resizing the preview and choosing the part of the texture it displays. It
// has to run again after the camera moves, or ToPicture would map touches to other places than the
// ones seen.
void DrawManager::ShowView() {
    if (!PreviewImage || !_CustomSize) return;
    auto* shown = PreviewImage->gameObject()->GetComponent<RectTransform>();
    if (!shown) return;
    const engine::core::Rect picture = PictureRect();
    // Starts as the whole picture at full UV range, which is what stays on screen if there is no
    // camera or no known starting size.
    ViewWindow window{picture, {0, 0, 1, 1}, true};
    if (cam && picture.width > 0.0f && CameraZoom::initialOrthographicSize > 0.0f) {
        const Vector3 c = cam->transform()->position();
        // The last argument is the share of the picture's scale in view: a camera size of 250
        // against a starting 500 gives 0.5, half the width and half the height.
        window = ViewWindow::Of(picture, {c.x, c.y}, cam->orthographicSize / CameraZoom::initialOrthographicSize);
    }
    if (!window.visible) {
        // A zero size hides the preview while its object stays active, so the next call can bring
        // it back by size alone.
        shown->SetSizeDelta({0, 0});
        return;
    }
    // World units are the drawing area's own units (canvas units), so the part in view is placed
    // in the area by its offset from the area's centre.
    shown->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    shown->SetPivot({0.5f, 0.5f});
    shown->SetAnchoredPosition(window.shown.center() - picture.center());
    shown->SetSizeDelta({window.shown.width, window.shown.height});
    if (!(PreviewImage->uvRect() == window.uv)) PreviewImage->SetUVRect(window.uv);
}

// Converts a screen point to canvas pixels and returns false if it cannot. The result is not
// limited to the canvas: a point beside the picture gives values below 0 or past the size, and
// callers clamp where they need a real pixel.
bool DrawManager::ToPicture(Vector2 screen, Vector2& picture) const {
    if (!_CustomSize || !m_canvas.IsOpen()) return false;
    const engine::core::Rect rest = PictureRect();
    if (cam && rest.width > 0.0f && rest.height > 0.0f) {
        // Screen to the camera's world (through the zoom and the drag), then to the picture,
        // which lies over the drawing area at rest.
        const Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
        // The share of the way across the resting rectangle is scaled to pixels. With the
        // rectangle from -400 to 400 and a canvas 800 wide, world x 100 gives 500 / 800 * 800 =
        // 500.
        picture = {(world.x - rest.x) / rest.width * static_cast<float>(m_canvas.width()),
                   (world.y - rest.y) / rest.height * static_cast<float>(m_canvas.height())};
        // MouseDown casts these values to int, which is undefined for NaN or infinity, so such
        // points are refused.
        return std::isfinite(picture.x) && std::isfinite(picture.y);
    }
    Vector2 local;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(_CustomSize.Get(), screen, nullptr, local))
        return false;
    // Local points are taken from the middle of the area, so half the canvas is added: on a width
    // of 800, local x -400 becomes 0.
    picture = {local.x + static_cast<float>(m_canvas.width()) * 0.5f, local.y + static_cast<float>(m_canvas.height()) * 0.5f};
    return true;
}

// While a palm is being left out, pointer events are ignored here and in OnDrag and OnPointerUp,
// and FollowMovingFinger feeds the painting instead.
void DrawManager::OnPointerDown(engine::ui::PointerEventData& eventData) {
    if (m_palmFinger >= 0) return;
    // The press is the first touch's, or the one that began where the press is.
    m_pointerFinger = -1;
    // The first touch is the fallback. A later touch that began exactly at the event's position
    // replaces it. With no touches, as with a mouse, the finger stays -1 and the palm logic keeps
    // out.
    for (int i = 0; i < engine::input::Input::touchCount(); ++i) {
        const engine::input::Touch t = engine::input::Input::GetTouch(i);
        if (m_pointerFinger < 0 || (t.phase == engine::input::TouchPhase::Began && t.position == eventData.position))
            m_pointerFinger = t.fingerId;
    }
    ClickDown(eventData.position);
}
void DrawManager::OnDrag(engine::ui::PointerEventData& eventData) {
    if (m_palmFinger >= 0) return;
    // The position is just stored; Update paints with it, so several drag events in one frame lead
    // to one stroke step.
    m_dragPosition = eventData.position;
    ClickDrag();
}
void DrawManager::OnPointerUp(engine::ui::PointerEventData& eventData) {
    if (m_palmFinger >= 0) return;
    ClickUp(eventData.position);
    m_pointerFinger = -1;
}

void DrawManager::ClickDown(Vector2 screen) {
    // Stored before painting starts, or the next Update would draw the new stroke towards the
    // place where the last one stopped.
    m_dragPosition = screen;
    MouseDown(screen);
    if (mode == Mode::Draw) isDraging = true;
}

void DrawManager::ClickDrag() {
    if (mode == Mode::Draw) isDraging = true;
}

void DrawManager::ClickUp(Vector2 screen) { MouseUp(screen); }

// The touches are sorted out first, so a hand that takes over or lifts in this frame is accounted
// for before the stroke is extended.
void DrawManager::Update() {
    FollowMovingFinger();
    if (isDraging) MouseDrag(m_dragPosition);
}

// Handles a palm that touches down before the painting finger. With a hand finger set, it follows
// that finger. Otherwise, once the pointer's finger is judged to be resting, it looks for another
// live touch and hands the painting over to it.
void DrawManager::FollowMovingFinger() {
    const std::vector<engine::input::Touch> touches = RestingTouches::FrameTouches();
    // Runs before the early returns, so the resting state is kept up to date in frames where
    // nothing is handed over.
    m_rest.Update(touches);
    auto find = [&](int id) -> const engine::input::Touch* {
        for (const auto& t : touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    if (m_handFinger >= 0) {
        const engine::input::Touch* hand = find(m_handFinger);
        if (!hand || hand->phase == engine::input::TouchPhase::Ended || hand->phase == engine::input::TouchPhase::Canceled) {
            // A touch can vanish from the list without an ending phase; the stroke then ends at
            // the last position that was stored.
            MouseUp(hand ? hand->position : m_dragPosition);
            m_handFinger = -1;
        } else {
            m_dragPosition = hand->position;
        }
        return;
    }
    if (m_palmFinger >= 0) {
        // The palm may rest on after the hand lifted; its own release ends nothing.
        if (!find(m_palmFinger)) m_palmFinger = m_pointerFinger = -1;
    } else if (m_pointerFinger < 0 || !m_rest.IsResting(m_pointerFinger)) {
        // Ordinary painting with one finger ends up here: the pointer events do the work.
        return;
    }
    if (!StarDrawing || mode != Mode::Draw) return;
    const int palm = m_palmFinger >= 0 ? m_palmFinger : m_pointerFinger;
    for (const auto& t : m_rest.active()) {
        if (t.fingerId != palm && t.phase != engine::input::TouchPhase::Ended &&
            t.phase != engine::input::TouchPhase::Canceled) {
            HandOver(palm, t);
            return;
        }
    }
}

// Drops what the palm began and starts a fresh press for the hand. The clean-up runs when the palm
// is first found; for later strokes over the same palm it is skipped, so strokes already finished
// by the hand stay.
void DrawManager::HandOver(int palm, const engine::input::Touch& hand) {
    if (m_palmFinger < 0) {
        // What the resting palm began goes: a stroke's stamps, a fill waiting for its release.
        if (isDraging && (playMode == PlayMode::Paint || playMode == PlayMode::Pattern) && m_canvas.IsOpen())
            m_history.Restore(*m_canvas.DrawRenderer());
        Positions.clear();
        NewPoints.clear();
        isDraging = false;
        // With this set, OnPointerUp returns early, so the palm's lift does not set off a fill or
        // end the hand's stroke.
        m_palmFinger = palm;
        Log::Info("Coloring: a resting hand is left out; the moving finger paints");
    }
    m_handFinger = hand.fingerId;
    m_dragPosition = hand.position;
    ClickDown(hand.position);
}

// Prepares the mask and the material for one press, then starts the stroke or places the sticker.
// Fill does nothing more here and waits for MouseUp.
void DrawManager::MouseDown(Vector2 screen) {
    if (!StarDrawing || mode != Mode::Draw) return;
    Vector2 p;
    if (!ToPicture(screen, p)) return;
    // A press just off the canvas takes the nearest edge pixel: on a width of 800, 805.3 becomes
    // 799 and -3 becomes 0.
    _CurrentMPos = {std::clamp(static_cast<int>(p.x), 0, m_canvas.width() - 1),
                    std::clamp(static_cast<int>(p.y), 0, m_canvas.height() - 1)};
    // The mask is chosen at the press and not during the drag, so a stroke or fill keeps to the
    // mask of its starting point wherever the finger goes.
    m_canvas.ChooseMask(_CurrentMPos.x, _CurrentMPos.y);
    engine::render::Material& paint = m_canvas.paintMaterial();
    paint.SetColor("_Color", _color);
    paint.SetVector("_Size", {static_cast<float>(m_canvas.width()), static_cast<float>(m_canvas.height()), 0, 0});
    paint.SetVector("_Offset", {});
    const Vector3 q{p.x, p.y, 0};
    switch (playMode) {
    case PlayMode::Paint:
    case PlayMode::Pattern:
        BeginLine(q);
        break;
    case PlayMode::Sticker:
        valideSticker(q);
        SoundManager::Play(Sound::FinishDrawing);
        SpawEffect({screen.x, screen.y, 0});
        break;
    case PlayMode::Fill:
        break;
    }
}

// Update calls this for every tool while isDraging is set; fill and sticker have nothing to do
// between press and release.
void DrawManager::MouseDrag(Vector2 screen) {
    if (!StarDrawing || mode != Mode::Draw) return;
    if (playMode != PlayMode::Paint && playMode != PlayMode::Pattern) return;
    Vector2 p;
    if (ToPicture(screen, p)) ContinueLine({p.x, p.y, 0});
}

// Completes what MouseDown began. Sound and stars are left out for stickers, which had theirs at
// the press.
void DrawManager::MouseUp(Vector2 screen) {
    if (mode == Mode::Draw && StarDrawing) {
        if (playMode == PlayMode::Paint || playMode == PlayMode::Pattern) {
            // EndLine reads isDraging to decide on a history entry, so the flag must not be
            // cleared before this call.
            EndLine();
        } else if (playMode == PlayMode::Fill) {
            Vector2 p;
            if (ToPicture(screen, p)) {
                // The release point becomes a fraction of the canvas, so x 200 on a width of 800
                // gives 0.25. If the point cannot be converted, the fill still runs with the
                // former pivot.
                m_canvas.paintMaterial().SetVector(
                    "_GradientPivot", {std::clamp(p.x / static_cast<float>(m_canvas.width()), 0.0f, 1.0f),
                                       std::clamp(p.y / static_cast<float>(m_canvas.height()), 0.0f, 1.0f), 0, 0});
            }
            m_canvas.Fill();
            Snapshot();
        }
        if (playMode != PlayMode::Sticker) {
            SoundManager::Play(Sound::FinishDrawing);
            SpawEffect({screen.x, screen.y, 0});
        }
    }
    // Cleared in zoom mode too, so a stroke cut short by a change of mode does not go on after the
    // finger lifts.
    isDraging = false;
}

void DrawManager::DrawStamp(Vector3 q, float size) {
    // No paint lands while the history is taking its picture, which would otherwise hold part of a
    // newer stroke.
    if (m_history.ScreenShotsInProgress) return;
    m_canvas.Stamp(q.x, q.y, size);
    ++stampsDrawn;
}

// Stamps at once, so a tap without movement leaves a dot. LastPoint is where the dot spacing is
// measured from, LastDraw the last place stamped.
void DrawManager::BeginLine(Vector3 q) {
    m_strokeStart = stampsDrawn;
    LastPoint = LastDraw = {q.x, q.y, 0};
    Positions.clear();
    DrawStamp(q, static_cast<float>(_BrushSize));
}

// Smooths the stroke with a sliding window of four points. Points A, B, C, D give one curve, then
// A is dropped and E makes the next from B, C, D, E. The first three points draw nothing beyond
// the opening dot.
void DrawManager::ContinueLine(Vector3 q) {
    if (m_history.ScreenShotsInProgress) return;
    Positions.push_back({q.x, q.y, 0});
    if (Positions.size() != 4) return;
    std::vector<TelvaDrawing::Vector3> control;
    for (const Vector3& v : Positions) control.push_back(ToDrawing(v));
    const auto curve = TelvaDrawing::DrawPoints::CreateCurve(control);
    NewPoints.clear();
    // Dots are laid out from LastPoint, the last dot of the previous curve, so the spacing carries
    // on across the joins.
    for (const auto& v : TelvaDrawing::DrawPoints::CreateDottedPoint(curve, ToDrawing(LastPoint), spacing))
        NewPoints.push_back(FromDrawing(v));
    // With no new dots LastPoint stays, and the next curve is measured from the same spot.
    if (!NewPoints.empty()) LastPoint = NewPoints.back();
    for (const Vector3& r : NewPoints) {
        // Update adds a point per frame even for a finger that stands still, so a dot exactly on
        // the last one is skipped.
        if (Vector3::Distance({r.x, r.y, 0}, LastDraw) == 0.0f) continue;
        DrawStamp(r, static_cast<float>(_BrushSize));
        LastDraw = r;
    }
    NewPoints.clear();
    Positions.erase(Positions.begin());
}

// Points still waiting for a full window are dropped. Without a running drag there was no stroke,
// so no undo step is added.
void DrawManager::EndLine() {
    Positions.clear();
    NewPoints.clear();
    if (!isDraging) return;
    Log::Info("Coloring: stroke of " + std::to_string(stampsDrawn - m_strokeStart) + " stamps");
    Snapshot();
}

void DrawManager::valideSticker(Vector3 q) {
    m_canvas.paintMaterial().SetVector("_Size", {static_cast<float>(m_canvas.width()), static_cast<float>(m_canvas.height()), 0, 0});
    m_canvas.paintMaterial().SetVector("_Offset", {});
    // The stamp takes the square of the size: a StickerSize of 20 is passed as 400.
    DrawStamp(q, static_cast<float>(StickerSize * StickerSize));
    Snapshot();
}

void DrawManager::SetColorPlayMode() {
    m_canvas.paintMaterial().SetInt("_PlayMode", colorsMode == ColorsMode::Glitter ? PaintShader::Glitter : PaintShader::Colors);
}

// Shared by the tool methods. It also ends zoom mode, shows the given list while hiding the
// others, and builds that list's content when a builder is passed.
void DrawManager::ChooseTool(PlayMode tool, RectTransform* list, const std::function<void()>& build) {
    playMode = tool;
    mode = Mode::Draw;
    for (RectTransform* each : {ColorsParent.Get(), PatternParent.Get(), StickerParent.Get()})
        if (each) each->gameObject()->SetActive(each == list);
    if (ToolsScrollRect && list) ToolsScrollRect->SetContent(list);
    if (build) build();
}

// Calls with false, from a toggle going off, are ignored. The second test makes a repeated call
// harmless and silent, yet lets the same tool through from zoom mode to resume drawing.
void DrawManager::Brush(bool value) {
    if (!value || (playMode == PlayMode::Paint && mode == Mode::Draw)) return;
    ChooseTool(PlayMode::Paint, ColorsParent.Get(), nullptr);
    // Fill and sticker put their own figures into _BrushSize, so the child's brush size is kept in
    // _OldBrushSize and fetched back here.
    _BrushSize = _OldBrushSize;
    m_canvas.paintMaterial().SetInt("_PaintMode", PaintShader::Stamp);
    SetColorPlayMode();
    SoundManager::Play(Sound::BrushMode);
}

void DrawManager::Fill(bool value) {
    if (!value || (playMode == PlayMode::Fill && mode == Mode::Draw)) return;
    ChooseTool(PlayMode::Fill, ColorsParent.Get(), nullptr);
    // The size is the canvas's whole pixel count, e.g. 800 * 600 = 480000.
    _BrushSize = m_canvas.width() * m_canvas.height();
    m_canvas.paintMaterial().SetInt("_PaintMode", PaintShader::Fill);
    SetColorPlayMode();
    SoundManager::Play(Sound::FillMode);
}

void DrawManager::PatternMode(bool value) {
    if (!value || (playMode == PlayMode::Pattern && mode == Mode::Draw)) return;
    // The pattern list is built on the first visit; after that an empty function is passed and
    // ChooseTool skips the building.
    ChooseTool(PlayMode::Pattern, PatternParent.Get(), m_patternsBuilt ? std::function<void()>{} : BuildPatterns);
    m_patternsBuilt = true;
    _BrushSize = _OldBrushSize;
    m_canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Pattern);
    SoundManager::Play(Sound::PatternMode);
}

void DrawManager::StickerMode(bool value) {
    if (!value || (playMode == PlayMode::Sticker && mode == Mode::Draw)) return;
    ChooseTool(PlayMode::Sticker, StickerParent.Get(), m_stickersBuilt ? std::function<void()>{} : BuildStickers);
    m_stickersBuilt = true;
    _BrushSize = StickerSize;
    m_canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Sticker);
    SoundManager::Play(Sound::StickersMode);
}

void DrawManager::ZoomMode(bool value) {
    // Touches stop painting and move the view (CameraZoom, CameraDrag) until a tool is picked.
    if (!value || mode == Mode::Zoom) return;
    // playMode is left as it was, so picking the same tool again returns to it.
    mode = Mode::Zoom;
    SoundManager::Play(Sound::MagnifyGlass);
    Log::Info("Coloring: zoom mode");
}

// Selects the fill tool as the page opens, without a sound. The size comes from the line art
// because the canvas is not open yet.
void DrawManager::Fill2() {
    ChooseTool(PlayMode::Fill, ColorsParent.Get(), nullptr);
    _BrushSize = m_lineArt ? m_lineArt->width() * m_lineArt->height() : 0;
    m_canvas.paintMaterial().SetInt("_PaintMode", PaintShader::Fill);
    // Set without notifying, so no listener runs a second tool change.
    if (fillToggle) fillToggle->SetIsOnWithoutNotify(true);
    if (PickFirstColor) PickFirstColor();
    // Comes after the color pick, which may change colorsMode.
    SetColorPlayMode();
    // Puts the list back to its left end and keeps its height.
    if (ColorsParent) ColorsParent->SetAnchoredPosition({0, ColorsParent->anchoredPosition().y});
}

// The brush's counterpart of Fill2: silent, with the first color picked and the list at its start.
void DrawManager::Brush2() {
    ChooseTool(PlayMode::Paint, ColorsParent.Get(), nullptr);
    _BrushSize = _OldBrushSize;
    m_canvas.paintMaterial().SetInt("_PaintMode", PaintShader::Stamp);
    if (BrushToggle) BrushToggle->SetIsOnWithoutNotify(true);
    if (PickFirstColor) PickFirstColor();
    SetColorPlayMode();
    if (ColorsParent) ColorsParent->SetAnchoredPosition({0, ColorsParent->anchoredPosition().y});
}

// Each tool method is called directly after its toggle, so the tool changes even if the toggle is
// missing or already on. If a listener got there first, the method's own test makes the second
// call do nothing.
void DrawManager::SetTools(ToolsType type) {
    switch (type) {
    case ToolsType::Pattern:
        if (PatternToggle) PatternToggle->SetIsOn(true);
        PatternMode(true);
        break;
    case ToolsType::Sticker:
        if (StickerToggle) StickerToggle->SetIsOn(true);
        StickerMode(true);
        break;
    case ToolsType::Brush:
        // Brush here covers both color tools and confirms the one in use; from pattern or sticker
        // this case does nothing.
        if (playMode == PlayMode::Paint) {
            if (BrushToggle) BrushToggle->SetIsOn(true);
            Brush(true);
        } else if (playMode == PlayMode::Fill) {
            if (fillToggle) fillToggle->SetIsOn(true);
            Fill(true);
        }
        break;
    }
}

// Steps through the three sizes in a circle: index 0 goes to 1, 1 to 2, and 2 back to 0. A size
// that is not in the list starts again at 0. Fill and sticker are left out, as _BrushSize is not a
// brush size there.
void DrawManager::SizeValue() {
    if (playMode == PlayMode::Fill || playMode == PlayMode::Sticker) return;
    int next = 0;
    for (int i = 0; i < 3; ++i)
        if (_BrushSize == BrushSizes[static_cast<std::size_t>(i)]) next = (i + 1) % 3;
    _BrushSize = _OldBrushSize = BrushSizes[static_cast<std::size_t>(next)];
    // The toggle shows the size; it tells nobody, as the size is already taken.
    if (BrushSizePanel && next < BrushSizePanel->gameObject()->childCount())
        if (auto* toggle = BrushSizePanel->gameObject()->GetChild(next)->GetComponent<engine::ui::Toggle>())
            toggle->SetIsOnWithoutNotify(true);
    SoundManager::Play(Sound::Click2);
}

void DrawManager::SetBrushSize(int index) {
    if (index < 0 || index >= static_cast<int>(BrushSizes.size())) return;
    const int size = BrushSizes[static_cast<std::size_t>(index)];
    // Stored before anything else, because Brush copies it into _BrushSize when the tool changes
    // below.
    _OldBrushSize = size;
    if (playMode == PlayMode::Paint || playMode == PlayMode::Pattern) {
        // Picking a size is picking how to paint: the zoom mode ends.
        mode = Mode::Draw;
        if (_BrushSize == size) return;
        _BrushSize = size;
        SoundManager::Play(Sound::Click2);
        return;
    }
    // A size is a brush: from the fill or the sticker tool it brings the brush, with its sound.
    if (BrushToggle) BrushToggle->SetIsOn(true);
    Brush(true);
}

// Colors the stars after what was just painted: the centre pixel of the sticker or pattern, or the
// current color when there is no readable picture.
engine::core::Color DrawManager::EffectColor() const {
    const Texture2D* picture = playMode == PlayMode::Sticker   ? m_stickerTexture.get()
                               : playMode == PlayMode::Pattern ? m_patternTexture.get()
                                                               : nullptr;
    if (!picture || picture->IsEmpty() || !picture->isReadable()) return _color;
    Color centre = picture->GetPixel(picture->width() / 2, picture->height() / 2);
    // A see-through centre would give invisible stars: the current color then.
    if (centre.a < 0.5f) return _color;
    centre.a = 1.0f;
    return centre;
}

// One burst exists at a time. The old one is hidden before it is destroyed, so it is off the
// screen whichever moment the destruction takes effect.
void DrawManager::SpawEffect(Vector3 q) {
    if (effectObject) {
        effectObject->SetActive(false);
        engine::core::Object::Destroy(effectObject.Get());
    }
    effectObject = {};
    GameObject* burst = Effect ? Effect(q) : nullptr;
    if (!burst) return;
    // The burst is drawn over the screen in screen pixels, not through the zooming camera, so
    // it keeps its size on screen at any zoom as it is.
    if (auto* stars = burst->GetComponent<engine::fx::ParticleSystem>()) {
        // Set before Play, so the first stars already have the right color.
        stars->startColorMin = stars->startColorMax = EffectColor();
        stars->Play();
    }
    effectObject = Ref<GameObject>(burst);
    engine::core::Object::Destroy(burst, EffectSeconds);
}

// Finds the content position that brings an item's left edge to the left of the viewport. With
// content 1000 and viewport 400 the range is -600 to 0: an item at 250 gives -250, one at 900
// stops at -600.
float DrawManager::ScrollTarget(float itemX, float contentWidth, float viewportWidth) {
    // A list shorter than its viewport has nowhere to scroll: the range would be inverted.
    const float lowest = std::min(0.0f, -(contentWidth - viewportWidth));
    return std::clamp(-itemX, lowest, 0.0f);
}

void DrawManager::ShowInView(RectTransform* item) {
    if (!item || !ToolsScrollRect) return;
    RectTransform* content = ToolsScrollRect->content();
    RectTransform* viewport = ToolsScrollRect->viewport();
    if (!content || !viewport) return;
    // Items sit in their list by their centre, from its left edge.
    const float itemX = item->anchoredPosition().x - item->rect().width * 0.5f;
    const float target = ScrollTarget(itemX, content->rect().width, viewport->rect().width);
    // The list may be destroyed while the tween runs, so the tween holds a checked reference in
    // place of the bare pointer.
    const Ref<RectTransform> moved(content);
    engine::tween::TweenManager::Main()
        .To([moved] { return moved ? moved->anchoredPosition().x : 0.0f; },
            [moved](float v) {
                if (moved) moved->SetAnchoredPosition({v, moved->anchoredPosition().y});
            },
            target, 0.2f)
        .SetTarget(content)
        .SetGuard(moved);
}

void DrawManager::SetColor(Color color, RectTransform* item) {
    _color = color;
    // Remembered so that SetColorPlayMode can bring back plain color after a pattern or sticker.
    colorsMode = ColorsMode::Colors;
    m_canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Colors);
    m_canvas.paintMaterial().SetColor("_Color", color);
    ShowInView(item);
}

void DrawManager::SetGlitter(Color color, RectTransform* item) {
    _color = color;
    colorsMode = ColorsMode::Glitter;
    m_canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Glitter);
    m_canvas.paintMaterial().SetColor("_Color", color);
    // A new random turn on each pick, kept for the strokes that follow until glitter is picked
    // again.
    m_canvas.paintMaterial().SetFloat("_Rotation", static_cast<float>(engine::core::Random::Range(0, 380)));
    ShowInView(item);
}

void DrawManager::SetPatterne(const std::shared_ptr<Texture2D>& texture, RectTransform* item) {
    // Kept as well as sent to the material: RenderToTexture sets it again once the canvas opens,
    // and EffectColor reads its centre.
    m_patternTexture = texture;
    m_canvas.paintMaterial().SetTexture("_PatterneTex", texture);
    if (PatternToggle) PatternToggle->SetIsOn(true);
    ShowInView(item);
}

void DrawManager::SetSticker(const std::shared_ptr<Texture2D>& texture, RectTransform* item) {
    m_stickerTexture = texture;
    m_canvas.paintMaterial().SetTexture("_StickerTex", texture);
    if (StickerToggle) StickerToggle->SetIsOn(true);
    ShowInView(item);
}

// Shows the finish panel with a copy of the picture, so the panel and the share manager do not
// depend on the canvas's own buffer.
void DrawManager::Valide() {
    SoundManager::Play(Sound::Valide);
    if (!m_canvas.IsOpen()) return;
    m_shareTexture = std::make_shared<Texture2D>(m_canvas.DrawRenderer()->ColorBuffer());
    m_shareTexture->Apply();
    if (ShareDisplay) ShareDisplay->SetTexture(m_shareTexture);
    if (shareManager) shareManager->SharedTexture = m_shareTexture;
    if (SharePanel) SharePanel->SetActive(true);
    // The finish panel shows the picture alone.
    if (effectObject) effectObject->SetActive(false);
}

// Lets go of the copy in the display, the field and the share manager alike; a holder left out
// would keep its memory in use.
void DrawManager::BackToGamePlay() {
    if (ShareDisplay) ShareDisplay->SetTexture(nullptr);
    m_shareTexture.reset();
    if (shareManager) shareManager->SharedTexture.reset();
    if (SharePanel) SharePanel->SetActive(false);
}

// Empties the page and restarts the history, whose first entry is the cleared page taken in the
// next frame. The buttons are switched off here because that refresh comes a frame late.
void DrawManager::Clear() {
    if (!m_canvas.IsOpen()) return;
    m_canvas.Clear();
    m_history.Reset();
    Snapshot(true);
    SetInteractable(UndoButton, false);
    SetInteractable(RedoButton, false);
    SoundManager::Play(Sound::TrashBin);
}

// The test comes before the sound, so a press with nothing to undo stays silent. The history
// writes the earlier picture straight into the canvas's renderer.
void DrawManager::Undo() {
    if (!m_canvas.IsOpen() || !m_history.CanUndo()) return;
    SoundManager::Play(Sound::Undo);
    m_history.Undo(*m_canvas.DrawRenderer());
    RefreshHistoryButtons();
}

void DrawManager::Redo() {
    if (!m_canvas.IsOpen() || !m_history.CanRedo()) return;
    SoundManager::Play(Sound::Undo);
    m_history.Redo(*m_canvas.DrawRenderer());
    RefreshHistoryButtons();
}

// Returns true when a write has been started, not when it is finished. Leave uses the result to
// decide whether the overlay has to wait.
bool DrawManager::RenderYourArt() {
    // A page that never finished opening has no picture of the child's: storing the blank
    // one would replace the saved work.
    if (!StarDrawing || !m_canvas.IsOpen()) {
        Log::Info("Coloring: the page was not open yet, its saved picture is left as it was");
        return false;
    }
    // The writer gets a copy of its own: the canvas drops its pictures as the page is left.
    m_writer.Start(SelectedCategoryID, SelectedImageID,
                   std::make_shared<const Texture2D>(m_canvas.DrawRenderer()->ColorBuffer()));
    return true;
}

// Must come after RenderYourArt, which needs both StarDrawing and an open canvas.
void DrawManager::ResetAllSettings() {
    isDraging = false;
    CameraZoom::ResetZoom();
    StarDrawing = false;
    m_canvas.Close();
}

// The one way out to another scene. Setting m_leaving first blocks a second press and a late
// Setup, and tells OnDestroy that the save is already under way.
void DrawManager::Leave(const char* scene) {
    if (m_leaving) return;
    m_leaving = true;
    // A pending opening or history picture must not resume on the canvas that is closed below.
    StopAllCoroutines();
    // The picture is encoded and written off the main thread; the switch keeps its overlay
    // up, the spinner turning, until both files are in place, so the next scene shows them.
    if (RenderYourArt() && DisablePanel::instance) DisablePanel::instance->HoldUntil(m_writer.FinishedCheck());
    ResetAllSettings();
    Globale::isColoring = true;
    SwitchScene(scene);
}

// The picture is stored here too, since Leave saves on the way out. The early test keeps a second
// press from playing the sound again.
void DrawManager::BackWithoutSave() {
    if (m_leaving) return;
    SoundManager::PlayClip(&SoundManager::Close);
    Leave(SceneNames::Home);
}

void DrawManager::BackToMiniGame1() { Leave(SceneNames::Shadow); }
void DrawManager::BackToMiniGame2() { Leave(SceneNames::Jumping); }

}  // namespace colorwood
