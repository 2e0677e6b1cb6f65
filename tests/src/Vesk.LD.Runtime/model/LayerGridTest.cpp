/*
 * Checks the layer grid, which stores units by uid in lists per cell, groups the cells into 16 by
 * 16 sectors and keeps a dictionary from uid to unit beside them. Placing a unit fills both
 * stores, so the tests compare cell queries, dictionary lookups and sector counts after each
 * change. The fixture makes one fresh grid for a test, and the last test builds a second grid as a
 * reference for the call that places many rectangles at once. Order matters throughout: cell lists
 * and the dictionary are compared as sequences, not as sets.
 */
#include "Vesk.LD.Runtime/model/LayerGrid.h"
#include "Vesk.LD.Runtime/model/Grid.h"
#include "src/Vesk.LD.Runtime/model/ModelTestSupport.h"
#include "support/EngineTest.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using engine::Vector2Int;
using model_test::MakeUnit;

class LayerGridTest : public engine::testing::EngineTest {
protected:
    // The grid must be a component of a live game object and gets its sector size through Init
    // before any unit is placed. The base SetUp runs first because Create needs the engine it
    // prepares.
    void SetUp() override {
        EngineTest::SetUp();
        grid = engine::GameObject::Create("Layer Base")->AddComponent<LayerGrid>();
        grid->Init({16, 16}, UnitLayer::Base);
    }
    LayerGrid* grid = nullptr;
};

TEST_F(LayerGridTest, CellsToSectorsWithFloorDivision) {
    struct Case {
        Vector2Int cell, sector, pos;
    };
    // The negative cells tell floor division from C++ division, which rounds toward zero. For -17
    // the sector is -2 and the position 15, since -2 * 16 + 15 = -17; plain division would give
    // sector -1 and remainder -1.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0, 0}},    {{15, 15}, {0, 0}, {15, 15}},    {{16, 0}, {1, 0}, {0, 0}},
        {{-1, 0}, {-1, 0}, {15, 0}}, {{-16, -17}, {-1, -2}, {0, 15}}, {{-17, 33}, {-2, 2}, {15, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid->GetSectorPos(c.cell), c.sector) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(grid->GetPosInSector(c.cell), c.pos) << c.cell.x << "," << c.cell.y;
    }
}

TEST(GridArray, OutsideCellsAreEmptyAndIgnored) {
    Grid<int> cells(3, 2);
    cells.SetValue(1, 1, 7);
    // Column -1 and column 3 lie just outside a grid 3 wide. Both writes are dropped, and reading
    // those places later gives 0 instead of the 9.
    cells.SetValue(-1, 0, 9);
    cells.SetValue(3, 0, 9);
    EXPECT_EQ(cells.GetValue(1, 1), 7);
    EXPECT_TRUE(cells.HasValue(1, 1));
    EXPECT_FALSE(cells.HasValue(0, 0));
    EXPECT_EQ(cells.GetValue(-1, 0), 0);
    EXPECT_EQ(cells.GetValue(3, 0), 0);
    EXPECT_FALSE(cells.HasValue(3, 0));
    cells.Clear();
    EXPECT_FALSE(cells.HasValue(1, 1));
}

TEST_F(LayerGridTest, TwoUnitsInOneCellAndEmptiedListsReused) {
    // The rectangle's corners are inclusive, so this unit covers four cells around the origin, and
    // each of them falls in a different sector. That is why the count below is 4 although the
    // second unit adds a cell as well.
    Unit* first = MakeUnit(UnitType::Crate, GridRect({-1, -1}, {0, 0}), 11);
    Unit* second = MakeUnit(UnitType::Crate, GridRect(0, 0), 22);
    grid->SetValue(*first);
    grid->SetValue(*second);
    Unit* found = nullptr;
    ASSERT_TRUE(grid->TryGetUnit(Vector2Int(0, 0), found));
    // Of two units in one cell, the one placed earlier is found; the other shows only after the
    // first is removed.
    EXPECT_EQ(found, first);
    EXPECT_EQ(grid->sectorCount(), 4u);

    grid->Remove(*first);
    ASSERT_TRUE(grid->TryGetUnit(Vector2Int(0, 0), found));
    EXPECT_EQ(found, second);
    EXPECT_FALSE(grid->IsOccupy(-1, -1));
    EXPECT_FALSE(grid->TryGetUnit(Vector2Int(-1, -1), found));
    // A failed lookup also clears the out parameter, which still held the second unit from the
    // lookup before. Callers can therefore test the pointer as well as the result.
    EXPECT_EQ(found, nullptr);
    // Emptied sectors stay for the next add.
    EXPECT_EQ(grid->sectorCount(), 4u);
    grid->SetValue(*first);
    EXPECT_EQ(grid->sectorCount(), 4u);
    EXPECT_TRUE(grid->IsOccupy(-1, -1));
    EXPECT_EQ(grid->unitCount(), 2);
    // Asks for one given unit in a cell, so a cell occupied by another unit does not count as a
    // match.
    EXPECT_TRUE(grid->IsUnitAtPos({-1, 0}, *first));
    EXPECT_FALSE(grid->IsUnitAtPos({-1, 0}, *second));
}

