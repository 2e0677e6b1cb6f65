/*
 * Drives real buttons through the event system and checks where the selection ends up. Tests place
 * named buttons on one canvas, then either ask a button for its neighbour with Target, which
 * leaves the selection alone, or feed keys, clicks and taps through the UiDriver and read the
 * selected name back. Handler components write to gLog, so the order and frame of their calls can
 * be compared. SetUp must run first, as it creates the driver and the canvas.
 */
#include "engine/ui/Selectable.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

namespace engine::ui {
namespace {

// Global because the recorder components hold no link to the fixture; SetUp empties it so that
// entries do not carry over between tests.
std::vector<std::string> gLog;

class SelectRecorder final : public Behaviour, public SelectHandler, public DeselectHandler {
public:
    void OnSelect(BaseEventData&) override { Add("select"); }
    void OnDeselect(BaseEventData&) override { Add("deselect"); }

private:
    // An entry reads like "B10 select 57". The frame comes last so that a test can cut it off at
    // the final space.
    void Add(const char* what) {
        gLog.push_back(fmt::format("{} {} {}", gameObject()->name, what, Time::frameCount()));
    }
};

// Tries to move the selection while the old one is being left.
class Grabby final : public Behaviour, public DeselectHandler {
public:
    Ref<GameObject> other;
    void OnDeselect(BaseEventData&) override { EventSystem::Get().SetSelectedGameObject(other.Get()); }
};

class SelectableTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog.clear();
        driver_ = std::make_unique<testing::UiDriver>([this] { StepFrames(1); });
        canvas_ = testing::UiDriver::MakeCanvas();
        // Parks the pointer clear of the grid, which reaches x 650 and y 530, so that no button
        // starts out under the mouse.
        SetMouse({1270, 710});
        StepFrames(1);
    }
    // The name is both object name and map key. It must be unique within a test: a repeat replaces
    // the map entry while the first button stays on the canvas.
    Button* Make(const std::string& name, Vector2 centre, Vector2 size = {100, 60}) {
        GameObject* object = testing::UiDriver::MakeImage(name, canvas_, centre, size);
        auto* button = object->AddComponent<Button>();
        buttons_[name] = button;
        return button;
    }
    // B<row><column>, rows from the top, 200 px apart across and 100 px down.
    void MakeGrid() {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                Make(fmt::format("B{}{}", row, column),
                     {200.0f + 200.0f * float(column), 500.0f - 100.0f * float(row)});
    }
    // Asks the search functions only and moves no selection. An unknown name throws from at(); a
    // search without a result gives "-".
    std::string Target(const std::string& from, MoveDirection direction) {
        Selectable* start = buttons_.at(from);
        Selectable* found = nullptr;
        switch (direction) {
        case MoveDirection::Up:
            found = start->FindSelectableOnUp();
            break;
        case MoveDirection::Down:
            found = start->FindSelectableOnDown();
            break;
        case MoveDirection::Left:
            found = start->FindSelectableOnLeft();
            break;
        case MoveDirection::Right:
            found = start->FindSelectableOnRight();
            break;
        case MoveDirection::None:
            break;
        }
        return found ? found->gameObject()->name : "-";
    }
    struct Move {
        const char* from;
        MoveDirection direction;
        const char* to;
    };
    void Check(const std::vector<Move>& moves) {
        for (const Move& m : moves) {
            SCOPED_TRACE(fmt::format("{} {}", m.from, int(m.direction)));
            EXPECT_EQ(Target(m.from, m.direction), m.to);
        }
    }

    std::unique_ptr<testing::UiDriver> driver_;
    GameObject* canvas_ = nullptr;
    std::map<std::string, Button*> buttons_;
};

using D = MoveDirection;

