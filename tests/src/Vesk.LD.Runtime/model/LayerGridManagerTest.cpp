/*
 * Checks the manager that files units into one grid per layer and answers questions about cells,
 * rectangles and uids across them. The fixture loads a small catalogue, builds the tool with its
 * manager, world grid and edit flow, and links them by hand. Tests then place units directly or
 * through edit events and look at the results: layer order, masks, level bounds, walks and
 * clearing. Layers come into being when a unit first needs one, so the order of placement can
 * matter.
 */
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "src/Vesk.LD.Runtime/model/ModelTestSupport.h"
#include "support/EngineTest.h"

#include "engine/core/Transform.h"

using engine::Vector2Int;
using model_test::MakeUnit;

namespace {

// Adds nothing to Unit; it exists so that a walk can ask for a class that a plain Unit is not.
class CrateUnit : public Unit {};

} // namespace

class LayerGridManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up before any object is created. The catalogue follows,
        // since it decides the layer of the units placed later.
        EngineTest::SetUp();
        model_test::UseCatalogue(model_test::kSmallCatalogue);
        engine::GameObject* root = engine::GameObject::Create("Ld Tool");
        tool = root->AddComponent<LdToolControl>();
        manager = engine::GameObject::Create("Layers", root->transform())->AddComponent<LayerGridManager>();
        world = engine::GameObject::Create("World Grid", root->transform())->AddComponent<WorldGrid>();
        flow = engine::GameObject::Create("Edit Flow", root->transform())->AddComponent<LdEditFlowControl>();
        tool->layerManager = manager;
        tool->worldGrid = world;
        tool->editFlowControl = flow;
        // The link goes both ways: the manager reaches the world grid and the edit flow through
        // the tool, so the tool's fields must be filled too.
        manager->tool = tool;
    }
    // Gives the layers in the manager's own list order, which differs from their order as child
    // objects.
    std::vector<std::string> LayerNames() const {
        std::vector<std::string> names;
        for (const auto& grid : manager->layerList())
            names.push_back(grid->gameObject()->name);
        return names;
    }
    LdToolControl* tool = nullptr;
    LayerGridManager* manager = nullptr;
    WorldGrid* world = nullptr;
    LdEditFlowControl* flow = nullptr;
};

TEST_F(LayerGridManagerTest, LayersAreMadeUnderTheManagerInLayerOrder) {
    Unit* kitty = MakeUnit(UnitType::PlayerKitty, GridRect(0, 0), 1);
    Unit* crate = MakeUnit(UnitType::Crate, GridRect(1, 0), 2);
    Unit* wall = MakeUnit(UnitType::Wall, GridRect(2, 0), 3);
    Unit* note = MakeUnit(UnitType::Note, GridRect(3, 0), 4);
    // Placed out of order on purpose, so that the list order can't simply come from the order of
    // creation.
    for (Unit* unit : {note, kitty, crate, wall})
        manager->SetUnit(unit);
    // The note's layer has no order (0), like Player: it keeps its earlier creation.
    EXPECT_EQ(LayerNames(),
              (std::vector<std::string>{"Layer Wall", "Layer Base", "Layer Note", "Layer Player"}));
    LayerGrid& walls = manager->GetLayerGrid(UnitLayer::Wall);
    EXPECT_EQ(walls.transform()->parent(), manager->transform());
    // Wall is first in the list but last of the four children: the siblings run the opposite way.
    EXPECT_EQ(walls.transform()->GetSiblingIndex(), 3);
    // Glass shares the Wall layer, so its root is the one that already exists.
    EXPECT_EQ(manager->GetLayerRoot(UnitType::Glass), walls.transform());
}

