/*
 * Places camera-room units in a level through the shared fixture and checks their grid footprint,
 * resizing, contents and run-time state. A test reaches the unit for the editor side and the
 * unit's cameraBounds component for the play side, so many checks compare the two after one call.
 * Checkpoints and hints reach a room through a pool handed to one room after another, which makes
 * the order of those calls part of the result. The editing tests also read the fixture's recorder
 * to see which events a change sent.
 */
#include "Vesk.LD.Runtime/model/CameraBoundsUnit.h"
#include "Vesk.LD.Runtime/model/HintUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerUtil.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPointUnit.h"
#include "Vesk.LD.Runtime/model/ToastCloneCheckPointUnit.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "src/Vesk.LD.Runtime/model/LevelFixture.h"

using engine::Vector2Int;
using model_test::GateUnit;
using model_test::LevelFixture;

namespace {

// Unwraps the room's references into plain pointers, so that a comparison covers both identity and
// order.
std::vector<PlayerCheckPoint*> Points(const CameraBounds& room) {
    std::vector<PlayerCheckPoint*> list;
    for (const auto& point : room.checkPoints)
        list.push_back(point.Get());
    return list;
}

} // namespace

class RoomTest : public LevelFixture {
protected:
    CameraBoundsUnit* Room(const GridRect& rect) {
        return Place<CameraBoundsUnit>(UnitType::CameraBounds, rect);
    }
};

// The rectangle is 10 by 6 cells. The outline lists the left column (0 to 5), the right column (6
// to 11), then the top row from 12 and the bottom row from 22, giving 2 * 6 + 2 * 10 = 32 entries.
// A corner belongs to one column and one row, so it appears twice and only 28 cells are distinct.
TEST_F(RoomTest, OutlineTakesTheBorderCellsOnlyWithCornersTwice) {
    CameraBoundsUnit* room = Room(GridRect({0, 0}, {9, 5}));
    const auto cells = room->GenerateBoundsGridRects();
    ASSERT_EQ(cells.size(), 32u);
    EXPECT_EQ(cells.front().start, Vector2Int(0, 0));
    EXPECT_EQ(cells[6].start, Vector2Int(9, 0));
    EXPECT_EQ(cells[12].start, Vector2Int(0, 5));
    EXPECT_EQ(cells[22].start, Vector2Int(0, 0));
    EXPECT_EQ(std::count_if(cells.begin(), cells.end(),
                            [](const GridRect& c) { return c.start == Vector2Int(9, 5); }),
              2);
    EXPECT_TRUE(manager->IsOccupy(Vector2Int(9, 3), UnitLayer::CameraBounds));
    // Occupancy follows the outline, so the 8 by 4 inside stays free on the room layer.
    EXPECT_FALSE(manager->IsOccupy(GridRect({1, 1}, {8, 4}), UnitLayer::CameraBounds));
    manager->RemoveUnit(room);
    EXPECT_FALSE(manager->IsOccupy(Vector2Int(9, 3), UnitLayer::CameraBounds));
}

// The preview's size follows the parity of the room. Nine columns have a middle cell and give a
// width of 5, while six rows have their centre between two cells and give a height of 2. Centred,
// it would start at (2, 2); the offset of 3 moves that to (5, 2).
TEST_F(RoomTest, OriginPreviewCoversTheCentre) {
    CameraBoundsUnit* room = Room(GridRect({0, 0}, {8, 5}));
    const GridRect preview = room->GetPreviewGridRect({3, 0});
    EXPECT_EQ(preview.size(), Vector2Int(5, 2));
    EXPECT_EQ(preview.start, Vector2Int(5, 2));
    room->SetGridRect(GridRect({0, 0}, {0, 0}));
    // A room of one cell is odd both ways and still gets the full 5 by 5, so the preview may be
    // larger than the room.
    EXPECT_EQ(room->GetPreviewGridRect({0, 0}).size(), Vector2Int(5, 5));
}

