/*
 * Runs one coloring board from loading to saving. Start loads the artwork and hands the level
 * bytes to a DataLoader that a coroutine polls; a checked level then goes to InitialImage, which
 * restores progress and builds the palette. After that m_state decides what is allowed: taps fill
 * shapes while Playing, and replay starts from Finished. The layers and the numbers share one
 * ShapesData, so a change to a shape's Colored flag must be followed by a recolor or RefreshAll to
 * be seen. listColoredShape keeps the fill order for replay and saving.
 */
#include "color_by_number/mode/ColoringManager.h"

#include <algorithm>
#include <optional>

#include "app_shell/keys/SceneNames.h"
#include "app_shell/sharing/ShareFiles.h"
#include "app_shell/sharing/ShareNames.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "coins/UnlockRegistry.h"
#include "color_by_number/board/BoardMapping.h"
#include "color_by_number/board/ColorNumbersText.h"
#include "color_by_number/board/CustomImage.h"
#include "color_by_number/board/JsonHelper.h"
#include "color_by_number/board/LevelCheck.h"
#include "color_by_number/board/PanZoom.h"
#include "color_by_number/mode/BoardSnapshot.h"
#include "color_by_number/mode/InstanceInfo.h"
#include "color_by_number/mode/ProgressWriter.h"
#include "color_by_number/mode/SetColor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/io/Paths.h"
#include "platform/plugins/PhotoGallery.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace colorwood::bynumber {

using engine::core::Log;
using engine::core::Vector2;
using engine::prefs::Prefs;

// Points at the board that woke last; unlike the gallery's Instance, a new board replaces the old
// one.
engine::core::Ref<ColoringManager> ColoringManager::instance;

namespace {

// InvokeRepeating and CancelInvoke find each other by this name, so both must use it.
constexpr const char* kHintCall = "HighlightEffect";

// Replaces each capital L, not just the first: "L12" becomes "S12" and "L1L" becomes "S1S". A name
// without one comes back unchanged, and Start then loads the same texture for both layers.
std::string SpecialName(std::string name) {
    std::replace(name.begin(), name.end(), 'L', 'S');
    return name;
}

}  // namespace

// The names are copied because InstanceInfo is shared and a gallery tap rewrites it. Loading, the
// progress key and the thumbnail path use the copies, so they stay with one picture.
void ColoringManager::Awake() {
    instance = this;
    ScoreDisplays::Add(this);
    m_category = InstanceInfo::CategoryName;
    m_image = InstanceInfo::ImageName;
}

// The loader exists while a level is being read; leaving the board during that time cancels it.
// Tweens that have this board as their target are stopped too.
void ColoringManager::OnDestroy() {
    ScoreDisplays::Remove(this);
    engine::tween::TweenManager::Main().KillByTarget(this);
    if (m_loader) m_loader->Cancel();
}

std::string ColoringManager::ProgressKey() const {
    return InstanceInfo::ProgressKey(m_category, m_image);
}

void ColoringManager::UpdateScore(int num) {
    if (Score) Score->SetText(std::to_string(num));
}

