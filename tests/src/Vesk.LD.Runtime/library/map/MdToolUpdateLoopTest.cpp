// The map designer's input loop on an open map in the real "Level Design" scene: the board takes the
// mouse and the keys, and no touch gesture; fingers on the board neither pan nor zoom it, nor pick,
// move or select nodes. Nodes are picked by the box of what the board draws of them.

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
#include "engine/render/Camera.h"
#include "engine/save/AtomicFile.h"
#include "support/EditorScene.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;

namespace {

class MdToolUpdateLoopTest : public engine::testing::EditorSceneTest {
protected:
    void SetUp() override {
        EditorSceneTest::SetUp();
        OpenEditor();
        const fs::path folder = dataDir() / "Levels" / "World 2";
        for (const char* name : {"L01 Start", "L02 Cave", "Bridge"}) {
            LevelData level(name);
            fs::create_directories(folder / name);
            save::WriteFileAtomic(folder / name / "main.zlv", level.WriteFile());
        }
        LdDataManager::ReadFolder(folder.string());
        control_ = GameObject::FindObjectOfType<MdToolControl>(true);
        ASSERT_NE(control_, nullptr);
        creator()->OpenMapView();
        ASSERT_TRUE(StepUntil([&] { return control_->IsOpen() && !GameLauncher::InLoadingState; }, 2000));
    }
    static Vector2 ScreenOf(Vector3 world) {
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
    const int menus = EventCount("MDEvent.ShowMPUnitMenu") + EventCount("MDEvent.ShowBoardMenu");
    struct Gesture {
        const char* what;
        std::vector<std::vector<RawTouch>> frames;
    };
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
        EXPECT_EQ(CameraManager::CamAgentPos(), camera);
        EXPECT_EQ(Camera::main()->orthographicSize, size);
        EXPECT_EQ(cave->Position(), node);
        EXPECT_FALSE(cave->isSelected);
        EXPECT_TRUE(control_->mdToolUpdateLoop->GroupUnits().empty());
        EXPECT_EQ(EventCount("MDEvent.ShowMPUnitMenu") + EventCount("MDEvent.ShowBoardMenu"), menus);
    }
    EXPECT_FALSE(MdToolUpdateLoop::HaveChanges);
}

// Each node is picked by what the board draws of it: a level's picture, a note's box, a disc.
TEST_F(MdToolUpdateLoopTest, NodesArePickedByWhatTheBoardDraws) {
    MdUnit* node = control_->mdUnits[1].Get();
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
    node->UpdateColliderSize(true);
    Dispatch(nullptr, MDEvent::SetUnitNodeType, node, MdNodeType::Blank);
    EXPECT_EQ(node->ColliderSize(), MdUnit::kDotSize);
}

} // namespace
