// The map designer's input loop on an open map in the real "Level Design" scene, driven by the mouse
// and the keys: rectangles and Shift-clicks edit the group, the arrow keys move a single selection
// only without a group, the align key keeps a drag on its longer axis, and a link drag toggles the
// link either way. The board takes no touch gesture, and nodes are picked by what the board draws.

#include "Vesk.LD.Runtime/library/map/MdToolUpdateLoop.h"

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/MdToolControl.h"
#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/save/AtomicFile.h"
#include "support/EditorScene.h"

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Every test starts from the same three-level world, written to disk, read back and opened in the
// map view. A test gets its nodes by name or index, drives the mouse, keys or touches through the
// helpers, which step frames so the loop can see the input, and then reads the nodes, the group
// and the selection.
class MdToolUpdateLoopTest : public engine::testing::EditorSceneTest {
protected:
    void SetUp() override {
        EditorSceneTest::SetUp();
        OpenEditor();
        const fs::path folder = dataDir() / "Levels" / "World 2";
        // Each level is a folder of its own with a `main.zlv` inside, and all three must be on
        // disk before `ReadFolder` runs.
        for (const char* name : {"L01 Start", "L02 Cave", "Bridge"}) {
            LevelData level(name);
            fs::create_directories(folder / name);
            save::WriteFileAtomic(folder / name / "main.zlv", level.WriteFile());
        }
        LdDataManager::ReadFolder(folder.string());
        control_ = GameObject::FindObjectOfType<MdToolControl>(true);
        ASSERT_NE(control_, nullptr);
        creator()->OpenMapView();
        // The view has to be open and loading finished before input is sent. The wait gives up
        // after 2000 steps, and a fatal failure in `SetUp` keeps the test body from running.
        ASSERT_TRUE(StepUntil([&] { return control_->IsOpen() && !GameLauncher::InLoadingState; }, 2000));
    }
    // Null when no unit carries the name. The tests dereference the result directly, so they may
    // ask only for levels created in `SetUp`.
    MdUnit* Node(const std::string& levelName) const {
        for (const auto& ref : control_->mdUnits)
            if (MdUnit* unit = ref.Get(); unit && unit->data()->levelName == levelName)
                return unit;
        return nullptr;
    }
    // The names keep the order of `GroupUnits()`, and the tests compare whole vectors, so the
    // order of the members counts as well.
    std::vector<std::string> Group() const {
        std::vector<std::string> names;
        for (MdUnit* unit : control_->mdToolUpdateLoop->GroupUnits())
            names.push_back(unit->data()->levelName);
        return names;
    }
    // Keys held from the next frame until `Release`; the mouse is the test's own.
    void Hold(const std::string& key) {
        // The key is scheduled for the coming frame: at frame 100 it goes down at 101, and the two
        // steps cover that frame and one more. A failed `ASSERT_TRUE` leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(Keys(fmt::format("{} key down {}\n", Time::frameCount() + 1, key)));
        StepFrames(2);
    }
    void Release(const std::string& key) {
        ASSERT_TRUE(Keys(fmt::format("{} key up {}\n", Time::frameCount() + 1, key)));
        StepFrames(2);
    }
    void Tap(const std::string& key) {
        // Down and up need separate frames. From frame 100 the key is down at 101 and up at 102,
        // and the third step lets the release take effect.
        const int64_t at = Time::frameCount() + 1;
        ASSERT_TRUE(Keys(fmt::format("{} key down {}\n{} key up {}\n", at, key, at + 1, key)));
        StepFrames(3);
    }
    // A press at one world point, the pointer dragged to the other in steps, and the release there.
    void Drag(int button, Vector3 from, Vector3 to) {
        // The pointer rests at the start for a frame with the button still up, so the press lands
        // there and not at the end of the previous drag.
        SetMouse(ScreenOf(from));
        StepFrames(1);
        SetMouseButton(button, true);
        StepFrames(1);
        // The pointer moves by quarters: an offset of (3, 8) passes (0.75, 2), (1.5, 4) and (2.25,
        // 6). The last step reaches `to` exactly, which is where the button is let go.
        for (int i = 1; i <= 4; ++i) {
            SetMouse(ScreenOf(from + (to - from) * (float(i) / 4.0f)));
            StepFrames(1);
        }
        SetMouseButton(button, false);
        StepFrames(2);
    }
    // A drag of no length: the button is held for several frames while the pointer stays put.
    void LeftClick(Vector3 at) { Drag(0, at, at); }
    static Vector2 ScreenOf(Vector3 world) {
        // The viewport point is a fraction of the screen, so (0.5, 0.5) on 1920 by 1080 pixels
        // becomes (960, 540).
        const Vector3 viewport = Camera::main()->WorldToViewportPoint(world);
        const Vector2Int size = WorldGrid::ScreenPixelSize();
        return {viewport.x * float(size.x), viewport.y * float(size.y)};
    }