// The board is hidden first and shown again at the end of InitialImage, so a half-built one is not
// seen. A missing outline is logged and a missing special texture hides its layer, but without
// level bytes the board fails and returns to the gallery.
void ColoringManager::Start() {
    if (ParentImage) ParentImage->SetActive(false);
    const int balance = Prefs::HasKey("Score") ? Prefs::GetInt("Score")
                        : CoinsManager::instance ? CoinsManager::instance->StarScore
                                                 : CoinsManager::kStartingBalance;
    UpdateScore(balance);

    const std::string base = m_category + "/" + m_image;
    if (auto outline = engine::io::Resources::LoadTexture(base)) {
        if (OutlineImage) OutlineImage->SetTexture(outline);
    } else {
        Log::Info("Error Loading : " + base);
    }
    const std::string special = m_category + "/" + SpecialName(m_image);
    if (auto texture = engine::io::Resources::LoadTexture(special)) {
        if (SpecialImage) {
            SpecialImage->SetTexture(texture);
            SpecialImage->gameObject()->SetActive(true);
        }
    } else {
        Log::Info("Error Loading : " + special);
        if (SpecialImage) SpecialImage->gameObject()->SetActive(false);
    }
    // An empty image name, as when no picture was chosen, skips the load and takes the same
    // failure path as a missing file.
    std::optional<std::vector<std::uint8_t>> bytes =
        m_image.empty() ? std::nullopt : engine::io::Resources::LoadBytes(base + "_bytes");
    if (!bytes) {
        Log::Info("Error Loading");
        FailLoad("no level " + base + "_bytes");
        return;
    }
    StartCoroutine(
        LoadImageFromDevice(std::make_shared<const DataLoader::Bytes>(std::move(*bytes))));
}

// Polls the loader once per frame until it has a result, then checks the level before anything is
// built from it. Both ways of failing end in FailLoad, which takes the loading panel down.
engine::core::Routine ColoringManager::LoadImageFromDevice(
    std::shared_ptr<const DataLoader::Bytes> bytes) {
    // An empty level is in place while the loader works, so code that reads shapesData in the
    // meantime finds no shapes.
    shapesData = std::make_shared<ShapesData>();
    m_loader = std::make_unique<DataLoader>();
    m_loader->Start(std::move(bytes));
    for (;;) {
        co_await engine::core::NextFrame{};
        const DataLoader::LoadResult result = m_loader->Check();
        if (result == DataLoader::LoadResult::InProgress) continue;
        if (result == DataLoader::LoadResult::Error) {
            // The loader has logged its error once; it is not polled again.
            m_loader.reset();
            FailLoad("the level file is broken");
            co_return;
        }
        break;
    }
    *shapesData = std::move(m_loader->shData());
    // The level was moved out on the line before; resetting the loader any earlier would destroy
    // it.
    m_loader.reset();
    // InitialImage looks up colors by colorIndex without a range check of its own, so a level that
    // fails this test must not reach it.
    const std::string problem = LevelCheck::Problem(*shapesData);
    if (!problem.empty()) {
        Log::Error("Error message: level refused: " + problem);
        shapesData = std::make_shared<ShapesData>();
        FailLoad("the level does not fit the board");
        co_return;
    }
    InitialImage();
    HideLoading();
}

void ColoringManager::HideLoading() {
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
}

// Failed is set before the scene changes. In this state taps are ignored, Clear returns at once
// and Back does not save, so a broken level cannot overwrite earlier progress.
void ColoringManager::FailLoad(const std::string& why) {
    m_state = BoardState::Failed;
    Log::Error("By number: " + m_category + "/" + m_image + " cannot be played (" + why +
               "); back to the gallery");
    HideLoading();
    SwitchScene(SceneNames::ByNumberGallery);
}

