/*
 * Runs one painting session, from opening a picture to leaving it. Play starts Setup, which draws
 * the line art into a texture of the canvas's size and hands it to the glow canvas through nuro;
 * after that Update turns touches into strokes. m_ready joins the two: Setup sets it last and
 * OnDisable clears it, so touches outside that span reach nothing. Saving and sharing read the
 * painting back from the same texture, while zooming changes just the part of it that DrawImage
 * shows.
 */
#include "glow/Painter.h"

#include <algorithm>
#include <cmath>

#include "app_shell/keys/PrefKeys.h"
#include "app_shell/sound/SoundManager.h"
#include "app_shell/camera/ViewWindow.h"
#include "glow/ColorsManager.h"
#include "glow/GlowCameraZoom.h"
#include "glow/GlowGameManager.h"
#include "glow/GlowImageFiles.h"
#include "glow/GlowImageManager.h"
#include "glow/GlowSelectImage.h"
#include "glow/NuroNative.h"
#include "glow/SelectTools.h"
#include "glow/canvas/GlowCanvas.h"
#include "glow/canvas/TextureHandles.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ToggleGroup.h"

namespace colorwood::glow {

using engine::core::Color32;
using engine::core::Log;
using engine::core::Ref;
using engine::core::Vector2;
using engine::input::Input;
using engine::input::TouchPhase;
using engine::render::Texture2D;
using engine::tween::Ease;
using engine::tween::TweenManager;

Ref<Painter> Painter::instance;

namespace {

// Blends one channel: top is 0 to 1, behind is 0 to 255. White at half cover over black is 1 * 255
// * 0.5 + 0 = 127.5, rounded to 128. The clamp keeps a colour outside 0 to 1 from wrapping round
// in the byte.
std::uint8_t Over(float top, float alpha, int behind) {
    const float v = top * 255.0f * alpha + static_cast<float>(behind) * (1.0f - alpha);
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

void Painter::OnEnable() {
    instance = Ref<Painter>(this);
    // Touches tracked in the last session must not count in this one, and the travel limit is
    // taken again because it depends on the screen's size.
    m_rest.Clear();
    m_rest.SetTravel(RestingTouches::RestingTravel(engine::render::Screen::width(), engine::render::Screen::height()));
    m_strokeFinger = -1;
}

void Painter::Start() {
    // The zoom hint shows on the first opening ever; the key remembers it across launches.
    if (!engine::prefs::Prefs::HasKey(PrefKeys::tuto)) {
        if (ZoomtutoPanel) ZoomtutoPanel->SetActive(true);
        // The test above asks whether the key is there, not what it holds, so 0 serves as well as
        // another value.
        engine::prefs::Prefs::SetInt(PrefKeys::tuto, 0);
        engine::prefs::Prefs::Save();
    }
}

void Painter::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

void Painter::Play() {
    // A set-up still running is stopped first, so two of them cannot prepare the same texture.
    StopAllCoroutines();
    StartCoroutine(Setup());
}

void Painter::Progress(float to, float seconds) {
    engine::ui::Image* fill = FillLoading.Get();
    if (!fill) return;
    const Ref<engine::ui::Image> guard = FillLoading;
    TweenManager::Main()
        .To([guard] { return guard ? guard->fillAmount() : 0.0f; },
            [guard](float v) {
                if (guard) guard->SetFillAmount(v);
            },
            to, seconds)
        .SetEase(Ease::InOutCubic)
        .SetTarget(fill)
        .SetGuard([guard] { return static_cast<bool>(guard); });
}

// Prepares the canvas behind the wait panel. The bar follows a timetable, not the work done: three
// waits of 0.5 s and a last one of 2 to 3.5 s keep the panel up for about 3.5 to 5 s.
engine::core::Routine Painter::Setup() {
    // Holds Update off until the canvas has been given the new picture.
    m_ready = false;
    if (FillLoading) FillLoading->SetFillAmount(0.0f);
    if (WaitPanel) WaitPanel->SetActive(true);
    Progress(0.4f, engine::core::Random::Range(1.0f, 2.0f));
    co_await engine::core::WaitForSeconds{0.5f};

    IeFinished = false;
    CaptureLineArt();
    Progress(0.6f, engine::core::Random::Range(1.0f, 3.0f));
    co_await engine::core::WaitForSeconds{0.5f};
    Progress(0.8f, 1.0f);
    co_await engine::core::WaitForSeconds{0.5f};
    const float last = engine::core::Random::Range(2.0f, 3.5f);
    Progress(1.0f, last);
    co_await engine::core::WaitForSeconds{last};
    IeFinished = true;

    // CaptureLineArt leaves no texture when the panel or the source picture is missing. The wait
    // panel must still go, or it would cover the screen for good.
    if (texture == nullptr) {
        Log::Error("Glow painter: the picture could not be prepared");
        if (WaitPanel) WaitPanel->SetActive(false);
        co_return;
    }
    if (DrawImage) DrawImage->SetTexture(texture);
    if (nuro && nuro->Exists()) {
        nuro->SetContext();
        // The canvas is told of the texture by this id; OnDisable takes the id back.
        m_textureId = TextureHandles::Add(texture);
        // Both are encoded before Init passes the texture on, while it still holds the bare line
        // art.
        const std::vector<std::uint8_t> lineArt = GlowImageFiles::EncodePng(*texture);
        const std::vector<std::uint8_t> white = GlowImageFiles::EncodePng(*OriginTexture);
        std::optional<std::vector<std::uint8_t>> saved;
        if (GlowGameManager::instance) {
            saved = GlowImageFiles::LoadPainting(GlowGameManager::instance->AlbumIdSelected,
                                                 GlowGameManager::instance->ImageIdSelected,
                                                 SizeX, SizeY);
        }
        // A saved painting of this album and picture replaces the line art as the starting image.
        // The bare line art is still passed separately, so the canvas has both.
        nuro->Init(SizeY, saved ? *saved : lineArt, m_textureId, lineArt, white);
        if (GlowImageManager::instance && !GlowImageManager::instance->stickers.empty()) {
            if (auto sticker = GlowImageManager::instance->stickers[0].Sticker.Get()) {
                nuro->SetSticker(GlowImageFiles::EncodePng(*sticker));
            }
        }
        if (BrushTexture) nuro->SetBrush(GlowImageFiles::EncodePng(*BrushTexture));
        nuro->SetGlowColor(PaintColor.r, PaintColor.g, PaintColor.b, 255.0f);
        // Set only when a canvas exists. Without one the picture is still shown, but Update
        // returns at once.
        m_ready = true;
    }
    if (WaitPanel) WaitPanel->SetActive(false);
}

// Draws the source picture twice at canvas size: in the line colour over the page colour, and in
// white over black. Both use the same cover per pixel, so the two textures match exactly.
void Painter::CaptureLineArt() {
    engine::ui::RectTransform* panel = CustomPanel.Get();
    if (!panel || !OriginImage || OriginImage->IsEmpty()) {
        texture.reset();
        OriginTexture.reset();
        return;
    }
    const engine::core::Rect area = panel->GetScreenRect();
    // At least one pixel a side, so the textures and the divisions below stay valid on a collapsed
    // panel, and no more than the canvas's own limit.
    SizeX = std::clamp(static_cast<int>(area.width), 1, GlowCanvas::kMaxSide);
    SizeY = std::clamp(static_cast<int>(area.height), 1, GlowCanvas::kMaxSide);
    texture = std::make_shared<Texture2D>(SizeX, SizeY);
    OriginTexture = std::make_shared<Texture2D>(SizeX, SizeY);
    // The picture keeps its shape, centred in the canvas.
    const float scale = std::min(static_cast<float>(SizeX) / OriginImage->width(),
                                 static_cast<float>(SizeY) / OriginImage->height());
    const float w = OriginImage->width() * scale;
    const float h = OriginImage->height() * scale;
    const float left = (SizeX - w) * 0.5f;
    const float bottom = (SizeY - h) * 0.5f;
    const Color32 page = GlowCanvas::kPageColor;
    std::span<Color32> lines = texture->Pixels();
    std::span<Color32> white = OriginTexture->Pixels();
    for (int y = 0; y < SizeY; ++y) {
        for (int x = 0; x < SizeX; ++x) {
            // Samples at the pixel's centre. With left = 100 and w = 800, x = 100 gives 0.5 / 800,
            // just inside, while x = 99 gives a negative u and stays margin, with alpha 0.
            const float u = (x + 0.5f - left) / w;
            const float v = (y + 0.5f - bottom) / h;
            float alpha = 0.0f;
            if (u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f) {
                const Color32 p = OriginImage->SampleBilinear(u, v);
                // Cover is opacity times the brightest channel, so bright parts become lines and
                // black ones vanish: opaque white gives 1, opaque grey 128 gives about 0.5, and
                // black or clear pixels give 0.
                alpha = p.a / 255.0f * std::max({p.r, p.g, p.b}) / 255.0f;
            }
            const std::size_t i = static_cast<std::size_t>(y) * SizeX + x;
            lines[i] = {Over(getColor.r, alpha, page.r), Over(getColor.g, alpha, page.g),
                        Over(getColor.b, alpha, page.b), 255};
            const std::uint8_t wv = Over(1.0f, alpha, 0);
            white[i] = {wv, wv, wv, 255};
        }
    }
    texture->Apply();
    OriginTexture->Apply();
}

// Turns a screen point into canvas pixels, or returns false and leaves canvas unchanged when the
// point misses the image.
bool Painter::CanvasPoint(Vector2 screen, Vector2& canvas) const {
    engine::ui::RawImage* image = DrawImage.Get();
    if (!image || SizeX <= 0 || SizeY <= 0) return false;
    auto* rect = image->gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    const engine::core::Rect area = rect->GetScreenRect();
    if (area.width <= 0.0f || area.height <= 0.0f) return false;
    const float u = (screen.x - area.x) / area.width;
    const float v = (screen.y - area.y) / area.height;
    if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) return false;
    // The picture shows the part of the canvas in view (all of it unzoomed).
    const engine::core::Rect uv = image->uvRect();
    // The point's place in the image is mapped into the visible part. With SizeX = 1000 and a view
    // from 0.25 that is 0.5 wide, the middle (u = 0.5) lands at 0.5 * 1000 = 500.
    canvas = {(uv.x + u * uv.width) * SizeX, (uv.y + v * uv.height) * SizeY};
    return true;
}

float Painter::CanvasAspect() const {
    if (!CustomPanel) return 1.0f;
    const engine::core::Rect r = CustomPanel->rect();
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Vector2 Painter::RestPoint(Vector2 screen) const {
    if (!CustomPanel) return {};
    const engine::core::Rect area = CustomPanel->GetScreenRect();
    // Written as a negation so that a height that is not a number is refused too.
    if (!(area.height > 0.0f)) return {};
    // Makes the panel 2 * kViewHalfHeight units high with its centre at the origin. It measures
    // CustomPanel and not the drawn image, because ShowView resizes the image and the result would
    // shift with the zoom.
    const float unit = 2.0f * kViewHalfHeight / area.height;
    return {(screen.x - area.center().x) * unit, (screen.y - area.center().y) * unit};
}

// Zooms without scaling the image: the rect is cut to the part that falls inside the panel, and
// the UV rect picks the matching part of the texture. CanvasPoint reads both back, so touches stay
// in step with the view.
void Painter::ShowView(Vector2 centre, float scale) {
    engine::ui::RawImage* image = DrawImage.Get();
    if (!image || !CustomPanel) return;
    auto* rect = image->gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const float a = CanvasAspect();
    const engine::core::Rect rest{-kViewHalfHeight * a, -kViewHalfHeight, 2 * kViewHalfHeight * a, 2 * kViewHalfHeight};
    const ViewWindow window = ViewWindow::Of(rest, centre, scale);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    if (!window.visible) {
        // With nothing in view the image shrinks to zero size, and CanvasPoint then refuses
        // touches because the area is empty.
        rect->SetSizeDelta({0, 0});
        return;
    }
    // View units to the panel's canvas units.
    const float unit = CustomPanel->rect().height / (2 * kViewHalfHeight);
    rect->SetAnchoredPosition(window.shown.center() * unit);
    rect->SetSizeDelta({window.shown.width * unit, window.shown.height * unit});
    if (!(image->uvRect() == window.uv)) image->SetUVRect(window.uv);
}

void Painter::DesactivateAllColors() {
    if (!colorsManager) return;
    colorsManager->UpdateToggle();  // remembers the color to take back
    if (auto* group = colorsManager->gameObject()->GetComponent<engine::ui::ToggleGroup>()) group->SetAllTogglesOff(false);
}

void Painter::SlideTopBar(bool up) {
    engine::core::GameObject* bar = TopBar.Get();
    if (!bar) return;
    auto* rect = bar->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const Ref<engine::ui::RectTransform> guard(rect);
    // An opposite slide may still be running, and two tweens would both write the bar's height.
    TweenManager::Main().KillByTarget(rect);
    // Up is twice the bar's own height above its resting place: a bar 120 high moves to 240.
    const float to = up ? 2.0f * rect->rect().height : 0.0f;
    TweenManager::Main()
        .To([guard] { return guard ? guard->anchoredPosition().y : 0.0f; },
            [guard](float v) {
                if (guard) guard->SetAnchoredPosition({guard->anchoredPosition().x, v});
            },
            to, 0.2f)
        .SetEase(Ease::Flash)
        .SetTarget(rect)
        .SetGuard([guard] { return static_cast<bool>(guard); });
}

void Painter::CloseStroke() {
    // Ends the stroke without a final point. Nothing is sent when no stroke is open, so calling
    // this again does no harm.
    if (m_stroking && nuro) nuro->OnTouchUp2();
    m_stroking = false;
}

// Follows one painting finger through its phases. The checks come in order: canvas ready, no zoom,
// no pinch, same finger as before; a stroke that fails one of the last three is closed, so the
// canvas is not left with an open one.
void Painter::Update() {
    if (!m_ready || !nuro || !nuro->Exists()) return;
    if (isZomming) {
        // Zoom starting mid-stroke closes the stroke.
        CloseStroke();
        return;
    }
    // Comes before the early return, so the tracker also sees the frames in which the fingers have
    // gone.
    m_rest.Update(RestingTouches::FrameTouches());
    if (Input::touchCount() == 0) return;
    // Two moving fingers are a pinch (or about to be one), never a stroke; a hand resting beside
    // the painting finger is left out.
    const auto& active = m_rest.active();
    if (active.size() >= 2) {
        if (m_stroking) SlideTopBar(false);
        CloseStroke();
        return;
    }
    const engine::input::Touch touch = active.empty() ? Input::GetTouch(0) : active.front();
    // Another finger has taken the place of the stroke's own. The stroke closes here, and the new
    // finger paints after its own Began, not from a move, which would join the two places with a
    // line.
    if (m_stroking && touch.fingerId != m_strokeFinger) {
        SlideTopBar(false);
        CloseStroke();
    }
    if (auto* events = engine::ui::EventSystem::current();
        events && events->IsPointerOverGameObject(touch.fingerId)) {
        // Stays set until the touch ends or is cancelled, so a finger that has crossed a button
        // paints no more in this touch, even when it comes back to the canvas.
        isOutside = true;
    }
    Vector2 point;
    const bool hit = CanvasPoint(touch.position, point);
    switch (touch.phase) {
        case TouchPhase::Began: {
            m_stroking = false;
            // A touch that misses the canvas starts nothing (not a stroke from the last end).
            if (!hit || isOutside) return;
            texturePos = point;
            // From here on, leaving through ShowSavePanel asks about saving first. A sticker
            // counts as a change as well.
            isModified = true;
            SlideTopBar(true);
            // True hides the width panel, which would otherwise lie over the canvas's left edge.
            ActiveSizeLinePanel(true);
            switch (mode) {
                case Mode::GlowDraw: nuro->SetDrawMode(NuroNative::DrawMode::Draw); break;
                case Mode::Eraser: nuro->SetDrawMode(NuroNative::DrawMode::Erase); break;
                case Mode::Bucket:
                    SoundManager::Play(Sound::Click);
                    nuro->SetDrawMode(NuroNative::DrawMode::Bucket);
                    break;
                case Mode::Brush: nuro->SetDrawMode(NuroNative::DrawMode::Brush); break;
                case Mode::Sticker:
                    SoundManager::Play(Sound::Click);
                    // A sticker is stamped once, on the press. Returning before m_stroking is set
                    // means that moving the finger draws nothing and lifting it sends no touch up.
                    nuro->DrawSticker(texturePos.x, texturePos.y);
                    return;
            }
            nuro->OnTouchDown(texturePos.x, texturePos.y);
            m_stroking = true;
            m_strokeFinger = touch.fingerId;
            break;
        }
        case TouchPhase::Moved:
            // Keeps the last point on the canvas. A finger lifted past the edge ends its stroke
            // there, because Ended uses this value and not the new point.
            if (hit) texturePos = point;
            if (m_stroking && hit && !isOutside) nuro->OnTouchDragg(texturePos.x, texturePos.y);
            break;
        case TouchPhase::Ended:
            if (m_stroking) {
                if (isOutside) {
                    nuro->OnTouchUp2();
                } else {
                    nuro->OnTouchUp(texturePos.x, texturePos.y);
                }
                SlideTopBar(false);
            }
            m_stroking = false;
            isOutside = false;
            break;
        case TouchPhase::Canceled:
            // A cancelled touch closes the stroke, or the next one would be dropped.
            if (m_stroking) SlideTopBar(false);
            CloseStroke();
            isOutside = false;
            break;
        case TouchPhase::Stationary:
            break;
    }
}

void Painter::Undo() {
    SoundManager::Play(Sound::Click);
    if (nuro) nuro->Undo();
}

void Painter::ClearDraw() {
    SoundManager::Play(Sound::Click);
    if (nuro) nuro->Clear();
}

void Painter::setLineWidth(float w) {
    SoundManager::Play(Sound::Click);
    if (nuro) nuro->setLineWidth(w);
    const Ref<Painter> self(this);
    // The panel's own 5 s timer has the same name, so picking a width replaces it with a quick
    // hide after 0.15 s.
    CancelInvoke("HideSizePanel");
    Invoke("HideSizePanel", 0.15f, [self] {
        if (self) self->ActiveSizeLinePanel(true);
    });
}

void Painter::ActiveSizeLinePanel(bool hide) {
    engine::core::GameObject* panel = SizeLinePanel.Get();
    if (!panel) return;
    auto* rect = panel->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const Ref<engine::ui::RectTransform> guard(rect);
    TweenManager::Main().KillByTarget(rect);
    // The panel hides by sliding left by its own width: one 90 wide goes to x = -90 and comes back
    // to 0.
    const float to = hide ? -rect->rect().width : 0.0f;
    auto tween = TweenManager::Main().To(
        [guard] { return guard ? guard->anchoredPosition().x : 0.0f; },
        [guard](float v) {
            if (guard) guard->SetAnchoredPosition({v, guard->anchoredPosition().y});
        },
        to, 0.2f);
    tween.SetTarget(rect).SetGuard([guard] { return static_cast<bool>(guard); });
    // Hiding needs no timer. One still pending just slides the panel to where it already is, and
    // the next showing cancels it.
    if (hide) return;
    tween.SetEase(Ease::OutBack);
    // A shown panel covers the canvas's left edge: it slides away by itself after 5 s, so a
    // child who never picks a width can still paint there.
    const Ref<Painter> self(this);
    CancelInvoke("HideSizePanel");
    Invoke("HideSizePanel", 5.0f, [self] {
        if (self) self->ActiveSizeLinePanel(true);
    });
}

void Painter::ShowSavePanel() {
    SoundManager::Play(Sound::Click);
    if (isModified && SavePanel) {
        SavePanel->SetActive(true);
    } else {
        // An untouched picture has nothing to lose, so the question is left out.
        BackWithoutSave();
    }
}

void Painter::BackWithoutSave() {
    if (SavePanel) SavePanel->SetActive(false);
    if (GlowGameManager::instance) GlowGameManager::instance->BackToPages();
}

// Makes a separate copy of the pixels. The capture stays as it is when painting goes on, and it
// outlives the texture that OnDisable drops.
std::shared_ptr<Texture2D> Painter::MaterialToTexture() const {
    if (!texture) return nullptr;
    auto copy = std::make_shared<Texture2D>(texture->width(), texture->height());
    std::copy(texture->Pixels().begin(), texture->Pixels().end(), copy->Pixels().begin());
    copy->Apply();
    return copy;
}

void Painter::SaveAndBack() {
    SoundManager::Play(Sound::Click);
    // Taken before BackToPages, because closing the painter releases the texture.
    std::shared_ptr<Texture2D> capture = MaterialToTexture();
    GlowGameManager* gallery = GlowGameManager::instance.Get();
    if (capture && gallery) {
        // The tile shows the painting only once it is safely on disk.
        if (GlowImageFiles::Save(*capture, gallery->AlbumIdSelected, gallery->ImageIdSelected)) {
            if (GlowSelectImage* tile = gallery->SelectedImage.Get()) {
                tile->UpdateImage(GlowImageFiles::Shrink(*capture, GlowSelectImage::kTileWidth));
            }
        }
    }
    if (SavePanel) SavePanel->SetActive(false);
    // Runs whether or not the save worked; after a failure the tile keeps its old picture.
    if (gallery) gallery->BackToPages();
}

void Painter::ShareClick() {
    std::shared_ptr<Texture2D> capture = MaterialToTexture();
    if (!capture) {
        Log::Info("Glow painter: nothing to share yet");
        return;
    }
    if (GlowGameManager::instance) GlowGameManager::instance->ShowSharePanel(std::move(capture));
}

void Painter::SelectTheColor() {
    if (isZomming && colorsManager) colorsManager->selectColor();
}

void Painter::InitTools() {
    for (const Ref<SelectTools>& tool : Tools) {
        if (tool) tool->Deselect();
    }
}

void Painter::GenerateColors() {
    // Only switches which strip is visible; nothing is created here. GenerateStickers does the
    // reverse.
    if (StickerContent) StickerContent->SetActive(false);
    if (ColorContent) ColorContent->SetActive(true);
}

void Painter::GenerateStickers() {
    if (ColorContent) ColorContent->SetActive(false);
    if (StickerContent) StickerContent->SetActive(true);
}

void Painter::HideAllContent() {
    if (ColorContent) ColorContent->SetActive(false);
    if (StickerContent) StickerContent->SetActive(false);
}

// Undoes the session in a fixed order: running work stops, the canvas closes, the textures go, and
// then the tools and panels return to their starting state for the next opening.
void Painter::OnDisable() {
    // Leaving stops the set-up routine and the panel's tweens before the textures go, so no
    // late step reaches a canvas that is closed.
    StopAllCoroutines();
    CancelInvoke("HideSizePanel");
    if (FillLoading) TweenManager::Main().KillByTarget(FillLoading.Get());
    if (TopBar) {
        if (auto* rect = TopBar->GetComponent<engine::ui::RectTransform>()) {
            TweenManager::Main().KillByTarget(rect);
            // A slide killed halfway would leave the bar off its place at the next opening.
            rect->SetAnchoredPosition({rect->anchoredPosition().x, 0.0f});
        }
    }
    // The canvas is closed before its texture id is removed, so it is not left painting under an
    // id that no longer stands for a texture.
    if (nuro) nuro->Reset();
    TextureHandles::Remove(m_textureId);
    m_textureId = 0;
    m_ready = false;
    m_stroking = false;
    // A finger still down when the painter closes gets no Ended here. Left set, this flag would
    // make the next session ignore its first touch.
    isOutside = false;
    if (DrawImage) DrawImage->SetTexture(nullptr);
    texture.reset();
    OriginTexture.reset();
    isModified = false;
    isZomming = false;
    GlowCameraZoom::ResetZoom();
    if (!Tools.empty() && Tools.front()) Tools.front()->Sel();
    // Selecting the first tool shows the width panel and schedules its hiding; nothing of the
    // closed painter may run later.
    CancelInvoke("HideSizePanel");
    if (SizeLinePanel) {
        if (auto* rect = SizeLinePanel->GetComponent<engine::ui::RectTransform>()) {
            TweenManager::Main().KillByTarget(rect);
            // Zero is the shown position in ActiveSizeLinePanel, so a hide killed on its way does
            // not leave the panel half out.
            rect->SetAnchoredPosition({0.0f, rect->anchoredPosition().y});
        }
    }
    // Cleared only if it still points here, so that another painter that has enabled itself
    // meanwhile keeps its place.
    if (instance.Get() == this) instance = {};
}

}  // namespace colorwood::glow
