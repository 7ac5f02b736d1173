#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "coins/IScoreDisplay.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine::ui {
class Text;
}

namespace colorwood {

class CameraDrag;
class CameraZoom;
class DrawManager;
class SelectColor;
class SelectPattern;
class SelectSticker;

// The coloring book scene's controller: it opens the page chosen on the home screen (checking
// that the selection names a page of the catalog), reads the unlock registry once, hands the
// page to the canvas, remembers the item buttons tapped last, shows the coin balance and opens
// the coin panel behind the parental gate. Reached through the weak `instance`.
class CanvasManager : public engine::core::Component, public IScoreDisplay {
public:
    static engine::core::Ref<CanvasManager> instance;

    engine::core::Ref<DrawManager> drawManager;
    engine::core::Ref<CameraZoom> cameraZoom;
    engine::core::Ref<CameraDrag> cameraDrag;
    // The zoom's smallest view half-height, canvas units.
    float smallestView = 150.0f;
    engine::core::Ref<engine::ui::Text> Score;
    int SelectedImageID = 0;
    int SelectedCategoryID = 0;
    engine::core::Ref<SelectColor> SelectedColor;
    engine::core::Ref<SelectPattern> SelectedPattern;
    engine::core::Ref<SelectSticker> SelectedSticker;
    std::vector<std::string> UnlockedList;
    // The scene's color buttons, freed at set-up when their entry is in the registry.
    std::vector<engine::core::Ref<SelectColor>> colorButtons;
    bool OpenAllTools = false;

    // True when key ("Color_3") is an entry of UnlockedList exactly, or OpenAllTools is set.
    bool CheckIfUnlocked(std::string_view key) const;
    void UpdateScore(int balance) override;
    void OpenCoinsPanel();
    // Back to the page grid without storing the picture.
    void Back_WithoutSave();
    // The registry as the scene starts (InitialTools).
    void InitialTools();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::core::Routine Init();
    // Sizes the main camera to the canvas and sets up its zoom and drag for the page.
    void SetupCameras();
    void ReturnHome(const std::string& why);
};

}  // namespace colorwood
