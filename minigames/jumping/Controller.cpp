/*
 * Runs an endless jumping game in which the character hops on the spot and the world moves past
 * it. Start reads the scene and builds a lattice of platform rows; clicks go into a queue that
 * MultiJump works off one at a time, and each jump moves the rows down and sideways while the
 * lowest row is reused at the top. NormalObstacles carries the range of platform ids within reach
 * from one row to the next. Timer drains the bar from the first jump on. ForceGameOver stops
 * everything once per game, and ResetAll restores the stored start positions and builds the
 * lattice anew.
 */
#include "minigames/jumping/Controller.h"

#include <cmath>
#include <string>

#include "app_shell/keys/PrefKeys.h"
#include "app_shell/keys/SceneNames.h"
#include "app_shell/kit/SceneKit.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "minigames/jumping/CloudsAnimation.h"
#include "minigames/jumping/Obstacle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/Animator.h"
#include "platform/input/Screen.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using engine::core::Routine;
using engine::core::Transform;
using engine::core::Vector3;
using engine::prefs::Prefs;
using engine::tween::Ease;
using engine::tween::TweenManager;

Ref<Controller> Controller::instance;

namespace {

// Rounds to the nearest whole number, halves to the even neighbour.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// How close two world x values must be to count as the same place.
constexpr float kSamePlace = 1e-3f;

void SetText(const Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void Controller::Awake() { instance = Ref<Controller>(this); }

void Controller::OnDestroy() {
    // The count-down loop is played through the SoundManager, so it is stopped here rather than
    // left to sound after the game is gone.
    DestoryLoopSound();
    if (instance.Get() == this) instance = nullptr;
}

// Half the height of the view in world units, 5 when there is no main camera.
float Controller::HalfHeight() const {
    const auto* camera = engine::render::Camera::main();
    return camera ? camera->orthographicSize : 5.0f;
}

// Copies the current settings for the check in Start, which must have read PlayerSize from the
// character's collider before.
JumpTuning Controller::Tuning() const {
    JumpTuning t;
    t.S = ObstacleSpace.x;
    t.R = ObstacleSpace.y;
    t.jumpPower = jumpPower;
    t.duration = duration;
    t.playerBox = PlayerSize;
    t.obstaclePicture = ObstacleSize;
    return t;
}

// Gives the rows in sibling order, which MoveObstacle keeps from bottom to top: front is the
// lowest row and back the highest. Rows waiting to be destroyed are left out, since after ResetAll
// the old ones may still hang under the parent beside the new ones.
std::vector<GameObject*> Controller::Rows() const {
    std::vector<GameObject*> rows;
    if (!ObstacleParent) return rows;
    for (int i = 0; i < ObstacleParent->childCount(); ++i) {
        GameObject* row = ObstacleParent->GetChild(i);
        if (!row->IsDestroyPending()) rows.push_back(row);
    }
    return rows;
}

void Controller::Start() {
    ResizeArea();
    // The game shows its own coin counter; the wallet's small score panel (left up by a game
    // that shows it) would cover the back button.
    if (CoinsManager::instance) CoinsManager::instance->ShowScorePanel(false);
    if (CoinsScore) {
        GameObject* counter = CoinsScore->transform()->parent()
                                  ? CoinsScore->transform()->parent()->gameObject()
                                  : CoinsScore->gameObject();
        if (CoinsManager::instance) {
            CoinsScore->SetText(std::to_string(CoinsManager::instance->CurrentScore));
            counter->SetActive(true);
        } else {
            counter->SetActive(false);
        }
    }
    // These two positions are what ResetAll goes back to, and SetupObstacle measures the height of
    // the first row from starPosition, so they are read before it starts.
    if (player) starPosition = player->transform()->position();
    if (Floor) StarFloorPosition = Floor->transform()->position();
    SetTrail(0, 0);
    Timevalue = 1.0f;
    if (Prefs::HasKey(PrefKeys::TopJumpCount)) {
        TopJumpCount = std::max(0, Prefs::GetInt(PrefKeys::TopJumpCount));
        ShowTop();
    } else if (!TopJumpText.empty() && TopJumpText[0]) {
        TopJumpText[0]->gameObject()->SetActive(false);
    }
    if (player)
        if (auto* box = player->GetComponent<engine::physics2d::BoxCollider2D>()) PlayerSize = box->size;
    // The tuning must make every landing heard and no other contact happen.
    for (const std::string& problem : Tuning().Problems()) Log::Error("Jump up: tuning: " + problem);
    // Written as a negated comparison so that a NaN is replaced as well. SetupObstacle divides by
    // the x spacing, and its rows would never climb with a y spacing of 0.
    if (!(ObstacleSpace.x > 0.0f) || !(ObstacleSpace.y > 0.0f)) {
        Log::Error("Jump up: the lattice spacing must be above 0; using 1.6 by 1.4");
        ObstacleSpace = {1.6f, 1.4f};
    }
    if (Tutorial) Tutorial->SetActive(true);
    StartCoroutine(SetupObstacle());
}

void Controller::ShowTop() {
    if (TopJumpText.size() > 0 && TopJumpText[0]) {
        TopJumpText[0]->gameObject()->SetActive(true);
        TopJumpText[0]->SetText("TOP: " + std::to_string(TopJumpCount));
    }
    if (TopJumpText.size() > 1) SetText(TopJumpText[1], std::to_string(TopJumpCount));
}

void Controller::ResizeArea() {
    for (const auto& panel : SafeArea) scenekit::FitSafeArea(panel.Get());
    if (BottomStrip && MainCanvas) {
        const float H = static_cast<float>(engine::input::Screen::height());
        if (H > 0.0f) {
            // Converts the bottom inset from screen pixels to canvas units: 100 pixels on a screen
            // 2000 high are 50 units on a canvas 1000 high.
            const float inset = engine::input::Screen::safeArea().y / H * MainCanvas->rect().height;
            BottomStrip->SetSizeDelta({BottomStrip->sizeDelta().x, inset});
        }
    }
}

// ---- The lattice ----

Routine Controller::SetupObstacle() {
    // While isOver is set OnClick ignores clicks, so no jump can start on a lattice that is still
    // being built.
    isOver = true;
    if (clouds) clouds->StartAnimation();
    const float h = HalfHeight();
    const float W = static_cast<float>(std::max(1, engine::input::Screen::width()));
    const float H = static_cast<float>(std::max(1, engine::input::Screen::height()));
    const float S = ObstacleSpace.x;
    const float R = ObstacleSpace.y;
    const float w = h * W / H + OffsetCamera.x;
    // Half the visible width, margin included, is turned into a number of platforms and doubled,
    // so the count is even and at least 2. With S 1.6, w 2.8 and obstacleScaleX 1 the quotient is
    // about 2.06, which gives 4 platforms at -2.4, -0.8, 0.8 and 2.4 from the camera's x.
    ObstacleCount = 2 * std::max(1, RoundHalfEven((w + 0.5f * obstacleScaleX) / S));
    // The first row starts one step R above its landing height, because the jump that reaches it
    // also lowers it by R. With a start y of -2, R 1.4 and heights of 0.6 and 1.0 it stands at
    // -1.6 and comes down to -3.0, which is the two half heights and 0.2 below the character's
    // center.
    const float y0 = starPosition.y + R - (ObstacleSize.y * 0.5f + PlayerSize.y * 0.5f) - 0.2f;
    const float cameraX = engine::render::Camera::main()
                              ? engine::render::Camera::main()->transform()->position().x
                              : 0.0f;
    m_rows.clear();
    if (ObstacleParent && obstacleTemplate) {
        for (int r = 0;; ++r) {
            GameObject* row = GameObject::Create("Parent " + std::to_string(r));
            row->transform()->SetParent(ObstacleParent->transform(), false);
            const float y = y0 + R * static_cast<float>(r);
            // Odd rows are shifted by half a spacing, so from a platform the next row offers one
            // place half a step to the left and one half a step to the right.
            row->transform()->SetPosition({r % 2 == 0 ? 0.0f : S * 0.5f, y, 0});
            for (int i = 0; i < ObstacleCount; ++i) {
                Obstacle* obstacle = obstacleTemplate(row);
                obstacle->transform()->SetLocalPosition(
                    {cameraX + S * (static_cast<float>(i) - (ObstacleCount - 1) * 0.5f), 0, 0});
            }
            m_rows.push_back(row);
            // The test comes after the row is added, so there is at least one row and the last one
            // lies above the view and its margin. The second condition ends the loop at 66 rows if
            // the height is not reached sooner.
            if (y > h + OffsetCamera.y || r > 64) break;
        }
    }
    // A child pressing one side drifts across the rows: each row must be wide enough for the
    // rows above the character to stay under it.
    if (ObstacleCount < static_cast<int>(m_rows.size()))
        Log::Error("Jump up: " + std::to_string(ObstacleCount) + " platforms a row cannot hold " +
                   std::to_string(m_rows.size()) + " rows of one-sided play");
    // The types are dealt out only after the frame has ended, and isOver is lifted after that, so
    // the first click finds finished rows.
    co_await engine::core::WaitForEndOfFrame();
    SetupObstacleType();
    isOver = false;
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
}

// Tells whether a platform id can be reached from the window lo to hi of the row below. The window
// grows by one id per row, to the left for a shifted row and to the right for one at x 0. In the
// starting rows a window of 1 to 2 becomes 0 to 2 in the shifted row above and 0 to 3 in the one
// after it.
bool Controller::InWindow(int id, float rowX, int lo, int hi) const {
    if (std::fabs(rowX) > kSamePlace) return id >= lo - 1 && id <= hi;
    return id >= lo && id <= hi + 1;
}

// Deals types to the freshly built rows from the bottom up; the order matters because each row
// takes its window from the row below through NormalObstacles. It also gives every platform its
// index as id and name, which ChangeObstacleType relies on later, as a reused row keeps its
// platforms and their ids.
void Controller::SetupObstacleType() {
    const float S = ObstacleSpace.x;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        GameObject* row = m_rows[r];
        const float rowX = row->transform()->position().x;
        const bool hasWindow = !NormalObstacles.empty();
        int lo = 0, hi = -1;
        // The limits are taken before the list is cleared for this row. Platforms are added in
        // rising id, so the first and last entries are the ends of the window.
        if (hasWindow) {
            lo = NormalObstacles.front() ? NormalObstacles.front()->ObstacleID : 0;
            hi = NormalObstacles.back() ? NormalObstacles.back()->ObstacleID : -1;
        }
        NormalObstacles.clear();
        for (int k = 0; k < row->childCount(); ++k) {
            auto* obstacle = row->GetChild(k)->GetComponent<Obstacle>();
            if (!obstacle) continue;
            obstacle->ObstacleID = k;
            obstacle->gameObject()->SetName(std::to_string(k));
            if (r == 0) {
                const float x = obstacle->transform()->position().x;
                // The first jump goes half a spacing left or right, so the bottom row has just the
                // platforms at these two places and the rest are Empty. The tolerance absorbs
                // float rounding in the positions.
                if (std::fabs(std::fabs(x) - S * 0.5f) < kSamePlace) {
                    obstacle->ChangeType(Obstacle::ObstacleType::Normal, false);
                    obstacle->RandomGift();
                    NormalObstacles.emplace_back(obstacle);
                } else {
                    obstacle->ChangeType(Obstacle::ObstacleType::Empty, false);
                }
                continue;
            }
            auto type = static_cast<Obstacle::ObstacleType>(engine::core::Random::Range(0, 4));
            if (hasWindow && InWindow(k, rowX, lo, hi)) {
                // Inside the window the random type stands only after a Normal neighbour; the
                // first platform is forced to Normal too. Of two neighbours, which are the two
                // choices of a jump, at least one is therefore Normal.
                const bool lastIsNormal = !NormalObstacles.empty() && NormalObstacles.back() &&
                                          NormalObstacles.back()->obstacleType == Obstacle::ObstacleType::Normal;
                if (!lastIsNormal) type = Obstacle::ObstacleType::Normal;
                obstacle->ChangeType(type, false);
                NormalObstacles.emplace_back(obstacle);
            } else {
                obstacle->ChangeType(type, false);
            }
        }
    }
}

// Deals new types to the row that has just been moved to the top. The caller must have placed it
// and made it the last sibling already, since the row is found by its order and its world x
// decides how the window shifts. Without a window every type stays random and NormalObstacles
// remains empty.
void Controller::ChangeObstacleType() {
    std::vector<GameObject*> rows = Rows();
    if (rows.empty()) return;
    GameObject* row = rows.back();
    const float rowX = row->transform()->position().x;
    const bool hasWindow = !NormalObstacles.empty();
    const int lo = hasWindow && NormalObstacles.front() ? NormalObstacles.front()->ObstacleID : 0;
    const int hi = hasWindow && NormalObstacles.back() ? NormalObstacles.back()->ObstacleID : -1;
    NormalObstacles.clear();
    for (int k = 0; k < row->childCount(); ++k) {
        auto* obstacle = row->GetChild(k)->GetComponent<Obstacle>();
        if (!obstacle) continue;
        const auto type = static_cast<Obstacle::ObstacleType>(engine::core::Random::Range(0, 4));
        if (!hasWindow || !InWindow(obstacle->ObstacleID, rowX, lo, hi)) {
            obstacle->ChangeType(type, false);
            continue;
        }
        const bool lastIsNormal = !NormalObstacles.empty() && NormalObstacles.back() &&
                                  NormalObstacles.back()->obstacleType == Obstacle::ObstacleType::Normal;
        if (!lastIsNormal) {
            obstacle->ChangeType(Obstacle::ObstacleType::Normal, false);
        } else {
            obstacle->ChangeType(type, true);
        }
        // Only platforms at most one id away from CurrentObstacle get a chance of a gift: with
        // CurrentObstacle 3 these are the ids 2, 3 and 4.
        if (std::abs(CurrentObstacle - obstacle->ObstacleID) <= 1) obstacle->RandomGift();
        NormalObstacles.emplace_back(obstacle);
    }
}

// ---- Jumps ----

void Controller::OnClickLeft() { OnClick(-1); }
void Controller::OnClickRight() { OnClick(1); }

// Clicks during a jump wait in the queue, and the running MultiJump takes them in turn. A second
// routine is not started beside it, as both would move the character.
void Controller::OnClick(int value) {
    if (isOver) return;
    sideValue = value < 0 ? -1 : 1;
    jumps.push_back({sideValue});
    if (!isJumping) StartCoroutine(MultiJump());
}

// Moves an object by an offset instead of to a target. Each step adds only the progress made since
// the last one, so going from 0.25 to 0.5 adds a quarter of delta. Moves that overlap on the same
// object therefore add up, where tweens to fixed targets would overwrite each other.
engine::tween::TweenHandle Controller::MoveBy(GameObject* object, Vector3 delta) {
    Transform* t = object->transform();
    auto moved = std::make_shared<float>(0.0f);
    return TweenManager::Main()
        .To([moved] { return *moved; },
            [t, moved, delta](float progress) {
                t->SetPosition(t->position() + delta * (progress - *moved));
                *moved = progress;
            },
            1.0f, duration)
        .SetEase(Ease::Linear)
        .SetTarget(t)
        .SetGuard(Ref<GameObject>(object));
}

// Works off the queue, one jump per round: the character hops on the spot while the rows, the
// floor and the trail move under it. Clicks that arrive meanwhile lengthen the loop, and the end
// of the game breaks it.
Routine Controller::MultiJump() {
    isJumping = true;
    const float S = ObstacleSpace.x;
    const float R = ObstacleSpace.y;
    while (!jumps.empty() && !isOver) {
        const int side = jumps.front().Side;
        Transform* body = player ? player->transform() : nullptr;
        if (!body) break;
        // The monkey faces the side it jumps to; the world moves the other way.
        body->SetLocalScale({static_cast<float>(side), 1, 1});
        if (playerAnimation) playerAnimation->SetBool("Jump1", true);
        if (!JumpAudio.empty())
            CreatSound(JumpAudio[static_cast<std::size_t>(
                engine::core::Random::Range(0, static_cast<int>(JumpAudio.size())))]);
        // Each jump has its own number, and the completion raises the counter to it. Taking the
        // maximum keeps a late completion from lowering the counter.
        const int landing = m_jumpsLanded + 1;
        const Ref<Controller> self(this);
        TweenManager::Main()
            .Jump([body] { return body->position(); }, [body](Vector3 v) { body->SetPosition(v); },
                  body->position(), jumpPower, 1, duration)
            .SetTarget(body)
            .SetGuard(player)
            .OnComplete([self, landing] {
                if (self) self->m_jumpsLanded = std::max(self->m_jumpsLanded, landing);
            });
        StartCoroutine(MoveObstacle(side));
        const float h = HalfHeight();
        // The first jump of a game hides the tutorial, lets the floor sink and starts the clock;
        // until then no time runs.
        if (!isPlaying) {
            if (Tutorial) Tutorial->SetActive(false);
            if (Floor) MoveBy(Floor.Get(), {0, -R, 0});
            isPlaying = true;
            StarTimer();
        } else if (Floor && Floor->transform()->position().y > -1.5f * h) {
            MoveBy(Floor.Get(), {0, -R, 0});
        }
        (void)S;
        StartCoroutine(DrawTrail(side));
        jumps.erase(jumps.begin());
        JumpCount += 1;
        AddJumpText();
        // The next jump must wait for the landing: the hop ends at the position read when it
        // starts, so one started in mid-air would leave the character too high. The isOver test
        // releases the wait if the game ends first.
        co_await engine::core::WaitUntil([this, landing] { return m_jumpsLanded >= landing || isOver; });
    }
    isJumping = false;
}

// Moves the whole lattice for one jump, then takes the lowest row to the top if it has left the
// view. With one step down and at most one row reused per jump, a fixed set of rows serves an
// endless climb.
Routine Controller::MoveObstacle(int side) {
    const float S = ObstacleSpace.x;
    const float R = ObstacleSpace.y;
    if (!ObstacleParent) co_return;
    const int move = ++m_movesStarted;
    std::vector<GameObject*> rows = Rows();
    // When the record is exactly kMarkerAhead jumps away, the second highest row becomes the
    // target and the bar is put at its height. An existing target is kept.
    if (TopJumpCount - JumpCount == kMarkerAhead && !TargetObstacle && rows.size() >= 2) {
        TargetObstacle = Ref<GameObject>(rows[rows.size() - 2]);
        if (bar) {
            bar->SetActive(true);
            const Vector3 at = bar->transform()->position();
            bar->transform()->SetPosition({at.x, TargetObstacle->transform()->position().y, at.z});
        }
    }
    if (TargetObstacle && bar) {
        // The marker follows its row, half a row above it.
        const Vector3 at = bar->transform()->position();
        const float target = TargetObstacle->transform()->position().y + R * 0.5f;
        MoveBy(bar.Get(), {0, target - at.y, 0});
    }
    const Ref<Controller> self(this);
    // The rows hang under one parent, so a single move shifts them all: R down and half a spacing
    // against the side of the jump. With S 1.6 a jump to the right moves them 0.8 to the left.
    MoveBy(ObstacleParent.Get(), {-S * 0.5f * static_cast<float>(side), -R, 0}).OnComplete([self, move] {
        if (self) self->m_movesDone = std::max(self->m_movesDone, move);
    });
    co_await engine::core::WaitUntil([this, move] { return m_movesDone >= move || isOver; });
    if (isOver) co_return;
    // The rows are read again because their order may have changed during the wait.
    rows = Rows();
    if (rows.size() < 2) co_return;
    const float h = HalfHeight();
    GameObject* first = rows.front();
    if (first->transform()->position().y < -h - ObstacleSize.y) {
        const Vector3 top = rows.back()->transform()->position();
        // The reused row goes one step R above the highest row and half a spacing to the side of
        // the jump, which keeps the lattice's offset between neighbouring rows.
        first->transform()->SetPosition({top.x + S * 0.5f * static_cast<float>(side), top.y + R, top.z});
        // This must come before ChangeObstacleType, which works on the last sibling.
        first->SetAsLastSibling();
        ChangeObstacleType();
    }
}

Routine Controller::DrawTrail(int side) {
    // The previous trail tween is ended before the material is reset, or it would write its old
    // progress over the new trail.
    TrailTween.Kill(false);
    SetTrail(0, 0);
    if (!TrailParent) co_return;
    Transform* t = TrailParent->transform();
    t->SetPosition(starPosition);
    t->SetLocalScale({static_cast<float>(-side), 1, 1});
    // The trail drifts against the side of the jump, like the rows, and its height changes by
    // starPosition.y: a start at -2 ends at -4.
    const Vector3 to{ObstacleSpace.x * 0.5f * static_cast<float>(-side), 2.0f * starPosition.y, 0};
    TweenManager::Main()
        .To([t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration)
        .SetTarget(t)
        .SetGuard(TrailParent);
    std::shared_ptr<engine::render::Material> mat = TrailMat;
    if (!mat) co_return;
    const Ref<Controller> self(this);
    const float seconds = duration;
    // Runs in two phases: _Frac goes to 1 first, and its completion starts _Speed towards 1.
    // TrailTween holds whichever phase is running, so the next jump can stop either. The callbacks
    // share ownership of the material, which keeps it alive as long as they exist.
    TrailTween = TweenManager::Main()
                     .To([mat] { return mat->GetFloat("_Frac"); },
                         [mat](float v) { mat->SetFloat("_Frac", v); }, 1.0f, seconds)
                     .SetTarget(mat.get())
                     .SetGuard(TrailParent)
                     .OnComplete([self, mat, seconds] {
                         if (!self) return;
                         self->TrailTween = TweenManager::Main()
                                                .To([mat] { return mat->GetFloat("_Speed"); },
                                                    [mat](float v) { mat->SetFloat("_Speed", v); },
                                                    1.0f, seconds)
                                                .SetTarget(mat.get())
                                                .SetGuard(self->TrailParent);
                     });
}

void Controller::SetTrail(float frac, float speed) {
    if (!TrailMat) return;
    TrailMat->SetFloat("_Frac", frac);
    TrailMat->SetFloat("_Speed", speed);
}

void Controller::AddJumpText() {
    if (JumpCountText.size() > 1 && JumpCountText[1]) {
        if (Transform* parent = JumpCountText[1]->transform()->parent()) {
            // With quick jumps the last pop may still be growing the text; ending it and going
            // back to scale 1 makes each pop start from the same size.
            TweenManager::Main().KillByTarget(parent);
            parent->SetLocalScale({1, 1, 1});
            TweenManager::Main()
                .To([parent] { return parent->localScale().x; },
                    [parent](float s) { parent->SetLocalScale({s, s, 1}); }, 1.2f, 0.2f)
                .SetTarget(parent)
                .SetGuard(Ref<GameObject>(parent->gameObject()))
                .OnComplete([parent] { parent->SetLocalScale({1, 1, 1}); });
        }
    }
    for (const auto& text : JumpCountText) SetText(text, std::to_string(JumpCount));
    // TopJumpCount is not raised until the game ends, so this condition would hold on every
    // further jump. Clearing TargetObstacle makes the sound play once and frees the marker.
    if (JumpCount > TopJumpCount && TargetObstacle) {
        CreatSound(NewRecord);
        TargetObstacle = nullptr;
        if (bar) bar->SetActive(false);
    }
}

// ---- Time ----

void Controller::StarTimer() { StartCoroutine(Timer()); }

// Drains the bar from 1 to 0 over kBarSeconds, measured by frame time, and ends the game when it
// is empty. AddTime may refill it between frames.
Routine Controller::Timer() {
    Timevalue = 1.0f;
    for (;;) {
        if (!(Timevalue > 0.0f)) {
            ForceGameOver();
            co_return;
        }
        if (FillTimer) FillTimer->SetFillAmount(Timevalue);
        Timevalue -= static_cast<float>(engine::core::Time::deltaTime()) / kBarSeconds;
        // The loop starts once when the bar falls to kCountDownBelow and stops if collected time
        // lifts it above that again; LoopSound remembers which state holds.
        if (!LoopSound && Timevalue <= kCountDownBelow) {
            CreatLoopSound(CountDown);
        } else if (LoopSound && Timevalue > kCountDownBelow) {
            DestoryLoopSound();
        }
        co_await engine::core::NextFrame();
    }
}

void Controller::AddTime(float value) { Timevalue = std::clamp(Timevalue + value, 0.0f, 1.0f); }

void Controller::AddCoins(Vector3 position) {
    if (!CoinsManager::instance || !CoinsScore) return;
    // The counter lies on the interface, so the center of its screen rectangle is converted to a
    // world point for the coin to fly to. Without a main camera its own position is used.
    Vector3 to = CoinsScore->transform()->position();
    if (const auto* camera = engine::render::Camera::main()) {
        const auto* rect = CoinsScore->gameObject()->GetComponent<engine::ui::RectTransform>();
        const engine::core::Rect screen = rect ? rect->GetScreenRect() : engine::core::Rect{};
        to = camera->ScreenToWorldPoint({screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f, 0});
        to.z = 0;
    }
    CoinsManager::instance->AddCoin(1, position, to, CoinsScore);
}

// ---- The end ----

void Controller::MakePlayerIdle() {
    if (playerAnimation) playerAnimation->SetBool("Jump1", false);
}

// Ends the game: it saves a new record, stops the tweens and routines of play, and only then
// starts the fall and the camera shake. That order matters, as the fall runs on the character's
// transform and would be ended along with the jump.
void Controller::ForceGameOver() {
    // Once per game, whichever platform or the clock gets there first.
    if (m_gameOver) return;
    m_gameOver = true;
    CreatSound(HurtAudio);
    if (playerAnimation) playerAnimation->SetBool("Hurt", true);
    DestoryLoopSound();
    if (JumpCount > TopJumpCount) {
        Prefs::SetInt(PrefKeys::TopJumpCount, JumpCount);
        TopJumpCount = JumpCount;
        ShowTop();
    }
    if (ScorePanel) ScorePanel->SetActive(false);
    // ShowTop has just switched this text on for a new record, so hiding it has to come after.
    if (!TopJumpText.empty() && TopJumpText[0]) TopJumpText[0]->gameObject()->SetActive(false);
    isOver = true;
    // This game's tweens only (the rows, the monkey, the trail, the texts): the wallet's coins
    // belong to the app and fly on.
    if (ObstacleParent) TweenManager::Main().KillByTarget(ObstacleParent->transform(), true);
    if (Floor) TweenManager::Main().KillByTarget(Floor->transform(), true);
    if (player) TweenManager::Main().KillByTarget(player->transform(), true);
    if (TrailParent) TweenManager::Main().KillByTarget(TrailParent->transform(), true);
    if (TrailMat) TweenManager::Main().KillByTarget(TrailMat.get(), true);
    // This also ends a MultiJump in the middle of its wait, so isJumping can stay true until
    // ResetAll clears it.
    StopAllCoroutines();
    if (GameOverPanel) GameOverPanel->SetActive(true);
    PlayHurtAnimation();
    SetTrail(1, 1);
    if (auto* camera = engine::render::Camera::main()) {
        Transform* c = camera->transform();
        TweenManager::Main()
            .Shake([c] { return c->position(); }, [c](Vector3 v) { c->SetPosition(v); }, 0.2f,
                   Vector3{0.2f, 0.2f, 0}, 5, 90.0f, true)
            .SetTarget(c);
    }
}

void Controller::PlayHurtAnimation() {
    if (!player) return;
    // Without its collider the falling character no longer touches platforms on its way down.
    if (auto* box = player->GetComponent<engine::physics2d::BoxCollider2D>()) box->SetEnabled(false);
    Transform* body = player->transform();
    TweenManager::Main()
        .To([body] { return body->localEulerZ(); }, [body](float z) { body->SetLocalEulerZ(z); },
            90.0f, 2.0f)
        .SetTarget(body)
        .SetGuard(player);
    // The fall is one hop of height h that ends 4 units to the left and at minus twice the half
    // height: with h 5 the end is at y -10.
    const Vector3 at = body->position();
    const float h = HalfHeight();
    TweenManager::Main()
        .Jump([body] { return body->position(); }, [body](Vector3 v) { body->SetPosition(v); },
              Vector3{at.x - 4.0f, -2.0f * h, at.z}, h, 1, 3.5f)
        .SetTarget(body)
        .SetGuard(player);
}

// Brings the scene back to the state before the first jump and builds a new lattice. The isOver
// set by ForceGameOver is left alone here; SetupObstacle lifts it when the new rows are ready.
void Controller::ResetAll() {
    for (GameObject* row : Rows()) GameObject::Destroy(row);
    m_rows.clear();
    if (playerAnimation) {
        playerAnimation->SetBool("Hurt", false);
        playerAnimation->SetBool("Jump1", false);
    }
    SetTrail(1, 1);
    // The tweens end before the positions are restored below, since a running fall or row move
    // would carry the objects away again.
    for (const auto& t : {player ? player->transform() : nullptr, Floor ? Floor->transform() : nullptr,
                          TrailParent ? TrailParent->transform() : nullptr,
                          ObstacleParent ? ObstacleParent->transform() : nullptr})
        if (t) TweenManager::Main().KillByTarget(t, false);
    if (TrailMat) TweenManager::Main().KillByTarget(TrailMat.get(), false);
    if (player)
        if (auto* box = player->GetComponent<engine::physics2d::BoxCollider2D>()) box->SetEnabled(true);
    isJumping = false;
    isPlaying = false;
    m_gameOver = false;
    JumpCount = 0;
    Timevalue = 1.0f;
    // The three counters start again together, as the waits compare jump and move numbers with
    // them.
    m_jumpsLanded = m_movesStarted = m_movesDone = 0;
    jumps.clear();
    NormalObstacles.clear();
    if (player) {
        player->transform()->SetPosition(starPosition);
        player->transform()->SetLocalEulerZ(0);
        player->transform()->SetLocalScale({1, 1, 1});
    }
    if (Floor) Floor->transform()->SetPosition(StarFloorPosition);
    // The parent has gathered the offset of every jump, so it returns to the origin before new
    // rows are hung under it.
    if (ObstacleParent) ObstacleParent->transform()->SetPosition({0, 0, 0});
    if (FillTimer) FillTimer->SetFillAmount(1.0f);
    if (bar) bar->SetActive(false);
    TargetObstacle = nullptr;
    if (ScorePanel) ScorePanel->SetActive(true);
    // The record text was hidden at the end of the game and returns only when a record is stored.
    if (!TopJumpText.empty() && TopJumpText[0] && Prefs::HasKey(PrefKeys::TopJumpCount))
        TopJumpText[0]->gameObject()->SetActive(true);
    CurrentObstacle = 0;
    if (Tutorial) Tutorial->SetActive(true);
    // Leftover routines are stopped before the new setup starts; in the other order the setup
    // would be stopped too.
    StopAllCoroutines();
    StartCoroutine(SetupObstacle());
}

void Controller::Replay() {
    SoundManager::Play(Sound::Close);
    if (GameOverPanel) GameOverPanel->SetActive(false);
    ResetAll();
    // ResetAll zeroes JumpCount but does not touch these texts.
    for (const auto& text : JumpCountText) SetText(text, "0");
}

void Controller::BackToHome() {
    SoundManager::Play(Sound::Close);
    if (CoinsManager::instance) CoinsManager::instance->ShowScorePanel(false);
    SwitchScene(SceneNames::Home, true);
}

// ---- Sounds ----

void Controller::CreatSound(const Clip& clip) { SoundManager::PlayOnce(clip); }

void Controller::CreatLoopSound(const Clip& clip) {
    // Set even when nothing will sound, so that Timer does not try again every frame while the bar
    // is low.
    LoopSound = true;
    if (!clip || !SoundManager::instance || SoundManager::instance->Muet) return;
    SoundManager::instance->CreatLoopSound(clip);
}

void Controller::DestoryLoopSound() {
    // Does nothing unless this game has asked for the loop, so it can be called at any time and
    // leaves other looping sounds alone.
    if (!LoopSound) return;
    LoopSound = false;
    if (SoundManager::instance) SoundManager::instance->DestorySound();
}

void Controller::PlayBreakAudio() { CreatSound(BreakAudio); }
void Controller::PlayNewRecordAudio() { CreatSound(NewRecord); }
void Controller::PlayCollectFruitAudio() { CreatSound(CollectFruit); }
void Controller::PlayCollectTimeAudio() { CreatSound(CollectFruit); }
void Controller::PlayLandingAudio() { CreatSound(Landing); }

}  // namespace colorwood
