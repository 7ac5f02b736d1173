/*
 * Checks when an animator runs the reactions registered for its named bools and triggers. Setting
 * state just records it, and the reactions run in the animator's update during a frame, so each
 * test sets something, runs a frame and compares the journal. Bools react to a change between
 * updates, while triggers are used up by their reactions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/fx/Animator.h"

namespace engine::fx {
namespace {

using Journal = std::vector<std::string>;

struct AnimatorTest : ::testing::Test {
    AnimatorTest() {
        animator = core::GameObject::Create("Look")->AddComponent<Animator>();
        animator->OnBool("Hurt", [this](bool on) { journal.push_back(on ? "hurt" : "well"); });
        animator->OnTrigger("Fade", [this] { journal.push_back("fade"); });
        // The first frame runs before a test sets anything. It must leave the journal empty, so
        // unset bools report nothing.
        Frame();
    }
    void Frame() { engine.Frame(1.0 / 60.0); }

    core::Engine engine;
    Animator* animator = nullptr;
    Journal journal;
};

TEST_F(AnimatorTest, ABoolReactsOnceToEachChangeInTheNextUpdate) {
    animator->SetBool("Hurt", true);
    EXPECT_TRUE(animator->GetBool("Hurt"));
    EXPECT_TRUE(journal.empty()) << "reactions wait for the animator's update";
    Frame();
    Frame();
    // Writing the value it already has is no change, so the journal keeps its single line.
    animator->SetBool("Hurt", true);
    Frame();
    EXPECT_EQ(journal, (Journal{"hurt"}));
    // Set and unset within one frame: the look never changed.
    animator->SetBool("Hurt", false);
    animator->SetBool("Hurt", true);
    Frame();
    EXPECT_EQ(journal, (Journal{"hurt"}));
    animator->SetBool("Hurt", false);
    Frame();
    EXPECT_EQ(journal, (Journal{"hurt", "well"}));
    EXPECT_FALSE(animator->GetBool("Never set"));
}

TEST_F(AnimatorTest, ATriggerIsConsumedByItsReactionsAndWaitsWithoutThem) {
    animator->SetTrigger("Fade");
    // Setting a trigger twice before an update still gives one reaction.
    animator->SetTrigger("Fade");
    Frame();
    Frame();
    EXPECT_EQ(journal, (Journal{"fade"}));
    EXPECT_FALSE(animator->IsTriggerSet("Fade"));
    // Nothing is registered for this name, so no reaction uses the trigger up and it stays set
    // until it is reset by hand.
    animator->SetTrigger("Reset");
    Frame();
    EXPECT_TRUE(animator->IsTriggerSet("Reset")) << "no look uses it yet";
    animator->ResetTrigger("Reset");
    EXPECT_FALSE(animator->IsTriggerSet("Reset"));
}

TEST_F(AnimatorTest, AnInactiveLookReactsWhenItComesBack) {
    animator->gameObject()->SetActive(false);
    animator->SetBool("Hurt", true);
    animator->SetTrigger("Fade");
    Frame();
    EXPECT_TRUE(journal.empty());
    animator->gameObject()->SetActive(true);
    Frame();
    // State set while the object was inactive is kept, and the bool's reaction comes before the
    // trigger's.
    EXPECT_EQ(journal, (Journal{"hurt", "fade"}));
}

TEST_F(AnimatorTest, AReactionMaySetStateAndAddReactionsSeenNextFrame) {
    // A second reaction to Fade, next to the one from the fixture; both run. It adds a reaction
    // and sets state while reactions are being run, so that loop must cope with the list growing
    // under it.
    animator->OnTrigger("Fade", [this] {
        animator->SetBool("Hurt", true);
        animator->OnTrigger("Later", [this] { journal.push_back("later"); });
        animator->SetTrigger("Later");
    });
    animator->SetTrigger("Fade");
    Frame();
    // What the reaction set doesn't show in the same update. Both results follow in the next
    // frame, again with the bool first.
    EXPECT_EQ(journal, (Journal{"fade"}));
    Frame();
    EXPECT_EQ(journal, (Journal{"fade", "hurt", "later"}));
}

}  // namespace
}  // namespace engine::fx
