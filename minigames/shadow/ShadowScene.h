#pragma once

namespace engine::core {
class Scene;
}

namespace colorwood {

// Builds the shadow game "Game 2": the category page ("FruitsButton", "VegetablesButton",
// "BackButton"), the game page (shadows "ShadowSlot0".."ShadowSlot3", pictures
// "PictureSlot0/Picture".."PictureSlot3/Picture", "CategoriesButton") and the win panel
// ("ReplayButton", "OtherCategoryButton", "HomeButton"), with its ManagerGame2.
void BuildShadowScene(engine::core::Scene& scene);

}  // namespace colorwood
