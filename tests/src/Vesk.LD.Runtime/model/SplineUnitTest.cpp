/*
 * Checks path units, which are described by a list of tiles and drawn as a spline. The tile list
 * is the source: the stored points, the unit's rectangle, the occupied cells and the spline points
 * follow from it. The two ends are separate units with their own uids, and what is done to an end
 * is passed on to the path. Cells are looked up through the manager, so a path has to be
 * registered after its tiles are set.
 */
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "src/Vesk.LD.Runtime/model/LevelFixture.h"

#include <climits>

using engine::Vector2Int;
using model_test::LevelFixture;

namespace {

// Gives the four style and offset toggles three states each, enough for the tests to use states 0
// to 2.
std::shared_ptr<UnitMenuData> PathMenu() {
    auto menu = std::make_shared<UnitMenuData>();
    const std::vector<std::string> three{"a", "b", "c"};
    menu->toggleButtonData = {{SplineBaseUnit::TOGGLE_HEAD_STYLE, "", three},
                              {SplineBaseUnit::TOGGLE_TAIL_STYLE, "", three},
                              {SplineBaseUnit::TOGGLE_HEAD_OFFSET, "", three},
                              {SplineBaseUnit::TOGGLE_TAIL_OFFSET, "", three}};
    return menu;
}

// A tile is a square of 2 by 2 cells with (x, y) as its lowest corner, so neighbours along a row
// are two apart.
GridRect Tile(int x, int y) {
    return GridRect({x, y}, {x + 1, y + 1});
}

} // namespace

class SplineUnitTest : public LevelFixture {
protected:
    // The Note layer collides with itself here, which lets one path be tested for occupancy
    // against another.
    void SetUp() override {
        LevelFixture::SetUp();
        model_test::RegisterTestPath(&PathMenu);
        model_test::UseCatalogue(R"({"prefabList": [
            {"type": "WireBody", "layer": "Note", "prefab": "Test/Path"},
            {"type": "Crate", "layer": "Note"}],
            "unitLayerOrderList": ["Note"],
            "unitCollisionList": [{"layer": "Note", "mask": ["Note"]}]})");
    }
    // Needs at least one tile, because the first one sets up the unit data. That read has to come
    // before the list is moved into the path, and registration comes last so that the manager sees
    // the final tiles.
    SplineBaseUnit* Path(std::vector<GridRect> tiles) {
        auto* path = dynamic_cast<SplineBaseUnit*>(tool->Instantiate(UnitType::WireBody));
        path->InitUnitData(tiles.front());
        path->SetCoordinateList(std::move(tiles));
        manager->SetUnit(path);
        return path;
    }
    // Gives 0 when the cell holds no unit on the Note layer.
    int32_t UidAt(Vector2Int cell) {
        Unit* unit = nullptr;
        return manager->TryGetUnit(cell, UnitLayer::Note, unit) && unit ? unit->uid() : 0;
    }
};

TEST_F(SplineUnitTest, InnerTilesBelongToThePathAndTheEndsToTheirOwnUnits) {
    SplineBaseUnit* path = Path({Tile(0, 0), Tile(2, 0), Tile(4, 0), Tile(6, 0), Tile(8, 0)});
    for (int x : {2, 4, 6})
        EXPECT_EQ(UidAt({x, 0}), path->uid()) << x;
    EXPECT_EQ(UidAt({0, 0}), path->headUnits[0]->uid());
    // The cell (9, 1) is the far corner of the last tile, so the tail covers its full square.
    EXPECT_EQ(UidAt({9, 1}), path->headUnits[1]->uid());
    EXPECT_NE(path->headUnits[0]->uid(), path->uid());
    EXPECT_EQ(path->GetBodyCoordinateListForUndo().size(), 5u);

    // With two tiles both are ends, no body is left, and the two body lists come back empty,
    // although the undo list of the longer path holds all five of its tiles.
    SplineBaseUnit* shortPath = Path({Tile(0, 4), Tile(2, 4)});
    EXPECT_TRUE(shortPath->GetBodyCoordinateListForLayerGrid().empty());
    EXPECT_TRUE(shortPath->GetBodyCoordinateListForUndo().empty());
    EXPECT_EQ(UidAt({0, 4}), shortPath->headUnits[0]->uid());
    EXPECT_EQ(UidAt({2, 4}), shortPath->headUnits[1]->uid());

    // Only the end tiles count for occupancy, and a single tile never occupies.
    manager->RemoveUnit(shortPath);
    // Only the middle tile lies on the first path.
    shortPath->SetCoordinateList({Tile(0, 4), Tile(4, 0), Tile(0, 8)});
    EXPECT_FALSE(manager->IsOccupy(*shortPath, false));
    // Here the last tile lies on the first path's tail, which is enough.
    shortPath->SetCoordinateList({Tile(0, 4), Tile(4, 4), Tile(8, 0)});
    EXPECT_TRUE(manager->IsOccupy(*shortPath, false));
    shortPath->SetCoordinateList({Tile(4, 0)});
    EXPECT_FALSE(manager->IsOccupy(*shortPath, false));
}

TEST_F(SplineUnitTest, StoredPointsRoundUpToTiles) {
    SplineBaseUnit* path = Path({Tile(0, 0), Tile(2, 0)});
    EXPECT_EQ(*path->unitData.vector3s, (std::vector<engine::Vector3>{{0, 0, 0}, {2, 0, 0}}));
    path->unitData.vector3s = std::make_shared<std::vector<engine::Vector3>>(
        std::vector<engine::Vector3>{{3, 4, 0}, {2.2f, 4, 0}, {-0.5f, 1, 0}});
    path->LoadVector3Data();
    ASSERT_EQ(path->coordinateList->size(), 3u);
    EXPECT_EQ((*path->coordinateList)[0].ToString(), Tile(3, 4).ToString());
    // The x of 2.2 rounds up to 3 and so meets the tile before it; -0.5 rounds up to 0. Tiles that
    // fall together are kept, so the list still has three.
    EXPECT_EQ((*path->coordinateList)[1].ToString(), Tile(3, 4).ToString());
    EXPECT_EQ((*path->coordinateList)[2].ToString(), Tile(0, 1).ToString());
}

