#include "coloring_book/ActionBurst.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/fx/Gradient.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/ParticleTextures.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Camera.h"

namespace colorwood {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Vector3;

namespace {

// One burst of count stars under object, in its units, drawn over the main canvas.
engine::fx::ParticleSystem* Stars(GameObject* object, int count) {
    auto* stars = object->AddComponent<engine::fx::ParticleSystem>();
    stars->screenOverlay = true;
    stars->worldSpace = false;  // canvas units, scaled with the object
    stars->sortingOrder = ActionBurst::kSortingOrder;
    stars->additive = false;    // an added color would wash out to white on the paper
    stars->texture = engine::fx::ParticleTextures::Star();
    stars->duration = 0.1f;
    stars->bursts = {{0.0f, count}};
    stars->maxParticles = count;
    stars->shapeRadius = 12.0f;
    stars->startLifetime = {0.7f, 1.2f};
    stars->gravity = {0.0f, -480.0f};
    stars->drag = 2.5f;
    stars->endSizeFactor = 0.3f;
    stars->colorOverLifetime = engine::fx::Gradient(
        {{0.0f, Color::White()}, {0.7f, Color{1, 1, 1, 0.9f}}, {1.0f, Color{1, 1, 1, 0}}});
    return stars;
}

}  // namespace

GameObject* ActionBurst::Make(Vector3 at, float templateScale) {
    engine::core::ConstructionScope building;
    GameObject* object = GameObject::Create("Effect");
    object->transform()->SetPosition({at.x, at.y, 0});
    object->transform()->SetLocalScale({templateScale, templateScale, 1});
    auto* stars = Stars(object, kCount);
    stars->playOnAwake = false;  // colored by the canvas first
    // Our chunky star; its grey rim makes a darker edge of the color it is tinted with.
    if (auto star = engine::io::Resources::LoadTexture("UI/BurstStar")) stars->texture = star;
    stars->startSpeed = {300.0f, 650.0f};
    stars->startSize = {44.0f, 84.0f};
    // White twinkles among the stars, so that a burst shows on the color it was just painted in.
    GameObject* twinkles = GameObject::Create("Twinkles", object);
    auto* white = Stars(twinkles, kTwinkles);
    white->startSpeed = {150.0f, 420.0f};
    white->startSize = {36.0f, 64.0f};
    white->startColorMin = white->startColorMax = Color{1, 1, 1, 0.95f};
    return object;
}

}  // namespace colorwood
