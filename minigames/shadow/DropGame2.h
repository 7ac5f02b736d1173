#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace engine::render {
class Material;
}
namespace engine::ui {
class Image;
}

namespace colorwood {

// A shadow of the shadow game: the drop zone of the picture whose ID it carries. Target is the
// shadow image, drawn as a silhouette by mat until the right picture lands on it.
class DropGame2 : public engine::core::Component,
                  public engine::ui::IPointerEnterHandler,
                  public engine::ui::IPointerExitHandler {
public:
    int ID = 0;
    engine::core::Ref<engine::ui::Image> Target;
    std::shared_ptr<engine::render::Material> mat;

    void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;

    // The right picture landed: the shadow shows it in color with a little pop and wobble.
    void ValideAll();
    // Silhouette again.
    void ResetAll();

protected:
    void Start() override;
};

}  // namespace colorwood
