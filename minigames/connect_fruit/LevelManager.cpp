/*
 * Runs a matching puzzle from the level list to a win or a fail. A tap on a level button starts a
 * fade, and at full black LoadLevel rebuilds the grid, deals two halves to each row and starts the
 * countdown. From there either CheckLevel counts the rows down to LevelComplete, or Countdown runs
 * out into Timesup. The flags m_fading, m_loading, m_playing and m_won are shared by these paths
 * and keep taps and endings from overlapping. Rows have to exist under the grid before a generator
 * runs, because the generators fill rows and create none.
 */
#include "minigames/connect_fruit/LevelManager.h"

#include <algorithm>
#include <string>

#include "app_shell/keys/PrefKeys.h"
#include "app_shell/keys/SceneNames.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/SceneKit.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "minigames/connect_fruit/ConnectFruitSound.h"
#include "minigames/connect_fruit/CustomGridLayoutGroup.h"
#include "minigames/connect_fruit/FruitInfo.h"
#include "minigames/connect_fruit/GlobalEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using engine::core::Routine;
using engine::prefs::Prefs;
using engine::tween::TweenManager;
using Sounds = ConnectFruitSound::Sounds;

Ref<LevelManager> LevelManager::instance;

void LevelManager::Awake() {
    instance = Ref<LevelManager>(this);
    ScoreDisplays::Add(this);
    // Done in Awake so that LoadLevel later copies settings that are already in range.
    CheckAuthoredData();
}

void LevelManager::OnDestroy() {
    ScoreDisplays::Remove(this);
    // The scene's own tweens go with it; the wallet's flying coins keep going.
    TweenManager::Main().KillByOwner(this);
    // Cleared only while it still points here, so a manager that has since taken the slot keeps
    // it.
    if (instance.Get() == this) instance = nullptr;
}

void LevelManager::CheckAuthoredData() {
    const int fruits = FruitCount();
    if (levelSettings.size() != levelsButton.size()) {
        Log::Error("ConnectFruit: " + std::to_string(levelSettings.size()) + " levels for " +
                   std::to_string(levelsButton.size()) +
                   " level buttons; the extra ones stay shut");
    }
    for (std::size_t i = 0; i < levelSettings.size(); ++i) {
        LevelSettings& level = levelSettings[i];
        const std::string name = "ConnectFruit: level " + std::to_string(i + 1);
        if (level.imageCount < 1 || level.imageCount > fruits) {
            // The lower bound drops to 0 when there are no pictures, because std::clamp needs a
            // lower bound no greater than the upper one. With 5 pictures a request for 7 rows
            // becomes 5, and one for 0 rows becomes 1.
            const int fixed = std::clamp(level.imageCount, std::min(1, fruits), fruits);
            Log::Error(name + " asks for " + std::to_string(level.imageCount) + " rows with " +
                       std::to_string(fruits) + " fruit pictures; it gets " +
                       std::to_string(fixed));
            level.imageCount = fixed;
        }
        if (level.constraintCount < 1) {
            Log::Error(name + " has " + std::to_string(level.constraintCount) +
                       " columns; it gets 1");
            level.constraintCount = 1;
        }
    }
}

void LevelManager::Start() {
    // The frame loop runs at 60 frames a second on every backend.
    ResizeArea();
    UpdateLevelsButton();
    if (CoinsScore) {
        // The stored balance wins; without one the wallet's own figure is shown, and without a
        // wallet the starting balance.
        const int balance = Prefs::HasKey(PrefKeys::Score)
                                ? Prefs::GetInt(PrefKeys::Score)
                                : (CoinsManager::instance ? CoinsManager::instance->StarScore
                                                          : CoinsManager::kStartingBalance);
        CoinsScore->SetText(std::to_string(balance));
    }
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
}

void LevelManager::ResizeArea() {
    for (const auto& panel : mSafeArea) {
        if (panel) scenekit::FitSafeArea(panel.Get());
    }
}

