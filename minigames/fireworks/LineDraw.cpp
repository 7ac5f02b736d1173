/*
 * Turns pointer movement into firework lines and launches the effects they end in. Awake builds a
 * quad with a collider over the screen; each frame MousePaint casts the pointer onto it, converts
 * the hit to surface pixels, and DrawLine walks from the previous pixel to the new one, passing
 * points to the active Line2. On release that line burns by itself and calls Burst through the
 * static instance. The lists of live lines and bursts keep the number of effects within their
 * limits.
 */
#include "minigames/fireworks/LineDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app_shell/keys/PrefKeys.h"
#include "app_shell/keys/SceneNames.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/sound/SoundManager.h"
#include "minigames/fireworks/ColorHsv.h"
#include "minigames/fireworks/Line2.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/io/Resources.h"
#include "platform/physics2d/MeshCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::input::Input;
using engine::physics2d::Physics;

// Set in Awake and read by burning lines on each step, so users must expect it to be empty.
Ref<LineDraw> LineDraw::instance;

void LineDraw::Awake() {
    instance = Ref<LineDraw>(this);
    cam = Ref<engine::render::Camera>(engine::render::Camera::main());
    myRenderer = Ref<engine::render::MeshRenderer>(
        gameObject()->GetComponent<engine::render::MeshRenderer>());
    if (auto found = GameObject::Find("EventSystem")) {
        eventSystem = Ref<engine::ui::EventSystem>(found->GetComponent<engine::ui::EventSystem>());
    }
    if (!eventSystem)
        Log::Error("LineDraw: the scene has no EventSystem; the UI will have problems");
    m_burstClip = engine::io::Resources::LoadAudioClip("Sounds/FireworkBurst");
    m_fuseClip = engine::io::Resources::LoadAudioClip("Sounds/FireworkFuse");
    // Comes after the camera and the renderer are found, since the quad is projected through the
    // one and shown by the other.
    InitializeEverything();
}

void LineDraw::Start() {
    ResizeArea();
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
}

void LineDraw::OnDestroy() {
    // Another LineDraw may have taken over instance by now, and its entry must stay.
    if (instance.Get() == this) instance = nullptr;
}

void LineDraw::ResizeArea() {
    if (!SafeArea) return;
    const float w = static_cast<float>(engine::input::Screen::width());
    const float h = static_cast<float>(engine::input::Screen::height());
    if (w <= 0.0f || h <= 0.0f) return;
    const engine::core::Rect safe = engine::input::Screen::safeArea();
    // Anchors are fractions of the screen. On a screen 2000 pixels high with a safe area from 100
    // to 1900, the vertical anchors become 0.05 and 0.95.
    SafeArea->SetAnchors({safe.x / w, safe.y / h}, {safe.xMax() / w, safe.yMax() / h});
}

void LineDraw::InitializeEverything() {
    const float screenH = static_cast<float>(engine::input::Screen::height());
    // Scales the field in place, so a second call would scale it again. A screen 960 high doubles
    // it when scaleAdjust is 1. The quad and size both read the result and therefore come
    // afterwards.
    canvasSizeAdjust = canvasSizeAdjust * (scaleAdjust * (screenH / 480.0f));
    CreateFullScreenQuad();
    size = {std::floor(resolutionScaler * static_cast<float>(engine::input::Screen::width())) +
                canvasSizeAdjust.x,
            std::floor(resolutionScaler * screenH) + canvasSizeAdjust.y};
    // Written as a negated test so that NaN is reported as well.
    if (!(size.x >= 1.0f && size.y >= 1.0f)) {
        Log::Error("LineDraw: the drawing surface has no size yet; nothing can be drawn");
    }
}