TEST_F(LayerGridManagerTest, EventsPlaceMoveAndRemoveUnits) {
    Unit* crate = MakeUnit(UnitType::Crate, GridRect({0, 0}, {1, 1}), 9);
    GameUtil::Dispatch(crate, LDEvent::SetUnitToGrid, crate);
    EXPECT_TRUE(manager->IsOccupy(Vector2Int(1, 1), UnitLayerMask::Base));
    // Moved by (-3, -3) the crate covers (-3, -3) to (-2, -2). Its middle in x is (-3 + -2 + 1) /
    // 2 = -2, which the transform must match.
    GameUtil::Dispatch(crate, LDEvent::MoveUnit, crate, Vector2Int(-3, -3));
    EXPECT_FALSE(manager->IsOccupy(Vector2Int(1, 1), UnitLayerMask::All));
    EXPECT_TRUE(manager->IsUnitAtPos({-2, -2}, *crate));
    EXPECT_FLOAT_EQ(crate->transform()->position().x, -2.0f);
    GameUtil::Dispatch(crate, LDEvent::SetUnitBackToLayer, crate);
    // Compares the parent, because being on the grid and hanging under the layer's object are two
    // separate things.
    EXPECT_EQ(crate->transform()->parent(), manager->GetLayerRoot(UnitType::Crate));
    GameUtil::Dispatch(crate, LDEvent::RemoveUnitFromGrid, crate);
    EXPECT_FALSE(manager->IsOccupy(Vector2Int(-2, -2), UnitLayerMask::All));
    Unit* found = nullptr;
    // Removal also drops the uid, so a lookup by number fails along with the one by cell.
    EXPECT_FALSE(manager->TryGetUnit(9, found));

    // A disabled manager does not hear the events.
    manager->SetEnabled(false);
    GameUtil::Dispatch(crate, LDEvent::SetUnitToGrid, crate);
    EXPECT_FALSE(manager->TryGetUnit(9, found));
}

TEST_F(LayerGridManagerTest, MasksDecideWhatIsSeen) {
    Unit* wall = MakeUnit(UnitType::Wall, GridRect(0, 0), 1);
    Unit* crate = MakeUnit(UnitType::Crate, GridRect({0, 0}, {1, 0}), 2);
    manager->SetUnit(crate);
    manager->SetUnit(wall);
    Unit* found = nullptr;
    ASSERT_TRUE(manager->TryGetUnit(Vector2Int(0, 0), UnitLayerMask::All, found));
    // The crate was placed first, but Wall comes earlier in the layer list, and the first layer
    // with a unit at the cell answers.
    EXPECT_EQ(found, wall);
    ASSERT_TRUE(manager->TryGetUnit(Vector2Int(0, 0), UnitLayerMask::Base, found));
    EXPECT_EQ(found, crate);
    EXPECT_FALSE(manager->TryGetUnit(Vector2Int(0, 0), UnitLayerMask::Player, found));
    EXPECT_EQ(manager->TryGetUnits({0, 0}), (std::vector<Unit*>{wall, crate}));
    EXPECT_EQ(manager->GetUnits({0, 0}, UnitLayerMask::Base), (std::vector<Unit*>{crate}));
    // The rectangle only shares the cell (1, 0) with the crate; one common cell is enough.
    EXPECT_TRUE(manager->IsOccupy(GridRect({1, 0}, {5, 5}), UnitLayerMask::Base));
    EXPECT_FALSE(manager->IsOccupy(GridRect({1, 0}, {5, 5}), UnitLayerMask::Wall));
    EXPECT_TRUE(manager->IsOccupy(GridRect({1, 0}, {5, 5}), UnitLayerMask::All));

    // A wall may not overlap walls or base units; a unit on the grid finds itself.
    Unit* probe = MakeUnit(UnitType::Wall, GridRect({1, -1}, {1, -1}), 3);
    // The cell (1, -1) is free, and the probe has no child units yet, so asking for children
    // changes nothing.
    EXPECT_FALSE(manager->IsOccupy(*probe, true));
    Unit* child = MakeUnit(UnitType::Wall, GridRect(1, 0), 4, probe->transform());
    child->childable = true;
    EXPECT_FALSE(manager->IsOccupy(*probe, false));
    // The child at (1, 0) lies on the crate. It counts only when children are asked for, and turns
    // the answer from free to occupied.
    EXPECT_TRUE(manager->IsOccupy(*probe, true));
    EXPECT_EQ(probe->GetChildren().size(), 2u);
    // The first of the two entries is empty, so code that goes through the children must check
    // each one before using it.
    EXPECT_FALSE(probe->GetChildren()[0]);
}