// Builds the playable board in a fixed order: saved progress, layers, palette and counts, tap
// lookup, state and selection, then drawing. The Colored flags and the selected number must be
// final before RefreshAll draws them.
void ColoringManager::InitialImage() {
    ColorsButton.clear();
    ShapeCount = 0;
    ShapeColored = 0;
    listColoredShape.clear();
    // Indexed by shape id, which this class also uses as the shape's position in shapes. With five
    // numbered shapes, saved ids 2, 7, 2 and -1 leave just 2: 7 and -1 are out of range and the
    // second 2 is a repeat.
    std::vector<bool> colored(shapesData->shapes.size(), false);
    if (Prefs::HasKey(ProgressKey())) {
        const auto ids = JsonHelper::FromJson(Prefs::GetString(ProgressKey()));
        // Unreadable progress counts as an empty list; the stored text stays until a later save or
        // Clear.
        if (!ids) Log::Error("Progress of " + ProgressKey() + " cannot be read; starting afresh");
        for (const std::int32_t id : ids.value_or(std::vector<std::int32_t>{})) {
            // Only ids of numbered shapes of this level count, each once.
            if (id < 0 || std::size_t(id) >= colored.size() || colored[std::size_t(id)]) continue;
            if (shapesData->shapes[std::size_t(id)].colorIndex < 0) continue;
            colored[std::size_t(id)] = true;
            listColoredShape.push_back(id);
        }
    }
    if (customImage) customImage->Setup(true, false, false, false);
    if (SpecialImage) SpecialImage->Setup(false, false, true, false);
    if (HighlightImage) HighlightImage->Setup(false, true, false, true);
    for (CustomImage* layer : {customImage.Get(), SpecialImage.Get(), HighlightImage.Get()}) {
        if (layer) layer->SetLevel(shapesData);
    }
    if (NumbersText) NumbersText->SetLevel(shapesData);

    // Counts the numbered shapes and makes a palette button when a number first appears. A new
    // button is appended, so numbers must first appear in the order 0, 1, 2 for
    // ColorsButton[colorIndex] to be the right one. Color indexes 0, 0, 1, 2, 1 give three buttons
    // with counts 2, 2 and 1.
    for (std::size_t k = 0; k < shapesData->shapes.size(); ++k) {
        Shape& shape = shapesData->shapes[k];
        if (shape.colorIndex < 0) continue;
        shape.Colored = colored[k];
        if (shape.Colored) ++ShapeColored;
        const auto index = std::size_t(shape.colorIndex);
        if (index < ColorsButton.size()) {
            if (SetColor* button = ColorsButton[index].Get()) {
                ++button->Count;
                if (shape.Colored) ++button->ColoredCount;
            }
        } else if (ColorTemplate && ColorsParent) {
            SetColor* button = ColorTemplate(ColorsParent.Get());
            button->manager = this;
            button->transform()->SetLocalScale({0, 0, 0});
            if (button->toggle && ColorsGroup) button->toggle->SetGroup(ColorsGroup.Get());
            button->Set(shapesData->colors[index], shape.colorIndex);
            // Scripts and tests tap the buttons by their number.
            button->gameObject()->SetName("ColorButton" +
                                          std::to_string(std::int64_t(shape.colorIndex) + 1));
            button->Count = 1;
            button->ColoredCount = shape.Colored ? 1 : 0;
            ColorsButton.emplace_back(button);
        } else {
            // A null entry holds the place when no button can be made, so later numbers keep their
            // index. That is why loops over ColorsButton test each entry.
            ColorsButton.emplace_back(nullptr);
        }
        ++ShapeCount;
    }
    for (auto& button : ColorsButton) {
        if (button) button->SelectedAnimation(false);
    }
    // TapAt searches this lookup, so it must be built before the state lets taps in.
    m_locator.Build(*shapesData);

    // A picture restored with every numbered shape filled, say 12 of 12, opens as Finished and
    // does not pay its reward again, since GameOver is not run here.
    m_state = ShapeColored >= ShapeCount ? BoardState::Finished : BoardState::Playing;
    // Selects the first color that still has empty shapes. On a finished picture the loop selects
    // nothing.
    for (auto& button : ColorsButton) {
        if (!button || button->isComplete()) continue;
        if (button->toggle) button->toggle->SetIsOn(true);
        SelectedNumber = button->ColorIndex;
        SelectedColor = button->color();
        break;
    }
    // With no color left to select, the group must accept that no toggle is on.
    if (m_state == BoardState::Finished && ColorsGroup) ColorsGroup->allowSwitchOff = true;
    for (CustomImage* layer : {customImage.Get(), SpecialImage.Get(), HighlightImage.Get()}) {
        if (layer) layer->SelectedIndex = SelectedNumber;
    }
    RefreshAll();
    if (ParentImage) ParentImage->SetActive(true);
    if (m_state == BoardState::Playing) RestartHints();
}

