#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace colorwood::glow {

// An album tab of the glow gallery: a toggle whose name turns EnableColor when on; turning it
// on shows that album's page.
class SetToggle : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::Text> AlbumName;
    int AlbumID = 0;
    engine::core::Color EnableColor{1.0f, 0.92f, 0.45f, 1.0f};
    engine::core::Color DisableColor{0.75f, 0.72f, 0.95f, 1.0f};

    void OnValueChanged(bool on);

protected:
    void Start() override;
};

// The painter's sticker strip: its buttons grow in one after the other when it first shows,
// and pop in again, in random order, each time it comes back.
class StickersManager : public engine::core::Component {
protected:
    void OnEnable() override;

private:
    bool m_shown = false;
};

// One sticker button of the painter's sticker strip.
class GlowSelectSticker : public engine::core::Component {
public:
    std::vector<std::uint8_t> bytes;  // the sticker as PNG
    bool Selected = false;
    float restY = 0.0f;

    void OnClick();
};

}  // namespace colorwood::glow