TEST_F(SelectableTest, AutomaticNavigationOnAGridAndAnIrregularLayout) {
    MakeGrid();
    Check({{"B11", D::Up, "B01"},
           {"B11", D::Down, "B21"},
           {"B11", D::Left, "B10"},
           {"B11", D::Right, "B12"},
           {"B00", D::Right, "B01"},
           {"B00", D::Down, "B10"},
           {"B00", D::Left, "-"},
           {"B00", D::Up, "-"},
           {"B22", D::Right, "-"},
           {"B22", D::Down, "-"},
           {"B02", D::Left, "B01"}});
    // The grid has to go before the second layout, or its buttons could still be found. No frame
    // passes before the next searches, hence DestroyImmediate, and the map is cleared because its
    // pointers now dangle.
    for (auto& [name, button] : buttons_)
        DestroyImmediate(button->gameObject());
    buttons_.clear();
    Make("A", {200, 500});
    // From A, B is 220 across and 30 down, about 8 degrees off; D is straighter but twice as far,
    // so B wins. From C, B is 120 across and 170 up, about 55 degrees off, which leaves D for a
    // move to the right.
    Make("B", {420, 470});
    Make("C", {300, 300});
    Make("D", {650, 520});
    // Only what lies within 45 degrees of the direction counts; nearer and straighter wins.
    Check({{"A", D::Right, "B"},
           {"A", D::Down, "C"},
           {"B", D::Up, "-"},
           {"C", D::Right, "D"},
           {"D", D::Left, "B"},
           {"C", D::Up, "A"}});
}

TEST_F(SelectableTest, ExplicitLinksNoneLinksWrapAndSkippedTargets) {
    MakeGrid();
    Button* centre = buttons_["B11"];
    centre->navigation.mode = Navigation::Mode::Explicit;
    centre->navigation.selectOnUp = buttons_["B00"];
    centre->navigation.selectOnLeft = buttons_["B10"];
    centre->navigation.selectOnRight = buttons_["B02"];
    buttons_["B10"]->interactable = false;
    buttons_["B02"]->gameObject()->SetActive(false);
    // An empty, non-interactable or inactive link goes nowhere.
    Check({{"B11", D::Up, "B00"}, {"B11", D::Down, "-"}, {"B11", D::Left, "-"}, {"B11", D::Right, "-"}});

    buttons_["B02"]->gameObject()->SetActive(true);
    // B11 loses its links and also stops being a target. B01 and B21 are equally far from B10, 200
    // across and 100 up or down, so expecting B01 also pins the tie. B10 is still not interactable
    // here, yet a search can start from it.
    centre->navigation.mode = Navigation::Mode::None;
    // Past a control that takes no moves: from B10 the nearest within the cone is B01.
    Check({{"B11", D::Up, "-"}, {"B10", D::Right, "B01"}, {"B01", D::Down, "B21"}});

    // Automatic with wrap: nothing further left goes to the far end of the row.
    buttons_["B10"]->interactable = true;
    // The flag counts on the button where the move starts: B12 lacks it, so its move to the right
    // still finds nothing.
    buttons_["B10"]->navigation.wrapAround = true;
    buttons_["B00"]->navigation.wrapAround = true;
    Check({{"B10", D::Left, "B12"}, {"B00", D::Up, "B20"}, {"B12", D::Right, "-"}});
}