TEST_F(LayerGridTest, OccupancyWalksAndDuplicates) {
    Unit* unit = MakeUnit(UnitType::Crate, GridRect({2, 2}, {3, 3}), 5);
    grid->SetValue(*unit);
    // Sharing a single corner cell is enough: the unit ends at (3,3), where this rectangle starts.
    // The third rectangle starts at column 4, one past the unit, and finds nothing.
    EXPECT_TRUE(grid->IsOccupy(GridRect({3, 3}, {6, 6})));
    EXPECT_TRUE(grid->IsOccupy(GridRect({0, 0}, {2, 2})));
    EXPECT_FALSE(grid->IsOccupy(GridRect({4, 0}, {9, 9})));

    // Adding again lists the uid twice but keeps one dictionary entry; one remove leaves one.
    grid->SetValue(*unit);
    EXPECT_EQ(grid->unitCount(), 1);
    int calls = 0;
    grid->ProcessAllUnits(Vector2Int(2, 2), [&](Unit&) { ++calls; });
    EXPECT_EQ(calls, 2);
    std::vector<Unit*> collected;
    // Collecting skips units already in the vector. The uid is listed twice in each of the two
    // cells, four entries in all, yet the unit is collected once.
    grid->CollectUnits({2, 2}, collected);
    grid->CollectUnits({3, 3}, collected);
    EXPECT_EQ(collected.size(), 1u);
    grid->RemoveUnitFromGridRect(*unit, unit->gridRect());
    EXPECT_TRUE(grid->IsOccupy(2, 2));
}

TEST_F(LayerGridTest, DictionaryKeepsFirstUnitAndInsertionOrder) {
    Unit* a = MakeUnit(UnitType::Crate, GridRect(0, 0), 30);
    Unit* b = MakeUnit(UnitType::Button, GridRect(1, 0), 10);
    Unit* c = MakeUnit(UnitType::Crate, GridRect(2, 0), 20);
    // Shares uid 30 with the first unit. The dictionary entry made first wins, so this unit
    // appears in none of the results below.
    Unit* twin = MakeUnit(UnitType::Crate, GridRect(3, 0), 30);
    c->dontSave = true;
    for (Unit* unit : {a, b, c, twin})
        grid->SetValue(*unit);
    Unit* found = nullptr;
    ASSERT_TRUE(grid->TryGetUnit(30, found));
    EXPECT_EQ(found, a);
    EXPECT_EQ(grid->GetAllUnits(), (std::vector<Unit*>{a, b, c}));
    EXPECT_EQ(grid->GetUnits(UnitType::Crate), (std::vector<Unit*>{a, c}));
    EXPECT_TRUE(grid->GetUnits(UnitType::Wall).empty());
    // Leaves out the unit marked dontSave but keeps the insertion order of the others.
    EXPECT_EQ(grid->GenerateSavableUnitArray(), (std::vector<Unit*>{a, b}));

    // A cell uid whose unit is gone is skipped.
    engine::DestroyImmediate(a->gameObject());
    EXPECT_FALSE(grid->TryGetUnit(Vector2Int(0, 0), found));
    EXPECT_FALSE(grid->TryGetUnit(30, found));
    // The destroyed unit was never removed from the grid, so the listing itself has to pass over
    // entries whose unit no longer lives.
    EXPECT_EQ(grid->GetAllUnits(), (std::vector<Unit*>{b, c}));

    // Unlike removing units one by one, which keeps emptied sectors, clearing drops the sectors
    // too.
    grid->Clear();
    EXPECT_EQ(grid->unitCount(), 0);
    EXPECT_EQ(grid->sectorCount(), 0u);
}