TEST_F(RoomTest, PresetResizesToTheSettingAndRecordsOneChange) {
    CameraBoundsUnit* room = Room(GridRect({0, 0}, {9, 5}));
    room->cameraBounds->originOffset = {2, 1, 0};
    room->ToggleState(CameraBoundsUnit::TOGGLE_CAMERA_SETTING, 2);
    // Taken after the setting is chosen and before the preset resizes, since the recorded change
    // must carry this rectangle as its old value.
    const GridRect before = room->gridRect();
    room->ToggleState(CameraBoundsUnit::TOGGLE_PRESET, 0);
    EXPECT_EQ(room->gridRect().size(), room->boundsSettings->entries[2].safeRect0);
    EXPECT_EQ(room->cameraBounds->originOffset, engine::Vector3(0, 0, 0));
    // The origin offset lives in the component and in the stored record, and the preset has to
    // clear both.
    EXPECT_EQ((*room->unitData.vector3s)[0], engine::Vector3(0, 0, 0));
    ASSERT_EQ(recorder->Count(LDEvent::CommandRecordRecordGridRectChange), 1);
    const auto& args = recorder->seen.back().second;
    EXPECT_EQ(std::any_cast<int32_t>(args[0]), room->uid());
    EXPECT_EQ(std::any_cast<GridRect>(args[1]).ToString(), before.ToString());
    EXPECT_EQ(std::any_cast<GridRect>(args[2]).ToString(), room->gridRect().ToString());
}

// The stored toggle keeps 7 while the component works with entry 0. Code that needs the effective
// setting must therefore read camSettingIndex, not the toggle.
TEST_F(RoomTest, CameraSettingPastTheEntriesUsesTheFirstWithAWarning) {
    CameraBoundsUnit* room = Room(GridRect({0, 0}, {9, 5}));
    UnitData record = room->GetUnitData();
    record.intDict->insert_or_assign(CameraBoundsUnit::TOGGLE_CAMERA_SETTING, 7);
    room->SetUnitData(record);
    EXPECT_EQ(room->cameraBounds->camSettingIndex, 0);
    EXPECT_EQ(room->GetToggleState(std::string(CameraBoundsUnit::TOGGLE_CAMERA_SETTING)), 7);
    EXPECT_TRUE(HasLog("camera setting 7", engine::LogLevel::Warning));
    room->ToggleState(CameraBoundsUnit::TOGGLE_PRESET, 0);
    EXPECT_EQ(room->gridRect().size(), room->boundsSettings->entries[0].safeRect0);
}

// Rooms a and c overlap in columns 5 to 9, and the clone at (7, 2) lies in both, so the first room
// asked takes it. The linked point lies inside a, but a leaves it in the pool for b, which targets
// it.
TEST_F(RoomTest, CheckpointsGoToTheFirstRoomUnlessARoomTargetsThem) {
    CameraBoundsUnit* a = Room(GridRect({0, 0}, {9, 9}));
    CameraBoundsUnit* b = Room(GridRect({20, 0}, {29, 9}));
    CameraBoundsUnit* c = Room(GridRect({5, 0}, {14, 9}));
    auto* linked = Place<PlayerCheckPointUnit>(UnitType::PlayerCheckPoint, GridRect(2, 2));
    auto* loose = Place<PlayerCheckPointUnit>(UnitType::PlayerCheckPoint, GridRect(3, 3));
    auto* clone = Place<ToastCloneCheckPointUnit>(UnitType::ToastCloneCheckPoint, GridRect(7, 2));
    ITriggerUtil::AddTarget(*b, *linked);
    std::vector<Unit*> pool{linked, loose, clone};
    for (CameraBoundsUnit* room : {a, b, c})
        room->SearchAndAssignCheckPoint(pool);
    // The order is the reverse of the pool, where loose stands before clone.
    EXPECT_EQ(Points(*a->cameraBounds),
              (std::vector<PlayerCheckPoint*>{clone->checkPoint.Get(), loose->checkPoint.Get()}));
    EXPECT_EQ(Points(*b->cameraBounds), (std::vector<PlayerCheckPoint*>{linked->checkPoint.Get()}));
    EXPECT_TRUE(Points(*c->cameraBounds).empty());
    EXPECT_TRUE(pool.empty());

    // Leaving play mode drops the gathered points, so a later play session starts from an empty
    // list.
    a->SetPlayMode(false);
    EXPECT_TRUE(a->cameraBounds->checkPoints.empty());
}