void LevelManager::UpdateLevelsButton() {
    // A stored count below 0 (a damaged preference) still leaves the first level open.
    const int done = std::max(0, Prefs::GetInt(PrefKeys::Completedlevel, 0));
    // One random face is picked per call and shared by the buttons; with no faces authored they
    // keep the texture they have.
    std::shared_ptr<engine::render::Texture2D> face;
    if (!maskLevelButton.empty()) {
        face = maskLevelButton[static_cast<std::size_t>(
            engine::core::Random::Range(0, static_cast<int>(maskLevelButton.size())))];
    }
    for (std::size_t i = 0; i < levelsButton.size(); ++i) {
        AnimatedButton* button = levelsButton[i].Get();
        if (button == nullptr) continue;
        const int index = static_cast<int>(i);
        // This method runs again on each return to the list, so the old listener goes first;
        // otherwise one tap would call OnClickLevelButton several times.
        button->onClick.RemoveAllListeners();
        const Ref<LevelManager> self(this);
        button->onClick.AddListener([self, index] {
            if (self) self->OnClickLevelButton(index);
        });
        // done is the number of finished levels and so also the index of the next one: with 2
        // finished, buttons 0, 1 and 2 are open. A button that has no settings behind it stays
        // shut whatever is stored.
        const bool open = index <= done && i < levelSettings.size();
        button->interactable = open;
        if (auto* image = button->gameObject()->GetComponent<engine::ui::Image>()) {
            if (face) image->SetTexture(face);
            image->SetColor(open ? engine::core::Color::White()
                                 : engine::core::Color{0.6f, 0.6f, 0.65f, 1.0f});
        }
        if (GameObject* lock = button->gameObject()->FindChild("Lock")) lock->SetActive(!open);
    }
}

void LevelManager::OnClickLevelButton(int index) {
    // Both flags are needed: m_fading covers the fade, while m_loading covers LoadLevel itself,
    // which can run with no fade when there is no fade image.
    if (m_fading || m_loading) {
        Log::Info("ConnectFruit: a level is already opening; the tap is ignored");
        return;
    }
    ConnectFruitSound::Play(Sounds::selectLevel);
    const Ref<LevelManager> self(this);
    DoFadeEffect([self, index] {
        if (self) self->StartCoroutine(self->LoadLevel(index));
    });
}

void LevelManager::SetFadeAlpha(float alpha) {
    if (!fadeEffect) return;
    fadeEffect->SetColor({0.0f, 0.0f, 0.0f, alpha});
}

// Two chained tweens: the first darkens the image, its completion runs action and starts the
// second, which clears it. m_fading falls only when the second ends, so the page buttons stay
// ignored for about 1.4 seconds (0.2 delay, 0.2 in, 1.0 out).
bool LevelManager::DoFadeEffect(std::function<void()> action) {
    if (m_fading) {
        Log::Info("ConnectFruit: a fade is already running; the second tap is ignored");
        return false;
    }
    // Without a fade image the action still runs, at once and inside this call, and m_fading is
    // never raised.
    if (!fadeEffect) {
        if (action) action();
        return true;
    }
    m_fading = true;
    SetFadeAlpha(0.0f);
    fadeEffect->gameObject()->SetActive(true);
    // The callbacks hold Refs and test them, because they run in later frames when the manager or
    // the image may be gone.
    const Ref<LevelManager> self(this);
    const Ref<engine::ui::Image> fade = fadeEffect;
    auto get = [fade] { return fade ? fade->color().a : 0.0f; };
    auto set = [self](float a) {
        if (self) self->SetFadeAlpha(a);
    };
    TweenManager::Main()
        .To(get, set, 1.0f, kFadeIn)
        .SetDelay(kFadeDelay)
        .SetEase(engine::tween::Ease::Linear)
        .SetOwner(this)
        .SetGuard(fade)
        .OnComplete([self, fade, get, set, action] {
            if (!self) return;
            // The fade out starts right after action returns and does not wait for a coroutine
            // that action has started.
            if (action) action();
            TweenManager::Main()
                .To(get, set, 0.0f, kFadeOut)
                .SetEase(engine::tween::Ease::Linear)
                .SetOwner(self.Get())
                .SetGuard(fade)
                .OnComplete([self, fade] {
                    if (!self) return;
                    if (fade) fade->gameObject()->SetActive(false);
                    self->SetFadeAlpha(0.0f);
                    self->m_fading = false;
                });
        });
    return true;
}

