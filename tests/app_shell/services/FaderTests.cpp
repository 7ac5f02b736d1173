#include <gtest/gtest.h>

#include "app_shell/services/Fader.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {
namespace {

// Every fade ends at its target alpha with the matching touch state, however long it lasts:
// a zero-length fade out must not leave an invisible panel that swallows touches.
TEST(Fader, EndsAtTheTargetAlphaForEveryDuration) {
    engine::RuntimeSettings settings;
    settings.width = 200;
    settings.height = 200;
    engine::headless::HeadlessBackend backend(settings);
    engine::core::SceneManager::Register("FaderTest", [](engine::core::Scene&) {});
    engine::core::SceneManager::LoadScene("FaderTest");
    backend.RunFrames(1);
    for (float duration : {0.0f, 0.05f, 0.5f}) {
        SCOPED_TRACE("duration " + std::to_string(duration));
        auto* rect = engine::ui::RectTransform::Create("Panel");
        auto* group = rect->gameObject()->AddComponent<engine::ui::CanvasGroup>();
        auto* fader = rect->gameObject()->AddComponent<Fader>();
        fader->duration = duration;
        group->SetAlpha(1.0f);
        fader->FadeOut();
        backend.RunSeconds(duration + 0.1);
        EXPECT_EQ(group->alpha(), 0.0f);
        EXPECT_FALSE(group->blocksRaycasts);
        EXPECT_FALSE(group->interactable);
        fader->FadeIn();
        backend.RunSeconds(duration + 0.1);
        EXPECT_EQ(group->alpha(), 1.0f);
        EXPECT_TRUE(group->blocksRaycasts);
        engine::core::Object::Destroy(rect->gameObject());
        backend.RunFrames(1);
    }
}

}  // namespace
}  // namespace colorwood
