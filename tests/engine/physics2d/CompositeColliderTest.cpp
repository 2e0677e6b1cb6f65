/*
 * Checks how CompositeCollider2D turns occupied tile cells into boxes. The table test hands Merge
 * cells read from text pictures, so it needs no scene. The fixture tests put the collider on a
 * GameObject, with and without a TileMap beside it, and check that tile edits only mark it stale
 * while GenerateGeometry replaces the boxes.
 */
#include "engine/physics2d/CompositeCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/render/TileMap.h"
#include "support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::phys2d {
namespace {

class CompositeColliderTest : public testing::EngineTest {
protected:
    std::shared_ptr<Tile> tile = std::make_shared<Tile>(Tile{"wall", Color::white()});
};

// Rows of a picture, the top line being the highest row; '#' is an occupied cell, x from 0.
std::vector<std::pair<int, int>> Cells(const std::vector<std::string>& rows) {
    std::vector<std::pair<int, int>> cells;
    const int top = static_cast<int>(rows.size()) - 1;
    for (int line = top; line >= 0; --line)
        for (int x = 0; x < static_cast<int>(rows[line].size()); ++x)
            if (rows[line][x] == '#')
                cells.emplace_back(top - line, x);
    return cells;
}

TEST(CompositeMergeTest, RowRunsFirstThenEqualRunsStacked) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        // Each box is x, y, width, height in cells, while the input pairs put the row first. The
        // comparison is on vectors, so the order of the boxes counts too.
        std::vector<CellBox> boxes;
    };
    const std::vector<Case> cases{
        {"nothing", {}, {}},
        {"one cell", {"#"}, {{0, 0, 1, 1}}},
        {"a gap splits a row", {"##.#"}, {{0, 0, 2, 1}, {3, 0, 1, 1}}},
        {"a block is one box", {"###", "###"}, {{0, 0, 3, 2}}},
        // Rows merge first: the wide bottom row stays whole and the column above it is a box of its own.
        {"an L", {"#..", "#..", "###"}, {{0, 0, 3, 1}, {0, 1, 1, 2}}},
        {"unequal runs do not stack", {"####", "##..", "##.."}, {{0, 0, 2, 2}, {0, 2, 4, 1}}},
        {"an empty row ends a stack", {"##", "..", "##"}, {{0, 0, 2, 1}, {0, 2, 2, 1}}},
        {"two stacks side by side", {"#.#", "#.#"}, {{0, 0, 1, 2}, {2, 0, 1, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompositeCollider2D::Merge(Cells(c.picture)), c.boxes) << c.name;
    }
}

TEST_F(CompositeColliderTest, GeometryFollowsTheTileMapOnlyWhenRebuilt) {
    auto* object = GameObject::Create("Tiles");
    auto* map = object->AddComponent<TileMap>();
    auto* composite = object->AddComponent<CompositeCollider2D>();
    map->cellSize = {0.5f, 2, 1};
    for (int x = -2; x <= 1; ++x)
        map->SetTile({x, -1, 0}, tile);
    // A cell on another layer over the same place counts once.
    map->SetTile({0, -1, 3}, tile);
    EXPECT_TRUE(composite->stale());
    composite->GenerateGeometry();
    EXPECT_FALSE(composite->stale());
    ASSERT_EQ(composite->boxes(), (std::vector<CellBox>{{-2, -1, 4, 1}}));
    // The cell box is scaled by cellSize: x -2 * 0.5 = -1, y -1 * 2 = -2, width 4 * 0.5 = 2,
    // height 1 * 2 = 2.
    EXPECT_EQ(composite->GetLocalBox(0), Rect(-1.0f, -2.0f, 2.0f, 2.0f));

    map->SetTile({-1, -1, 0}, nullptr);
    EXPECT_TRUE(composite->stale());
    EXPECT_EQ(composite->shapeCount(), 1) << "geometry waits for the next rebuild";
    composite->GenerateGeometry();
    // The hole at x -1 splits the run of four into one cell at -2 and two cells from 0.
    EXPECT_EQ(composite->boxes(), (std::vector<CellBox>{{-2, -1, 1, 1}, {0, -1, 2, 1}}));
}

TEST_F(CompositeColliderTest, WithoutATileMapTheGeometryIsEmpty) {
    auto* composite = GameObject::Create("Alone")->AddComponent<CompositeCollider2D>();
    composite->GenerateGeometry();
    EXPECT_EQ(composite->shapeCount(), 0);
    // Generating without a map does not clear the flag, unlike the rebuild above.
    EXPECT_TRUE(composite->stale());
}

} // namespace
} // namespace engine::phys2d