void LineDraw::CreateFullScreenQuad() {
    if (!m_mesh) m_mesh = std::make_shared<engine::render::Mesh>();
    // The mesh is reused and emptied first, so a call that returns early leaves a surface with no
    // triangles.
    m_mesh->Clear();
    if (!cam) {
        Log::Error("LineDraw: no main camera; the drawing surface is not built");
        return;
    }
    const float ax = canvasSizeAdjust.x;
    const float ay = canvasSizeAdjust.y;
    const float w = static_cast<float>(cam->pixelWidth());
    const float h = static_cast<float>(cam->pixelHeight());
    // Bottom left, top left, top right, bottom right, in screen pixels. The texture coordinates
    // and the triangles below depend on this order.
    Vector2 corners[4] = {{0, ay}, {0, ay + h}, {ax + w, ay + h}, {ax + w, ay}};
    if (referenceArea) {
        std::vector<engine::ui::Canvas*> canvases;
        // Climbs from the parent upwards, so the first canvas found is the nearest one, and its
        // scale is used.
        for (const engine::core::Transform* t = referenceArea->transform()->parent(); t != nullptr;
             t = t->parent()) {
            if (auto* canvas = t->gameObject()->GetComponent<engine::ui::Canvas>())
                canvases.push_back(canvas);
        }
        if (canvases.empty()) {
            Log::Error("Canvas not found from ReferenceArea parent");
            return;
        }
        if (canvases.size() > 1) {
            Log::Error(
                "More than 1 Canvas was found from ReferenceArea parent, can cause problems");
        }
        canvasScaleFactor = canvases.front()->scaleFactor();
        const float f = canvasScaleFactor;
        const Vector2 mn = referenceArea->offsetMin();
        const Vector2 mx = referenceArea->offsetMax();
        const float sw = static_cast<float>(engine::input::Screen::width());
        const float sh = static_cast<float>(engine::input::Screen::height());
        // Offsets are in canvas units and times f become pixels. The upper ones count from the
        // right and top edges, so the screen size is added: -20 at a factor of 2 on a screen 1000
        // wide gives 960.
        corners[0] = {mn.x * f, mn.y * f};
        corners[1] = {mn.x * f, mx.y * f + sh};
        corners[2] = {mx.x * f + sw, mx.y * f + sh};
        corners[3] = {mx.x * f + sw, mn.y * f};
    }
    // With the camera at z -10 this is 10.01, which puts the surface at z 0.01, just behind lines
    // drawn at z 0.
    const float depth = 0.01f - cam->transform()->position().z;
    std::vector<Vector3> vertices;
    for (const Vector2& c : corners) vertices.push_back(cam->ScreenToWorldPoint({c.x, c.y, depth}));
    m_mesh->SetVertices(std::move(vertices));
    // Coordinates run from 0 to 1 to the right and upwards, which lets MousePaint multiply a hit
    // by size to get a pixel.
    m_mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m_mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    m_mesh->SetTangents(std::vector<engine::core::Vector4>(4, engine::core::Vector4{1, 0, 0, -1}));
    m_mesh->RecalculateNormals();
    m_mesh->RecalculateBounds();
    if (myRenderer) myRenderer->mesh = m_mesh;
    auto* collider = gameObject()->GetComponent<engine::physics2d::MeshCollider>();
    if (collider == nullptr)
        collider = gameObject()->AddComponent<engine::physics2d::MeshCollider>();
    // Without this the pointer has nothing to hit and no stroke can start.
    collider->sharedMesh = m_mesh;
}

Vector3 LineDraw::PixelToWorld(int x, int y) const {
    // A surface of no size has no pixels: its centre, never a division by zero.
    if (!m_mesh || !(size.x > 0.0f) || !(size.y > 0.0f)) return {};
    const Vector3 extent = m_mesh->bounds().size();
    // The surface's centre maps to the world origin: x at a quarter of size.x gives -0.25 of the
    // width. This matches the quad as long as the quad is centred on the origin.
    return {extent.x * (static_cast<float>(x) / size.x - 0.5f),
            extent.y * (static_cast<float>(y) / size.y - 0.5f), 0.0f};
}