// Resets the round's state, replaces the rows across a frame boundary, then swaps the panels. The
// index is clamped, so one past the end loads the last level; with no levels it logs and changes
// nothing.
Routine LevelManager::LoadLevel(int index) {
    if (levelSettings.empty()) {
        Log::Error("ConnectFruit: no levels to load");
        co_return;
    }
    m_loading = true;
    m_playing = false;
    m_won = false;
    levelIndex = std::clamp(index, 0, static_cast<int>(levelSettings.size()) - 1);
    // A copy, so nothing here refers into levelSettings across the wait below.
    const LevelSettings level = levelSettings[static_cast<std::size_t>(levelIndex)];
    // CheckLevel takes one off this for each row made whole, so it has to start at the number of
    // rows.
    CountCompleteLevel = level.imageCount;
    const std::string number = std::to_string(levelIndex + 1);
    if (LevelDisplay) LevelDisplay->SetText("LEVEL-" + number);
    if (LevelCompletedDisplay) LevelCompletedDisplay->SetText("LEVEL\n" + number);
    if (parentImage) parentImage->SetConstraintCount(level.constraintCount);
    ClearImageParent();
    // Destruction is done before the end of the frame, so the old rows are gone here.
    co_await engine::core::WaitForEndOfFrame();
    GameObject* grid = FruitesParent.Get();
    if (grid != nullptr && rowTemplate) {
        for (int i = 0; i < level.imageCount; ++i) rowTemplate(grid);
    }
    // Has to follow the row building: RowsToFill counts the grid's children, and FillRows
    // addresses them by index.
    GenerateImages();
    StartCountDown(level.startCountdown);
    // Scaled to nothing so that LevelComplete can pop them in again; z stays 1 as the stars are
    // flat.
    for (const auto& star : Stars) {
        if (star) star->transform()->SetLocalScale({0.0f, 0.0f, 1.0f});
    }
    if (Confetti1) Confetti1->SetActive(false);
    if (Confetti2) Confetti2->SetActive(false);
    ShowPanel(PausePanel, false);
    ShowPanel(FailedPanel, false);
    ShowPanel(WinnerPanel, false);
    ShowPanel(LevelsPage, false);
    ShowPanel(GamePlayPage, true);
    // A win blocks input for a while, so a fresh level makes sure it is open again.
    BlockInput(false);
    m_loading = false;
    // A level whose clock already reads 0 is not put into play, and OnClickPause then ignores it.
    if (remainingTime > 0) m_playing = true;
    Log::Info("ConnectFruit: level " + number + " with " + std::to_string(level.imageCount) +
              " rows");
}

// Builds a random permutation p, where element k moves to position p[k], then repairs the elements
// that would stay put. For {7, 8, 9} and p = {0, 2, 1}, the repair gives p = {2, 0, 1} and the
// result is {8, 9, 7}. An empty or one-element list comes back unchanged.
std::vector<int> LevelManager::ShuffleList(const std::vector<int>& originalList) {
    const int m = static_cast<int>(originalList.size());
    std::vector<int> p(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) p[static_cast<std::size_t>(i)] = i;
    // Fisher-Yates shuffle: the upper bound i + 1 is exclusive, so an element may be swapped with
    // itself and can end up in its own place.
    for (int i = m - 1; i >= 1; --i) {
        const int j = engine::core::Random::Range(0, i + 1);
        std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(j)]);
    }
    // One pass is enough. Swapping a fixed entry i with its neighbour gives the neighbour's slot
    // the value i, which is not its own index, and gives slot i a value other than i. The last
    // entry wraps round to slot 0, which is why at least 2 elements are needed.
    for (int i = 0; i < m && m >= 2; ++i) {
        if (p[static_cast<std::size_t>(i)] != i) continue;
        const int other = i + 1 < m ? i + 1 : 0;
        std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(other)]);
    }
    std::vector<int> result(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) {
        result[static_cast<std::size_t>(p[static_cast<std::size_t>(k)])] =
            originalList[static_cast<std::size_t>(k)];
    }
    return result;
}