// Enough units, removed in an uneven pattern, that the map packs its entries and grows its table
// again; uids that differ only in high bits, and negative ones, share table homes.
TEST_F(LayerGridTest, ManyRemovalsKeepTheOrderAndLookupsOfTheRest) {
    std::vector<Unit*> units;
    for (int i = 0; i < 300; ++i) {
        // For i = 1 this gives -1048583 and for i = 2 it gives 2097159. The largest shift, 299 <<
        // 20, is 313524224 and still fits in 32 bits.
        const int32_t uid = (i % 2 ? -1 : 1) * ((i << 20) + 7);
        units.push_back(MakeUnit(UnitType::Crate, GridRect(i, 0), uid));
        grid->SetValue(*units.back());
    }
    std::vector<Unit*> kept;
    for (int i = 0; i < 300; ++i) {
        // Keeps the 100 units at multiples of three, from 0 to 297, so that two of every three
        // neighbouring entries vanish and the gaps are spread over the whole map.
        if (i % 3 == 0)
            kept.push_back(units[i]);
        else
            grid->Remove(*units[i]);
    }
    EXPECT_EQ(grid->unitCount(), 100);
    EXPECT_EQ(grid->GetAllUnits(), kept);
    // Looks up removed uids as well as kept ones: a removal must not cut off the search for
    // another uid that shares its table home, nor leave its own uid findable.
    for (int i = 0; i < 300; ++i) {
        Unit* found = nullptr;
        EXPECT_EQ(grid->TryGetUnit(units[i]->uid(), found), i % 3 == 0) << i;
        EXPECT_EQ(found, i % 3 == 0 ? units[i] : nullptr) << i;
    }
    // A unit added again comes last; one added under a uid still held does not displace it.
    grid->SetValue(*units[1]);
    kept.push_back(units[1]);
    // Goes to the dictionary alone, without touching any cell. The uid belongs to units[0], which
    // is still held, so the expected list does not change.
    grid->AddUnitToDictionary(*MakeUnit(UnitType::Crate, GridRect(0, 5), units[0]->uid()));
    EXPECT_EQ(grid->GetAllUnits(), kept);
    for (Unit* unit : kept)
        grid->Remove(*unit);
    EXPECT_EQ(grid->unitCount(), 0);
    EXPECT_TRUE(grid->GetAllUnits().empty());
    // A map emptied by removals, not by Clear, must take new entries and list only those.
    grid->SetValue(*units[2]);
    EXPECT_EQ(grid->GetAllUnits(), (std::vector<Unit*>{units[2]}));
}

TEST_F(LayerGridTest, RectanglesBeyondTheLimitsAreRefused) {
    Unit* huge = MakeUnit(UnitType::Crate, GridRect({-1000000000, -1000000000}, {1000000000, 1000000000}), 1);
    // The expected message is announced before the call that logs it, and again for each later
    // refusal.
    ExpectError("beyond the level limits; not placed");
    grid->SetValue(*huge);
    EXPECT_EQ(grid->sectorCount(), 0u);
    // Columns 0 to 4096 inclusive make 4097 cells, one more than the 4096 of the largest rectangle
    // accepted at the end.
    Unit* wide = MakeUnit(UnitType::Crate, GridRect({0, 0}, {4096, 0}), 2);
    ExpectError("beyond the level limits; not placed");
    grid->SetValue(*wide);
    EXPECT_EQ(grid->sectorCount(), 0u);
    // Only 48 cells wide, so its width is not the reason for the refusal. It ends at the largest
    // 32-bit integer, where stepping a column past the end would overflow.
    Unit* edge = MakeUnit(UnitType::Crate, GridRect({2147483600, 0}, {2147483647, 0}), 3);
    ExpectError("beyond the level limits; not placed");
    grid->SetValue(*edge);
    ExpectError("beyond the level limits");
    EXPECT_FALSE(grid->IsOccupy(huge->gridRect()));

    Unit* largest = MakeUnit(UnitType::Crate, GridRect({-2048, 0}, {2047, 0}), 4);
    grid->SetValue(*largest);
    EXPECT_TRUE(grid->IsOccupy(2047, 0));
}

TEST_F(LayerGridTest, ChangesDuringAWalkThrow) {
    Unit* a = MakeUnit(UnitType::Crate, GridRect(0, 0), 1);
    Unit* b = MakeUnit(UnitType::Crate, GridRect(5, 5), 2);
    grid->SetValue(*a);
    // The new unit would go to another cell than the one being walked, and the change is still
    // refused. The exception passes out of the walk to the caller.
    EXPECT_THROW(grid->ProcessAllUnits(Vector2Int(0, 0), [&](Unit&) { grid->SetValue(*b); }),
                 std::logic_error);
    EXPECT_THROW(grid->ProcessAllUnits([&](Unit& unit) { grid->Remove(unit); }), std::logic_error);
    // The walk is over: changes go through again and the grid is as before the walks.
    EXPECT_EQ(grid->unitCount(), 1);
    // The refused placement left nothing behind in the cells, not even a part of the unit.
    EXPECT_FALSE(grid->IsOccupy(5, 5));
    grid->SetValue(*b);
    EXPECT_TRUE(grid->IsOccupy(5, 5));
}