TEST_F(LayerGridManagerTest, LevelBoundsFollowPlacementsExceptWhileLoading) {
    manager->SetUnit(MakeUnit(UnitType::Crate, GridRect({0, 0}, {3, 1}), 1));
    EXPECT_TRUE(world->levelBounds.Equals(GridRect({0, 0}, {3, 1})));
    manager->SetUnit(MakeUnit(UnitType::LevelData, GridRect({-50, -50}, {-50, -50}), 2));
    // The level-data unit at -50 is placed but does not stretch the bounds.
    EXPECT_TRUE(world->levelBounds.Equals(GridRect({0, 0}, {3, 1})));
    // While a level loads, units are filed as usual but the bounds stay as they are. The mode is a
    // static, so it has to be set back below.
    GameLauncher::GameMode = GameMode::UeLoadLevel;
    manager->SetUnit(MakeUnit(UnitType::Crate, GridRect({20, 20}, {20, 20}), 3));
    EXPECT_TRUE(world->levelBounds.Equals(GridRect({0, 0}, {3, 1})));
    Unit* found = nullptr;
    EXPECT_TRUE(manager->TryGetUnit(3, found));
    GameLauncher::GameMode = GameMode::LdEditLevel;

    // The level-data unit is not part of the units' bounds either.
    const engine::Bounds box = manager->GetAllUnitsBound();
    // The two crates give corner coordinates from 0 to 20, hence the middle 10. With the
    // level-data unit at -50 counted, it would be -15.
    EXPECT_FLOAT_EQ(box.center.x, 10.0f);
    EXPECT_FLOAT_EQ(box.extents.y, 10.0f);
    EXPECT_FLOAT_EQ(box.center.z, 0.0f);
}

TEST_F(LayerGridManagerTest, NoUnitsGiveTheZeroBox) {
    const engine::Bounds box = manager->GetAllUnitsBound();
    // Without units there is nothing to enclose, and the result is a zero box instead of an
    // inverted or infinite one.
    EXPECT_EQ(box.center, engine::Vector3::zero());
    EXPECT_EQ(box.extents, engine::Vector3::zero());
    EXPECT_FALSE(manager->HaveUnits());
}

TEST_F(LayerGridManagerTest, PopUpLayersPushesHiddenLayersBack) {
    manager->SetUnit(MakeUnit(UnitType::Wall, GridRect(0, 0), 1));
    manager->SetUnit(MakeUnit(UnitType::Crate, GridRect(1, 0), 2));
    manager->PopUpLayers(UnitLayerMask::Wall);
    EXPECT_EQ(manager->GetLayerGrid(UnitLayer::Wall).transform()->localPosition().z, 0.0f);
    // Layers outside the mask move back by 30 in z, and the edit flow goes with them. Popping up
    // All brings everything to 0 again.
    EXPECT_EQ(manager->GetLayerGrid(UnitLayer::Base).transform()->localPosition().z, 30.0f);
    EXPECT_EQ(flow->transform()->localPosition().z, 30.0f);
    manager->PopUpLayers(UnitLayerMask::All);
    EXPECT_EQ(manager->GetLayerGrid(UnitLayer::Base).transform()->localPosition().z, 0.0f);
    EXPECT_EQ(flow->transform()->localPosition().z, 0.0f);
}

TEST_F(LayerGridManagerTest, RectangleWalkCallsEachUnitOnce) {
    Unit* big = MakeUnit(UnitType::Crate, GridRect({-5, -5}, {5, 5}), 1);
    Unit* wall = MakeUnit(UnitType::Wall, GridRect({1, 1}, {1, 1}), 2);
    manager->SetUnit(big);
    manager->SetUnit(wall);
    std::vector<Unit*> called;
    manager->ProcessAllUnits(GridRect({0, 0}, {2, 2}), [&](Unit& unit) { called.push_back(&unit); });
    // The big crate covers all nine cells of the rectangle but is called once. Wall comes first,
    // following the layer order and not the order of placement.
    EXPECT_EQ(called, (std::vector<Unit*>{wall, big}));
}