// The cap at the number of pictures is what lets the generators draw a different fruit for each
// row: with 8 rows and 6 pictures only 6 rows are filled.
int LevelManager::RowsToFill() const {
    const GameObject* grid = FruitesParent.Get();
    return grid == nullptr ? 0 : std::min(grid->childCount(), FruitCount());
}

// Works through the shortest of the three lengths, so a short list leaves the later rows as they
// were. The ids index Fruites directly and must lie in 0 .. FruitCount() - 1.
void LevelManager::FillRows(const std::vector<int>& left, const std::vector<int>& right) {
    GameObject* grid = FruitesParent.Get();
    if (grid == nullptr) return;
    const int n = std::min(
        {grid->childCount(), static_cast<int>(left.size()), static_cast<int>(right.size())});
    for (int r = 0; r < n; ++r) {
        auto* row = grid->GetChild(r)->GetComponent<FruitInfo>();
        // A child without the row component is skipped but still uses up its index, so the ids for
        // it are not shown.
        if (row == nullptr) continue;
        const int l = left[static_cast<std::size_t>(r)];
        const int rt = right[static_cast<std::size_t>(r)];
        row->SetImage(Fruites[static_cast<std::size_t>(l)], l,
                      Fruites[static_cast<std::size_t>(rt)], rt);
    }
}

// Draws the right halves without replacement, so no fruit appears in two rows, then deals the same
// ids in shuffled order to the left. As the ids are distinct and ShuffleList moves each one, no
// row starts out whole when there are 2 or more. With a single row both halves get the same fruit.
void LevelManager::GenerateImages() {
    const int n = RowsToFill();
    std::vector<int> remaining;
    for (int id = 0; id < FruitCount(); ++id) remaining.push_back(id);
    std::vector<int> right;
    for (int r = 0; r < n; ++r) {
        // remaining cannot be empty here, because n is at most the number of pictures and each
        // pass takes out one id.
        const int at = engine::core::Random::Range(0, static_cast<int>(remaining.size()));
        right.push_back(remaining[static_cast<std::size_t>(at)]);
        remaining.erase(remaining.begin() + at);
    }
    FillRows(ShuffleList(right), right);
}

// Gets distinct ids by drawing from all the fruits and rejecting repeats, where GenerateImages
// shrinks the pool instead. The rows are touched only after every draw has succeeded, so a failure
// leaves them alone.
bool LevelManager::GenerateImages1() {
    const int n = RowsToFill();
    std::vector<int> right;
    int rows = 0;
    for (int r = 0; r < n; ++r) {
        if (++rows > kMaxIterations) {
            Log::Error("Max iterations reached in randomFruits loop.");
            return false;
        }
        // Redraw until a fruit not drawn yet comes up; the redraws are bounded too, so a
        // level can never hang here.
        int id = -1;
        for (int draw = 0; draw <= kMaxIterations; ++draw) {
            const int candidate = engine::core::Random::Range(0, FruitCount());
            if (std::find(right.begin(), right.end(), candidate) == right.end()) {
                id = candidate;
                break;
            }
        }
        if (id < 0) {
            Log::Error("Max iterations reached in randomFruits loop.");
            return false;
        }
        right.push_back(id);
    }
    FillRows(ShuffleList(right), right);
    return true;
}

