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
    std::shared_ptr<Tile> stone = std::make_shared<Tile>(Tile{"stone", Color::red()});
    std::shared_ptr<Tile> moss = std::make_shared<Tile>(Tile{"moss", Color::green()});

    void SetUp() override {
        EngineTest::SetUp();
        map = GameObject::Create("Tiles")->AddComponent<TileMap>();
    }
};

TEST_F(TileMapTest, CellsHoldOneTileEachUntilErasedOrCleared) {
    map->SetTile({0, 0, 0}, stone);
    map->SetTile({-3, 2, 1}, moss);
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
    const Color32 second = picture->GetPixel(160 - 54, 90 - 18);
    EXPECT_EQ(second.g, 255);
    EXPECT_EQ(second.r, 0);
    const Color32 between = picture->GetPixel(160 - 18, 90 + 18);
    EXPECT_EQ(between.r + between.g + between.b, 0);
}

} // namespace
} // namespace engine
