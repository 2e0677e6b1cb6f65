/*
 * Checks how edited unit records and a newly created level reach the two player units. The flow is
 * given the kitty, the toast and the layer grid by hand; tests then call it directly and look at
 * the units' uids, the grid cells and the number of resets. Those three views belong together: a
 * record that is accepted changes the uid, places the unit at the record's cell and resets it
 * once.
 */
#include "game/flow/level/ZuriLdEditFlowControl.h"

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "src/Vesk.LD.Runtime/model/ModelTestSupport.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::Vector2Int;

namespace {

// Counts resets and does not call the base ResetState, so the count changes and the base reset
// does not run.
class CountingUnit : public Unit {
public:
    int resets = 0;
    void ResetState() override { ++resets; }
};

constexpr const char* kPlayers = R"({
  "prefabList": [
    {"type": "PlayerKitty", "layer": "Player"},
    {"type": "PlayerToast", "layer": "Player"},
    {"type": "PlayerZuri", "layer": "Player"}
  ],
  "unitLayerOrderList": ["Player"],
  "unitCollisionList": []
})";

class ZuriLdEditFlowControlTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        model_test::UseCatalogue(kPlayers);
        manager = GameObject::Create("Layers")->AddComponent<LayerGridManager>();
        kitty = MakePlayer(UnitType::PlayerKitty);
        toast = MakePlayer(UnitType::PlayerToast);
        flow = GameObject::Create("Edit Flow")->AddComponent<ZuriLdEditFlowControl>();
        flow->kittyUnit = kitty;
        flow->toastUnit = toast;
        flow->layerGridManager = manager;
    }
    CountingUnit* MakePlayer(UnitType type) {
        auto* unit =
            GameObject::Create(std::string(UnitTypeExtensions::GetName(type)))->AddComponent<CountingUnit>();
        unit->type = type;
        return unit;
    }
    UnitData Record(UnitType type, int32_t uid, Vector2Int cell) {
        UnitData record;
        record.uid = uid;
        record.type = type;
        record.gridRect = GridRect(cell.x, cell.y);
        return record;
    }
    // Gives nullptr when TryGetUnit fails, so an empty cell can be compared like a unit.
    Unit* At(Vector2Int cell) {
        Unit* found = nullptr;
        return manager->TryGetUnit(cell, UnitLayer::Player, found) ? found : nullptr;
    }

    LayerGridManager* manager = nullptr;
    CountingUnit* kitty = nullptr;
    CountingUnit* toast = nullptr;
    ZuriLdEditFlowControl* flow = nullptr;
};

TEST_F(ZuriLdEditFlowControlTest, PlayerRecordsGoToTheirUnitsAndOtherPlayerTypesAreIgnored) {
    flow->UpdateByUnitData(Record(UnitType::PlayerKitty, 7, {3, 4}));
    EXPECT_EQ(kitty->uid(), 7);
    EXPECT_EQ(At({3, 4}), kitty);
    EXPECT_EQ(kitty->resets, 1);

    flow->UpdateByUnitData(Record(UnitType::PlayerToast, 8, {9, 4}));
    EXPECT_EQ(toast->uid(), 8);
    EXPECT_EQ(At({9, 4}), toast);
    EXPECT_EQ(toast->resets, 1);

    // Neither PlayerZuri nor the plain Player type has a unit in the flow, so both records must
    // leave uids and resets alone; the sum stays at 1 + 1 = 2.
    flow->UpdateByUnitData(Record(UnitType::PlayerZuri, 9, {20, 4}));
    flow->UpdateByUnitData(Record(UnitType::Player, 10, {21, 4}));
    EXPECT_EQ(kitty->uid(), 7);
    EXPECT_EQ(toast->uid(), 8);
    EXPECT_EQ(At({20, 4}), nullptr);
    EXPECT_EQ(kitty->resets + toast->resets, 2);
}

TEST_F(ZuriLdEditFlowControlTest, ANewLevelPutsBothPlayersAtTheirStartCellsWithNewRecords) {
    flow->OnCreateLevel();
    EXPECT_NE(kitty->uid(), 0);
    EXPECT_NE(toast->uid(), 0);
    // Distinct uids keep the two new records apart; the starts are 8 cells apart, at x 46 and 54.
    EXPECT_NE(kitty->uid(), toast->uid());
    EXPECT_EQ(kitty->gridRect().start, Vector2Int(46, 50));
    EXPECT_EQ(toast->gridRect().start, Vector2Int(54, 50));
    EXPECT_EQ(At({46, 50}), kitty);
    EXPECT_EQ(At({54, 50}), toast);
    EXPECT_EQ(kitty->resets, 1);
    EXPECT_EQ(toast->resets, 1);
    EXPECT_EQ(kitty->unitData.type, UnitType::PlayerKitty);
}

} // namespace
