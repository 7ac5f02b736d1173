/*
 * Feeds mouse, wheel and touch input to an event system over a 200 x 200 canvas and checks which
 * objects hear which events, and in what order. Small handler components append lines to one
 * journal owned by the fixture. A helper such as Press queues an input event and runs a frame, the
 * frame raycasts and dispatches, and Take() hands over the lines written since the last call. Most
 * expectations compare that whole list, so an extra, missing or reordered event fails the test.
 */
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Mask.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using core::GameObject;
using core::Vector2;
using input::InputEvent;

// Writes every event it receives into a shared journal as "object:event".
class Recorder : public core::Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // The journal is borrowed, not owned. It has to outlive the component, as each event writes
    // through this pointer.
    explicit Recorder(std::vector<std::string>* journal) : m_journal(journal) {}
    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData& data) override {
        Write("click");
        // The count is kept from the latest click only, so a test reads it after the tap it is
        // interested in.
        lastClickCount = data.clickCount;
    }
    int lastClickCount = 0;

protected:
    void Write(const std::string& what) { m_journal->push_back(name() + ":" + what); }

private:
    std::vector<std::string>* m_journal;
};

// Hears clicks but not presses, so it shows that an object can be clicked without handling the
// press that comes first.
class ClickOnly : public core::Component, public IPointerClickHandler {
public:
    explicit ClickOnly(std::vector<std::string>* journal) : m_journal(journal) {}
    void OnPointerClick(PointerEventData&) override { m_journal->push_back(name() + ":click"); }

private:
    std::vector<std::string>* m_journal;
};

// Has no down or up handler, so a press shows up in the journal only through the init line.
class Dragger : public core::Component,
                public IInitializePotentialDragHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler,
                public IPointerClickHandler {
public:
    explicit Dragger(std::vector<std::string>* journal) : m_journal(journal) {}
    void OnInitializePotentialDrag(PointerEventData&) override { m_journal->push_back(name() + ":init"); }
    void OnBeginDrag(PointerEventData&) override { m_journal->push_back(name() + ":begin"); }
    void OnDrag(PointerEventData& data) override {
        m_journal->push_back(name() + ":drag");
        // Summing the deltas lets a test check that no movement is lost between the press and the
        // release.
        moved += data.delta;
    }
    void OnEndDrag(PointerEventData&) override { m_journal->push_back(name() + ":end"); }
    void OnPointerClick(PointerEventData&) override { m_journal->push_back(name() + ":click"); }
    Vector2 moved;

private:
    std::vector<std::string>* m_journal;
};

class Dropper : public core::Component, public IDropHandler, public IScrollHandler {
public:
    explicit Dropper(std::vector<std::string>* journal) : m_journal(journal) {}
    void OnDrop(PointerEventData& data) override {
        // The dragged object's name is added to show that the drop handler can tell what was
        // dropped. A null pointerDrag is written as "?" instead of being dereferenced.
        m_journal->push_back(name() + ":drop " + (data.pointerDrag ? data.pointerDrag->name() : "?"));
    }
    void OnScroll(PointerEventData& data) override {
        m_journal->push_back(name() + ":scroll");
        scrolled += data.scrollDelta.y;
    }
    float scrolled = 0.0f;

private:
    std::vector<std::string>* m_journal;
};

class Selectee : public core::Component, public ISelectHandler, public IDeselectHandler, public IPointerDownHandler {
public:
    explicit Selectee(std::vector<std::string>* journal) : m_journal(journal) {}
    void OnSelect(BaseEventData&) override { m_journal->push_back(name() + ":select"); }
    void OnDeselect(BaseEventData&) override { m_journal->push_back(name() + ":deselect"); }
    // Selection happens on the press, not on the click, and goes through the event system carried
    // by the event. That call is what leads to OnSelect here and OnDeselect on the object selected
    // before.
    void OnPointerDown(PointerEventData& data) override { data.eventSystem->SetSelectedGameObject(gameObject()); }

private:
    std::vector<std::string>* m_journal;
};