bool LineDraw::CastPointer(engine::physics2d::RaycastHit& result) const {
    if (!cam) return false;
    const Vector3 mouse = Input::mousePosition();
    return Physics::Raycast(Physics::ScreenPointToRay(*cam, mouse.XY()), result,
                            std::numeric_limits<float>::infinity(), paintLayerMask);
}

void LineDraw::Update() {
    MousePaint();
    // MousePaint can return early, so the flag is cleared here; left set, it would cause a draw in
    // a frame without a hit.
    textureNeedsUpdate = false;
}

// Drops lines that are gone or about to go before counting. MousePaint relies on this when it
// takes the front entry as a live line.
int LineDraw::LiveLines() {
    std::erase_if(m_lines,
                  [](const Ref<Line2>& line) { return !line || line->IsDestroyPending(); });
    return static_cast<int>(m_lines.size());
}

int LineDraw::LiveBursts() {
    std::erase_if(m_bursts,
                  [](const Ref<GameObject>& burst) { return !burst || burst->IsDestroyPending(); });
    return static_cast<int>(m_bursts.size());
}

void LineDraw::MousePaint() {
    const bool pressed = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    const bool released = Input::GetMouseButtonUp(0);
    // With maxLines at 3 and 3 lines alive, the oldest is destroyed and the new one becomes the
    // third. The lower limit of 1 matters: with 0 the loop would go on with an empty list.
    if (pressed && lineTemplate) {
        // A scribbling child: the oldest line makes way for the new one.
        while (LiveLines() >= std::max(1, maxLines)) {
            engine::core::Object::Destroy(m_lines.front()->gameObject());
            m_lines.erase(m_lines.begin());
        }
        GameObject* object = lineTemplate(nullptr, {});
        if (object != nullptr) object->SetName("Fire line ");
        // A template object without a Line2 leaves activeLine empty, and the stroke then adds no
        // points.
        activeLine = Ref<Line2>(object ? object->GetComponent<Line2>() : nullptr);
        paintColor = ColorHsv(engine::core::Random::Range(0.0f, 360.0f), 1.0f, 1.0f);
        if (activeLine && activeLine->lineRenderer)
            activeLine->lineRenderer->SetColors(paintColor, paintColor);
        if (activeLine) m_lines.push_back(activeLine);
    }
    if (held) {
        if (!CastPointer(hit)) {
            wentOutside = true;
            return;
        }
        pixelUVOld = pixelUV;
        pixelUV = {hit.textureCoord.x * size.x, hit.textureCoord.y * size.y};
        // After leaving the surface the walk starts afresh at the point of return, so the pixels
        // in the gap are not walked.
        if (wentOutside) {
            pixelUVOld = pixelUV;
            wentOutside = false;
        }
        textureNeedsUpdate = true;
    }
    if (pressed) {
        if (!CastPointer(hit)) return;
        // A new stroke starts and ends on the same pixel here, so it is not joined to the end of
        // the last one.
        pixelUVOld = pixelUV;
    }
    if (textureNeedsUpdate) {
        DrawLine(pixelUVOld, pixelUV);
        pixelUVOld = pixelUV;
    }
    if (released) {
        if (Line2* line = activeLine.Get()) {
            // A short tap can end without points, because DrawLine hands one over after more than
            // brushSizeDiv4 pixels. Such a line has nothing to burn.
            if (line->points.empty()) {
                engine::core::Object::Destroy(line->gameObject());
            } else {
                line->FireWorksSetting(time, paintColor);
                if (m_fuseClip && SoundManager::instance && !SoundManager::instance->Muet)
                    SoundManager::instance->CreateAndDestory(m_fuseClip);
            }
        }
        // Later strokes must not add points to a line that is burning. It stays in m_lines and
        // counts towards maxLines.
        activeLine = nullptr;
    }
}

