#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace colorwood {

class CustomGridLayoutGroup;

// Sizes the cells of the CustomGridLayoutGroup on its object once, when the scene starts.
class DynamicGridSizeFlexible : public engine::core::Component {
public:
    engine::core::Ref<CustomGridLayoutGroup> gridLayoutGroup;

protected:
    void Start() override;
};

}  // namespace colorwood