using Journal = std::vector<std::string>;

// A 200 x 200 overlay canvas with an event system; the mouse is the pointer.
class EventSystemTest : public testing::UiTest {
protected:
    // The screen is larger than in the pixel tests so that pointer moves can be longer or shorter
    // than the drag threshold.
    EventSystemTest() : UiTest(200, 200) {}

    void SetUp() override {
        UiTest::SetUp();
        system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    // A raycast-target image at (x, y, w, h) of parent with a recorder on it.
    GameObject* Target(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        Image* image = ColorBox(name, parent, x, y, w, h, core::Color::White());
        image->gameObject()->AddComponent<Recorder>(&journal);
        return image->gameObject();
    }

    void MoveTo(Vector2 at) {
        // Input is only queued here and takes effect in the Frame() that follows. Tests that need
        // two events in the same frame push the first one themselves and let a helper add the
        // second.
        input.Push({InputEvent::Kind::MouseMove, 0, at});
        Frame();
    }
    void Press(Vector2 at) {
        input.Push({InputEvent::Kind::MouseDown, 0, at});
        Frame();
    }
    void Release(Vector2 at) {
        input.Push({InputEvent::Kind::MouseUp, 0, at});
        Frame();
    }
    void Tap(Vector2 at) {
        Press(at);
        Release(at);
    }
    Journal Take() {
        Journal taken;
        // Swapping empties the journal, so each expectation covers only what happened since the
        // previous Take().
        taken.swap(journal);
        return taken;
    }

    Journal journal;
    EventSystem* system = nullptr;
};

TEST_F(EventSystemTest, ATapIsDownUpAndClickOnTheSameObject) {
    Target("Button", canvas->gameObject(), 50, 50, 40, 20);
    // The pointer has not moved onto the button before, so the press frame itself delivers the
    // enter, ahead of the down.
    Tap({60, 60});
    EXPECT_EQ((Journal{"Button:enter", "Button:down", "Button:up", "Button:click"}), Take());
    EXPECT_TRUE(system->IsPointerOverGameObject());
    MoveTo({10, 10});
    EXPECT_EQ((Journal{"Button:exit"}), Take());
    EXPECT_FALSE(system->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ReleasingElsewhereIsNoClick) {
    Target("A", canvas->gameObject(), 0, 0, 50, 50);
    Target("B", canvas->gameObject(), 100, 0, 50, 50);
    Press({10, 10});
    // Move and release share one frame. Hover is brought up to date first, A exit and B enter, and
    // then the up still goes to A, which took the press. With B under the pointer there is no
    // click.
    input.Push({InputEvent::Kind::MouseMove, 0, {110, 10}});
    Release({110, 10});
    EXPECT_EQ((Journal{"A:enter", "A:down", "A:exit", "B:enter", "A:up"}), Take());
}

TEST_F(EventSystemTest, TheTopmostTargetTakesThePointer) {
    Target("Back", canvas->gameObject(), 0, 0, 100, 100);
    Target("Front", canvas->gameObject(), 20, 20, 100, 100);
    // The test sets no sorting order yet, and the point (25, 25) lies in all three images. The
    // canvas created later wins.
    auto* other = GameObject::Create("Other")->AddComponent<Canvas>();
    Target("Higher", other->gameObject(), 0, 0, 30, 30);
    Tap({25, 25});
    EXPECT_EQ((Journal{"Higher:enter", "Higher:down", "Higher:up", "Higher:click"}), Take());
    // The first canvas sorted above the second: now its front image is on top.
    canvas->sortingOrder = 1;
    MoveTo({26, 26});
    Tap({26, 26});
    EXPECT_EQ((Journal{"Higher:exit", "Front:enter", "Front:down", "Front:up", "Front:click"}), Take());
    // Front starts at 20, so (10, 10) misses it. Back takes the pointer ahead of Higher because
    // its canvas now sorts above.
    Tap({10, 10});
    EXPECT_EQ((Journal{"Front:exit", "Back:enter", "Back:down", "Back:up", "Back:click"}), Take());

    std::vector<RaycastResult> hits;
    // The full list runs from top to bottom: higher canvas first, and the later sibling first
    // within a canvas. (25, 25) lies in all three images.
    system->RaycastAll({25, 25}, hits);
    ASSERT_EQ(3u, hits.size());
    EXPECT_EQ("Front", hits[0].gameObject->name());
    EXPECT_EQ("Back", hits[1].gameObject->name());
    EXPECT_EQ("Higher", hits[2].gameObject->name());
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
    RectTransform* card = Box("Card", canvas->gameObject(), 0, 0, 100, 100);
    card->gameObject()->AddComponent<ClickOnly>(&journal);
    // Neither Middle nor Picture handles clicks, so the click from Picture has to climb two levels
    // to reach Card.
    RectTransform* middle = Box("Middle", card->gameObject(), 0, 0, 100, 100);
    Image* picture = ColorBox("Picture", middle->gameObject(), 10, 10, 20, 20, core::Color::White());
    Tap({15, 15});
    EXPECT_EQ((Journal{"Card:click"}), Take());
    // Non-targets are transparent to the pointer.
    picture->raycastTarget = false;
    // Card and Middle have no graphic of their own. With Picture out of the raycast nothing is
    // hit, and Card hears nothing although the point is inside its rectangle.
    Tap({15, 15});
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(system->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchy) {
    GameObject* panel = Target("Panel", canvas->gameObject(), 0, 0, 150, 100);
    Target("Left", panel, 0, 0, 50, 50);
    Target("Right", panel, 100, 0, 50, 50);
    MoveTo({10, 10});
    // Entering runs from the object under the pointer up through its parents, so the child is told
    // before the panel.
    EXPECT_EQ((Journal{"Left:enter", "Panel:enter"}), Take());
    MoveTo({120, 10});
    EXPECT_EQ((Journal{"Left:exit", "Right:enter"}), Take()) << "the panel stays entered";
    // The point (75, 75) is on the panel but on neither child. The panel was already entered
    // through its child, so it gets no second enter.
    MoveTo({75, 75});
    EXPECT_EQ((Journal{"Right:exit"}), Take());
    MoveTo({190, 190});
    EXPECT_EQ((Journal{"Panel:exit"}), Take());
}

TEST_F(EventSystemTest, DragDropAndTheDragThreshold) {
    Image* source = ColorBox("Sticker", canvas->gameObject(), 0, 0, 40, 40, core::Color::White());
    auto* dragger = source->gameObject()->AddComponent<Dragger>(&journal);
    Image* bin = ColorBox("Bin", canvas->gameObject(), 100, 100, 50, 50, core::Color::White());
    bin->gameObject()->AddComponent<Dropper>(&journal);

    // Under the threshold: still a click.
    Press({10, 10});
    // From (10, 10) to (15, 15) is about 7.1 units, which is too short to begin a drag. The init
    // line comes from the press alone.
    MoveTo({15, 15});
    Release({15, 15});
    EXPECT_EQ((Journal{"Sticker:init", "Sticker:click"}), Take());

    Press({10, 10});
    // This move is about 11.2 units long, so begin and the first drag both arrive in this frame.
    MoveTo({20, 15});
    MoveTo({60, 60});
    // The last move and the release share a frame: the drag is delivered first, then the drop on
    // Bin, which covers 100 to 150, and the end comes last.
    input.Push({InputEvent::Kind::MouseMove, 0, {120, 120}});
    Release({120, 120});
    EXPECT_EQ((Journal{"Sticker:init", "Sticker:begin", "Sticker:drag", "Sticker:drag", "Sticker:drag",
                       "Bin:drop Sticker", "Sticker:end"}),
              Take());
    // The deltas add up to the whole way from press to release, 10 + 40 + 60 = 110 in x and 5 + 45
    // + 60 = 110 in y. The part travelled before the drag began is included.
    EXPECT_FLOAT_EQ(110.0f, dragger->moved.x);
    EXPECT_FLOAT_EQ(110.0f, dragger->moved.y);

    // A drag that ends over nothing drops nowhere, and a drag is never a click.
    Press({10, 10});
    // The pointer is still over the sticker at (30, 10), where a release without a drag would have
    // been a click.
    MoveTo({30, 10});
    Release({30, 10});
    EXPECT_EQ((Journal{"Sticker:init", "Sticker:begin", "Sticker:drag", "Sticker:end"}), Take());
}

TEST_F(EventSystemTest, ADragAwayFromAButtonReleasesTheButton) {
    RectTransform* list = Box("List", canvas->gameObject(), 0, 0, 200, 200);
    list->gameObject()->AddComponent<Dragger>(&journal);
    Target("Item", list->gameObject(), 0, 0, 100, 50);
    Press({10, 10});
    // The press belongs to Item and the drag to List, its parent. When the drag begins, Item gets
    // its up at once, between begin and the first drag, and the later release brings it neither a
    // second up nor a click.
    MoveTo({10, 40});
    Release({10, 40});
    EXPECT_EQ((Journal{"Item:enter", "Item:down", "List:init", "List:begin", "Item:up", "List:drag",
                       "List:end"}),
              Take());
}

TEST_F(EventSystemTest, ScrollGoesToTheNearestScrollHandler) {
    RectTransform* view = Box("View", canvas->gameObject(), 0, 0, 200, 200);
    auto* dropper = view->gameObject()->AddComponent<Dropper>(&journal);
    // Cell is what the raycast finds, since View has no graphic. Cell has no scroll handler, so
    // the event climbs to View.
    ColorBox("Cell", view->gameObject(), 0, 0, 50, 50, core::Color::White());
    MoveTo({10, 10});
    input.Push({InputEvent::Kind::Wheel, 0, {}, 2.0f});
    Frame();
    EXPECT_EQ((Journal{"View:scroll"}), Take());
    EXPECT_NEAR(2.0f, dropper->scrolled, 1e-5f);
    // The wheel amount counts for one frame only. If it were kept, this idle frame would scroll
    // again.
    Frame();
    EXPECT_TRUE(Take().empty()) << "no wheel, no scroll";
}

TEST_F(EventSystemTest, CanvasGroupsBlockOrLetThrough) {
    Target("Behind", canvas->gameObject(), 0, 0, 100, 100);
    RectTransform* overlay = Box("Overlay", canvas->gameObject(), 0, 0, 100, 100);
    auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
    Target("Cover", overlay->gameObject(), 0, 0, 100, 100);

    // Cover is the later sibling and would normally take the pointer. With its group not blocking,
    // the raycast skips it and reaches Behind.
    group->blocksRaycasts = false;
    Tap({50, 50});
    EXPECT_EQ((Journal{"Behind:enter", "Behind:down", "Behind:up", "Behind:click"}), Take());

    // Not interactable: the cover still stops the pointer but nobody hears it.
    group->blocksRaycasts = true;
    group->interactable = false;
    Tap({51, 51});
    // Behind gets an exit because the hover has moved to Cover, even though Cover itself is told
    // nothing.
    EXPECT_EQ((Journal{"Behind:exit"}), Take());
    EXPECT_TRUE(system->IsPointerOverGameObject());

    // The pointer entered the cover while it was deaf, so only the press is heard now.
    group->interactable = true;
    Tap({52, 52});
    EXPECT_EQ((Journal{"Cover:down", "Cover:up", "Cover:click"}), Take());
}

TEST_F(EventSystemTest, MaskedPartsAreNotHit) {
    RectTransform* viewport = Box("Viewport", canvas->gameObject(), 0, 0, 100, 100);
    viewport->gameObject()->AddComponent<Mask>();
    Target("Long", viewport->gameObject(), 0, 0, 200, 50);
    // Long reaches to x = 200 but the viewport ends at 100, so (150, 10) is inside the image and
    // outside the mask. Not even an enter may be sent.
    Tap({150, 10});
    EXPECT_TRUE(Take().empty());
    Tap({50, 10});
    EXPECT_EQ((Journal{"Long:enter", "Long:down", "Long:up", "Long:click"}), Take());
}

TEST_F(EventSystemTest, SelectionChangesAndClears) {
    Image* a = ColorBox("A", canvas->gameObject(), 0, 0, 50, 50, core::Color::White());
    a->gameObject()->AddComponent<Selectee>(&journal);
    Image* b = ColorBox("B", canvas->gameObject(), 100, 0, 50, 50, core::Color::White());
    b->gameObject()->AddComponent<Selectee>(&journal);
    Tap({10, 10});
    EXPECT_EQ(a->gameObject(), system->currentSelectedGameObject());
    Tap({110, 10});
    EXPECT_EQ(b->gameObject(), system->currentSelectedGameObject());
    // Nothing lies under (190, 190), and pressing there clears the selection.
    Tap({190, 190});
    EXPECT_EQ(nullptr, system->currentSelectedGameObject());
    // The old object is deselected before the new one is selected. The tap on empty space adds
    // only B:deselect.
    EXPECT_EQ((Journal{"A:select", "A:deselect", "B:select", "B:deselect"}), Take());
    system->SetSelectedGameObject(a->gameObject());
    // The selection is set from code and its object then destroyed. After a frame the system must
    // report null and not a pointer to a dead object.
    core::Object::Destroy(a->gameObject());
    Frame();
    EXPECT_EQ(nullptr, system->currentSelectedGameObject());
}

TEST_F(EventSystemTest, ADoubleTapCountsTwoClicks) {
    GameObject* target = Target("Button", canvas->gameObject(), 0, 0, 50, 50);
    Tap({10, 10});
    // The second tap follows with no idle frame, so it continues the count. The 30 idle frames
    // further down are long enough for the next tap to start again at 1.
    Tap({10, 10});
    EXPECT_EQ(2, target->GetComponent<Recorder>()->lastClickCount);
    for (int i = 0; i < 30; ++i) Frame();
    Tap({10, 10});
    EXPECT_EQ(1, target->GetComponent<Recorder>()->lastClickCount);
}

TEST_F(EventSystemTest, OnATouchScreenLiftingTheFingerExits) {
    input.SetTouchScreenPresent(true);
    Target("Button", canvas->gameObject(), 0, 0, 50, 50);
    input.Push({InputEvent::Kind::TouchDown, 3, {10, 10}});
    Frame();
    // A touch keeps its own finger number as the pointer id, here 3.
    EXPECT_EQ(3, system->pointerEventData().pointerId);
    input.Push({InputEvent::Kind::TouchUp, 3, {10, 10}});
    Frame();
    // A finger that has left the screen cannot hover, so the exit follows the click within the
    // release frame. After a mouse tap the button would stay entered.
    EXPECT_EQ((Journal{"Button:enter", "Button:down", "Button:up", "Button:click", "Button:exit"}), Take());
    EXPECT_TRUE(system->IsPointerOverGameObject()) << "the release frame still answers";
    Frame();
    EXPECT_FALSE(system->IsPointerOverGameObject());
    // The mouse does not hover on a touch screen.
    MoveTo({10, 10});
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventSystemTest, ADestroyedPressTargetIsForgotten) {
    GameObject* target = Target("Button", canvas->gameObject(), 0, 0, 50, 50);
    Press({10, 10});
    core::Object::Destroy(target);
    // This frame runs between the destruction and the release, so the system still holds a press
    // when its target disappears. The release must then send no up, click or exit.
    Frame();
    Release({10, 10});
    EXPECT_EQ((Journal{"Button:enter", "Button:down"}), Take());
    EXPECT_FALSE(system->IsPointerOverGameObject());
}

}  // namespace
}  // namespace engine::ui