    MdToolControl* control_ = nullptr;
};

TEST_F(MdToolUpdateLoopTest, FingersOnTheBoardDoNothing) {
    MdUnit* cave = control_->mdUnits[1].Get();
    const Vector2 at = ScreenOf(cave->Position());
    const Vector3 camera = CameraManager::CamAgentPos();
    const float size = Camera::main()->orthographicSize;
    const Vector3 node = cave->Position();
    // Taken before the first gesture, so menu events already counted during setup don't matter.
    const int menus = EventCount("MDEvent.ShowMPUnitMenu") + EventCount("MDEvent.ShowBoardMenu");
    struct Gesture {
        const char* what;
        std::vector<std::vector<RawTouch>> frames;
    };
    // Each inner list holds the fingers down at that moment, and the empty one lifts them all. The
    // pan keeps the fingers 100 pixels apart while both move; the pinch keeps its middle and
    // widens from 100 to 300 to 500.
    const Gesture gestures[] = {
        {"one finger drags the node",
         {{{1, at}}, {{1, at + Vector2(40, 0)}}, {{1, at + Vector2(80, -30)}}, {}}},
        {"two fingers pan",
         {{{1, at}, {2, at + Vector2(100, 0)}},
          {{1, at + Vector2(60, 40)}, {2, at + Vector2(160, 40)}},
          {{1, at + Vector2(120, 80)}, {2, at + Vector2(220, 80)}},
          {}}},
        {"two fingers pinch",
         {{{1, at - Vector2(50, 0)}, {2, at + Vector2(50, 0)}},
          {{1, at - Vector2(150, 0)}, {2, at + Vector2(150, 0)}},
          {{1, at - Vector2(250, 0)}, {2, at + Vector2(250, 0)}},
          {}}},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.what);
        for (const auto& touches : gesture.frames) {
            SetTouches(touches);
            StepFrames(2);
        }
        // The values from before the loop serve all three gestures, so a change left by one would
        // show in the next as well.
        EXPECT_EQ(CameraManager::CamAgentPos(), camera);
        EXPECT_EQ(Camera::main()->orthographicSize, size);
        EXPECT_EQ(cave->Position(), node);
        EXPECT_FALSE(cave->isSelected);
        EXPECT_TRUE(control_->mdToolUpdateLoop->GroupUnits().empty());
        EXPECT_EQ(EventCount("MDEvent.ShowMPUnitMenu") + EventCount("MDEvent.ShowBoardMenu"), menus);
    }
    EXPECT_FALSE(MdToolUpdateLoop::HaveChanges);
}

TEST_F(MdToolUpdateLoopTest, RectanglesAndShiftClicksEditTheGroup) {
    const Vector3 a = Node("L01 Start")->Position();
    const Vector3 b = Node("L02 Cave")->Position();
    const Vector3 c = Node("Bridge")->Position();
    // The press has to miss the nodes, since a drag that begins on a node moves it instead of
    // drawing a rectangle.
    const Vector3 aboveLeft = a + Vector3(-7, 6, 0);
    Drag(0, aboveLeft, b + Vector3(6, -5, 0));
    EXPECT_EQ(Group(), (std::vector<std::string>{"L01 Start", "L02 Cave"}));
    Hold("Left Shift");
    LeftClick(a);
    EXPECT_EQ(Group(), (std::vector<std::string>{"L02 Cave"})) << "a Shift-click takes a member out";
    EXPECT_FALSE(Node("L01 Start")->isSelected);
    Drag(0, c + Vector3(-7, 6, 0), c + Vector3(7, -6, 0));
    EXPECT_EQ(Group(), (std::vector<std::string>{"L02 Cave", "Bridge"})) << "a Shift rectangle adds";
    // This one covers both current members, Cave and Bridge, so nothing is left in the group.
    Drag(0, b + Vector3(-3, 5, 0), c + Vector3(7, -6, 0));
    EXPECT_TRUE(Group().empty()) << "a Shift rectangle over members takes them out";
    Release("Left Shift");
    Drag(0, aboveLeft, b + Vector3(6, -5, 0));
    // Shift is up by now. Had this rectangle added to the last one, the group would hold all three
    // names.
    Drag(0, c + Vector3(-7, 6, 0), c + Vector3(7, -6, 0));
    EXPECT_EQ(Group(), (std::vector<std::string>{"Bridge"})) << "a plain rectangle starts a new group";
    // The arrow keys move a single selection only while no group exists.
    LeftClick(a);
    // The selection is on Start while the group still holds Bridge, which is the state in which
    // the arrow key must do nothing.
    ASSERT_EQ(control_->mdToolUpdateLoop->selectedUnit.Get(), Node("L01 Start"));
    Tap("Right");
    EXPECT_EQ(control_->mdToolUpdateLoop->selectedUnit.Get(), Node("L01 Start"));
    LeftClick(a + Vector3(0, 20, 0));
    EXPECT_TRUE(Group().empty()) << "a click on the empty board lets the group go";
    LeftClick(a);
    // The same click and key as before, now without a group, move the selection on to Cave.
    Tap("Right");
    EXPECT_EQ(control_->mdToolUpdateLoop->selectedUnit.Get(), Node("L02 Cave"));
}