// Redraws everything, for changes that can touch many shapes, such as a new selection, a clear or
// a replay. A single fill uses RecolorShape and HideNumber instead.
void ColoringManager::RefreshAll() {
    for (CustomImage* layer : {customImage.Get(), SpecialImage.Get(), HighlightImage.Get()}) {
        if (layer) layer->set();
    }
    if (NumbersText) NumbersText->SetVerticesDirty();
}

void ColoringManager::StopHints() {
    CancelInvoke(kHintCall);
    if (Cursor) Cursor->gameObject()->SetActive(false);
}

// Cancelling first makes the full interval run again, so calling this after each selection and
// fill means the hand appears only once the player has paused. A RepeatRate of zero or less falls
// back to 5 seconds.
void ColoringManager::RestartHints() {
    StopHints();
    const float every = RepeatRate > 0.0f ? RepeatRate : 5.0f;
    InvokeRepeating(kHintCall, every, every, [this] { HighlightEffect(); });
}

// index is a color number, not a position in shapes. The layers get it before the redraw, because
// the highlight depends on it.
void ColoringManager::SelectShape(std::int32_t index, engine::core::Color color) {
    SelectedColor = color;
    SelectedNumber = index;
    for (CustomImage* layer : {customImage.Get(), SpecialImage.Get(), HighlightImage.Get()}) {
        if (layer) layer->SelectedIndex = index;
    }
    RefreshAll();
    if (m_state == BoardState::Playing) RestartHints();
}

// Takes a picture pixel from ClickEvent. A tap that finds no shape for the selected number, or one
// already filled, changes nothing, so CompleteShape counts each shape once.
void ColoringManager::TapAt(int x, int y) {
    if (m_state != BoardState::Playing) return;
    const int k = m_locator.GetRegionAt(*shapesData, SelectedNumber, x, y);
    if (k < 0) return;
    Shape& shape = shapesData->shapes[std::size_t(k)];
    if (shape.Colored) return;
    // Set before CompleteShape, whose recolor calls pass just the shape's index and rely on the
    // flag in the shared level.
    shape.Colored = true;
    CompleteShape(k);
}

// Records one fill and takes one of two endings. The last shape (the 10th of 10) goes to GameOver
// with its own sound; an earlier one gets the fill effect and sound, then either the next number
// or a fresh hint interval.
void ColoringManager::CompleteShape(int shapeIndex) {
    const Shape& shape = shapesData->shapes[std::size_t(shapeIndex)];
    // Only the tapped shape changed: its vertices are rewritten instead of every layer rebuilt.
    for (CustomImage* layer : {customImage.Get(), SpecialImage.Get(), HighlightImage.Get()}) {
        if (layer) layer->RecolorShape(shapeIndex);
    }
    if (NumbersText) NumbersText->HideNumber(shapeIndex);
    ++ShapeColored;
    // The list holds each id once and in the order of filling, which is the order ReplayRoutine
    // plays back.
    if (std::find(listColoredShape.begin(), listColoredShape.end(), shape.id) ==
        listColoredShape.end()) {
        listColoredShape.push_back(shape.id);
    }
    // A negative colorIndex turns into a huge unsigned value here, so it fails the comparison and
    // gives no button.
    SetColor* button = std::size_t(shape.colorIndex) < ColorsButton.size()
                           ? ColorsButton[std::size_t(shape.colorIndex)].Get()
                           : nullptr;
    if (ShapeColored >= ShapeCount) {
        StopHints();
        if (button) ++button->ColoredCount;
        // Must come before SetIsOn(false); a group that insists on one active toggle would not let
        // the last one go off.
        if (ColorsGroup) ColorsGroup->allowSwitchOff = true;
        if (button && button->toggle) button->toggle->SetIsOn(false);
        SoundManager::Play(Sound::ByNumberGameOver);
        GameOver();
        return;
    }
    // The effect is placed at the shape's number and destroyed after 1.5 seconds.
    // CompletEffectObject remembers the latest one so that Back can hide it early.
    if (OnCompleteEffect && ParentImage && customImage) {
        const engine::core::Rect r = customImage->rectTransform()->rect();
        const BoardMapping mapping(*shapesData, {r.width, r.height},
                                   customImage->rectTransform()->pivot());
        engine::core::GameObject* effect =
            OnCompleteEffect(ParentImage.Get(), mapping.NumberToLocal(shape), SelectedColor);
        if (effect) {
            CompletEffectObject = effect;
            engine::core::Object::Destroy(effect, 1.5f);
        }
    }
    SoundManager::Play(Sound::ByNumberOnFill);
    // Must rise before isComplete is asked, or the fill that completes a color would not move on
    // to the next one.
    if (button) ++button->ColoredCount;
    if (button && button->isComplete()) {
        // SelectShape restarts the hints on this path, so just the other branch does it directly.
        NextNumber();
    } else {
        RestartHints();
    }
}

