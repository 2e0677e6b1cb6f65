// Follow paths and cameras: the follower runs while on, holds while off and resumes, announces both
// ends, starts backward from the end head with "haed pos" 1 and carries its child units; the speed
// texts; the follow camera live only while on, at its preset's distance, found by its name.

#include "game/gadgets/gates/FollowCameraUnit.h"
#include "game/gadgets/gates/FollowPathUnit.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "support/LevelPlay.h"

using namespace engine;

namespace {

// The tests place a unit, change it through the same toggles, properties and records that a level
// holds, then switch it with SetState and step simulated time. Distance travelled is read from the
// height of followerNode, because MakePath lays a vertical path. The path tests make their
// settings before EnterPlayState, after which the follower stands at its starting end; ResetState
// brings it back from wherever it stopped.
class FollowPathTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        UnitSettings::InitSingleton();
    }
    // A straight path up from the cell (0, 0): four 2 x 2 tiles, centres 6 units apart end to end.
    FollowPathUnit* MakePath() {
        auto* unit = dynamic_cast<FollowPathUnit*>(Place(UnitType::FollowPath, GridRect({0, 0}, {1, 1})));
        EXPECT_NE(unit, nullptr);
        std::vector<GridRect> tiles;
        // Tile i covers rows 2i and 2i + 1, so its centre is at y = 2i + 1: the centres are 1, 3,
        // 5 and 7, and the follower has 6 units to go.
        for (int i = 0; i < 4; ++i)
            tiles.push_back(GridRect({0, i * 2}, {1, i * 2 + 1}));
        unit->SetCoordinateList(tiles);
        unit->UpdateVisual();
        return unit;
    }
};

TEST_F(FollowPathTest, RunsWhileOnHoldsWhileOffAndAnnouncesTheEnd) {
    FollowPathUnit* unit = MakePath();
    // At 3 units per second the first second takes the follower from 1 to 4. The other 3 units
    // need one more second, so the 1.5 s after the pause reach the end at 7 with time to spare.
    unit->SetProperty(FollowPathUnit::FOLLOW_SPEED, "3");
    Unit* child = Place(UnitType::Platform, GridRect({0, 0}, {1, 0}));
    child->childable = true;
    child->SetParent(unit);
    // Taken before play starts, so the later check compares the child's distance from the node
    // with the one it was placed at.
    const Vector3 childFromNode = child->transform()->position() - unit->followerNode->position();
    unit->EnterPlayState();
    Transform* node = unit->followerNode.Get();
    EXPECT_NEAR(node->position().y, 1, 1e-3f);
    unit->followPath->SetState(true);
    StepSeconds(1);
    EXPECT_NEAR(node->position().y, 4, 0.1f);
    unit->followPath->SetState(false);
    const Vector3 held = node->position();
    StepSeconds(1);
    EXPECT_EQ(node->position(), held);
    EXPECT_NEAR((child->transform()->position() - node->position()).y, childFromNode.y, 1e-4f) << "riding";
    unit->followPath->SetState(true);
    StepSeconds(1.5);
    EXPECT_NEAR(node->position().y, 7, 1e-3f);
    EXPECT_EQ(EventCount("GameEvent.FollowPathEndReached"), 1);
    EXPECT_EQ(events().back().args, "\"Follower\"");
    unit->ResetState();
    EXPECT_NEAR(node->position().y, 1, 1e-3f);
    EXPECT_EQ(child->transform()->parent(), unit->transform()) << "back under the unit";
}

TEST_F(FollowPathTest, HeadPosOneRunsBackwardFromTheEnd) {
    FollowPathUnit* unit = MakePath();
    // No speed is set here, so the default of 2 applies: the 6 units from 7 down to 1 take 3 s,
    // and the last of the 4 s would show a repeated end event.
    unit->ToggleState(FollowPathUnit::TOGGLE_HEAD_POS, 1);
    unit->EnterPlayState();
    EXPECT_NEAR(unit->followerNode->position().y, 7, 1e-3f);
    unit->followPath->SetState(true);
    StepSeconds(4);
    EXPECT_NEAR(unit->followerNode->position().y, 1, 1e-3f);
    EXPECT_EQ(EventCount("GameEvent.FollowPathEndReached"), 1);
}

TEST_F(FollowPathTest, SpeedTexts) {
    FollowPathUnit* unit = MakePath();
    EXPECT_EQ(unit->GetProperty(FollowPathUnit::FOLLOW_SPEED), "2");
    // Zero, a negative number, a word and infinity are all turned down, and the speed stays at its
    // default of 2.
    for (const char* text : {"0", "-1", "fast", "inf"})
        unit->SetProperty(FollowPathUnit::FOLLOW_SPEED, text);
    EXPECT_EQ(unit->speed(), 2);
    // A stored record takes another way in: SetUnitData applies the 0 that SetProperty refused.
    // The dictionary is a fresh one, so the change is not written through a pointer shared with
    // the unit.
    UnitData record = unit->GetUnitData();
    record.stringDict = std::make_shared<UnitStringDict>();
    record.stringDict->insert_or_assign(FollowPathUnit::FOLLOW_SPEED, "0");
    unit->SetUnitData(record);
    EXPECT_EQ(unit->speed(), 0) << "a file's 0 applies";
}

TEST_F(FollowPathTest, AFollowCameraIsLiveOnlyWhileOnAtItsPresetDistance) {
    auto* unit = dynamic_cast<FollowCameraUnit*>(Place(UnitType::FollowCamera, GridRect({5, 5}, {6, 6})));
    ASSERT_NE(unit, nullptr);
    unit->ToggleState(FollowCameraUnit::TOGGLE_CAMERA_SETTING, 1);
    VirtualCamera* camera = unit->followCamera->virtualCamera.Get();
    EXPECT_EQ(camera->body.cameraDistance, 17);
    EXPECT_EQ(unit->GetProperty(FollowCameraUnit::CAMERA_NAME), "Follow Camera")
        << "an empty name keeps the template's";
    unit->SetProperty(FollowCameraUnit::CAMERA_NAME, "Story Cam");
    EXPECT_EQ(camera->gameObject()->name, "Story Cam");
    unit->EnterPlayState();
    EXPECT_FALSE(unit->visualTF->activeSelf());
    EXPECT_NE(VirtualCamera::Live(), camera);
    unit->followCamera->SetState(true);
    EXPECT_EQ(VirtualCamera::Live(), camera);
    unit->followCamera->SetState(false);
    EXPECT_NE(VirtualCamera::Live(), camera);
    // A preset past the list frames by preset 0 and keeps the stored index.
    unit->ToggleState(FollowCameraUnit::TOGGLE_CAMERA_SETTING, 9);
    EXPECT_EQ(camera->body.cameraDistance, 12);
    EXPECT_EQ(unit->GetToggleState(std::string(FollowCameraUnit::TOGGLE_CAMERA_SETTING)), 9);
    EXPECT_EQ(CountLogs("does not exist"), 1);
    // Reset undoes play: the visual hidden on entering is shown again, and the camera's object is
    // switched off.
    unit->ResetState();
    EXPECT_TRUE(unit->visualTF->activeSelf());
    EXPECT_FALSE(camera->gameObject()->activeSelf());
}

} // namespace
