/*
 * Runs tweens through a real Engine instead of calling Update by hand, covering the order of work
 * within a frame, the time scale and object destruction. Install hooks a manager into the engine,
 * and from then on Engine::Frame drives the tweens. The fixture supplies the engine, the manager
 * and a shared float; tests install the manager themselves before starting tweens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace engine::tween {
namespace {

using core::Engine;
using core::GameObject;
using core::Ref;
using core::Transform;
using core::Vector3;

// A binary fraction, so four frames add up to exactly one second.
constexpr double kFrame = 0.25;

// Records the value a tween has reached when the components' Update runs.
class Watcher : public core::Component {
public:
    // Both pointers are borrowed from the test, so their targets must outlive the component.
    explicit Watcher(const float* value, std::vector<float>* seen) : m_value(value), m_seen(seen) {}
    void Update() override { m_seen->push_back(*m_value); }

private:
    const float* m_value;
    std::vector<float>* m_seen;
};

// Log echo is off for the duration of a test and switched back on in the destructor. Members are
// destroyed in reverse order, so the manager goes before the engine it may be installed in.
struct EngineTween : ::testing::Test {
    EngineTween() { core::Log::SetEcho(false); }
    ~EngineTween() override { core::Log::SetEcho(true); }

    core::LogCapture log;
    Engine engine;
    TweenManager tweens;
    float value = 0.0f;
};

TEST_F(EngineTween, InstalledManagerTicksAfterUpdateEveryFrame) {
    tweens.Install(engine);
    std::vector<float> seen;
    GameObject::Create("watcher")->AddComponent<Watcher>(&value, &seen);
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
    EXPECT_EQ(value, 1.0f);
    // Update sees the value of the previous frame: tweens move after it.
    const std::vector<float> expected = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(seen, expected);
}

TEST_F(EngineTween, FollowsTheTimeScaleUnlessUnscaled) {
    tweens.Install(engine);
    float real = 0.0f;
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    tweens.To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(TweenTime::Unscaled);
    // At scale 0 the scaled tween stands still while the other gains a full frame. At scale 0.5
    // the next frame adds 0.25 x 0.5 = 0.125 to the first and 0.25 to the second.
    core::Time::SetTimeScale(0.0f);
    engine.Frame(kFrame);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.25f);
    core::Time::SetTimeScale(0.5f);
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(value, 0.125f);
    EXPECT_FLOAT_EQ(real, 0.5f);
}

TEST_F(EngineTween, InstallingAgainNeverTicksTwice) {
    tweens.Install(engine);
    tweens.Install(engine);
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear);
    engine.Frame(kFrame);
    // A second hook would have advanced the tween to 0.5.
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(EngineTween, HookOutlivingItsManagerDoesNothing) {
    {
        TweenManager shortLived;
        shortLived.Install(engine);
        // The setter writes to the fixture's float, which outlives the inner manager, so a tween
        // that kept running would show up as a changed value.
        shortLived.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
        engine.Frame(kFrame);
    }
    const float before = value;
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_EQ(value, before);
}

TEST_F(EngineTween, TweenOfADestroyedObjectDiesWithIt) {
    tweens.Install(engine);
    GameObject* cell = GameObject::Create("cell");
    Transform* t = cell->transform();
    Ref<GameObject> ref(cell);
    int completes = 0;
    // The lambdas hold a raw Transform pointer that does not keep the object alive. The guard
    // holds a Ref, which tests false once the object is destroyed, and that ends the tween before
    // it uses the pointer.
    auto h = tweens
                 .To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                     Vector3{2, 2, 2}, 1.0f)
                 .SetTarget(cell)
                 .SetGuard(ref)
                 .OnComplete([&] { ++completes; });
    engine.Frame(kFrame);
    EXPECT_GT(t->localScale().x, 1.0f);
    core::Object::Destroy(cell);
    engine.Frame(kFrame);  // destroyed at the end of this frame
    ASSERT_FALSE(ref);
    // t now dangles; the tween must not touch it again.
    for (int i = 0; i < 8; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completes, 0);
}

}  // namespace
}  // namespace engine::tween
