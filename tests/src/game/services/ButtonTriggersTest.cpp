/*
 * Checks two components that sit on a UI image and turn pointer input into signals.
 * ButtonEventTrigger raises its own signal and then hands the pointer event to the elements
 * beneath it, down to one tagged "Block Touch"; ButtonLdInputTrigger follows a press of an editor
 * button together with LdInputManager. Signals and the elements beneath write into one shared log,
 * so comparing its lines checks both who was told and in which order. The simulated mouse must be
 * set before the frame that is to see it.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ButtonEventTrigger.h"
#include "game/services/ButtonLdInputTrigger.h"
#include "game/services/LdInputManager.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// Global so that the recorders and the signal callbacks can write to it without knowing the
// fixture; SetUp empties it for each test.
std::vector<std::string> gLog;

// Stands for an element under the button. It writes its object's name with each event, so a line
// tells which element was reached.
class UnderneathRecorder final : public Behaviour,
                                 public PointerDownHandler,
                                 public PointerClickHandler,
                                 public SubmitHandler {
public:
    void OnPointerDown(PointerEventData&) override { gLog.push_back(gameObject()->name + " down"); }
    void OnPointerClick(PointerEventData&) override { gLog.push_back(gameObject()->name + " click"); }
    void OnSubmit() override { gLog.push_back(gameObject()->name + " submit"); }
};

class ButtonTriggersTest : public engine::testing::EngineTest {
protected:
    using Lines = std::vector<std::string>;
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
        EventSystem::Get();
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
        // Parks the pointer away from the images around {200, 200}, so that a test starts with
        // nothing under it.
        SetMouse({1000, 600});
    }
    // Makes a 100 by 100 image, covering 150 to 250 on both axes by default. Images made with the
    // default centre overlap, and a later one lies on top, so the order of creation sets the order
    // of the hits.
    GameObject* MakeImage(const char* name, Vector2 center = {200, 200}) {
        auto* object = GameObject::Create(name, canvas_->transform());
        object->AddComponent<Image>();
        auto* rt = object->GetComponent<RectTransform>();
        // Anchoring to the canvas's first corner makes anchoredPosition an offset from it.
        // Subtracting that corner turns the wanted centre into this offset.
        rt->anchorMin = rt->anchorMax = {0, 0};
        Vector2 corners[4];
        canvas_->GetComponent<RectTransform>()->GetWorldCorners(corners);
        rt->anchoredPosition = center - corners[0];
        rt->sizeDelta = {100, 100};
        return object;
    }
    template <class... Args>
    static void Record(engine::input::Signal<Args...>& signal, std::string text) {
        signal.Add([text](Args...) { gLog.push_back(text); });
    }
    // Returns the lines and empties the log, so each expectation covers just what happened since
    // the last Take.
    Lines Take() {
        auto out = gLog;
        gLog.clear();
        return out;
    }
    GameObject* canvas_ = nullptr;
};

// From the top, the pointer meets Button, Under, Blocker and Hidden. Hidden records everything it
// gets, so its absence from the log shows that the walk ended at the blocker.
TEST_F(ButtonTriggersTest, EventTriggerPassesPointerEventsDownToABlockTouchObject) {
    MakeImage("Hidden")->AddComponent<UnderneathRecorder>();
    MakeImage("Blocker")->tag = "Block Touch";
    MakeImage("Under")->AddComponent<UnderneathRecorder>();
    auto* button = MakeImage("Button")->AddComponent<ButtonEventTrigger>();
    Record(button->pointerDownEvent, "pointerDownEvent");
    Record(button->clickEvent, "clickEvent");
    StepFrames(1);
    SetMouse({200, 200});
    SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Lines{"pointerDownEvent", "Under down"}));
    // The walk stopped at the blocker: its hits are left in the list.
    ASSERT_TRUE(button->results);
    EXPECT_FALSE(button->results->empty());
    SetMouseButton(0, false);
    StepFrames(1);
    // The button's own signal comes first; the element beneath then gets a submit before its
    // click.
    EXPECT_EQ(Take(), (Lines{"clickEvent", "Under submit", "Under click"}));
}

TEST_F(ButtonTriggersTest, EventTriggerEmptiesItsHitsAfterAnUnblockedWalk) {
    MakeImage("Under")->AddComponent<UnderneathRecorder>();
    auto* button = MakeImage("Button")->AddComponent<ButtonEventTrigger>();
    StepFrames(1);
    SetMouse({200, 200});
    SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_EQ(Take(), Lines{"Under down"});
    ASSERT_TRUE(button->results);
    // With no blocker the walk reaches the end and clears the list, in contrast to the blocked
    // case.
    EXPECT_TRUE(button->results->empty());
}

TEST_F(ButtonTriggersTest, EventTriggerHeldPastTheMinimumTimeDragsUntilRelease) {
    auto* button = MakeImage("Button")->AddComponent<ButtonEventTrigger>();
    Record(button->beginDragEvent, "begin");
    Record(button->dragEvent, "drag");
    Record(button->endDragEvent, "end");
    StepFrames(1);
    SetMouse({200, 200});
    SetMouseButton(0, true);
    StepFrames(1);
    float pressedAt = Time::time();
    // The press sets the time from which holding counts as a drag, 0.4 s ahead.
    EXPECT_FLOAT_EQ(button->timeStamp, pressedAt + 0.4f);
    // 0.4 s is 25.6 frames: the 26th frame after the press is the first past the stamp.
    StepFrames(25);
    // A frame is 1/64 s: 25 frames make 0.390625 s, still below 0.4, and 26 make 0.40625 s.
    EXPECT_TRUE(Take().empty());
    StepFrames(1);
    // The first frame past the stamp raises both begin and drag; each later frame with the button
    // held raises one drag.
    EXPECT_EQ(Take(), (Lines{"begin", "drag"}));
    StepFrames(2);
    EXPECT_EQ(Take(), (Lines{"drag", "drag"}));
    SetMouseButton(0, false);
    StepFrames(1);
    // The frame of the release raises the end alone, without a last drag.
    EXPECT_EQ(Take(), Lines{"end"});
    EXPECT_FALSE(button->isDragging);
    EXPECT_FALSE(button->checkDrag);
}

TEST_F(ButtonTriggersTest, EventTriggerRaisesSelectionNotificationsWithoutPassingThem) {
    MakeImage("Under")->AddComponent<UnderneathRecorder>();
    GameObject* object = MakeImage("Button");
    auto* button = object->AddComponent<ButtonEventTrigger>();
    Record(button->selectEvent, "selectEvent");
    Record(button->submitEvent, "submitEvent");
    Record(button->deselectEvent, "deselectEvent");
    StepFrames(1);
    EventSystem::Get().SetSelectedGameObject(object);
    EventSystem::Get().Submit();
    EventSystem::Get().SetSelectedGameObject(nullptr);
    // The calls go straight to the EventSystem and take effect without a frame. Under also handles
    // submits, yet it records nothing.
    EXPECT_EQ(Take(), (Lines{"selectEvent", "submitEvent", "deselectEvent"}));
}

TEST_F(ButtonTriggersTest, EditorButtonReleaseCountsOnlyOverTheElement) {
    auto* manager = GameObject::Create("Ld")->AddComponent<LdInputManager>();
    input::InputMapping::Get().GetPlayer(0).SetMapsEnabled(true, "Level Edit");
    auto* trigger = MakeImage("Tool")->AddComponent<ButtonLdInputTrigger>();
    // The trigger found the manager by itself, which is why the manager is created first.
    EXPECT_EQ(trigger->input, manager);
    Record(trigger->buttonDown, "buttonDown");
    Record(trigger->buttonUp, "buttonUp");
    Record(trigger->singlePressUp, "singlePressUp");
    Record(trigger->shortPressUp, "shortPressUp");
    StepFrames(1);
    SetMouse({200, 200});
    StepFrames(1);
    SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_EQ(Take(), Lines{"buttonDown"});
    // The pointer leaves with the button held, so the release happens outside the element: no
    // signal is raised and isPress stays true.
    SetMouse({1000, 600});
    StepFrames(1);
    SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(trigger->isPress);
    SetMouse({200, 200});
    StepFrames(1);
    SetMouseButton(0, true);
    StepFrames(1);
    SetMouseButton(0, false);
    StepFrames(1);
    // No second buttonDown appears, because isPress was still set from the first press. The
    // release over the element raises singlePressUp before buttonUp, leaves shortPressUp silent
    // and clears isPress.
    EXPECT_EQ(Take(), (Lines{"singlePressUp", "buttonUp"}));
    EXPECT_FALSE(trigger->isPress);
}

} // namespace
