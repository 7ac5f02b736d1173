/*
 * Opens the page selected on the home screen and ties the scene's parts together. Start shows the
 * coin balance, hooks the coin panel's game buttons and starts Init, which checks the selection,
 * loads the picture, frees the colors already bought, sets up the cameras and only then hands the
 * page to the DrawManager. A selection outside the catalog, or a page the DrawManager refuses,
 * leads back to the home screen without saving.
 */
#include "coloring_book/CanvasManager.h"

#include "app_shell/keys/PrefKeys.h"
#include "app_shell/keys/SceneNames.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/Globale.h"
#include "app_shell/services/ImageManager.h"
#include "app_shell/services/SceneSwitch.h"
#include "coins/CoinsManager.h"
#include "coins/UnlockRegistry.h"
#include "coloring_book/CameraDrag.h"
#include "coloring_book/CameraZoom.h"
#include "coloring_book/DrawManager.h"
#include "coloring_book/SelectColor.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace colorwood {

using engine::core::Log;
using engine::core::Ref;

Ref<CanvasManager> CanvasManager::instance;

void CanvasManager::Awake() {
    instance = Ref<CanvasManager>(this);
    // Registered as a bare pointer, so OnDestroy has to take it out again.
    ScoreDisplays::Add(this);
}

void CanvasManager::OnDestroy() {
    ScoreDisplays::Remove(this);
    if (CoinsManager::instance) {
        CoinsManager::instance->BackToMiniGame1 = nullptr;
        CoinsManager::instance->BackToMiniGame2 = nullptr;
    }
}

void CanvasManager::Start() {
    if (CoinsManager::instance) {
        UpdateScore(CoinsManager::instance->CurrentScore);
        // The coin panel's game buttons leave through the canvas, which stores the picture.
        const Ref<CanvasManager> self(this);
        CoinsManager::instance->BackToMiniGame1 = [self] {
            // The hook holds a Ref and tests it at the call, so it does nothing once the canvas is
            // gone.
            if (self && self->drawManager) self->drawManager->BackToMiniGame1();
        };
        CoinsManager::instance->BackToMiniGame2 = [self] {
            if (self && self->drawManager) self->drawManager->BackToMiniGame2();
        };
    }
    StartCoroutine(Init());
}

bool CanvasManager::CheckIfUnlocked(std::string_view key) const {
    return OpenAllTools || UnlockRegistry::Contains(UnlockedList, key);
}

void CanvasManager::UpdateScore(int balance) {
    if (Score) Score->SetText(std::to_string(balance));
}

void CanvasManager::OpenCoinsPanel() {
    if (CoinsManager::instance) CoinsManager::instance->ShowPanel2();
}

void CanvasManager::Back_WithoutSave() {
    Globale::isColoring = true;
    SwitchScene(SceneNames::Home);
}

void CanvasManager::InitialTools() {
    UnlockedList = UnlockRegistry::LoadAndLog(PrefKeys::UnlockedList, "Unlocked Image : ");
}

// Ends the loading display before leaving. It returns to the caller like any other call, so Init
// has to stop with co_return after it.
void CanvasManager::ReturnHome(const std::string& why) {
    Log::Error("Coloring: " + why + "; back to the home screen");
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
    Back_WithoutSave();
}

void CanvasManager::SetupCameras() {
    if (!cameraZoom || !cameraDrag || !drawManager || !cameraZoom->targetCamera) return;
    auto* canvasRect = gameObject()->GetComponent<engine::ui::RectTransform>();
    const float canvasHeight = canvasRect ? canvasRect->rect().height : 0.0f;
    engine::render::Camera& camera = *cameraZoom->targetCamera;
    // Half the canvas height makes one view unit one canvas unit. It must be set before
    // SetupCamera, which takes the camera's size as the unzoomed one.
    camera.orthographicSize = canvasHeight * 0.5f;
    camera.transform()->SetPosition({0, 0, camera.transform()->position().z});
    // Spreading the fingers by one canvas unit zooms in by one; the wheel moves about 60 units
    // a notch.
    const int screenHeight = engine::render::Screen::height();
    // A canvas 1920 units high on a screen of 2400 pixels gives 0.8 units a pixel.
    if (screenHeight > 0 && canvasHeight > 0.0f) cameraZoom->factor = canvasHeight / static_cast<float>(screenHeight);
    // The upper limit is the size just set, so zooming out ends at the whole canvas. At a height
    // of 1920 the range is 150 to 960; at 300 or less nothing is left to zoom into and the zoom
    // stays off.
    cameraZoom->SetupCamera(smallestView, canvasHeight * 0.5f);
    cameraDrag->SetupCameraDrag(drawManager->_CustomSize.Get());
}

engine::core::Routine CanvasManager::Init() {
    // The switch that opened this scene finishes, and the layout sizes the drawing area.
    co_await engine::core::NextFrame();
    co_await engine::core::NextFrame();
    SelectedImageID = Globale::SelectedImageID;
    SelectedCategoryID = Globale::SelectedCategoryID;
    // The selection may not name a page: the scene opened on its own, or a catalog changed.
    if (!ImageManager::instance) {
        ReturnHome("there is no catalog");
        co_return;
    }
    const auto& categories = ImageManager::instance->Categories;
    // The tests run in this order because the last one indexes the categories: with three of them,
    // an ID of 3 stops at the second test and nothing is read past the end.
    if (SelectedCategoryID < 0 || static_cast<std::size_t>(SelectedCategoryID) >= categories.size() ||
        SelectedImageID < 0 ||
        static_cast<std::size_t>(SelectedImageID) >= categories[static_cast<std::size_t>(SelectedCategoryID)].imageInfos.size()) {
        ReturnHome("the selection " + std::to_string(SelectedCategoryID) + "/" + std::to_string(SelectedImageID) +
                   " is not a page of the catalog");
        co_return;
    }
    const auto& category = categories[static_cast<std::size_t>(SelectedCategoryID)];
    const auto& info = category.imageInfos[static_cast<std::size_t>(SelectedImageID)];
    std::shared_ptr<engine::render::Texture2D> page =
        engine::io::Resources::LoadTexture(ImageManager::PagePath(category, info));
    // The catalog's own image stands in when the page file does not load.
    if (!page) page = info.DisplayImage.Get();
    InitialTools();
    for (const Ref<SelectColor>& button : colorButtons) {
        // Needs the list InitialTools has just read; pattern and sticker buttons are not handled
        // here.
        if (button && button->LockedByCoin && CheckIfUnlocked(UnlockRegistry::ColorEntry(button->ID))) button->Unlock();
    }
    if (!drawManager) co_return;
    SetupCameras();
    drawManager->SelectedCategoryID = SelectedCategoryID;
    drawManager->SelectedImageID = SelectedImageID;
    if (!drawManager->Setup(page)) {
        if (DisablePanel::instance) DisablePanel::instance->StopLoading();
        Back_WithoutSave();
    }
}

}  // namespace colorwood