TEST_F(LayerGridManagerTest, OffsetUnitsSkipsUnknownUids) {
    Unit* a = MakeUnit(UnitType::Crate, GridRect(0, 0), 1);
    Unit* b = MakeUnit(UnitType::Wall, GridRect(2, 0), 2);
    manager->SetUnit(a);
    manager->SetUnit(b);
    // 77 belongs to no unit; it is passed over, and the 2 after it is still handled.
    const int32_t uids[] = {1, 77, 2};
    manager->OffsetUnits(uids, {0, -4});
    EXPECT_EQ(a->gridRect().start, Vector2Int(0, -4));
    EXPECT_EQ(b->gridRect().start, Vector2Int(2, -4));
    // The grid must know the new cells as well as the unit: the old cell is free and the new one
    // finds the wall.
    EXPECT_TRUE(manager->IsUnitAtPos({2, -4}, *b));
    EXPECT_FALSE(manager->IsOccupy(Vector2Int(0, 0), UnitLayerMask::All));
    EXPECT_FLOAT_EQ(a->transform()->position().y, -3.5f);

    // Units marked dontSave are left where they are when everything is moved, so just the crate
    // goes one cell to the right.
    b->dontSave = true;
    manager->OffsetAllUnits({1, 0});
    EXPECT_EQ(a->gridRect().start, Vector2Int(1, -4));
    EXPECT_EQ(b->gridRect().start, Vector2Int(2, -4));
}

TEST_F(LayerGridManagerTest, ProcessUnitsStopsAtAUnitOfAnotherClass) {
    // Built by hand because the helper makes plain units. Kind and uid are set before placing, as
    // the manager files the unit by them.
    auto* first = engine::GameObject::Create("Crate")->AddComponent<CrateUnit>();
    first->type = UnitType::Crate;
    first->unitData.uid = 1;
    manager->SetUnit(first);
    manager->SetUnit(MakeUnit(UnitType::Crate, GridRect(1, 0), 2));
    int calls = 0;
    ExpectError("is not the class the walk asks for");
    manager->ProcessUnits<CrateUnit>(UnitType::Crate, [&](CrateUnit&) { ++calls; });
    // The first crate is visited; at the second, a plain Unit, the walk reports the error and
    // ends. Callers can't count on every unit of a kind being reached.
    EXPECT_EQ(calls, 1);
}

TEST_F(LayerGridManagerTest, ClearLayersEmptiesAtOnceAndRemovesObjectsAtTheFrameEnd) {
    Unit* crate = MakeUnit(UnitType::Crate, GridRect(0, 0), 1);
    manager->SetUnit(crate);
    // Hung under the layer's object so that it goes when that object does.
    crate->transform()->SetParent(manager->GetLayerRoot(UnitType::Crate));
    // These references turn false once their object is gone, so they can be tested after the
    // destruction, when a raw pointer could not.
    engine::Ref<Unit> held(crate);
    engine::Ref<LayerGrid> layer(&manager->GetLayerGrid(UnitLayer::Base));
    EXPECT_TRUE(manager->HaveUnits());

    manager->ClearLayers();
    EXPECT_TRUE(manager->layerList().empty());
    EXPECT_FALSE(manager->IsOccupy(Vector2Int(0, 0), UnitLayerMask::All));
    // The grids forget the unit at once, but the object lives until the frame ends; code running
    // later in the same frame can still meet it.
    EXPECT_TRUE(held);
    StepFrames(1);
    EXPECT_FALSE(held);
    EXPECT_FALSE(layer);
    EXPECT_EQ(manager->transform()->childCount(), 0);

    // The bounds start again from the next unit alone.
    manager->SetUnit(MakeUnit(UnitType::Crate, GridRect(9, 9), 2));
    // Bounds kept from before the clearing would stretch from (0, 0) to (9, 9).
    EXPECT_TRUE(world->levelBounds.Equals(GridRect(9, 9)));
}

TEST_F(LayerGridManagerTest, WalkGuardCoversManagerWalks) {
    manager->SetUnit(MakeUnit(UnitType::Crate, GridRect(0, 0), 1));
    Unit* other = MakeUnit(UnitType::Crate, GridRect(4, 4), 2);
    // Adding or removing units inside a walk would change the containers being walked, so both
    // throw. Collect the units first and change them afterwards.
    EXPECT_THROW(manager->ProcessAllUnits([&](Unit&) { manager->SetUnit(other); }), std::logic_error);
    EXPECT_THROW(
        manager->ProcessAllUnits(GridRect({0, 0}, {1, 1}), [&](Unit& unit) { manager->RemoveUnit(&unit); }),
        std::logic_error);
    Unit* found = nullptr;
    // The refused removal had no effect: the unit is still found by its uid.
    EXPECT_TRUE(manager->TryGetUnit(1, found));
}