TEST_F(RoomTest, HintsAreGatheredLikeCheckpointsAndShownWithATimer) {
    CameraBoundsUnit* a = Room(GridRect({0, 0}, {9, 9}));
    CameraBoundsUnit* b = Room(GridRect({20, 0}, {29, 9}));
    auto* inside = Place<HintUnit>(UnitType::HintSprite, GridRect(2, 2));
    auto* targeted = Place<HintUnit>(UnitType::HintSprite, GridRect(4, 4));
    ITriggerUtil::AddTarget(*b, *targeted);
    std::vector<Unit*> pool{inside, targeted};
    a->SearchAndAssignHint(pool);
    b->SearchAndAssignHint(pool);
    // Two hints yield two entries in a and one in b: the targeted hint counts for the room around
    // it as well as for the room that targets it, whereas a targeted checkpoint goes to the
    // targeting room alone.
    EXPECT_EQ(a->cameraBounds->hintObjects.size(), 2u);
    ASSERT_EQ(b->cameraBounds->hintObjects.size(), 1u);
    EXPECT_TRUE(b->cameraBounds->HasHint());

    StepSeconds(1);
    CameraBounds& room = *a->cameraBounds;
    room.FlagEnter();
    const float entered = engine::Time::time();
    StepSeconds(30);
    room.ShowHints();
    // The stored time is the moment of entry, although ShowHints ran 30 s later.
    EXPECT_FLOAT_EQ(room.showHintsTime, entered);
    EXPECT_TRUE(inside->hintObject->spriteRenderer->gameObject()->activeSelf());
    StepSeconds(30);
    // Exactly 60 s after entry is not enough, and the next frame is, so the limit is strict.
    EXPECT_FALSE(room.CouldSkipLevel());
    StepFrames(1);
    EXPECT_TRUE(room.CouldSkipLevel());
    room.ResetRespawnState();
    EXPECT_FALSE(room.ShowingHints());
    // A respawn hides the hints but does not take back the permission to skip.
    EXPECT_TRUE(room.CouldSkipLevel());
}

TEST_F(RoomTest, RoomStateDrivesItsTargetsAndRoomsAreNumbered) {
    CameraBoundsUnit* a = Room(GridRect({0, 0}, {9, 9}));
    CameraBoundsUnit* b = Room(GridRect({20, 0}, {29, 9}));
    auto* gate = Place<GateUnit>(UnitType::Gate, GridRect(2, 0));
    ITriggerUtil::AddTarget(*a, *gate);
    a->cameraBounds->SetState(true);
    EXPECT_TRUE(gate->target->State());
    a->cameraBounds->SetState(false);
    EXPECT_FALSE(gate->target->State());
    StepFrames(1);
    EXPECT_EQ(a->gameObject()->name, "Camera Bounds0");
    EXPECT_EQ(b->gameObject()->name, "Camera Bounds1");
    // Depth does not count: a point 50 units away along z is still inside.
    EXPECT_TRUE(a->cameraBounds->IsInBounds(a->transform()->position() + engine::Vector3(0, 0, 50)));
}

// While the dummy is out, the room's own centre marker is hidden. SetDummyUnit carries the dummy's
// displacement into originOffset, and PostExitDummy brings the marker back at the new place. The
// expected distance is converted from cells, so the check does not depend on the cell size.
TEST_F(RoomTest, DraggingTheOriginMovesItByTheDummysOffset) {
    CameraBoundsUnit* room = Room(GridRect({0, 0}, {8, 5}));
    Unit* dummy = room->GetDummyUnit();
    ASSERT_NE(dummy, nullptr);
    EXPECT_FALSE(room->centerTF->gameObject()->activeSelf());
    dummy->MoveAndUpdate_GridRectTo(dummy->gridRect().start + Vector2Int(3, 0));
    room->SetDummyUnit(dummy);
    room->PostExitDummy();
    const float threeCells = WorldGrid::GetWorldVector(engine::Vector2(3, 0)).x;
    EXPECT_FLOAT_EQ(room->cameraBounds->originOffset.x, threeCells);
    EXPECT_FLOAT_EQ(room->centerTF->localPosition().x, threeCells);
    EXPECT_TRUE(room->centerTF->gameObject()->activeSelf());
}
