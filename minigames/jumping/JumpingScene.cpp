/*
 * Builds the jumping game's scene entirely in code and hands the results to one Controller by
 * filling in its fields. BuildJumpingScene creates the Controller first, then the world, then the
 * interface, then loads the sounds; the world must precede the interface, because the sky canvas
 * takes the main camera that BuildWorld creates. Platforms are not made here directly: the
 * Controller receives a function that makes one on demand from textures loaded once. Control comes
 * back through button handlers that call the Controller and through animator handlers that change
 * a sprite's alpha or picture.
 */
#include "minigames/jumping/JumpingScene.h"

#include <memory>
#include <span>
#include <string>

#include "app_shell/gate/BackButton.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/SceneKit.h"
#include "minigames/jumping/CloudsAnimation.h"
#include "minigames/jumping/Controller.h"
#include "minigames/jumping/Obstacle.h"
#include "minigames/jumping/Puff.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/fx/Animator.h"
#include "platform/io/Resources.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace colorwood {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::render::SpriteRenderer;
using engine::render::Texture2D;
using engine::ui::Image;
using engine::ui::RectTransform;
using namespace scenekit;

namespace {

using TexturePtr = std::shared_ptr<Texture2D>;

// Only for pictures under "Jumping/"; the fruits and the star are loaded with their own paths.
TexturePtr Art(const std::string& name) { return engine::io::Resources::LoadTexture("Jumping/" + name); }

const char* const kFruits[] = {"apple", "banana", "cherries", "grapes", "orange", "pear", "strawberry"};

// The character stands here; the camera shows 5 units above and below the centre.
constexpr Vector3 kPlayerAt{0.0f, -2.6f, 0.0f};
constexpr float kCameraSize = 5.0f;

// With a parent, the position is relative to it; with a null parent, the object stays at the root
// and the position is in world units. The orders used in this scene stack platform looks at 1,
// fruit and clock at 2, effects at 3, the best-score marker at 4, its star at 5 and the monkey at
// 6.
SpriteRenderer* MakeSprite(const std::string& name, GameObject* parent, Vector3 at, Vector2 size,
                           TexturePtr texture, int order) {
    GameObject* object = GameObject::Create(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    object->transform()->SetLocalPosition(at);
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->texture = std::move(texture);
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

// The trail behind a jump: a soft streak revealed up to "_Frac" and fading with "_Speed".
std::shared_ptr<engine::render::Material> TrailMaterial() {
    using namespace engine::render;
    // Built and registered once, on the first call, then kept for the life of the program. Each
    // call still returns its own material, so setting "_Frac" on one does not change another.
    static const std::shared_ptr<const Shader> shader = [] {
        auto made = std::make_shared<const Shader>(
            "Colorwood/JumpTrail",
            [](const ShaderContext& context, std::span<Fragment> fragments) {
                const float frac = context.material.GetFloat("_Frac");
                const float speed = context.material.GetFloat("_Speed");
                const Color tint = context.material.GetColor("_Color");
                for (Fragment& f : fragments) {
                    // Full strength in the middle of the width and 0 at both edges. Along the
                    // length the streak brightens towards "_Frac" and is cut off past it. With
                    // frac 0.6, speed 0 and tint alpha 0.7, a fragment at uv (0.25, 0.5) gets 0.7
                    // * 0.5 * 0.5 = 0.175, and one at v = 0.7 gets 0. A speed of 1 hides the whole
                    // streak.
                    const float across = 1.0f - std::abs(f.uv.x * 2.0f - 1.0f);
                    const float along = f.uv.y <= frac ? f.uv.y : 0.0f;
                    f.output = {tint.r, tint.g, tint.b, tint.a * across * along * (1.0f - speed)};
                }
            },
            std::vector<ShaderProperty>{{"_Frac", ShaderPropertyType::Float, {}},
                                        {"_Speed", ShaderPropertyType::Float, {}},
                                        {"_Color", ShaderPropertyType::Color, {1, 1, 1, 0.7f}}});
        Shader::Register(made);
        return made;
    }();
    return std::make_shared<Material>(shader);
}

// The textures that platforms share. They are loaded once in BuildWorld, so making another
// platform only copies pointers.
struct Looks {
    TexturePtr normal, timer, fade, spike, wrong, clock, dust, star;
    std::vector<TexturePtr> fruit;
};

// Makes one platform with every look, pickup and effect it could need as a child. All these
// children start inactive, so deciding what a platform is means activating some of them, and a row
// can be re-typed without rebuilding it. The position within the row is not set here.
Obstacle* MakeObstacle(GameObject* row, const Looks& looks, const JumpTuning& tuning) {
    GameObject* object = GameObject::Create("Obstacle");
    object->transform()->SetParent(row->transform(), false);
    auto* own = object->AddComponent<SpriteRenderer>();
    own->size = tuning.obstaclePicture;
    auto* strip = object->AddComponent<engine::physics2d::BoxCollider2D>();
    strip->size = tuning.strip;
    // Puts the strip's bottom edge exactly on the picture's top edge. With the default tuning the
    // centre is at 0.24 + 0.175 = 0.415, so the strip spans 0.24 to 0.59. This must stay the same
    // box as JumpTuning::StripAt, or Problems() would check a geometry the game does not use.
    strip->offset = {0, tuning.obstaclePicture.y * 0.5f + tuning.strip.y * 0.5f};
    strip->oneWay = true;
    auto* obstacle = object->AddComponent<Obstacle>();
    const Vector2 size = tuning.obstaclePicture;
    auto look = [&](const char* name, const TexturePtr& texture) {
        SpriteRenderer* sprite = MakeSprite(name, object, {0, 0, 0}, size, texture, 1);
        sprite->gameObject()->SetActive(false);
        return Ref<SpriteRenderer>(sprite);
    };
    obstacle->NormalSprite = look("NormalLook", looks.normal);
    obstacle->SpikeSprite = look("SpikeLook", looks.spike);
    obstacle->WrongSprite = look("WrongLook", looks.wrong);
    obstacle->FadeSprite = look("FadeLook", looks.fade);
    // The fade look's trigger starts the fade, or undoes one.
    if (SpriteRenderer* fade = obstacle->FadeSprite.Get()) {
        auto* animator = fade->gameObject()->AddComponent<engine::fx::Animator>();
        const Ref<SpriteRenderer> faded(fade);
        // Works as a toggle decided by the current alpha. At 1 it starts a one-second linear fade
        // to 0; at anything lower, say 0.4 halfway through a fade, it puts the alpha straight back
        // to 1. The running tween is killed first, since it would otherwise go on overwriting the
        // restored value.
        animator->OnTrigger("Fade", [faded] {
            if (!faded) return;
            SpriteRenderer* s = faded.Get();
            engine::tween::TweenManager::Main().KillByTarget(s);
            if (s->color.a >= 1.0f) {
                // The getter and setter hold a raw sprite pointer, so the tween carries the Ref as
                // its guard in case the sprite is destroyed before the fade ends.
                engine::tween::TweenManager::Main()
                    .To([s] { return s->color.a; }, [s](float a) { s->color.a = a; }, 0.0f, 1.0f)
                    .SetEase(engine::tween::Ease::Linear)
                    .SetTarget(s)
                    .SetGuard(faded);
            } else {
                s->color.a = 1.0f;
            }
        });
    }
    Ref<SpriteRenderer> timer = look("TimerSprite", looks.timer);
    obstacle->TimerSprite = Ref<GameObject>(timer->gameObject());
    auto* breaking = timer->gameObject()->AddComponent<engine::fx::Animator>();
    // True fades the platform out in a quarter of a second from whatever alpha it has; false shows
    // it again at once. Both cases need the earlier tween gone, so it is killed before the branch.
    breaking->OnBool("Destroy", [timer](bool broken) {
        if (!timer) return;
        SpriteRenderer* s = timer.Get();
        engine::tween::TweenManager::Main().KillByTarget(s);
        if (!broken) {
            s->color.a = 1.0f;
            return;
        }
        engine::tween::TweenManager::Main()
            .To([s] { return s->color.a; }, [s](float a) { s->color.a = a; }, 0.0f, 0.25f)
            .SetTarget(s)
            .SetGuard(timer);
    });
    engine::fx::Animator* breakingRef = breaking;
    // Goes through SetBool rather than setting the alpha, so the "Destroy" flag is cleared as well
    // as the look. The raw pointer refers to the same animator that holds this handler.
    breaking->OnTrigger("Reset", [breakingRef] { breakingRef->SetBool("Destroy", false); });

    // The picture is left empty because the choices go into FruitSprite. At 0.55 up and 0.55 tall,
    // the fruit's lower edge is at 0.275, just clear of the platform's top at 0.24.
    SpriteRenderer* fruit = MakeSprite("Fruit", object, {0, 0.55f, 0}, {0.55f, 0.55f}, nullptr, 2);
    fruit->gameObject()->SetActive(false);
    obstacle->Fruit = Ref<SpriteRenderer>(fruit);
    obstacle->FruitSprite = looks.fruit;
    SpriteRenderer* clock = MakeSprite("Clock", object, {0, 0.55f, 0}, {0.5f, 0.5f}, looks.clock, 2);
    clock->gameObject()->SetActive(false);
    obstacle->TimeSprite = Ref<SpriteRenderer>(clock);
    // Each effect is an inactive child drawn over the pickups. The tint lets one star texture
    // serve both collect effects, yellow for CollectEffect and light blue for CollectTimeEffect.
    auto effect = [&](const char* name, const TexturePtr& texture, Vector3 at, Vector2 s, Color tint) {
        SpriteRenderer* sprite = MakeSprite(name, object, at, s, texture, 3);
        sprite->color = tint;
        sprite->gameObject()->AddComponent<Puff>();
        sprite->gameObject()->SetActive(false);
        return Ref<GameObject>(sprite->gameObject());
    };
    obstacle->CollistionEffect = effect("LandingDust", looks.dust, {0, 0.3f, 0}, {0.9f, 0.36f}, Color::White());
    obstacle->CollectEffect = effect("CollectEffect", looks.star, {0, 0.6f, 0}, {0.9f, 0.9f}, Rgb(255, 220, 90));
    obstacle->CollectTimeEffect =
        effect("CollectTimeEffect", looks.star, {0, 0.6f, 0}, {0.9f, 0.9f}, Rgb(120, 200, 255));
    return obstacle;
}

// Creates the camera, floor, lattice parent, trail, marker and monkey. The lattice stays empty
// here; only its parent and the platform template are handed over.
void BuildWorld(Controller* game) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::render::Camera>();
    camera->orthographicSize = kCameraSize;
    camera->backgroundColor = Rgb(150, 215, 250);

    // One tuning feeds both the Controller's spacing and jump and the collision boxes built below.
    // Changing a number in the Controller alone would move the rows without the boxes following.
    const JumpTuning tuning;
    game->ObstacleSpace = {tuning.S, tuning.R};
    game->jumpPower = tuning.jumpPower;
    game->duration = tuning.duration;
    game->ObstacleSize = tuning.obstaclePicture;

    // The floor's centre is at -2.6 - 0.5 - 0.45 = -3.55 and its top at -3.0, so the bottom 0.1 of
    // the monkey's picture overlaps it and the monkey looks planted rather than floating.
    SpriteRenderer* floor = MakeSprite("Floor", nullptr, {0, kPlayerAt.y - tuning.playerPicture.y * 0.5f - 0.45f, 0},
                                       {7.5f, 1.1f}, Art("Floor"), 1);
    game->Floor = Ref<GameObject>(floor->gameObject());

    GameObject* lattice = GameObject::Create("ObstacleParent");
    game->ObstacleParent = Ref<GameObject>(lattice);
    // Shared ownership, because the template below is called after this function has returned.
    auto looks = std::make_shared<Looks>();
    looks->normal = Art("PlatformNormal");
    looks->timer = Art("PlatformTimer");
    looks->fade = Art("PlatformFade");
    looks->spike = Art("PlatformSpike");
    looks->wrong = Art("PlatformWrong");
    looks->clock = Art("Clock");
    looks->dust = Art("Dust");
    looks->star = engine::io::Resources::LoadTexture("UI/IconStar");
    // Fruits that do not load are left out, so the list can be shorter than kFruits, even empty,
    // and its indexes need not match.
    for (const char* name : kFruits)
        if (auto texture = engine::io::Resources::LoadTexture(std::string("Fruits/") + name))
            looks->fruit.push_back(std::move(texture));
    // Captures the pointer and the tuning by value, since both are locals of this function.
    game->obstacleTemplate = [looks, tuning](GameObject* row) { return MakeObstacle(row, *looks, tuning); };

    // The trail under the monkey's jumps.
    GameObject* trail = GameObject::Create("Trail");
    auto* trailMesh = trail->AddComponent<engine::render::MeshRenderer>();
    // The quad is centred sideways and hangs from its origin, from 1.2 below up to 0, so the trail
    // object's position is the streak's upper end. The 1.2 is a literal and does not follow
    // jumpPower.
    trailMesh->mesh = std::make_shared<engine::render::Mesh>(engine::render::Mesh::Quad({-0.25f, -1.2f, 0.5f, 1.2f}));
    game->TrailMat = TrailMaterial();
    // The renderer and the Controller hold the same material, so values written through TrailMat
    // show on this mesh.
    trailMesh->material = game->TrailMat;
    game->TrailParent = Ref<GameObject>(trail);

    // The best-score marker: a golden line across the world.
    SpriteRenderer* marker = MakeSprite("BestMarker", nullptr, {0, 0, 0}, {12.0f, 0.08f}, nullptr, 4);
    marker->color = Rgb(255, 200, 40);
    // A child of the marker, so it moves and hides with the line.
    MakeSprite("Star", marker->gameObject(), {-2.3f, 0.25f, 0}, {0.5f, 0.5f},
               engine::io::Resources::LoadTexture("UI/IconStar"), 5)->color = Rgb(255, 200, 40);
    marker->gameObject()->SetActive(false);
    game->bar = Ref<GameObject>(marker->gameObject());

    // The monkey: its picture, its box and its poses.
    SpriteRenderer* body = MakeSprite("Player", nullptr, kPlayerAt, tuning.playerPicture, Art("MonkeyIdle"), 6);
    GameObject* player = body->gameObject();
    player->SetTag("Player");
    auto* box = player->AddComponent<engine::physics2d::BoxCollider2D>();
    box->size = tuning.playerBox;
    player->AddComponent<engine::physics2d::Rigidbody2D>();
    auto* poses = player->AddComponent<engine::fx::Animator>();
    const TexturePtr idle = Art("MonkeyIdle"), jump = Art("MonkeyJump"), hurt = Art("MonkeyHurt");
    const Ref<SpriteRenderer> bodyRef(body);
    const Ref<engine::fx::Animator> posesRef(poses);
    // Ignores the value passed in and reads both flags, because the picture depends on the pair.
    // "Hurt" wins over "Jump1": if a jump ends while the monkey is hurt, the hurt picture stays.
    auto pose = [bodyRef, posesRef, idle, jump, hurt](bool) {
        if (!bodyRef || !posesRef) return;
        bodyRef->texture = posesRef->GetBool("Hurt") ? hurt : posesRef->GetBool("Jump1") ? jump : idle;
    };
    poses->OnBool("Jump1", pose);
    poses->OnBool("Hurt", pose);
    game->player = Ref<GameObject>(player);
    game->playerAnimation = Ref<engine::fx::Animator>(poses);
}

engine::ui::Text* Number(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 at,
                         Vector2 size, int fontSize, Color color) {
    engine::ui::Text* text = Label(Place(name, parent, anchor, at, size)->gameObject(), "0", fontSize, color);
    return text;
}

void BuildInterface(Controller* game) {
    // Each button handler copies this Ref and tests it before the call, so a click after the
    // Controller is gone does nothing.
    const Ref<Controller> owner(game);
    // The clouds drift in the sky behind the lattice, in a canvas the camera draws far away.
    GameObject* sky = MakeCanvas("SkyCanvas", -1);
    auto* skyCanvas = sky->GetComponent<engine::ui::Canvas>();
    skyCanvas->renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
    skyCanvas->worldCamera = Ref<engine::render::Camera>(engine::render::Camera::main());
    // With the camera at z = -10, this puts the sky at z = 40, well behind the lattice at z = 0.
    skyCanvas->planeDistance = 50.0f;
    auto* clouds = sky->AddComponent<CloudsAnimation>();
    clouds->MainVanvas = Ref<RectTransform>(sky->GetComponent<RectTransform>());
    RectTransform* cloud1 = Place("Cloud1", sky, {0.5f, 0.5f}, {-250, 520}, {420, 210});
    Paint(cloud1, Color::White())->SetTexture(Art("Cloud"));
    RectTransform* cloud2 = Place("Cloud2", sky, {0.5f, 0.5f}, {260, 140}, {340, 170});
    Paint(cloud2, Color::White())->SetTexture(Art("Cloud"));
    clouds->Cloud1 = Ref<RectTransform>(cloud1);
    clouds->Cloud2 = Ref<RectTransform>(cloud2);
    game->clouds = Ref<CloudsAnimation>(clouds);

    GameObject* canvas = MakeCanvas("MainCanvas", 1);
    game->MainCanvas = Ref<RectTransform>(canvas->GetComponent<RectTransform>());
    RectTransform* safe = Fill("SafeArea", canvas);
    game->SafeArea.emplace_back(safe);
    GameObject* area = safe->gameObject();

    // Starts with no height and its pivot on the bottom edge, so a height set later grows upwards
    // from the bottom of the screen. It hangs on the canvas, outside the safe area.
    RectTransform* bottom = Place("BottomStrip", canvas, {0.5f, 0}, {0, 0}, {1080, 0});
    bottom->SetPivot({0.5f, 0});
    Paint(bottom, Rgb(110, 80, 50));
    game->BottomStrip = Ref<RectTransform>(bottom);

    // The score at the top, the best under it, the time bar under both.
    GameObject* scorePanel = Place("ScorePanel", area, {0.5f, 1}, {0, -190}, {700, 300})->gameObject();
    game->ScorePanel = Ref<GameObject>(scorePanel);
    // The first of two score texts; the game-over board adds the second, so both must be written
    // when the score changes.
    game->JumpCountText.emplace_back(
        Number(scorePanel, "JumpCount", {0.5f, 1}, {0, -70}, {500, 150}, 130, Color::White()));
    engine::ui::Text* top = Label(Place("TopJump", scorePanel, {0.5f, 1}, {0, -170}, {500, 70})->gameObject(),
                                  "TOP: 0", 50, Rgb(255, 240, 160));
    game->TopJumpText.emplace_back(top);
    RectTransform* timeBar = Place("TimeBar", scorePanel, {0.5f, 1}, {0, -250}, {600, 44});
    Paint(timeBar, Rgb(60, 90, 120, 160));
    Image* fill = Paint(Fill("Fill", timeBar->gameObject(), 6), Rgb(120, 230, 120));
    // A filled image shortens by its fill amount, so the time bar empties without its rectangle
    // being resized.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    game->FillTimer = Ref<Image>(fill);

    // The coin counter, top right.
    RectTransform* coins = Place("CoinsCounter", area, {1, 1}, {-170, -110}, {260, 110});
    Picture(Place("CoinIcon", coins->gameObject(), {0, 0.5f}, {55, 0}, {95, 95}), "Coin");
    game->CoinsScore = Ref<engine::ui::Text>(
        Number(coins->gameObject(), "CoinsScore", {0, 0.5f}, {170, 0}, {150, 100}, 64, Color::White()));

    Label(Place("Tutorial", area, {0.5f, 0.5f}, {0, 300}, {900, 200})->gameObject(),
          "Tap left or right to jump!", 70, Color::White());
    // Found by name right after it is made, so no other object in the scene may be called
    // "Tutorial".
    game->Tutorial = Ref<GameObject>(GameObject::Find("Tutorial"));

    // The device's back key does what this button does.
    MakeButton(
        "BackButton", area, {0, 1}, {110, -110}, {150, 150}, "IconBack", "",
        [owner] {
            if (owner) owner->BackToHome();
        },
        true)
        ->gameObject()
        ->AddComponent<BackButton>();
    // The two jump buttons switch off their own click sound, as the game has JumpAudio for hops.
    MakeButton("LeftButton", area, {0, 0}, {190, 190}, {300, 300}, "ButtonBlue", "<", [owner] {
        if (owner) owner->OnClickLeft();
    })->DisableSound = true;
    MakeButton("RightButton", area, {1, 0}, {-190, 190}, {300, 300}, "ButtonPink", ">", [owner] {
        if (owner) owner->OnClickRight();
    })->DisableSound = true;

    // Game over: the score, the best and the two ways on.
    RectTransform* over = Fill("GameOverPanel", canvas);
    Paint(over, Rgb(30, 30, 50, 150), true);
    RectTransform* board = Place("Board", over->gameObject(), {0.5f, 0.5f}, {0, 0}, {820, 900});
    Picture(board, "Panel", Color::White(), true)->SetPreserveAspect(false);
    Label(Place("Oops", board->gameObject(), {0.5f, 1}, {0, -130}, {700, 150})->gameObject(), "Oh no!", 110,
          Rgb(235, 95, 140));
    GameObject* finalScore = Place("FinalScore", board->gameObject(), {0.5f, 1}, {0, -300}, {400, 160})->gameObject();
    game->JumpCountText.emplace_back(Number(finalScore, "Jumps", {0.5f, 0.5f}, {0, 0}, {400, 160}, 120, Rgb(90, 70, 40)));
    Label(Place("BestCaption", board->gameObject(), {0.5f, 1}, {-80, -430}, {240, 90})->gameObject(), "Best:",
          56, Rgb(200, 150, 30));
    // The second best-score text, a bare number beside its own "Best:" caption, while the first
    // one carries "TOP:" in its text.
    game->TopJumpText.emplace_back(
        Number(board->gameObject(), "Best", {0.5f, 1}, {90, -430}, {160, 90}, 60, Rgb(200, 150, 30)));
    MakeButton("ReplayButton", board->gameObject(), {0.5f, 1}, {0, -590}, {600, 170}, "ButtonGreen", "Again!",
               [owner] {
                   if (owner) owner->Replay();
               });
    MakeButton("HomeButton", board->gameObject(), {0.5f, 1}, {0, -780}, {600, 150}, "ButtonBlue", "Home",
               [owner] {
                   if (owner) owner->BackToHome();
               });
    over->gameObject()->SetActive(false);
    game->GameOverPanel = Ref<GameObject>(over->gameObject());
}

}  // namespace

// The Controller has to exist before either builder runs, since both write into it.
void BuildJumpingScene(engine::core::Scene&) {
    MakeEventSystem();
    GameObject* root = GameObject::Create("JumpingGame");
    auto* game = root->AddComponent<Controller>();
    BuildWorld(game);
    BuildInterface(game);
    // A hop that fails to load is skipped, so JumpAudio holds no empty clips but may have fewer
    // than two entries, or none. The single clips below are stored as they come and can be empty.
    for (const char* clip : {"Sounds/JumpHop1", "Sounds/JumpHop2"})
        if (auto loaded = engine::io::Resources::LoadAudioClip(clip)) game->JumpAudio.push_back(loaded);
    game->HurtAudio = engine::io::Resources::LoadAudioClip("Sounds/JumpHurt");
    game->BreakAudio = engine::io::Resources::LoadAudioClip("Sounds/PlatformBreak");
    game->CollectFruit = engine::io::Resources::LoadAudioClip("Sounds/CollectFruit");
    game->CountDown = engine::io::Resources::LoadAudioClip("Sounds/CountDown");
    game->NewRecord = engine::io::Resources::LoadAudioClip("Sounds/NewRecord");
    game->Landing = engine::io::Resources::LoadAudioClip("Sounds/Landing");
}

}  // namespace colorwood
