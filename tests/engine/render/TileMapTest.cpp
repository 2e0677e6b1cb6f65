/*
 * Checks a tile map from its cell store up to the pixels it draws. The first tests cover writes,
 * erasures, the version counter and the visiting order. The later ones add an orthographic camera,
 * step a frame and look at the saved picture. The culling test compares vertex counts and whole
 * pictures before and after distant tiles are added, so both missing culling and wrong culling
 * show up.
 */
#include "engine/render/TileMap.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "support/EngineTest.h"

#include <memory>

namespace engine {
namespace {

class TileMapTest : public testing::EngineTest {
protected:
    TileMap* map = nullptr;
    // Lookups are compared by pointer, so a cell must give back this very object and not an equal
    // tile. Pure red and pure green let one pixel tell the two apart.
    std::shared_ptr<Tile> stone = std::make_shared<Tile>(Tile{"stone", Color::red()});
    std::shared_ptr<Tile> moss = std::make_shared<Tile>(Tile{"moss", Color::green()});

    // The base set-up runs first, so the map is created in the environment it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        map = GameObject::Create("Tiles")->AddComponent<TileMap>();
    }
};

TEST_F(TileMapTest, CellsHoldOneTileEachUntilErasedOrCleared) {
    map->SetTile({0, 0, 0}, stone);
    map->SetTile({-3, 2, 1}, moss);
    // Versions are compared with a saved value and never with a fixed number; only whether a write
    // moves the counter matters.
    const uint64_t afterTwo = map->version();
    EXPECT_EQ(map->tileCount(), 2u);
    EXPECT_EQ(map->GetTile({-3, 2, 1}), moss);
    // Cells differ by every coordinate, z included.
    EXPECT_EQ(map->GetTile({-3, 2, 0}), nullptr);

    map->SetTile({0, 0, 0}, stone);
    EXPECT_EQ(map->version(), afterTwo) << "writing the same tile again changes nothing";
    map->SetTile({0, 0, 0}, moss);
    EXPECT_EQ(map->GetTile({0, 0, 0}), moss);
    EXPECT_GT(map->version(), afterTwo);

    // Writing a null tile erases the cell. Doing the same to a cell that is already empty, as
    // below, must leave the version alone.
    map->SetTile({0, 0, 0}, nullptr);
    EXPECT_FALSE(map->HasTile({0, 0, 0}));
    const uint64_t beforeNoop = map->version();
    map->SetTile({9, 9, 0}, nullptr);
    EXPECT_EQ(map->version(), beforeNoop);

    map->ClearAllTiles();
    EXPECT_EQ(map->tileCount(), 0u);
    EXPECT_EQ(map->GetTile({-3, 2, 1}), nullptr);
}

TEST_F(TileMapTest, VisitsLayerThenRowThenColumn) {
    // The cells go in out of order, so insertion order cannot pass. Sorting by z, then y, then x
    // puts (5, 0, 0) first for its lower row and (0, 0, 1) last for its higher layer.
    for (Vector3Int cell :
         {Vector3Int{1, 1, 0}, Vector3Int{0, 0, 1}, Vector3Int{5, 0, 0}, Vector3Int{-2, 1, 0}})
        map->SetTile(cell, stone);
    std::vector<Vector3Int> order;
    map->ForEachTile([&](Vector3Int cell, const Tile&) { order.push_back(cell); });
    EXPECT_EQ(order, (std::vector<Vector3Int>{{5, 0, 0}, {-2, 1, 0}, {1, 1, 0}, {0, 0, 1}}));
}

TEST_F(TileMapTest, EachTileDrawsAFilledSquareOfItsColourOnItsCell) {
    ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();
    // With cells two units wide, the centre of cell (0, 0) is (1, 1), which is 18 pixels right of
    // and above the origin.
    map->cellSize = {2, 2, 1};
    map->SetTile({0, 0, 0}, stone);
    map->SetTile({-2, -1, 0}, moss);
    StepFrames(1);

    const auto file = dataDir() / "tiles.png";
    std::string error;
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(file, error)) << error;
    auto picture = Texture2D::LoadPNG(file);
    ASSERT_TRUE(picture);
    // 18 pixels per unit, the origin at (160, 90): cell (0, 0) spans 0..2, cell (-2, -1) spans -4..-2 by
    // -2..0.
    const Color32 first = picture->GetPixel(160 + 18, 90 + 18);
    EXPECT_EQ(first.r, 255);
    EXPECT_EQ(first.g, 0);
    // Cell (-2, -1) has its centre at (-3, -1), so the offsets are -54 and -18.
    const Color32 second = picture->GetPixel(160 - 54, 90 - 18);
    EXPECT_EQ(second.g, 255);
    EXPECT_EQ(second.r, 0);
    // World point (-1, 1) lies in cell (-1, 0), which holds no tile, so the background must show.
    const Color32 between = picture->GetPixel(160 - 18, 90 + 18);
    EXPECT_EQ(between.r + between.g + between.b, 0);
}

TEST_F(TileMapTest, TilesOffTheViewAreNotTessellatedAndThePictureIsTheSame) {
    ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();
    // The view is 10 units high and about 17.8 wide around the origin; a tile straddles its right
    // edge.
    map->SetTile({0, 0, 0}, stone);
    // Half the width is 160 / 18, about 8.9 units, so this tile over 8..9 is cut near its right
    // side. Pixel (319, 99), read later, is about (8.8, 0.5), inside the part that remains.
    map->SetTile({8, 0, 0}, moss);
    map->SetTile({-3, -5, 0}, moss);
    StepFrames(1);
    // The count for the three visible tiles is the baseline that the second frame must match
    // exactly.
    const size_t visible = RenderSystem::Get().drawList().Here().vertexCount;
    const auto file = dataDir() / "near.png";
    std::string error;
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(file, error)) << error;

    // Far rows and columns, and a far layer, add no geometry and change no pixel.
    for (int i = 0; i < 200; ++i) {
        // The first two runs share a row or a column with a visible tile, so each axis has to be
        // cut on its own. The loop adds 800 tiles in all.
        map->SetTile({40 + i, 0, 0}, stone);
        map->SetTile({0, 30 + i, 0}, stone);
        map->SetTile({-60 - i, -40, 0}, stone);
        map->SetTile({100, 100, 1 + i}, moss);
    }
    StepFrames(1);
    EXPECT_EQ(RenderSystem::Get().drawList().Here().vertexCount, visible);
    const auto farFile = dataDir() / "far.png";
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(farFile, error)) << error;
    auto near = Texture2D::LoadPNG(file);
    auto far = Texture2D::LoadPNG(farFile);
    ASSERT_TRUE(near && far);
    // Differences are counted and checked once, so a wrong picture gives one failure instead of
    // one for each of 57600 pixels.
    int differing = 0;
    for (int y = 0; y < near->height(); ++y)
        for (int x = 0; x < near->width(); ++x) {
            const Color32 a = near->GetPixel(x, y), b = far->GetPixel(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
        }
    EXPECT_EQ(differing, 0);
    // The tile across the edge still draws its visible part.
    EXPECT_EQ(near->GetPixel(319, 99).g, 255);

    // Turned a quarter, the map shows other cells: the view is cut in the map's own axes.
    map->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    // After the turn the view covers about -5..5 in the map's x and -8.9..8.9 in its y. The tile
    // at (0, 0) stays in view, so some geometry must remain.
    StepFrames(1);
    EXPECT_GT(RenderSystem::Get().drawList().Here().vertexCount, 0u);
}

} // namespace
} // namespace engine