// Searches from the first button each time, not from the current one. Finishing the third color
// while the first still has empty shapes therefore goes back to the first.
void ColoringManager::NextNumber() {
    for (auto& button : ColorsButton) {
        if (!button || button->isComplete()) continue;
        SelectShape(button->ColorIndex, button->color());
        if (button->toggle) button->toggle->SetIsOn(true);
        return;
    }
}

// Gives the first empty shape of the selected number in level order, or -1 when there is none. The
// hint hand and FindUncoloredShape both use it, so they point at the same shape.
int ColoringManager::FirstUncoloredShape() const {
    for (std::size_t k = 0; k < shapesData->shapes.size(); ++k) {
        const Shape& shape = shapesData->shapes[k];
        if (shape.colorIndex == SelectedNumber && !shape.Colored) return int(k);
    }
    return -1;
}

// Converts a shape's number position into ParentImage's local space, where the hand and the zoom
// need it. A negative k gives the origin.
Vector2 ColoringManager::NumberTarget(int k) const {
    const engine::ui::RectTransform* rect =
        ParentImage ? dynamic_cast<engine::ui::RectTransform*>(ParentImage->transform()) : nullptr;
    if (rect == nullptr || k < 0) return {};
    const engine::core::Rect r = rect->rect();
    const BoardMapping mapping(*shapesData, {r.width, r.height}, rect->pivot());
    return mapping.NumberToLocal(shapesData->shapes[std::size_t(k)]);
}

// Called by the repeating timer. The hand starts at its anchored origin, glides to the target in
// 0.8 seconds, then shrinks to 0.8 of its size and back in two loops of 0.25 seconds. The
// callbacks check the hand's Ref, as it may be gone before they run.
void ColoringManager::HighlightEffect() {
    if (m_state != BoardState::Playing || !Cursor) return;
    Cursor->SetAnchoredPosition({0, 0});
    Cursor->gameObject()->SetActive(true);
    const int k = FirstUncoloredShape();
    if (k < 0) return;
    const engine::core::Ref<engine::ui::RectTransform> hand(Cursor.Get());
    auto& tweens = engine::tween::TweenManager::Main();
    tweens
        .To([hand] { return hand ? hand->anchoredPosition() : Vector2{}; },
            [hand](Vector2 v) {
                if (hand) hand->SetAnchoredPosition(v);
            },
            NumberTarget(k), 0.8f)
        .SetTarget(this)
        .SetGuard(hand)
        .OnComplete([hand] {
            // The hand's "Play": a little press.
            if (!hand) return;
            engine::tween::TweenManager::Main()
                .To([hand] { return hand ? hand->localScale().x : 1.0f; },
                    [hand](float v) {
                        if (hand) hand->SetLocalScale({v, v, 1.0f});
                    },
                    0.8f, 0.25f)
                .SetLoops(2, engine::tween::LoopType::Yoyo)
                .SetGuard(hand);
        });
}

