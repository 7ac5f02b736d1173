#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coins/IScoreDisplay.h"
#include "color_by_number/DataLoader.h"
#include "color_by_number/ShapesData.h"
#include "color_by_number/board/ShapeLocator.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class RawImage;
class RectTransform;
class Text;
class ToggleGroup;
}  // namespace engine::ui

namespace colorwood::bynumber {

class ColorNumbersText;
class CustomImage;
class PanZoom;
class SetColor;

// The controller of the by-number board (scene "MiniColoringNumber"): it loads the chosen
// picture's level on the loader's thread, builds the palette, fills the shapes the child taps,
// points the hint hand at a shape of the selected number after a pause, celebrates the finished
// picture with coins, and keeps the progress and a thumbnail when the child leaves.
//
// A level that cannot be loaded or breaks the board's checks is logged once, the loading panel
// closes and the child is taken back to the gallery.
class ColoringManager : public engine::core::Component, public IScoreDisplay {
public:
    enum class BoardState { Loading, Playing, Finished, Replaying, Failed };

    // The live board, empty when none is open.
    static engine::core::Ref<ColoringManager> instance;

    // Coins for a finished picture, once per picture (see GameOver).
    static constexpr int kReward = 50;
    // Registry of the pictures whose reward was paid: entries CategoryName-ImageName + "|".
    static constexpr const char* kRewardedKey = "ByNumberRewardedList";

    std::shared_ptr<ShapesData> shapesData = std::make_shared<ShapesData>();
    std::int32_t SelectedNumber = 0;
    engine::core::Color SelectedColor{1, 1, 1, 1};

    engine::core::Ref<CustomImage> customImage;
    engine::core::Ref<CustomImage> SpecialImage;
    engine::core::Ref<CustomImage> HighlightImage;
    engine::core::Ref<ColorNumbersText> NumbersText;
    engine::core::Ref<engine::ui::RawImage> OutlineImage;
    engine::core::Ref<engine::core::GameObject> ParentImage;
    engine::core::Ref<engine::core::GameObject> ColorsParent;
    engine::core::Ref<engine::ui::ToggleGroup> ColorsGroup;
    // Makes one color button under the palette.
    std::function<SetColor*(engine::core::GameObject* parent)> ColorTemplate;
    std::vector<engine::core::Ref<SetColor>> ColorsButton;
    int ShapeCount = 0;
    int ShapeColored = 0;
    std::vector<std::int32_t> listColoredShape;

    engine::core::Ref<engine::core::GameObject> GameOverPanel;
    engine::core::Ref<engine::core::GameObject> Confetti;
    engine::core::Ref<engine::ui::RawImage> DisplayImage;
    engine::core::Ref<engine::ui::RectTransform> Cursor;
    // Makes the little burst shown where a shape was filled, under the given parent.
    std::function<engine::core::GameObject*(engine::core::GameObject* parent,
                                            engine::core::Vector2 local, engine::core::Color color)>
        OnCompleteEffect;
    engine::core::Ref<engine::core::GameObject> CompletEffectObject;
    float RepeatRate = 5.0f;
    engine::core::Ref<PanZoom> panZoom;
    engine::core::Ref<engine::ui::Text> Score;
    engine::core::Ref<engine::core::GameObject> ScoreDisplay;
    // The scene's celebration of a finished picture (its confetti and praise), if any.
    std::function<void()> OnFinished;
    // Seconds a whole replay of the coloring takes at most.
    float ReplaySeconds = 4.0f;

    BoardState state() const { return m_state; }
    const ShapeLocator& locator() const { return m_locator; }

    // Number selection and filling.
    void SelectShape(std::int32_t index, engine::core::Color color);
    // A tap at picture pixel (x, y): fills the shape the tap rule finds, if it is empty.
    void TapAt(int x, int y);
    void CompleteShape(int shapeIndex);
    void NextNumber();
    void RefreshAll();
    // The hint hand, every RepeatRate seconds; and the hint control (fly to the shape).
    void HighlightEffect();
    void FindUncoloredShape();
    void GameOver();
    // The result panel and its controls.
    void ShowSharePanel();
    void BackToGamePlay();
    void SaveImageToGallery();
    // Hands the picture to the share sheet as persistent data folder + "/" + time +
    // "_My Shared Art.png", after removing the earlier share files.
    void ShareImage();
    // Restart the picture; leave the board.
    void Clear();
    void Back();
    // A finished picture colors itself again, shape by shape in the child's order, as a short
    // time-lapse; taps wait until it is over. Nothing happens before the picture is finished.
    void ReplayColoring();
    void Save();
    void LocalSaveImage();
    void OpenCoinsPanel();
    void UpdateScore(int num) override;

    // The first empty shape of the selected number in file order, or -1.
    int FirstUncoloredShape() const;
    // The hint hand's target for shape k: its number's position on the board, local.
    engine::core::Vector2 NumberTarget(int k) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::core::Routine LoadImageFromDevice(std::shared_ptr<const DataLoader::Bytes> bytes);
    engine::core::Routine ShowSharePanelRoutine();
    engine::core::Routine ReplayRoutine();
    void StopReplay();
    void InitialImage();
    void FailLoad(const std::string& why);
    void RestartHints();
    void StopHints();
    void HideLoading();
    std::string ProgressKey() const;

    BoardState m_state = BoardState::Loading;
    std::unique_ptr<DataLoader> m_loader;
    ShapeLocator m_locator;
    std::string m_category;
    std::string m_image;
    engine::core::RoutineHandle m_replay{};
    engine::core::RoutineHandle m_share{};
    bool m_replaying = false;
};

}  // namespace colorwood::bynumber
