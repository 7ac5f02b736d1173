#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coins/IScoreDisplay.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine::fx {
class ParticleSystem;
}
namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace colorwood {

class AnimatedButton;
class CustomGridLayoutGroup;

// The controller of the fruit puzzle "ConnectFruit": the level list, building a level's rows,
// the countdown, checking the rows, winning and failing, the fades between pages, and the coin
// counter. One per scene, reached through instance while the scene is open.
class LevelManager : public engine::core::Component, public IScoreDisplay {
public:
    struct LevelSettings {
        int imageCount = 2;       // rows (fruit pairs), 1 .. number of fruit pictures
        int constraintCount = 1;  // columns of the row grid, >= 1
        int startCountdown = 30;  // seconds
    };
    using RowFactory = std::function<engine::core::GameObject*(engine::core::GameObject* grid)>;

    static engine::core::Ref<LevelManager> instance;

    // Authored by the scene.
    std::vector<std::shared_ptr<engine::render::Texture2D>> Fruites;
    std::vector<LevelSettings> levelSettings;
    std::vector<engine::core::Ref<AnimatedButton>> levelsButton;
    std::vector<std::shared_ptr<engine::render::Texture2D>> maskLevelButton;
    engine::core::Ref<engine::ui::CanvasGroup> MainCanvas;
    engine::core::Ref<engine::core::GameObject> FruitesParent;
    engine::core::Ref<CustomGridLayoutGroup> parentImage;
    RowFactory rowTemplate;
    engine::core::Ref<engine::ui::Text> countdownDisplay;
    engine::core::Ref<engine::ui::Text> LevelDisplay;
    engine::core::Ref<engine::ui::Text> LevelCompletedDisplay;
    std::vector<engine::core::Ref<engine::core::GameObject>> Stars;
    engine::core::Ref<engine::core::GameObject> GamePlayPage;
    engine::core::Ref<engine::core::GameObject> LevelsPage;
    engine::core::Ref<engine::core::GameObject> PausePanel;
    engine::core::Ref<engine::core::GameObject> FailedPanel;
    engine::core::Ref<engine::core::GameObject> WinnerPanel;
    engine::core::Ref<engine::ui::RectTransform> BoardWinnerPanel;
    engine::core::Ref<engine::ui::Image> fadeEffect;
    engine::core::Ref<engine::core::GameObject> Confetti1;
    engine::core::Ref<engine::core::GameObject> Confetti2;
    engine::core::Ref<engine::ui::Text> CoinsScore;
    std::vector<engine::core::Ref<engine::ui::RectTransform>> mSafeArea;

    int levelIndex = 0;
    int remainingTime = 0;
    int CountCompleteLevel = 0;
    engine::core::RoutineHandle countdown;

    // Fade timings, seconds.
    static constexpr float kFadeDelay = 0.2f;
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kFadeOut = 1.0f;
    static constexpr float kWinWait = 3.0f;
    static constexpr float kBoardSlide = 0.6f;
    static constexpr float kStarPop = 0.3f;

    void ResizeArea();
    void UpdateLevelsButton();
    void OnClickLevelButton(int index);
    // A fade to black and back; action runs at full black. While one runs a second is ignored
    // (logged), so a double tap cannot start two level loads. Returns whether it started.
    bool DoFadeEffect(std::function<void()> action);
    engine::core::Routine LoadLevel(int index);
    void GenerateImages();
    // Alternative generators with the same result: each gives up after 10,000 draws with an
    // error line, leaving the rows as they were. Returns whether the rows were filled.
    bool GenerateImages1();
    bool GenerateImages2();
    bool GenerateImages3();
    static constexpr int kMaxIterations = 10000;
    // originalList reordered so that no element keeps its position (when it has 2 or more),
    // drawn from the app's seeded generator.
    static std::vector<int> ShuffleList(const std::vector<int>& originalList);
    void ClearImageParent();
    void StartCountDown(int duration);
    engine::core::Routine Countdown(int duration);
    void StopCountDown();
    void PauseCountDown() { StopCountDown(); }
    void RestartCountDown();
    void ContinueCountDown();
    void Timesup();
    void CheckLevel();
    engine::core::Routine LevelComplete();
    void OnClickNextLevel();
    void OnClickPause();
    void ClosePausePanel();
    void OnClickRestart();
    void ReturnToLevelsButtons();
    void Back();
    void UpdateScore(int num) override;
    void OpenCoinsPanel();

    // True while a level's rows are in play: built, time not up, not won.
    bool IsPlaying() const { return m_playing; }
    bool IsFading() const { return m_fading; }
    // The number of fruit pictures levels may use (log line and clamp once at Awake).
    int FruitCount() const { return static_cast<int>(Fruites.size()); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Clamps the authored data to what the scene can show, with one log line per fix.
    void CheckAuthoredData();
    // Gives row r the left half of fruit left[r] and the right half of fruit right[r].
    void FillRows(const std::vector<int>& left, const std::vector<int>& right);
    // How many rows to fill: the rows there are, at most one per fruit picture.
    int RowsToFill() const;
    // n distinct fruit ids drawn as GenerateImages2 draws them, or empty after too many draws.
    std::vector<int> DrawDistinctIds(int n);
    void SetFadeAlpha(float alpha);
    void BlockInput(bool block);
    void ShowPanel(const engine::core::Ref<engine::core::GameObject>& panel, bool show);

    bool m_playing = false;
    bool m_fading = false;
    bool m_won = false;
    bool m_loading = false;
};

}  // namespace colorwood