TEST_F(MdToolUpdateLoopTest, TheAlignKeyKeepsTheLongerAxisAndLinkDragsToggle) {
    MdUnit* cave = Node("L02 Cave");
    const Vector3 start = cave->Position();
    Hold("Left Alt");
    // The offset is 3 across and 8 up, so the vertical axis wins and the 3 is dropped.
    Drag(0, start, start + Vector3(3, 8, 0));
    Release("Left Alt");
    EXPECT_EQ(cave->Position().x, start.x);
    // The height went through screen pixels and back, hence the tolerance; x must not change at
    // all.
    EXPECT_NEAR(cave->Position().y, start.y + 8, 0.01f);
    EXPECT_TRUE(MdToolUpdateLoop::HaveChanges);

    MdUnit* bridge = Node("Bridge");
    Drag(2, cave->Position(), bridge->Position());
    EXPECT_TRUE(cave->data()->IsConnectedToLevel(bridge->data()->uid));
    // Drawn from the other end, so a link kept per direction would show up as a second one. Both
    // nodes are asked afterwards for that reason.
    Drag(2, bridge->Position(), cave->Position());
    EXPECT_FALSE(cave->data()->IsConnectedToLevel(bridge->data()->uid));
    EXPECT_FALSE(bridge->data()->IsConnectedToLevel(cave->data()->uid)) << "the reverse drag removes it";
    Drag(2, cave->Position(), cave->Position() + Vector3(0, 30, 0));
    EXPECT_FALSE(cave->data()->IsConnectedToLevel(bridge->data()->uid)) << "let go on the board: nothing";
}

// Each node is picked by what the board draws of it: a level's picture, a note's box, a disc.
TEST_F(MdToolUpdateLoopTest, NodesArePickedByWhatTheBoardDraws) {
    // One node plays every type in turn: its type is overwritten and the collider recomputed for
    // each row.
    MdUnit* node = control_->mdUnits[1].Get();
    // Without thumbnails even a level or a note shrinks to the dot, and so does 77, a bare number
    // cast to the type.
    const struct {
        MdNodeType type;
        bool thumbnails;
        Vector3 size;
    } cases[] = {
        {MdNodeType::MainLevel, true, MdUnit::kExpandSize},
        {MdNodeType::BranchLevel, true, MdUnit::kExpandSize},
        {MdNodeType::Note, true, MdUnit::kNoteSize},
        {MdNodeType::Blank, true, MdUnit::kDotSize},
        {MdNodeType::Start, true, MdUnit::kDotSize},
        {MdNodeType::Scene, true, MdUnit::kDotSize},
        {static_cast<MdNodeType>(77), true, MdUnit::kDotSize},
        {MdNodeType::MainLevel, false, MdUnit::kDotSize},
        {MdNodeType::Note, false, MdUnit::kDotSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        node->data()->nodeType = c.type;
        node->UpdateColliderSize(c.thumbnails);
        EXPECT_EQ(node->ColliderSize(), c.size);
    }
    // A type set from the menu takes its box at once.
    node->data()->nodeType = MdNodeType::MainLevel;
    // The last row left the dot size behind. Going back to the level's size first means the final
    // check can pass only if the event itself changes the box.
    node->UpdateColliderSize(true);
    Dispatch(nullptr, MDEvent::SetUnitNodeType, node, MdNodeType::Blank);
    EXPECT_EQ(node->ColliderSize(), MdUnit::kDotSize);
}

} // namespace
