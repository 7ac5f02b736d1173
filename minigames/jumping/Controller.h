#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "minigames/jumping/JumpSettings.h"
#include "minigames/jumping/JumpTuning.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace engine::audio {
class AudioClip;
}
namespace engine::fx {
class Animator;
}
namespace engine::render {
class Material;
}
namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace colorwood {

class CloudsAnimation;
class Obstacle;

// The jumping game "Zadid Ororid": the monkey climbs a staggered lattice of platforms one row
// per tap, half a spacing to the side tapped. The monkey only jumps in place; the lattice, the
// floor and the trail move under it, and the row leaving the bottom is re-typed and put on top.
// A bad platform, a breaking or fading one stayed on too long, or the time bar running out ends
// the game; fruit pays coins and clocks add time. The score is the number of jumps, the best
// is kept in "TopJumpCount". It registers itself at creation, so instance names the game that
// is open and is empty once the scene is gone.
class Controller : public engine::core::Component {
public:
    using Clip = std::shared_ptr<const engine::audio::AudioClip>;
    // Makes one platform inside a row and returns it.
    using ObstacleTemplate = std::function<Obstacle*(engine::core::GameObject* row)>;

    static engine::core::Ref<Controller> instance;

    engine::core::Ref<engine::core::GameObject> player;
    engine::core::Ref<engine::fx::Animator> playerAnimation;
    engine::core::Vector3 starPosition;
    bool isJumping = false;
    bool isPlaying = false;
    int sideValue = 0;
    engine::core::Ref<engine::core::GameObject> Floor;
    engine::core::Vector3 StarFloorPosition;
    engine::core::Vector2 PlayerSize;
    engine::core::Ref<engine::core::GameObject> ObstacleParent;
    ObstacleTemplate obstacleTemplate;
    engine::core::Vector2 ObstacleSize;
    float obstacleScaleX = 1.0f;
    engine::core::Vector2 ObstacleSpace{1.6f, 1.4f};
    engine::core::Vector2 OffsetCamera{3.1f, 1.0f};
    int ObstacleCount = 0;
    engine::core::Ref<CloudsAnimation> clouds;
    // The best-score marker: a line across the world at the row where the best was reached.
    engine::core::Ref<engine::core::GameObject> bar;
    engine::core::Ref<engine::core::GameObject> TargetObstacle;
    float jumpPower = 1.2f;
    float duration = 0.35f;
    int TopJumpCount = 0;
    int JumpCount = 0;
    bool isOver = false;
    std::vector<engine::core::Ref<engine::ui::Text>> JumpCountText;
    std::vector<engine::core::Ref<engine::ui::Text>> TopJumpText;
    engine::core::Ref<engine::core::GameObject> ScorePanel;
    std::vector<JumpSettings> jumps;
    std::vector<engine::core::Ref<Obstacle>> NormalObstacles;
    engine::core::Ref<engine::core::GameObject> GameOverPanel;
    engine::core::Ref<engine::ui::Image> FillTimer;
    float Timevalue = 1.0f;
    int CurrentObstacle = 0;
    engine::core::Ref<engine::core::GameObject> TrailParent;
    std::shared_ptr<engine::render::Material> TrailMat;
    engine::tween::TweenHandle TrailTween;
    std::vector<Clip> JumpAudio;
    Clip HurtAudio, BreakAudio, CollectFruit, CountDown, NewRecord, Landing;
    std::vector<engine::core::Ref<engine::ui::RectTransform>> SafeArea;
    engine::core::Ref<engine::ui::RectTransform> MainCanvas;
    engine::core::Ref<engine::ui::RectTransform> BottomStrip;
    engine::core::Ref<engine::ui::Text> CoinsScore;
    engine::core::Ref<engine::core::GameObject> Tutorial;
    bool LoopSound = false;

    // Seconds a full time bar lasts, the share of it a clock adds, and where the last-seconds
    // sound starts.
    static constexpr float kBarSeconds = 30.0f;
    static constexpr float kClockTime = 0.15f;
    static constexpr float kCountDownBelow = 0.3f;
    // The best-score marker shows this many jumps before the best is reached.
    static constexpr int kMarkerAhead = 6;

    void ResizeArea();
    // Left goes left, right goes right: the world moves the other way.
    void OnClickLeft();
    void OnClickRight();
    void OnClick(int value);
    void AddTime(float value);
    void AddCoins(engine::core::Vector3 position);
    void ForceGameOver();
    void AddJumpText();
    void Replay();
    void ResetAll();
    void MakePlayerIdle();
    void BackToHome();
    void PlayBreakAudio();
    void PlayNewRecordAudio();
    void PlayCollectFruitAudio();
    void PlayCollectTimeAudio();
    void PlayLandingAudio();
    void CreatSound(const Clip& clip);
    void CreatLoopSound(const Clip& clip);
    void DestoryLoopSound();

    // The geometry this game plays with (spacing, jump, boxes).
    JumpTuning Tuning() const;
    // The rows of the lattice, bottom first.
    std::vector<engine::core::GameObject*> Rows() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::core::Routine MultiJump();
    engine::core::Routine MoveObstacle(int side);
    engine::core::Routine DrawTrail(int side);
    engine::core::Routine SetupObstacle();
    engine::core::Routine Timer();
    void StarTimer();
    void SetupObstacleType();
    void ChangeObstacleType();
    void PlayHurtAnimation();
    // The reachable window of a new row from the previous row's NormalObstacles.
    bool InWindow(int obstacleId, float rowX, int lo, int hi) const;
    // Moves object by delta over duration, as increments, so a row recycled meanwhile keeps
    // its new place.
    engine::tween::TweenHandle MoveBy(engine::core::GameObject* object, engine::core::Vector3 delta);
    void SetTrail(float frac, float speed);
    float HalfHeight() const;
    void ShowTop();

    std::vector<engine::core::GameObject*> m_rows;
    bool m_gameOver = false;      // ForceGameOver ran in this game
    int m_jumpsLanded = 0;        // jump tweens completed in this game
    int m_movesStarted = 0;       // world moves started in this game
    int m_movesDone = 0;          // world moves completed in this game
};

}  // namespace colorwood
