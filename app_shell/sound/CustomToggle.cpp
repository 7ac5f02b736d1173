#include "app_shell/sound/CustomToggle.h"

#include "app_shell/keys/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

void CustomToggle::Start() {
    if (!image) image = engine::core::Ref<engine::ui::Image>(GetComponent<engine::ui::Image>());
    if (image) m_shownAlpha = image->color().a;
    if (auto* toggle = GetComponent<engine::ui::Toggle>()) {
        engine::core::Ref<CustomToggle> self(this);
        toggle->onValueChanged.AddListener([self](bool value) {
            if (self) self->OnClick(value);
        });
    }
    const bool muted = engine::prefs::Prefs::HasKey(PrefKeys::SoundStatut) &&
                       engine::prefs::Prefs::GetString(PrefKeys::SoundStatut) == "True";
    OnClick(muted);
}

void CustomToggle::OnClick(bool value) {
    if (!image) return;
    // The image may be the switch's only touch area, and a switched-off image takes no touches:
    // it turns see-through instead, so a muted switch still takes the tap that unmutes.
    engine::core::Color color = image->color();
    color.a = value ? 0.0f : m_shownAlpha;
    image->SetColor(color);
}

}  // namespace colorwood