// Works in two phases: it collects n distinct ids, then takes them out in random order. Both
// phases share one counter, so the limit covers draws and picks together. n must not exceed
// FruitCount(), or the first loop could end only by reaching the limit.
std::vector<int> LevelManager::DrawDistinctIds(int n) {
    int counter = 0;
    std::vector<int> drawn;  // kept in ascending order, as a set
    while (static_cast<int>(drawn.size()) < n) {
        if (++counter > kMaxIterations) {
            Log::Error("Max iterations reached in randomFruits loop.");
            return {};
        }
        const int id = engine::core::Random::Range(0, FruitCount());
        const auto at = std::lower_bound(drawn.begin(), drawn.end(), id);
        // lower_bound finds the place that keeps the list sorted, and an equal id there marks a
        // repeat. Draws of 4, 1, 4, 2 leave {1, 2, 4} after four counts.
        if (at == drawn.end() || *at != id) drawn.insert(at, id);
    }
    // The sorted order would otherwise show in the rows, with ids always rising from top to
    // bottom.
    std::vector<int> ordered;
    while (!drawn.empty()) {
        if (++counter > kMaxIterations) {
            Log::Error("Max iterations reached in randomFruits loop 1.");
            return {};
        }
        const int at = engine::core::Random::Range(0, static_cast<int>(drawn.size()));
        ordered.push_back(drawn[static_cast<std::size_t>(at)]);
        drawn.erase(drawn.begin() + at);
    }
    return ordered;
}

bool LevelManager::GenerateImages2() {
    const int n = RowsToFill();
    const std::vector<int> right = DrawDistinctIds(n);
    // An empty list means failure only when rows were asked for; with n = 0 the sizes agree and
    // true is returned with nothing to fill.
    if (static_cast<int>(right.size()) != n) return false;
    FillRows(ShuffleList(right), right);
    return true;
}

bool LevelManager::GenerateImages3() {
    const int n = RowsToFill();
    const std::vector<int> right = DrawDistinctIds(n);
    if (static_cast<int>(right.size()) != n) return false;
    // One cycle through every row, so every left half moves away from its right half.
    std::vector<int> left = right;
    // Sattolo's variant of the shuffle: k is always below j, which makes the whole permutation a
    // single cycle. With right = {5, 6, 7}, k = 0 at j = 2 gives {7, 6, 5}, and k = 0 at j = 1
    // gives {6, 7, 5}, so each position differs from right. A single row skips the loop and keeps
    // equal halves.
    for (int j = n - 1; j >= 1; --j) {
        int k = j;
        // k starts equal to j, so at least one draw is made; drawing j itself is rejected and
        // tried again.
        for (int tries = 0; k == j; ++tries) {
            if (tries >= kMaxIterations) {
                Log::Error("Max iterations reached in loop 2.");
                return false;
            }
            k = engine::core::Random::Range(0, j + 1);
        }
        std::swap(left[static_cast<std::size_t>(j)], left[static_cast<std::size_t>(k)]);
    }
    FillRows(left, right);
    return true;
}

void LevelManager::ClearImageParent() {
    GameObject* grid = FruitesParent.Get();
    if (grid == nullptr) return;
    // A half held on the top layer goes back into its row first, so it goes with the rows.
    GlobalEvents::TriggerEndDrag();
    // The loop counts on Destroy leaving the children in place until later in the frame, since
    // removing them at once would shift the indexes.
    for (int i = 0; i < grid->childCount(); ++i) engine::core::Object::Destroy(grid->GetChild(i));
}

void LevelManager::StartCountDown(int duration) {
    // Any earlier clock is stopped first, so two of them never lower remainingTime together.
    StopCountDown();
    countdown = StartCoroutine(Countdown(duration));
}