// A unit placed from many rectangles in one call must leave the grid exactly as placing them one by
// one does: the same lists in the same order, the same sectors and their storage, the same removal.
TEST_F(LayerGridTest, ManyRectanglesAtOnceMatchOneByOne) {
    using Rects = std::vector<GridRect>;
    // A camera bound's border: one rectangle per cell, corners listed twice.
    const auto border = [](int minX, int minY, int maxX, int maxY) {
        // For the border from (1,1) to (6,4) the first loop adds 8 rectangles and the second 12.
        // These 20 entries cover 16 cells, the four corners being listed twice.
        Rects cells;
        for (int y = minY; y <= maxY; ++y)
            cells.emplace_back(minX, y), cells.emplace_back(maxX, y);
        for (int x = minX; x <= maxX; ++x)
            cells.emplace_back(x, maxY), cells.emplace_back(x, minY);
        return cells;
    };
    struct Case {
        const char* name;
        Rects rects;
    };
    const Case cases[] = {
        {"border across four sectors", border(-5, -3, 40, 20)},
        {"border inside one sector", border(1, 1, 6, 4)},
        {"overlapping blocks over sector edges",
         {GridRect({10, 10}, {20, 18}), GridRect({14, 12}, {33, 12}), GridRect({-2, 15}, {17, 17}),
          GridRect({10, 10}, {10, 10})}},
        {"cells in falling order", {GridRect(31, 15), GridRect(16, 0), GridRect(15, 31), GridRect(0, 0)}},
        {"most of a sector, turning it dense", {GridRect({0, 0}, {15, 10}), GridRect({3, 11}, {12, 15})}},
        {"nothing", {}},
    };
    // The reference grid: it receives the same units, but rectangle by rectangle.
    LayerGrid* oneByOne = engine::GameObject::Create("Layer One By One")->AddComponent<LayerGrid>();
    oneByOne->Init({16, 16}, UnitLayer::Base);
    // Units already there, so new lists merge among old ones and some cells spill.
    const Rects existing = {GridRect({0, 0}, {3, 3}), GridRect({14, 14}, {17, 17}), GridRect(20, 12),
                            GridRect({-5, -3}, {-5, 2}), GridRect({30, 0}, {31, 31})};
    int32_t uid = 100;
    for (const GridRect& rect : existing) {
        Unit* unit = MakeUnit(UnitType::Crate, rect, uid++);
        grid->SetValue(*unit);
        oneByOne->SetValue(*unit);
    }
    // Compares the sectors first and then the uid order in each cell. The ranges reach past the
    // placed cells on all sides, so an entry or a sector in a wrong place shows too. A failed
    // ASSERT leaves only this lambda, not the test.
    const auto expectSame = [&](const char* name, const char* step) {
        SCOPED_TRACE(std::string(name) + ", " + step);
        EXPECT_EQ(grid->sectorCount(), oneByOne->sectorCount());
        EXPECT_EQ(grid->GetAllUnits(), oneByOne->GetAllUnits());
        for (int sx = -2; sx <= 3; ++sx) {
            for (int sy = -2; sy <= 3; ++sy) {
                LayerGridSector* a = grid->GetGrid({sx, sy});
                LayerGridSector* b = oneByOne->GetGrid({sx, sy});
                ASSERT_EQ(a != nullptr, b != nullptr) << sx << "," << sy;
                if (a) {
                    // The storage form and the number of lists must agree as well, which reading
                    // the cells alone would not reveal.
                    EXPECT_EQ(std::pair(a->dense(), a->listCount()), std::pair(b->dense(), b->listCount()))
                        << sx << "," << sy;
                }
            }
        }
        for (int x = -10; x <= 45; ++x) {
            for (int y = -10; y <= 35; ++y) {
                std::vector<int32_t> inA, inB;
                grid->ProcessAllUnits(Vector2Int(x, y), [&](Unit& unit) { inA.push_back(unit.uid()); });
                oneByOne->ProcessAllUnits(Vector2Int(x, y), [&](Unit& unit) { inB.push_back(unit.uid()); });
                ASSERT_EQ(inA, inB) << x << "," << y;
            }
        }
    };
    for (const Case& c : cases) {
        Unit* unit = MakeUnit(UnitType::CameraBounds, GridRect(0, 0), uid++);
        // The call with many rectangles also makes the dictionary entry, which the reference grid
        // needs as a separate step. With no rectangles at all the unit is still entered in the
        // dictionary.
        grid->SetValue(*unit, c.rects);
        for (const GridRect& rect : c.rects)
            oneByOne->SetUnitToGridRect(*unit, rect);
        oneByOne->AddUnitToDictionary(*unit);
        expectSame(c.name, "added");
        grid->Remove(*unit, c.rects);
        oneByOne->Remove(*unit, c.rects);
        expectSame(c.name, "removed");
        // Added again after a removal, into the lists it left behind.
        grid->SetValue(*unit, c.rects);
        for (const GridRect& rect : c.rects)
            oneByOne->SetUnitToGridRect(*unit, rect);
        oneByOne->AddUnitToDictionary(*unit);
        expectSame(c.name, "added again");
    }
}