void LineDraw::DrawLine(Vector2 start, Vector2 end) {
    // Truncated to whole pixels; NaN (no surface) is never walked.
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(end.x) ||
        !std::isfinite(end.y))
        return;
    DrawLine(static_cast<int>(start.x), static_cast<int>(start.y), static_cast<int>(end.x),
             static_cast<int>(end.y));
}

// Walks the pixels in the manner of Bresenham's line, but moves in x or in y on each step and not
// in both. From (0, 0) to (3, 1) it visits (0, 0), (1, 0), (2, 0), (3, 0) and (3, 1). With
// brushSizeDiv4 at 4 just the fifth becomes a point. The count starts over on each call, so a slow
// stroke passes on fewer points.
void LineDraw::DrawLine(int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx - dy;
    int c = 0;
    int x = x0;
    int y = y0;
    while (true) {
        ++c;
        if (c > brushSizeDiv4) {
            if (activeLine) activeLine->UpdateLine(PixelToWorld(x, y), true, false, 0.3f);
            c = 0;
        }
        if (x == x1 && y == y1) break;
        // The test picks y once x has arrived and x once y has, so the walk meets the end pixel
        // exactly and the loop stops.
        if (2 * err > -dy) {
            err -= dy;
            x += sx;
        } else {
            err += dx;
            y += sy;
        }
    }
}

void LineDraw::Burst(Vector3 at, Color color) {
    if (Fire.empty()) return;
    // At the limit the burst is counted as skipped and makes no sound either.
    if (LiveBursts() >= maxBursts) {
        ++m_skippedBursts;
        return;
    }
    const Template& make = Fire[static_cast<std::size_t>(
        engine::core::Random::Range(0, static_cast<int>(Fire.size())))];
    // An even chance between the line's color and white, drawn once for the whole burst.
    const Color chosen = engine::core::Random::Range(0, 2) == 0 ? color : Color::White();
    GameObject* burst = make ? make(nullptr, at) : nullptr;
    if (burst == nullptr) return;
    auto* particles = burst->GetComponent<engine::fx::ParticleSystem>();
    // The particle system may sit on the object itself or on a direct child; the first one found
    // is used.
    for (int i = 0; particles == nullptr && i < burst->childCount(); ++i) {
        particles = burst->GetChild(i)->GetComponent<engine::fx::ParticleSystem>();
    }
    if (particles != nullptr) {
        particles->startColorMin = chosen;
        particles->startColorMax = chosen;
        // Burst templates wait to be colored before they play.
        particles->Play();
    }
    // Recorded so that LiveBursts can count it until the timed destruction below removes it.
    m_bursts.emplace_back(burst);
    engine::core::Object::Destroy(burst, kBurstSeconds);
    if (m_burstClip && SoundManager::instance && !SoundManager::instance->Muet)
        SoundManager::instance->CreateAndDestory(m_burstClip);
}

void LineDraw::Go() {
    if (RandomFire.empty()) {
        Log::Error("LineDraw: no ambient fireworks to launch");
        return;
    }
    // Every element but the last; with one element, that one.
    const int choices = std::max(1, static_cast<int>(RandomFire.size()) - 1);
    const Template& make =
        RandomFire[static_cast<std::size_t>(engine::core::Random::Range(0, choices))];
    if (!make) return;
    // Starts at y -5, the bottom edge of a view that reaches 5 units either way. Fountains are not
    // added to m_bursts and so do not use up maxBursts.
    if (GameObject* fire = make(nullptr, {0.0f, -5.0f, 0.0f}))
        engine::core::Object::Destroy(fire, kAmbientSeconds);
}

void LineDraw::BackScene() {
    // Stored before the switch, and on each exit, whether or not anything was drawn.
    engine::prefs::Prefs::SetInt(PrefKeys::DemoComplete, 1);
    SwitchScene(SceneNames::Home, true);
}

}  // namespace colorwood