// Ticks once a second and keeps its state in remainingTime, which outlives the coroutine and lets
// ContinueCountDown resume. A duration of 3 shows 3, 2 and 1 for a second each and then calls
// Timesup; 0 or less calls it without waiting.
Routine LevelManager::Countdown(int duration) {
    remainingTime = duration;
    while (true) {
        if (remainingTime <= 0) {
            Timesup();
            co_return;
        }
        if (countdownDisplay) countdownDisplay->SetText(std::to_string(remainingTime));
        co_await engine::core::WaitForSeconds(1.0);
        --remainingTime;
        // Visible only after the last tick; on the others the loop writes the real number over it
        // straight away.
        if (countdownDisplay) countdownDisplay->SetText("0");
    }
}

void LevelManager::StopCountDown() {
    if (countdown) StopCoroutine(countdown);
    countdown = {};
}

void LevelManager::RestartCountDown() {
    StopCountDown();
    const int seconds = levelSettings.empty()
                            ? 0
                            : levelSettings[static_cast<std::size_t>(levelIndex)].startCountdown;
    StartCountDown(seconds);
}

// The part of a second already spent is given back: a clock stopped at 12 starts a new full second
// at 12.
void LevelManager::ContinueCountDown() {
    StopCountDown();
    StartCountDown(remainingTime);
}

void LevelManager::Timesup() {
    Log::Info("Time's up!");
    // Lowered before the event is raised, so a handler that asks IsPlaying sees a round that has
    // ended.
    m_playing = false;
    GlobalEvents::TriggerEndDrag();
    ShowPanel(FailedPanel, true);
    ConnectFruitSound::Play(Sounds::Timeup);
}

// Expects one call for each row that becomes whole. In a 3-row level the third call brings the
// count to 0 and starts the win; m_won keeps further calls from starting it again until LoadLevel
// resets it.
void LevelManager::CheckLevel() {
    --CountCompleteLevel;
    if (CountCompleteLevel <= 0 && !m_won) {
        m_won = true;
        m_playing = false;
        StartCoroutine(LevelComplete());
    }
}

void LevelManager::BlockInput(bool block) {
    if (MainCanvas) MainCanvas->blocksRaycasts = !block;
}

void LevelManager::ShowPanel(const Ref<GameObject>& panel, bool show) {
    if (panel) panel->SetActive(show);
}

Routine LevelManager::LevelComplete() {
    if (Confetti1) Confetti1->SetActive(true);
    const int next = levelIndex + 1;
    // next equals the number of levels finished by winning this one. It is stored only when it
    // does not lower the record: with 5 stored, replaying level 2 gives 2 and leaves the 5 alone.
    if (next >= Prefs::GetInt(PrefKeys::Completedlevel, 0))
        Prefs::SetInt(PrefKeys::Completedlevel, next);
    ConnectFruitSound::Play(Sounds::Winner);
    const Ref<engine::ui::RectTransform> board = BoardWinnerPanel;
    auto boardY = [board] { return board ? board->anchoredPosition().y : 0.0f; };
    auto setBoardY = [board](float y) {
        if (board) board->SetAnchoredPosition({board->anchoredPosition().x, y});
    };
    // Moves the board off its place by its own height before its panel is shown, so the later
    // slide has somewhere to come from.
    if (board) {
        TweenManager::Main()
            .To(boardY, setBoardY, board->rect().height, 0.01f)
            .SetOwner(this)
            .SetGuard(board);
    }
    // The clock has to stop before the wait, or it could run out and show the fail panel over a
    // won level.
    StopCountDown();
    BlockInput(true);
    co_await engine::core::WaitForSeconds(kWinWait);
    if (Confetti1) Confetti1->SetActive(false);
    if (Confetti2) Confetti2->SetActive(true);
    ShowPanel(WinnerPanel, true);
    BlockInput(false);
    const Ref<LevelManager> self(this);
    TweenManager::Main()
        .To(boardY, setBoardY, 0.0f, kBoardSlide)
        .SetOwner(this)
        .SetGuard(board)
        .OnComplete([self] {
            if (!self) return;
            for (std::size_t i = 0; i < self->Stars.size(); ++i) {
                const Ref<GameObject> star = self->Stars[i];
                if (!star) continue;
                const Ref<engine::core::Transform> t(star->transform());
                TweenManager::Main()
                    .To([t] { return t ? t->localScale().x : 1.0f; },
                        [t](float v) {
                            if (t) t->SetLocalScale({v, v, 1.0f});
                        },
                        1.0f, kStarPop)
                    .SetDelay(kStarPop * static_cast<float>(i))
                    .SetEase(engine::tween::Ease::OutBack)
                    .SetOwner(self.Get())
                    .SetGuard(t)
                    .OnStart([] { ConnectFruitSound::Play(Sounds::starSound); });
            }
            self->ClearImageParent();
        });
}