TEST_F(SelectableTest, AMoveDeselectsThenSelectsInOneFrameAndARemovedSelectionReadsNone) {
    MakeGrid();
    buttons_["B00"]->gameObject()->AddComponent<SelectRecorder>();
    buttons_["B10"]->gameObject()->AddComponent<SelectRecorder>();
    auto& events = EventSystem::Get();
    events.SetSelectedGameObject(buttons_["B00"]->gameObject());
    gLog.clear();
    driver_->Press("UI Move Down");
    ASSERT_EQ(gLog.size(), 2u);
    // The frame is read from the first entry and demanded of both, which proves one shared frame
    // without fixing its number.
    int64_t frame = std::stoll(gLog[0].substr(gLog[0].rfind(' ') + 1));
    EXPECT_EQ(gLog, (std::vector<std::string>{fmt::format("B00 deselect {}", frame),
                                              fmt::format("B10 select {}", frame)}));
    EXPECT_EQ(driver_->SelectedName(), "B10");

    // A selection asked for while the old one is being left is refused.
    auto* grabby = buttons_["B10"]->gameObject()->AddComponent<Grabby>();
    // Selecting B11 makes B10 ask for B22 in the middle of the change. That request is dropped
    // with a warning, and the change to B11 completes.
    grabby->other = buttons_["B22"]->gameObject();
    events.SetSelectedGameObject(buttons_["B11"]->gameObject());
    EXPECT_TRUE(HasLog("while already selecting", LogLevel::Warning));
    EXPECT_EQ(driver_->SelectedName(), "B11");

    // Deactivating hides the selection without forgetting it: the name reads "-" and returns with
    // the object. Destroying is final, and the selected object reads null a frame later.
    buttons_["B11"]->gameObject()->SetActive(false);
    EXPECT_EQ(driver_->SelectedName(), "-");
    buttons_["B11"]->gameObject()->SetActive(true);
    EXPECT_EQ(driver_->SelectedName(), "B11");
    Destroy(buttons_["B11"]->gameObject());
    StepFrames(1);
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

TEST_F(SelectableTest, AHeldMoveRepeatsAfterHalfASecondThenEveryTenthUnlessOnePerPress) {
    // A column of twenty buttons.
    for (int i = 0; i < 20; ++i)
        Make(fmt::format("R{:02}", i), {200, 700.0f - 34.0f * float(i)}, {100, 30});
    auto& events = EventSystem::Get();
    events.SetSelectedGameObject(buttons_["R00"]->gameObject());
    std::vector<int> movedAt;
    std::string last = "R00";
    // The key goes down in the next frame, which is loop index 0, so the recorded indices count
    // frames since the press.
    driver_->script().Key(Time::frameCount() + 1, "Down", true);
    for (int frame = 0; frame < 60; ++frame) {
        StepFrames(1);
        if (driver_->SelectedName() != last) {
            last = driver_->SelectedName();
            movedAt.push_back(frame);
        }
    }
    // 0.5 s is 32 frames of 1/64 s; then every 0.1 s (6.4 frames).
    EXPECT_EQ(movedAt, (std::vector<int>{0, 32, 39, 45, 52, 58}));
    driver_->script().Key(Time::frameCount() + 1, "Down", false);
    StepFrames(2);

    events.moveOneElementPerAxisPress = true;
    events.SetSelectedGameObject(buttons_["R00"]->gameObject());
    driver_->Hold("UI Move Down", 60);
    EXPECT_EQ(driver_->SelectedName(), "R01");
    driver_->Press("UI Move Down");
    EXPECT_EQ(driver_->SelectedName(), "R02");
}

TEST_F(SelectableTest, PointerSwitchesAndTheHandOverBetweenPointerAndPad) {
    MakeGrid();
    auto& events = EventSystem::Get();
    auto rect = [&](const char* name) { return buttons_[name]->rectTransform(); };
    int clicks = 0;
    buttons_["B11"]->onClick.Add([&] { ++clicks; });

    // Each switch is tried off, then on with the same gesture. The blocked tap further down leaves
    // B11 selected, so ignored input does not clear the selection either.
    events.allowMouseInput = false;
    driver_->Click(*rect("B11"));
    EXPECT_EQ(driver_->SelectedName(), "-");
    EXPECT_EQ(clicks, 0);
    events.allowMouseInput = true;
    driver_->Click(*rect("B11"));
    EXPECT_EQ(driver_->SelectedName(), "B11");
    EXPECT_EQ(clicks, 1);

    events.allowTouchInput = false;
    driver_->Tap(*rect("B12"));
    EXPECT_EQ(driver_->SelectedName(), "B11");
    events.allowTouchInput = true;
    driver_->Tap(*rect("B12"));
    EXPECT_EQ(driver_->SelectedName(), "B12");

    // A press on nothing clears; the pad's next move brings the last selection back, not a step.
    driver_->ClickAt({1200, 100});
    EXPECT_EQ(driver_->SelectedName(), "-");
    driver_->Press("UI Move Down");
    EXPECT_EQ(driver_->SelectedName(), "B12");
    driver_->Press("UI Move Down");
    EXPECT_EQ(driver_->SelectedName(), "B22");

    // The last selection gone, submit hands over to the first selected object.
    events.firstSelectedGameObject = buttons_["B00"]->gameObject();
    // The click clears the selection, and B22, the one to bring back, can then no longer take it.
    // Submit falls back to B00 but only selects it, so the click count stays 0 until the second
    // submit.
    driver_->ClickAt({1200, 100});
    buttons_["B22"]->interactable = false;
    int firstClicks = 0;
    buttons_["B00"]->onClick.Add([&] { ++firstClicks; });
    driver_->Press("UI Submit");
    EXPECT_EQ(driver_->SelectedName(), "B00");
    EXPECT_EQ(firstClicks, 0);
    driver_->Press("UI Submit");
    EXPECT_EQ(firstClicks, 1);
}

} // namespace
} // namespace engine::ui
