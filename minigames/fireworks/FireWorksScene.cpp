/*
 * Builds the whole drawing scene in code: camera, sky surface, canvas, buttons, and the LineDraw
 * component that runs it. The effects are not built here but handed to LineDraw as templates,
 * functions that make one line, spark, burst or fountain each time they are called. LineDraw and
 * Line2 call them while the player draws and while lines burn. The event system, the camera and
 * the surface's renderer come before LineDraw, because its Awake looks them up.
 */
#include "minigames/fireworks/FireWorksScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "app_shell/gate/BackButton.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/SceneKit.h"
#include "minigames/fireworks/Line2.h"
#include "minigames/fireworks/LineDraw.h"
#include "minigames/fireworks/RandomFire.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/ParticleTextures.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector3;
using engine::fx::ParticleSystem;
using namespace scenekit;

namespace {

// Half the visible height of the sky, world units.
constexpr float kSkyHalfHeight = 5.0f;
constexpr float kLineWidth = 0.09f;

// The night sky, drawn in code: deep blue at the top to violet at the horizon, with stars.
std::shared_ptr<engine::render::Texture2D> MakeNightSky() {
    constexpr int w = 135;
    constexpr int h = 240;
    auto sky = std::make_shared<engine::render::Texture2D>(w, h);
    sky->name = "Night sky";
    const Color top = Rgb(10, 14, 48);
    const Color bottom = Rgb(58, 34, 96);
    for (int y = 0; y < h; ++y) {
        // Row 0 is the horizon. Dividing by h - 1 lets the last row reach exactly 1, the full top
        // color.
        const Color c = Color::Lerp(bottom, top, static_cast<float>(y) / (h - 1));
        for (int x = 0; x < w; ++x) sky->SetPixel(x, y, c);
    }
    for (int i = 0; i < 90; ++i) {
        const int x = engine::core::Random::Range(0, w);
        // Stars start at row 48 of 240, which leaves the lowest fifth of the sky plain.
        const int y = engine::core::Random::Range(h / 5, h);
        const float shine = engine::core::Random::Range(0.45f, 1.0f);
        sky->SetPixel(x, y, Color::Lerp(sky->GetPixel(x, y), Color::White(), shine));
    }
    sky->Apply();
    return sky;
}

// The lines share one such material, since each line's color is set on its renderer and not here.
// Additive blending makes crossing lines brighter.
std::shared_ptr<engine::render::Material> Glow() {
    auto material = std::make_shared<engine::render::Material>();
    material->name = "Firework line";
    material->blend = engine::render::BlendState::Additive();
    return material;
}

// A particle object at `at` under parent, its settings filled before it wakes.
ParticleSystem* MakeParticles(const std::string& name, GameObject* parent, Vector3 at,
                              GameObject** made) {
    // The caller gets the component as the result and the object through made, which must not be
    // null. The position is set after parenting and in world space, like the points of a line.
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetPosition(at);
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->texture = engine::fx::ParticleTextures::Star();
    particles->additive = true;
    particles->colorOverLifetime = engine::fx::Gradient(
        {{0.0f, Color::White()}, {0.6f, Color{1, 1, 1, 0.9f}}, {1.0f, Color{1, 1, 1, 0}}});
    *made = object;
    return particles;
}

// One row of the burst table, in world units and seconds. Equal ends of a range take the chance
// out of it: the Ring's particles all start at 2.6 and live 1.2 seconds, which keeps the ring
// even.
struct BurstLook {
    const char* name;
    int count;
    engine::fx::MinMax speed;
    engine::fx::MinMax lifetime;
    engine::fx::MinMax size;
    float gravity;
    float drag;
};

// The bursts at the end of a line: a round peony, an even ring, a drooping willow.
constexpr BurstLook kBursts[] = {
    {"Peony", 90, {2.2f, 3.0f}, {1.0f, 1.6f}, {0.1f, 0.18f}, -1.2f, 0.8f},
    {"Ring", 60, {2.6f, 2.6f}, {1.2f, 1.2f}, {0.12f, 0.12f}, -0.6f, 0.5f},
    {"Willow", 70, {1.0f, 2.2f}, {1.8f, 2.6f}, {0.08f, 0.13f}, -1.8f, 1.2f},
};

// Caps on the particles one effect keeps alive.
constexpr int kBurstParticles = 100;
// A spark emits 90 particles a second that live at most 0.5 seconds, so about 45 are alive and the
// cap leaves room. The burst cap of 100 likewise lies above the largest burst count, 90.
constexpr int kSparkParticles = 60;

// The returned function holds its own copy of look, so it can be called for as long as LineDraw
// keeps it.
LineDraw::Template BurstTemplate(const BurstLook& look) {
    return [look](GameObject* parent, Vector3 at) {
        // Opened before the object is created, so that the settings below are in place when the
        // component wakes. Without it playOnAwake could be read before it is turned off.
        engine::core::ConstructionScope building;
        GameObject* object = nullptr;
        ParticleSystem* p = MakeParticles(look.name, parent, at, &object);
        p->playOnAwake = false;  // colored by the line first
        // Round embers fill their quads, so many stay cheap to draw.
        p->texture = engine::fx::ParticleTextures::SoftDot();
        // All particles leave at time 0, so a very short duration is enough.
        p->bursts = {{0.0f, look.count}};
        p->duration = 0.1f;
        p->startSpeed = look.speed;
        p->startLifetime = look.lifetime;
        p->startSize = look.size;
        p->gravity = {0.0f, look.gravity};
        p->drag = look.drag;
        p->endSizeFactor = 0.4f;
        p->maxParticles = kBurstParticles;
        return object;
    };
}

// Fountains from the bottom of the sky, for the firework button.
LineDraw::Template FountainTemplate(Color from, Color to, float spread) {
    // Unlike a burst, a fountain is left to start by itself: LineDraw::Go creates it and does not
    // call Play.
    return [from, to, spread](GameObject* parent, Vector3 at) {
        engine::core::ConstructionScope building;
        GameObject* object = nullptr;
        ParticleSystem* p = MakeParticles("Fountain", parent, at, &object);
        p->duration = 2.5f;
        p->rateOverTime = 60.0f;
        p->startColorMin = from;
        p->startColorMax = to;
        // Against a gravity of 4, and without drag, a particle shot straight up at 6.5 climbs
        // about 6.5 x 6.5 / 8 = 5.3 units, from the bottom edge to just past the middle of the
        // sky.
        p->startSpeed = {4.5f, 6.5f};
        p->spreadDegrees = spread;
        p->startLifetime = {1.2f, 1.8f};
        p->startSize = {0.14f, 0.26f};
        p->gravity = {0.0f, -4.0f};
        // 60 a second living 1.5 seconds on average is about 90 alive, close to the cap.
        p->maxParticles = kBurstParticles;
        return object;
    };
}

}  // namespace