void LevelManager::OnClickNextLevel() {
    if (m_fading || m_loading) return;
    ConnectFruitSound::Play(Sounds::ClickButton);
    // On the last level the index stays where it is, so that level is played again.
    levelIndex = std::min(levelIndex + 1, static_cast<int>(levelSettings.size()) - 1);
    const Ref<LevelManager> self(this);
    const int index = levelIndex;
    DoFadeEffect([self, index] {
        if (self) self->StartCoroutine(self->LoadLevel(index));
    });
}

void LevelManager::OnClickPause() {
    // m_playing stays true while paused, so closing the panel only has to restart the clock.
    if (!m_playing) return;
    ConnectFruitSound::Play(Sounds::ClickButton);
    StopCountDown();
    GlobalEvents::TriggerEndDrag();
    ShowPanel(PausePanel, true);
}

void LevelManager::ClosePausePanel() {
    ConnectFruitSound::Play(Sounds::Close);
    ContinueCountDown();
    ShowPanel(PausePanel, false);
}

void LevelManager::OnClickRestart() {
    if (m_fading || m_loading) return;
    ConnectFruitSound::Play(Sounds::ClickButton);
    // Stopped before the fade, because LoadLevel starts its own clock only at full black and the
    // old one could run out before that.
    StopCountDown();
    const Ref<LevelManager> self(this);
    const int index = levelIndex;
    DoFadeEffect([self, index] {
        if (self) self->StartCoroutine(self->LoadLevel(index));
    });
}

void LevelManager::ReturnToLevelsButtons() {
    if (m_fading || m_loading) return;
    ConnectFruitSound::Play(Sounds::Close);
    // Leaving a level mid-play ends it: its countdown must not call time's up on the list.
    StopCountDown();
    m_playing = false;
    const Ref<LevelManager> self(this);
    DoFadeEffect([self] {
        if (!self) return;
        if (self->Confetti1) self->Confetti1->SetActive(false);
        if (self->Confetti2) self->Confetti2->SetActive(false);
        self->ShowPanel(self->WinnerPanel, false);
        self->ShowPanel(self->PausePanel, false);
        self->ShowPanel(self->FailedPanel, false);
        self->ShowPanel(self->GamePlayPage, false);
        // Refreshed before the list is shown, so a level opened by the last win already appears
        // unlocked.
        self->UpdateLevelsButton();
        self->ShowPanel(self->LevelsPage, true);
        self->ClearImageParent();
    });
}

void LevelManager::Back() {
    SoundManager::Play(Sound::Close);
    SwitchScene(SceneNames::Home, true);
}

// Reached through the ScoreDisplays registration made in Awake, which OnDestroy takes back.
void LevelManager::UpdateScore(int num) {
    if (CoinsScore) CoinsScore->SetText(std::to_string(num));
}

void LevelManager::OpenCoinsPanel() {
    DisablePanel::OpenBehindGate(
        [] {
            // The wallet is looked up when the callback runs, not when it is handed over, so a
            // wallet that has gone by then is skipped.
            if (CoinsManager::instance) CoinsManager::instance->ShowCoinsPanel();
        },
        "the coin panel");
}

}  // namespace colorwood