void ColoringManager::FindUncoloredShape() {
    SoundManager::Play(Sound::Click);
    if (m_state != BoardState::Playing) return;
    const int k = FirstUncoloredShape();
    if (k < 0 || !panZoom) return;
    panZoom->LerpTo(3.0f, NumberTarget(k));
}

// Marks the board Finished, which stops further taps, and pays the reward if this picture has not
// earned it yet.
void ColoringManager::GameOver() {
    Log::Info("GameOver");
    m_state = BoardState::Finished;
    if (OnFinished) OnFinished();
    if (panZoom) panZoom->ResetZoom();
    StopHints();
    if (ScoreDisplay) ScoreDisplay->SetActive(true);
    // A picture pays its coins once: clearing it and finishing again is for the fun of it.
    const std::string entry = UnlockRegistry::ByNumberEntry(m_category, m_image);
    if (UnlockRegistry::Contains(UnlockRegistry::Load(kRewardedKey), entry)) {
        Log::Info("By number: " + entry + " was rewarded before");
        return;
    }
    // The entry is written just when there is a wallet to pay into, so finishing without one
    // leaves the reward still to be earned. Clear does not remove the entry.
    if (CoinsManager::instance) {
        UnlockRegistry::Append(kRewardedKey, entry);
        CoinsManager::instance->CollectAnimation2(kReward);
    }
}

// Plays the fills again from an empty board. The flags are reset, but listColoredShape,
// ShapeColored and the button counts stay as they are, because the picture still counts as
// finished.
void ColoringManager::ReplayColoring() {
    SoundManager::Play(Sound::Click);
    if (m_state != BoardState::Finished || listColoredShape.empty()) return;
    if (GameOverPanel && GameOverPanel->activeSelf()) BackToGamePlay();
    if (panZoom) panZoom->ResetZoom();
    // Replaying is neither Playing nor Finished, so taps do nothing and a second replay cannot
    // start on top of this one.
    m_state = BoardState::Replaying;
    // The highlight would mark the shapes the replay has not reached yet.
    if (HighlightImage) HighlightImage->gameObject()->SetActive(false);
    for (Shape& shape : shapesData->shapes) {
        if (shape.colorIndex >= 0) shape.Colored = false;
    }
    RefreshAll();
    // Set before the routine starts, since the routine clears it at its end.
    m_replaying = true;
    m_replay = StartCoroutine(ReplayRoutine());
}

engine::core::Routine ColoringManager::ReplayRoutine() {
    // A copy, so the order stays fixed across the waits even if the list changes.
    const std::vector<std::int32_t> order = listColoredShape;
    // Small pictures use 0.15 seconds per shape, and large ones speed up to fit ReplaySeconds. If
    // that were 6, 20 shapes would take 0.15 each, about 3 seconds, and 100 shapes 0.06 each,
    // about 6. ReplayColoring refuses an empty list, so the division is never by zero.
    const double step = std::min(0.15, double(ReplaySeconds) / double(order.size()));
    for (const std::int32_t id : order) {
        co_await engine::core::WaitForSeconds(step);
        Shape& shape = shapesData->shapes[std::size_t(id)];
        shape.Colored = true;
        for (CustomImage* layer : {customImage.Get(), SpecialImage.Get(), HighlightImage.Get()}) {
            if (layer) layer->RecolorShape(id);
        }
        if (NumbersText) NumbersText->HideNumber(id);
    }
    m_replaying = false;
    m_state = BoardState::Finished;
    if (HighlightImage) HighlightImage->gameObject()->SetActive(true);
}

// Ends a running replay with the full picture restored, and does nothing when none runs, so
// callers need not check. Without restoring the flags, a share or save right after it would show a
// half-colored picture.
void ColoringManager::StopReplay() {
    if (!m_replaying) return;
    StopCoroutine(m_replay);
    m_replaying = false;
    // Whatever the replay had not reached yet is colored again at once.
    for (const std::int32_t id : listColoredShape) shapesData->shapes[std::size_t(id)].Colored = true;
    m_state = BoardState::Finished;
    if (HighlightImage) HighlightImage->gameObject()->SetActive(true);
    RefreshAll();
}

