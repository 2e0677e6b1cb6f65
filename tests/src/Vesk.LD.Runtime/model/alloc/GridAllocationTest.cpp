/*
 * Checks that looking up units in the layer grid, by cell, by rectangle and by id, makes no heap
 * allocation. Three units are placed first, then hits and misses alike run inside a counting
 * scope.
 */
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "src/Vesk.LD.Runtime/model/ModelTestSupport.h"
#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

ZURI_COUNTING_ALLOCATOR()

using engine::Vector2Int;

class GridAllocationTest : public engine::testing::EngineTest {};

TEST_F(GridAllocationTest, LookupsAllocateNothing) {
    model_test::UseCatalogue(model_test::kSmallCatalogue);
    auto* manager = engine::GameObject::Create("Layers")->AddComponent<LayerGridManager>();
    manager->SetUnit(model_test::MakeUnit(UnitType::Wall, GridRect({0, 0}, {3, 3}), 1));
    manager->SetUnit(model_test::MakeUnit(UnitType::Crate, GridRect({-20, -20}, {-18, -18}), 2));
    manager->SetUnit(model_test::MakeUnit(UnitType::PlayerKitty, GridRect({40, 0}, {40, 1}), 3));

    Unit* found = nullptr;
    bool hits = true;
    // Opened after the units are placed, so only the lookups count. Their results go into one
    // bool, because a gtest assertion in here could allocate by itself.
    zuri::testing::AllocationScope scope;
    hits &= manager->IsOccupy(Vector2Int(1, 1), UnitLayerMask::All);
    hits &= !manager->IsOccupy(Vector2Int(100, 100), UnitLayerMask::All);
    // The rectangle reaches past the crate's far corner (-18, -18), so a partial overlap must
    // count.
    hits &= manager->IsOccupy(GridRect({-19, -19}, {-17, -17}), UnitLayerMask::Base);
    hits &= !manager->IsOccupy(GridRect({5, 5}, {7, 7}), UnitLayerMask::All);
    hits &= manager->TryGetUnit(Vector2Int(-18, -18), UnitLayerMask::All, found);
    // Same cell as above: only the mask hides the crate.
    hits &= !manager->TryGetUnit(Vector2Int(-18, -18), UnitLayerMask::Wall, found);
    hits &= manager->TryGetUnit(3, found);
    hits &= !manager->TryGetUnit(99, found);
    EXPECT_EQ(scope.count(), 0);
    EXPECT_TRUE(hits);
}
