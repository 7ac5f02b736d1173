/*
 * Checks when 2D boxes count as being in contact and how the start and end of a contact are
 * reported. A test places boxes through the Contacts fixture, moves them and runs engine frames;
 * the physics step inside a frame compares the boxes and calls the listeners, which write to one
 * shared journal. The tests then compare the journal, order included, and the contact count.
 * Changing a transform reports nothing until a frame runs. The later tests cover tweened movement
 * and one-way platforms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/tween/TweenManager.h"

namespace engine::physics2d {
namespace {

using core::GameObject;
using core::Vector3;
using Journal = std::vector<std::string>;

// Notes every contact event of its object as "enter:Other" or "exit:Other"; a hook may act on
// the event (destroy, disable) to show that delivery is safe.
class Listener : public core::Component, public ICollisionHandler2D {
public:
    explicit Listener(Journal* journal) : m_journal(journal) {}
    std::function<void(const Collision2D&)> onEnter;

    void OnCollisionEnter2D(const Collision2D& c) override {
        m_journal->push_back(Name() + " enter:" + (c.gameObject ? c.gameObject->name() : "?"));
        // Runs after the entry is written, so the journal keeps the event even when the hook
        // destroys or disables something.
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        m_journal->push_back(Name() + " exit:" + (c.gameObject ? c.gameObject->name() : "gone"));
    }

private:
    std::string Name() const { return gameObject()->name(); }
    Journal* m_journal;
};

struct Contacts : ::testing::Test {
    Contacts() {
        core::Log::SetEcho(false);
        Physics2D::Main().Install(engine);
    }
    ~Contacts() override { core::Log::SetEcho(true); }

    // A box of size at (x, y), with a listener; body makes it a moving body.
    GameObject* Box(const std::string& name, float x, float y, core::Vector2 size, bool body,
                    bool oneWay = false) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition({x, y, 0});
        auto* box = object->AddComponent<BoxCollider2D>();
        // Size is the full width and height about the center: a 1 x 1 box at y 3 spans 2.5 to 3.5.
        box->size = size;
        box->oneWay = oneWay;
        if (body) object->AddComponent<Rigidbody2D>();
        object->AddComponent<Listener>(&journal);
        return object;
    }
    void Frame() { engine.Frame(1.0 / 60.0); }
    void MoveTo(GameObject* object, float x, float y) {
        object->transform()->SetPosition({x, y, 0});
        Frame();
    }

    core::Engine engine;
    Journal journal;
};

TEST_F(Contacts, EnterWhenBoxesStartToOverlapAndExitWhenTheyPart) {
    GameObject* player = Box("Player", 0, 3, {1, 1}, true);
    Box("Platform", 0, 0, {2, 0.5f}, false);
    Frame();
    EXPECT_TRUE(journal.empty());
    MoveTo(player, 0, 0.6f);  // touches the platform's top edge region
    // The player's bottom is now 0.6 - 0.5 = 0.1, below the platform's top at 0.25. Each side is
    // told once, the player first.
    EXPECT_EQ(journal, (Journal{"Player enter:Platform", "Platform enter:Player"}));
    EXPECT_EQ(Physics2D::Main().ContactCount(), 1u);
    journal.clear();
    MoveTo(player, 0.1f, 0.55f);  // still overlapping: nothing new
    EXPECT_TRUE(journal.empty());
    MoveTo(player, 0, 3);
    EXPECT_EQ(journal, (Journal{"Player exit:Platform", "Platform exit:Player"}));
    EXPECT_EQ(Physics2D::Main().ContactCount(), 0u);
}

TEST_F(Contacts, OnlyPairsWithABodyAreTested) {
    Box("A", 0, 0, {1, 1}, false);
    Box("B", 0.2f, 0, {1, 1}, false);
    Frame();
    EXPECT_TRUE(journal.empty()) << "two still boxes never meet";
    EXPECT_EQ(Physics2D::Main().ContactCount(), 0u);
}

TEST_F(Contacts, EdgesThatOnlyTouchAreNoContact) {
    // The player's bottom and the platform's top are both at 0.5, so the overlap is zero high and
    // must not count.
    Box("Player", 0, 1, {1, 1}, true);
    Box("Platform", 0, 0, {1, 1}, false);
    Frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(Contacts, SizeAndOffsetScaleWithTheObjectAndAMirroredBoxKeepsItsPlace) {
    GameObject* player = Box("Player", 0, 0, {1, 1}, true);
    auto* box = player->GetComponent<BoxCollider2D>();
    box->offset = {0, -1};
    player->transform()->SetLocalScale({-2, 2, 1});
    // Scale 2 doubles the size to 2 x 2 and moves the offset to (0, -2), so the box spans x -1 to
    // 1 and y -3 to -1. The negative x scale must not give a negative width.
    const core::Rect b = box->bounds();
    EXPECT_FLOAT_EQ(b.x, -1.0f);
    EXPECT_FLOAT_EQ(b.y, -3.0f);
    EXPECT_FLOAT_EQ(b.width, 2.0f);
    EXPECT_FLOAT_EQ(b.height, 2.0f);
}

TEST_F(Contacts, DisablingOrDestroyingAColliderEndsItsContacts) {
    Box("Player", 0, 0.5f, {1, 1}, true);
    GameObject* platform = Box("Platform", 0, 0, {2, 0.5f}, false);
    GameObject* other = Box("Other", 0.2f, 0.4f, {2, 0.5f}, false);
    Frame();
    // The two platforms overlap as well, but neither has a body, so only the player's two pairs
    // count.
    ASSERT_EQ(Physics2D::Main().ContactCount(), 2u);
    journal.clear();
    platform->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Frame();
    EXPECT_EQ(journal, (Journal{"Player exit:Platform", "Platform exit:Player"}));
    journal.clear();
    core::Object::Destroy(other);
    Frame();  // destroyed at the end of this frame
    Frame();
    EXPECT_EQ(journal, (Journal{"Player exit:gone"}));
    EXPECT_EQ(Physics2D::Main().ContactCount(), 0u);
}

TEST_F(Contacts, AHandlerMayDestroyOrDisableWhatTheNextEventConcerns) {
    GameObject* player = Box("Player", 0, 3, {1, 1}, true);
    GameObject* first = Box("First", -0.3f, 0, {1, 0.5f}, false);
    GameObject* second = Box("Second", 0.3f, 0, {1, 0.5f}, false);
    // The player's handler disables the second platform's listener and destroys the first.
    player->GetComponent<Listener>()->onEnter = [&](const Collision2D& c) {
        if (c.gameObject.Get() == first) {
            second->GetComponent<Listener>()->SetEnabled(false);
            core::Object::Destroy(first);
        }
    };
    MoveTo(player, 0, 0.5f);
    // The first platform's own handler still hears this step's event (destruction waits for
    // the end of the frame), the disabled listener hears nothing.
    EXPECT_EQ(journal, (Journal{"Player enter:First", "Player enter:Second"}));
    // Switching a listener off leaves its collider in contact, and First still counts after the
    // frame in which it was destroyed, because the contacts are compared again only in the next
    // step.
    EXPECT_EQ(Physics2D::Main().ContactCount(), 2u);
}

TEST_F(Contacts, ABodyMovedByATweenReportsItsLandingBeforeRoutinesResume) {
    tween::TweenManager::Main().Install(engine);
    GameObject* player = Box("Player", 0, 2, {1, 1}, true);
    Box("Platform", 0, 0, {2, 0.5f}, false, true);
    Frame();
    core::Transform* t = player->transform();
    // The tween lasts one frame and takes the player's bottom from 1.5 to 0.1, under the
    // platform's top at 0.25. That frame must move the body, then find the contact, then resume
    // routines, or the flag below stays false.
    tween::TweenManager::Main().To([t] { return t->position(); },
                                   [t](Vector3 v) { t->SetPosition(v); }, Vector3{0, 0.6f, 0},
                                   1.0f / 60.0f);
    // A routine resumed in the frame the tween lands already sees the contact.
    bool landedBeforeResume = false;
    // The coroutine reads its captures through the lambda object, so the lambda is a named local
    // that outlives the frame below; a temporary would leave them dangling.
    auto check = [&]() -> core::Routine {
        co_await core::NextFrame();
        landedBeforeResume = Physics2D::Main().ContactCount() == 1;
    };
    player->GetComponent<Listener>()->StartCoroutine(check());
    Frame();
    EXPECT_TRUE(landedBeforeResume);
    EXPECT_EQ(journal, (Journal{"Player enter:Platform", "Platform enter:Player"}));
    // The manager is a shared instance and its tween captured a raw transform of this test's
    // player, so no tween may stay behind.
    tween::TweenManager::Main().KillAll(false);
}

struct OneWayCase {
    const char* name;
    Vector3 from;
    Vector3 to;
    bool contact;
};

class OneWay : public Contacts, public ::testing::WithParamInterface<OneWayCase> {};

TEST_P(OneWay, CountsOnlyArrivalsFromAbove) {
    const OneWayCase& c = GetParam();
    GameObject* player = Box("Player", c.from.x, c.from.y, {1, 1}, true);
    Box("Platform", 0, 0, {2, 0.5f}, false, true);
    // Runs a step at the starting place first, since an arrival is judged by where the box came
    // from.
    Frame();
    MoveTo(player, c.to.x, c.to.y);
    EXPECT_EQ(Physics2D::Main().ContactCount(), c.contact ? 1u : 0u);
    // A box refused on the way up stays refused while it passes through.
    MoveTo(player, c.to.x, c.to.y + 0.05f);
    // An accepted landing must last too: 0.05 higher, the player's bottom is at 0.15, still under
    // the top at 0.25.
    EXPECT_EQ(Physics2D::Main().ContactCount(), c.contact ? 1u : 0u);
}

// The platform's top is at 0.25. Starting at y 0.75 puts the player's bottom exactly on it, which
// counts as above; 0.7505 starts 0.0005 higher. From the side the bottom stays at -0.3, so the
// boxes come to overlap without an arrival from above.
INSTANTIATE_TEST_SUITE_P(
    Arrivals, OneWay,
    ::testing::Values(OneWayCase{"FromAbove", {0, 0.75f, 0}, {0, 0.6f, 0}, true},
                      OneWayCase{"FromBelow", {0, -1, 0}, {0, -0.3f, 0}, false},
                      OneWayCase{"FromTheSide", {-2, 0.2f, 0}, {-1.2f, 0.2f, 0}, false},
                      OneWayCase{"FromJustAboveItsTop", {0, 0.7505f, 0}, {0, 0.6f, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::physics2d
