#include <gtest/gtest.h>

#include <memory>

#include "app_shell/kit/SceneKit.h"
#include "cross_promo/TestClick.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/plugins/Application.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// A tap on a link text in a running scene: the address under the finger is the one asked for,
// the rest of the text does nothing.
namespace colorwood {
namespace {

using namespace scenekit;

class TestClickScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RuntimeSettings settings;
        settings.width = 540;
        settings.height = 960;
        m_backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        engine::plugins::Application::ClearOpenedUrls();
        engine::core::GameObject* canvas = MakeCanvas("Canvas");
        MakeEventSystem();
        m_link = MakeText(canvas, "LinkText", "www.colorwood.org", {0, 300});
        MakeText(canvas, "PlainText", "Ask a grown-up", {0, -300});
    }
    void TearDown() override { m_backend.reset(); }

    TestClick* MakeText(engine::core::GameObject* canvas, const char* name, const char* text,
                        engine::core::Vector2 at) {
        engine::ui::RectTransform* rect = Place(name, canvas, {0.5f, 0.5f}, at, {900, 160});
        engine::ui::Text* label = Label(rect->gameObject(), text, 80, Rgb(60, 60, 60));
        label->SetSupportRichText(true);
        label->raycastTarget = true;
        auto* click = rect->gameObject()->AddComponent<TestClick>();
        click->textMessage = engine::core::Ref<engine::ui::Text>(label);
        click->CheckLinks();
        return click;
    }

    std::unique_ptr<engine::headless::HeadlessBackend> m_backend;
    TestClick* m_link = nullptr;
};

// Here no parental gate stands in the scene: the link is found and named, but it leads out of
// the app, so it stays closed (the home screen's welcome card goes through the real gate).
TEST_F(TestClickScene, ATapOnTheLinkFindsItsAddressAndOpensNothingWithoutTheGate) {
    EXPECT_EQ(m_link->textMessage->text(), TestClick::ShortLink("www.colorwood.org"));
    engine::core::LogCapture log;
    m_backend->RunFrames(2);
    ASSERT_TRUE(m_backend->Tap("PlainText"));
    m_backend->RunFrames(1);
    EXPECT_TRUE(engine::plugins::Application::OpenedUrls().empty());
    ASSERT_TRUE(m_backend->Tap("LinkText"));
    m_backend->RunFrames(1);
    EXPECT_TRUE(log.Contains("Open link www.colorwood.org"));
    EXPECT_TRUE(log.Contains("No parental gate, the link stays closed"));
    EXPECT_TRUE(engine::plugins::Application::OpenedUrls().empty());
}

}  // namespace
}  // namespace colorwood