TEST_F(SplineUnitTest, SplinePointsEndOffsetsAndTheSwap) {
    SplineBaseUnit* path = Path({Tile(0, 0), Tile(2, 0), Tile(4, 0)});
    path->UpdateVisual();
    const auto& points = path->splineCPU->points();
    ASSERT_EQ(points.size(), 3u);
    // Inner points sit on the tile centre, lifted by 0.0001 along z.
    EXPECT_EQ(points[1], Tile(2, 0).GetWorldPos() + engine::Vector3(0, 0, 0.0001f));
    const engine::Vector3 centre0 = Tile(0, 0).GetWorldPos(), centre1 = Tile(2, 0).GetWorldPos();
    // State 0 pulls the start half a span inward, state 2 pushes it half a span outward.
    EXPECT_FLOAT_EQ(points[0].x, centre0.x + (centre1.x - centre0.x) * 0.5f);

    path->ToggleState(SplineBaseUnit::TOGGLE_HEAD_OFFSET, 2);
    EXPECT_FLOAT_EQ(path->splineCPU->points()[0].x, centre0.x + (centre0.x - centre1.x) * 0.5f);
    EXPECT_TRUE(path->rebuildThisFrame);

    path->ToggleState(SplineBaseUnit::TOGGLE_HEAD_STYLE, 1);
    path->ToggleState(SplineBaseUnit::TOGGLE_TAIL_OFFSET, 1);
    // Style and offset change places between the ends: styles 1 and 0 become 0 and 1, offsets 2
    // and 1 become 1 and 2.
    path->SwitchHeadAndTailVisual();
    EXPECT_EQ(path->GetToggleState(std::string(SplineBaseUnit::TOGGLE_HEAD_STYLE)), 0);
    EXPECT_EQ(path->GetToggleState(std::string(SplineBaseUnit::TOGGLE_TAIL_STYLE)), 1);
    EXPECT_EQ(path->GetToggleState(std::string(SplineBaseUnit::TOGGLE_HEAD_OFFSET)), 1);
    EXPECT_EQ(path->GetToggleState(std::string(SplineBaseUnit::TOGGLE_TAIL_OFFSET)), 2);

    // One tile leaves the spline as it was.
    const auto before = path->splineCPU->points();
    path->UpdateSpline(std::vector<GridRect>{Tile(10, 10)});
    EXPECT_EQ(path->splineCPU->points(), before);
    // The flag was up earlier in this same frame, so the call with too few points takes it down.
    EXPECT_FALSE(path->rebuildThisFrame);
}

TEST_F(SplineUnitTest, MovingAndDeletingGoThroughThePath) {
    SplineBaseUnit* path = Path({Tile(0, 0), Tile(2, 0), Tile(4, 0)});
    // The path is off the manager while it moves and is registered again once its tiles have their
    // new places.
    manager->RemoveUnit(path);
    path->MoveGridRectBy({2, 0});
    EXPECT_EQ((*path->coordinateList)[2].ToString(), Tile(6, 0).ToString());
    // The unit's rectangle is its first tile, so it moves along with the list and the stored
    // points.
    EXPECT_EQ(path->gridRect().ToString(), Tile(2, 0).ToString());
    EXPECT_EQ((*path->unitData.vector3s)[0], engine::Vector3(2, 0, 0));
    manager->SetUnit(path);

    path->headUnits[1]->DeleteEvent();
    ASSERT_EQ(recorder->Count(LDEvent::DeleteUnit), 1);
    // Deleting an end reports the whole path, not the end unit.
    EXPECT_EQ(std::any_cast<Unit*>(recorder->seen.back().second[0]), path);
    EXPECT_EQ(path->headUnits[0]->GetSelectUnit(), path);
}

TEST_F(SplineUnitTest, HighlightIdsWrapNearTheTopOfTheUidRange) {
    auto* drawer = engine::GameObject::Create("Shapes")->AddComponent<ShapeRect>();
    auto* cursor = engine::GameObject::Create("Cursor")->AddComponent<LdCursor>();
    SplineBaseUnit* path = Path({Tile(0, 0), Tile(2, 0), Tile(4, 0)});
    // Inner highlights use the path's uid plus the tile's index. From INT32_MAX - 1 the three ids
    // are that, INT32_MAX and, wrapped, INT32_MIN. The ends use the instance ids of their
    // transforms instead.
    path->unitData.uid = INT32_MAX - 1;
    path->SetHighLight(true);
    EXPECT_EQ(drawer->gridDict.count(INT32_MAX - 1), 1u);
    EXPECT_EQ(drawer->gridDict.count(INT32_MAX), 1u);
    EXPECT_EQ(drawer->gridDict.count(INT32_MIN), 1u);
    EXPECT_EQ(drawer->gridDict.count(static_cast<int32_t>(path->headUnits[0]->transform()->GetInstanceID())),
              1u);
    EXPECT_TRUE(cursor->isHiddenThisFrame());
    path->SetHighLight(false);
    // Switching off leaves the shape in the dictionary with 0.2 s to live, so it ends by itself.
    EXPECT_FLOAT_EQ(drawer->gridDict.at(INT32_MIN).time, 0.2f);
}
