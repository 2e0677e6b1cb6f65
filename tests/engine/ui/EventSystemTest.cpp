/*
 * Checks which object receives which pointer or selection event, and in what order, by letting
 * recorder components write their calls as lines into one shared log. The fixture puts two
 * recorders side by side, covers part of the left one with a plain label and parks the mouse on
 * empty space. Pointer tests set the mouse or the touches and step a frame, in which the
 * EventSystem turns the input into calls. Selection tests call the EventSystem directly and need
 * no frame. Take empties the log as it returns it, so a comparison sees just the lines since the
 * last one.
 */
#include "engine/ui/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// One log for both recorders, so the order of events between objects can be compared as well. It
// outlives a test, so SetUp clears it.
std::vector<std::string> gLog;

class Recorder final : public Behaviour,
                       public PointerEnterHandler,
                       public PointerExitHandler,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public DropHandler,
                       public SubmitHandler,
                       public SelectHandler,
                       public DeselectHandler {
public:
    void OnPointerEnter(PointerEventData& d) override { Add("enter", d); }
    void OnPointerExit(PointerEventData& d) override { Add("exit", d); }
    void OnPointerDown(PointerEventData& d) override { Add("down", d); }
    void OnPointerUp(PointerEventData& d) override { Add("up", d); }
    void OnPointerClick(PointerEventData& d) override { Add("click", d); }
    void OnDrop(PointerEventData& d) override { Add("drop", d); }
    // Submit, select and deselect come without a pointer, so their lines carry no id and no
    // target.
    void OnSubmit() override { gLog.push_back(gameObject()->name + " submit"); }
    void OnSelect(BaseEventData&) override { gLog.push_back(gameObject()->name + " select"); }
    void OnDeselect(BaseEventData&) override { gLog.push_back(gameObject()->name + " deselect"); }

private:
    // A line reads: receiving object, event, pointer id, object under the pointer. "Left enter -1
    // Label" means that Left was entered by the mouse, whose id is -1, while the hit itself was on
    // Label; "-" stands for no hit.
    void Add(const char* what, PointerEventData& d) {
        GameObject* target = d.pointerCurrentRaycast.gameObject.Get();
        gLog.push_back(gameObject()->name + " " + what + " " + std::to_string(d.pointerId) + " " +
                       (target ? target->name : "-"));
    }
};

class EventSystemTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
        EventSystem::Get();
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
        left_ = MakeImage("Left", canvas_, {200, 200}, {100, 100});
        right_ = MakeImage("Right", canvas_, {600, 200}, {100, 100});
        left_->AddComponent<Recorder>();
        right_->AddComponent<Recorder>();
        // A plain image over the left button: its hits go to the handler above it.
        MakeImage("Label", left_, {200, 200}, {50, 50});
        SetMouse({1000, 600});
        StepFrames(1);
    }
    // Takes the centre in world coordinates. The anchors sit at the parent's lower left corner, so
    // that corner is subtracted: Label at (200, 200) in Left, whose corner is (150, 150), gets
    // (50, 50). The parent must already have a RectTransform.
    GameObject* MakeImage(const char* name, GameObject* parent, Vector2 center, Vector2 size) {
        auto* object = GameObject::Create(name, parent->transform());
        object->AddComponent<Image>();
        auto* rt = object->GetComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        Vector2 corners[4];
        parent->GetComponent<RectTransform>()->GetWorldCorners(corners);
        rt->anchoredPosition = center - corners[0];
        rt->sizeDelta = size;
        return object;
    }
    std::vector<std::string> Take() {
        auto out = gLog;
        gLog.clear();
        return out;
    }
    using Lines = std::vector<std::string>;
    GameObject* canvas_ = nullptr;
    GameObject* left_ = nullptr;
    GameObject* right_ = nullptr;
};

TEST_F(EventSystemTest, MouseReachesTheNearestHandlerAboveTheTopMostHit) {
    SetMouse({200, 200});
    StepFrames(1);
    // One line and no more: Label has no handler, so the hit is passed up to Left.
    EXPECT_EQ(Take(), Lines{"Left enter -1 Label"});
    SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_EQ(Take(), Lines{"Left down -1 Label"});
    SetMouseButton(0, false);
    StepFrames(1);
    // Press and release reached the same handler, so a click follows the up.
    EXPECT_EQ(Take(), (Lines{"Left up -1 Label", "Left click -1 Label"}));
    SetMouse({1000, 600});
    StepFrames(1);
    EXPECT_EQ(Take(), Lines{"Left exit -1 -"});
}

TEST_F(EventSystemTest, ReleaseElsewhereDropsWithoutAClick) {
    // Move and press arrive in the same frame; their lines are thrown away, as the release is what
    // counts here.
    SetMouse({200, 200});
    SetMouseButton(0, true);
    StepFrames(1);
    Take();
    SetMouse({600, 200});
    StepFrames(1);
    SetMouseButton(0, false);
    StepFrames(1);
    // The old object is left before the new one is entered. The up still goes to Left, which took
    // the press, while the drop goes to Right, which lies under the release. As the two differ,
    // there is no click.
    EXPECT_EQ(Take(), (Lines{"Left exit -1 Right", "Right enter -1 Right", "Left up -1 Right",
                             "Right drop -1 Right"}));
}

TEST_F(EventSystemTest, EachFingerIsItsOwnPointer) {
    // A finger has no hover before it touches, so enter and down come in one frame, under the
    // finger's own id.
    SetTouches({{3, {600, 200}}});
    StepFrames(1);
    EXPECT_EQ(Take(), (Lines{"Right enter 3 Right", "Right down 3 Right"}));
    SetTouches({});
    StepFrames(1);
    // Lifting the finger ends its pointer, so an exit follows the click, unlike with the mouse,
    // which stays where it is.
    EXPECT_EQ(Take(), (Lines{"Right up 3 Right", "Right click 3 Right", "Right exit 3 Right"}));
}

TEST_F(EventSystemTest, SelectionTakesSubmitAndMovesWithDeselect) {
    auto& events = EventSystem::Get();
    events.SetSelectedGameObject(left_);
    // Selecting the selected object again logs neither a deselect nor a second select.
    events.SetSelectedGameObject(left_);
    events.Submit();
    events.SetSelectedGameObject(right_);
    events.SetSelectedGameObject(nullptr);
    // Nothing is selected by now, so this submit adds no line.
    events.Submit();
    EXPECT_EQ(Take(),
              (Lines{"Left select", "Left submit", "Left deselect", "Right select", "Right deselect"}));
}

} // namespace