void BuildFireWorksScene(engine::core::Scene&) {
    MakeEventSystem();
    GameObject* eye = GameObject::Create("Main Camera");
    // The tag is how Camera::main finds this camera. LineDraw needs it to build the surface and to
    // cast the pointer.
    eye->SetTag("MainCamera");
    eye->transform()->SetLocalPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::render::Camera>();
    camera->orthographicSize = kSkyHalfHeight;
    camera->backgroundColor = Rgb(10, 14, 48);

    // The surface gets no mesh or collider here; LineDraw::CreateFullScreenQuad adds both to this
    // object once it knows the screen size.
    GameObject* surface = GameObject::Create("DrawingSurface");
    auto* renderer = surface->AddComponent<engine::render::MeshRenderer>();
    auto sky = std::make_shared<engine::render::Material>();
    sky->name = "Night sky";
    sky->SetMainTexture(MakeNightSky());
    sky->blend = engine::render::BlendState::Opaque();
    renderer->material = sky;
    // Keeps the sky behind the lines and particles, which are given no order of their own.
    renderer->sortingOrder = -10;

    GameObject* canvas = MakeCanvas("FireWorksCanvas");
    engine::ui::RectTransform* safe = Fill("SafeArea", canvas);
    Label(Place("Hint", safe->gameObject(), {0.5f, 1.0f}, {0, -110}, {700, 120})->gameObject(),
          "Draw a firework!", 72, Rgb(255, 235, 150));

    // Must sit on the same object as the MeshRenderer, which its Awake fetches with GetComponent.
    auto* draw = surface->AddComponent<LineDraw>();
    // The button callbacks hold this Ref and test it before use, so a press after LineDraw is gone
    // does nothing.
    const Ref<LineDraw> owner(draw);
    draw->SafeArea = Ref<engine::ui::RectTransform>(safe);
    const auto glow = Glow();
    // The position is ignored because a line gets its points later through UpdateLine.
    // LineRenderer is added ahead of Line2, whose Awake looks for it on the same object.
    draw->lineTemplate = [glow](GameObject* parent, Vector3) {
        engine::core::ConstructionScope building;
        GameObject* object = GameObject::Create("Fire line ", parent);
        auto* line = object->AddComponent<engine::fx::LineRenderer>();
        line->SetWidth(kLineWidth, kLineWidth);
        line->material = glow;
        object->AddComponent<Line2>();
        return object;
    };
    draw->sparkTemplate = [](GameObject* parent, Vector3 at) {
        engine::core::ConstructionScope building;
        GameObject* object = nullptr;
        ParticleSystem* p = MakeParticles("Spark", parent, at, &object);
        // Loops because the burn lasts as long as the line has points; Line2 destroys the spark at
        // the end.
        p->loop = true;
        p->rateOverTime = 90.0f;
        p->startColorMin = Rgb(255, 250, 200);
        p->startColorMax = Rgb(255, 190, 80);
        p->startSpeed = {0.3f, 1.2f};
        p->startLifetime = {0.25f, 0.5f};
        p->startSize = {0.1f, 0.2f};
        p->gravity = {0.0f, -1.0f};
        p->maxParticles = kSparkParticles;
        return object;
    };
    for (const BurstLook& look : kBursts) draw->Fire.push_back(BurstTemplate(look));
    draw->RandomFire = {FountainTemplate(Rgb(255, 210, 90), Rgb(255, 120, 60), 25.0f),
                        FountainTemplate(Rgb(120, 200, 255), Rgb(230, 120, 255), 40.0f),
                        FountainTemplate(Color::White(), Rgb(200, 220, 255), 60.0f)};

    // Both buttons are anchored to corners of SafeArea, this one top left and the firework button
    // bottom right, so they follow when LineDraw::ResizeArea moves its edges.
    MakeButton(
        "BackButton", safe->gameObject(), {0, 1}, {110, -110}, {150, 150}, "IconBack", "",
        [owner] {
            if (owner) owner->BackScene();
        },
        true)
        ->gameObject()
        ->AddComponent<BackButton>();
    MakeButton("FireButton", safe->gameObject(), {1, 0}, {-130, 130}, {190, 190}, "ButtonPurple",
               "", [owner] {
                   if (owner) owner->Go();
               });
    // The button is found by its path of names, so it must exist by now, and renaming SafeArea or
    // FireButton means changing the path too.
    Picture(
        Place("Icon", canvas->FindChild("SafeArea/FireButton"), {0.5f, 0.5f}, {0, 0}, {110, 110}),
        "IconStar", Rgb(255, 230, 120));
}

}  // namespace colorwood