// The replay is ended first, so the panel's picture is rendered from the complete board.
void ColoringManager::ShowSharePanel() {
    StopReplay();
    StartCoroutine(ShowSharePanelRoutine());
}

// Puts the board at rest, waits 0.3 seconds, then hides the highlight and numbers and shows the
// rendered picture in the panel. BackToGamePlay turns both layers on again.
engine::core::Routine ColoringManager::ShowSharePanelRoutine() {
    if (SoundManager::instance && !SoundManager::instance->Muet) {
        SoundManager::PlayClip(&SoundManager::Valide);
    }
    if (panZoom) panZoom->ResetZoom();
    StopHints();
    if (ScoreDisplay) ScoreDisplay->SetActive(false);
    co_await engine::core::WaitForSeconds(0.3);
    if (HighlightImage) HighlightImage->gameObject()->SetActive(false);
    if (NumbersText) NumbersText->gameObject()->SetActive(false);
    if (DisplayImage) {
        DisplayImage->SetTexture(
            BoardSnapshot::Render({customImage.Get(), SpecialImage.Get(), OutlineImage.Get()}));
    }
    if (GameOverPanel) GameOverPanel->SetActive(true);
    if (Confetti) Confetti->SetActive(false);
}

// Undoes what the share panel hid. Hints return just for an unfinished picture. ReplayColoring
// calls this before it hides the highlight, as the reverse order would bring the highlight back
// during the replay.
void ColoringManager::BackToGamePlay() {
    SoundManager::Play(Sound::Close);
    if (HighlightImage) HighlightImage->gameObject()->SetActive(true);
    if (NumbersText) NumbersText->gameObject()->SetActive(true);
    if (GameOverPanel) GameOverPanel->SetActive(false);
    if (Confetti) Confetti->SetActive(false);
    if (m_state == BoardState::Playing) RestartHints();
}

void ColoringManager::SaveImageToGallery() {
    SoundManager::Play(Sound::Click);
    const auto picture =
        BoardSnapshot::Render({customImage.Get(), SpecialImage.Get(), OutlineImage.Get()});
    const std::string name = ShareNames::Compact(ShareNames::LocalTime::Now());
    const engine::core::Ref<ColoringManager> self(this);
    // An exception from the gallery plugin is logged here, so a failed save does not end the game.
    try {
        engine::plugins::PhotoGallery::SaveImageToGallery(
            *picture, "My Creation", name, [self](bool success, const std::string&) {
                // The result can arrive after the board is gone, so the sound needs both success
                // and a live board.
                if (success && self) SoundManager::Play(Sound::PhotoSaved);
            });
    } catch (const std::exception& error) {
        Log::Error(std::string("By number: the picture was not saved: ") + error.what());
    }
}

void ColoringManager::ShareImage() {
    SoundManager::Play(Sound::Click);
    const auto picture =
        BoardSnapshot::Render({customImage.Get(), SpecialImage.Get(), OutlineImage.Get()});
    // Only earlier share files go (by their exact names): other PNG files in the folder may be
    // a child's artwork or the user's own.
    const std::optional<std::string> path =
        ShareFiles::WriteShareFile(picture.get(), engine::io::Paths::PersistentData(),
                                   ShareNames::ShareFile(ShareNames::LocalTime::Now()), "By number");
    // Without a written file there is nothing to share, and a share routine already running is
    // left alone.
    if (!path) return;
    // Stops an earlier share routine that is still waiting, so at most one is active.
    if (m_share.IsRunning()) StopCoroutine(m_share);
    m_share = StartCoroutine(ShareFiles::OpenShareSheet(*path, "By number"));
}

// Empties the board and returns it to Playing, also from Finished. Loading and Failed are refused
// because there is no playable level. The rewarded entry stays, so finishing again pays nothing.
void ColoringManager::Clear() {
    if (m_state == BoardState::Loading || m_state == BoardState::Failed) return;
    // Must come before the flags are reset: a replay left running would go on coloring shapes, and
    // StopReplay itself colors the listed ones.
    StopReplay();
    SoundManager::Play(Sound::Undo);
    if (Confetti) Confetti->SetActive(false);
    if (ScoreDisplay) ScoreDisplay->SetActive(false);
    listColoredShape.clear();
    // Removing the key is enough for the gallery to stop showing the old thumbnail, as it asks for
    // the key as well as the file.
    Prefs::DeleteKey(ProgressKey());
    Prefs::Save();
    for (Shape& shape : shapesData->shapes) shape.Colored = false;
    for (auto& button : ColorsButton) {
        if (!button) continue;
        button->ColoredCount = 0;
        if (button->toggle) button->toggle->SetInteractable(true);
        button->Refresh();
    }
    // Back to exactly one selected color, undoing what GameOver's path allowed.
    if (ColorsGroup) ColorsGroup->allowSwitchOff = false;
    ShapeColored = 0;
    // Set before SelectShape, which starts hints just while Playing.
    m_state = BoardState::Playing;
    // The board refuses levels without a numbered shape, so the first button exists.
    if (!ColorsButton.empty() && ColorsButton[0]) {
        SelectShape(0, ColorsButton[0]->color());
        if (ColorsButton[0]->toggle) ColorsButton[0]->toggle->SetIsOn(true);
        for (auto& button : ColorsButton) {
            if (button) button->SelectedAnimation(button == ColorsButton[0]);
        }
    }
    RefreshAll();
    RestartHints();
}

// StopReplay runs before the state test, so leaving during a replay counts as Finished and saves
// the full picture. Saving comes before the scene switch because the thumbnail is drawn from this
// scene's layers.
void ColoringManager::Back() {
    SoundManager::Play(Sound::Close);
    StopReplay();
    if (panZoom) panZoom->ResetZoom();
    StopHints();
    if (CompletEffectObject) CompletEffectObject->SetActive(false);
    if (Confetti) Confetti->SetActive(false);
    if (m_state == BoardState::Playing || m_state == BoardState::Finished) Save();
    SwitchScene(SceneNames::ByNumberGallery);
}

// An untouched picture writes nothing, so the gallery goes on treating it as not started.
// Otherwise the thumbnail and the ids go out through ProgressWriter, under the path and key that
// UpdateImages looks for.
void ColoringManager::Save() {
    if (listColoredShape.empty()) return;
    const std::string path = InstanceInfo::ThumbnailPath(m_category, m_image);
    const ProgressWriter::Result written = ProgressWriter::Write(
        {customImage.Get(), SpecialImage.Get(), OutlineImage.Get()}, path, ProgressKey(),
        listColoredShape);
    if (written.thumbnailSaved) {
        Log::Info("File Saved : " + path);
    } else {
        Log::Error("By number: the thumbnail was not saved: " + written.error);
    }
}

// Writes the thumbnail alone, without the progress key; Save handles both.
void ColoringManager::LocalSaveImage() {
    const std::string path = InstanceInfo::ThumbnailPath(m_category, m_image);
    const auto picture =
        BoardSnapshot::Render({customImage.Get(), SpecialImage.Get(), OutlineImage.Get()});
    std::string error;
    if (BoardSnapshot::WritePng(*picture, path, error)) {
        Log::Info("File Saved : " + path);
    } else {
        Log::Error("By number: the thumbnail was not saved: " + error);
    }
}

void ColoringManager::OpenCoinsPanel() {
    SoundManager::Play(Sound::Click);
    // The wallet is looked up when the gate runs the callback, not at the tap, since it may have
    // changed by then.
    DisablePanel::OpenBehindGate(
        [] {
            if (CoinsManager::instance) CoinsManager::instance->ShowCoinsPanel();
        },
        "coin panel");
}

}  // namespace colorwood::bynumber
