// The tile merge over tile maps and tile objects made in-process: equal neighbours become one
// stretched tile, the direction of growth follows the first looks, rare looks and doubled cells stay
// as they are, rotated tiles stretch on their own axes, the editor's map is never touched, and the
// comparison switch flips between the merged map and its unmerged copy, and both look the same on
// screen as the map drawing itself.

#include "devtools/TilesOptimization.h"
#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TileMap.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;

class TilesOptimizationTest : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        GameLauncher::GameMode = GameMode::Unknown;
        EngineTest::TearDown();
    }
    GameObject* Map(const std::vector<std::pair<int, int>>& cells, const char* look = "Ground") {
        GameObject* root = GameObject::Create(TilesOptimization::kTileMapName);
        auto* map = root->AddComponent<engine::TileMap>();
        auto tile = std::make_shared<engine::Tile>(engine::Tile{look, engine::Color(0.4f, 0.3f, 0.2f, 1)});
        for (auto [x, y] : cells)
            map->SetTile({x, y, 0}, tile);
        return root;
    }
    // The tile objects left after the frame's removals: name, position and scale.
    struct Shown {
        Vector3 position;
        Vector3 scale;
    };
    std::vector<Shown> Tiles(GameObject* root) {
        StepFrames(1);
        std::vector<Shown> shown;
        for (engine::MeshRenderer* mesh : root->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            engine::Transform* tile = mesh->transform()->parent();
            shown.push_back({tile->position(), tile->localScale()});
        }
        return shown;
    }
    // A far-off row of the same look, so that a small block has more than 10 of its kind.
    static std::vector<std::pair<int, int>> WithFarRow(std::vector<std::pair<int, int>> cells, int count) {
        for (int i = 0; i < count; ++i)
            cells.emplace_back(100 + 2 * i, 100);
        return cells;
    }
};

TEST_F(TilesOptimizationTest, ABlockBecomesOneTileAtItsCentreAndTheMapStopsDrawingItself) {
    GameObject* root =
        Map(WithFarRow({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 3));
    const TilesOptimization::Counts counts = TilesOptimization::OptimizeTiles();
    EXPECT_EQ(counts.before, 12u);
    EXPECT_EQ(counts.after, 4u);
    EXPECT_TRUE(HasLog("优化前: 12, 优化后: 4"));
    const std::vector<Shown> shown = Tiles(root);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].scale, Vector3(3, 3, 1));
    EXPECT_EQ(shown[0].position, Vector3(1.5f, 1.5f, 0));
    EXPECT_EQ(root->GetComponent<engine::TileMap>(), nullptr);
}

TEST_F(TilesOptimizationTest, TheFirstLooksDecideTheDirectionOfGrowth) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> cells;
        Vector3 anchorScale;
        size_t after;
    };
    const Case cases[] = {
        // A column of 4 with one equal tile to its right: down first, and the right column does not
        // join, since only one of its four cells holds the look.
        {"column", WithFarRow({{0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 3}}, 6), {1, 4, 1}, 8},
        // As many equal to the right as below: right first.
        {"tie", WithFarRow({{0, 1}, {1, 1}, {0, 0}}, 8), {2, 1, 1}, 10},
        // A row of 10 of a look never merges.
        {"rare",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}},
         {1, 1, 1},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = Map(c.cells);
        EXPECT_EQ(TilesOptimization::OptimizeTiles().after, c.after);
        const std::vector<Shown> shown = Tiles(root);
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&](const Shown& t) { return t.scale == c.anchorScale; }));
        engine::Object::DestroyImmediate(root);
    }
}

TEST_F(TilesOptimizationTest, RotatedTilesStretchOnTheirOwnAxesAndADoubledCellKeepsItsLook) {
    GameObject* root = GameObject::Create(TilesOptimization::kTileMapName);
    auto tile = [root](float x, float y, float angle, const char* name = "Rock") {
        GameObject* object = GameObject::Create(name, root->transform());
        object->transform()->SetPosition({x, y, 0});
        object->transform()->SetLocalEulerAngles({0, 0, angle});
        GameObject::Create(name, object->transform())->AddComponent<engine::MeshRenderer>();
        return object;
    };
    GameObject* anchor = tile(0.5f, 0.5f, 270);
    for (int i = 1; i < 3; ++i)
        tile(0.5f + float(i), 0.5f, 270);
    for (int i = 0; i < 9; ++i)
        tile(50.5f + 2 * float(i), 0.5f, 270);
    // The same cell again: it stays out of the grid and keeps its look.
    GameObject* doubled = tile(1.5f, 0.5f, 270);
    TilesOptimization::OptimizeTiles();
    StepFrames(1);
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->transform()->localScale(), Vector3(1, -3, 1)) << "width on y, sign opposite to x";
    EXPECT_EQ(anchor->transform()->position(), Vector3(1.5f, 0.5f, 0));
    EXPECT_EQ(doubled->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(TilesOptimizationTest, NoMapTheEditorAndTheComparisonSwitch) {
    TilesOptimization::Counts none = TilesOptimization::OptimizeTiles();
    EXPECT_EQ(none.before + none.after, 0u);
    EXPECT_TRUE(HasLog("优化前: 0, 优化后: 0"));

    GameObject* root = Map(WithFarRow({{0, 0}, {1, 0}}, 10));
    GameLauncher::GameMode = GameMode::LdEditLevel;
    TilesOptimization::OptimizeTiles();
    EXPECT_EQ(CountLogs("does nothing in the level editor", engine::LogLevel::Warning), 1);
    EXPECT_NE(root->GetComponent<engine::TileMap>(), nullptr) << "the editor's map stays";

    GameLauncher::GameMode = GameMode::PlayLevel;
    EXPECT_TRUE(TilesOptimization::CompareOptimizeTiles());
    EXPECT_EQ(Tiles(root).size(), 11u) << "the first call merges";
    EXPECT_FALSE(TilesOptimization::CompareOptimizeTiles()) << "the unmerged copy shows";
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(TilesOptimization::CompareOptimizeTiles());
    EXPECT_TRUE(root->activeSelf());
}

// The merged tiles, their unmerged copy and the map drawing itself, rasterised by the software
// renderer: the merge changes what is drawn, not what shows. Three looks in bands with holes; then
// a block of tile objects turned by 270 degrees, whose stretch runs along their own axes.
TEST_F(TilesOptimizationTest, MergedTilesShowAsTheUnmergedOnesPixelForPixel) {
    constexpr int kWidth = 320, kHeight = 180;
    ASSERT_TRUE(engine::RenderSystem::Get().UseSurface(kWidth, kHeight));
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({16, 9, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 9;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color::black();

    using Picture = engine::RenderSystem::Picture;
    std::vector<Picture> pictures;
    auto picture = [&] {
        ASSERT_TRUE(engine::RenderSystem::Get().RequestPicture(
            engine::Time::frameCount() + 1, [&](const Picture& shown) { pictures.push_back(shown); }));
        StepFrames(1);
    };
    auto lit = [](const Picture& p) {
        return size_t(std::count_if(p.pixels.begin(), p.pixels.end(),
                                    [](engine::Color32 c) { return c.r + c.g + c.b > 0; }));
    };
    auto differing = [](const Picture& a, const Picture& b) {
        size_t count = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            const engine::Color32 p = a.pixels[i], q = b.pixels[i];
            count += p.r != q.r || p.g != q.g || p.b != q.b;
        }
        return count;
    };
    // Seams between merged tiles may fall on other pixels: at most 0.1 % differ.
    const size_t allowed = size_t(kWidth * kHeight) / 1000;

    GameObject* root = GameObject::Create(TilesOptimization::kTileMapName);
    auto* map = root->AddComponent<engine::TileMap>();
    const std::shared_ptr<engine::Tile> kinds[] = {
        std::make_shared<engine::Tile>(engine::Tile{"Ground", engine::Color(0.6f, 0.4f, 0.2f, 1)}),
        std::make_shared<engine::Tile>(engine::Tile{"Grass", engine::Color(0.2f, 0.7f, 0.3f, 1)}),
        std::make_shared<engine::Tile>(engine::Tile{"Metal", engine::Color(0.5f, 0.55f, 0.7f, 1)})};
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x * 7 + y * 3) % 11 != 0)
                map->SetTile({x, y, 0}, kinds[size_t((x / 5 + y / 3) % 3)]);
    picture();
    GameLauncher::GameMode = GameMode::PlayLevel;
    ASSERT_TRUE(TilesOptimization::CompareOptimizeTiles());
    picture();
    EXPECT_LT(root->GetComponentsInChildren<engine::MeshRenderer>().size(), 200u) << "the tiles merged";
    ASSERT_FALSE(TilesOptimization::CompareOptimizeTiles());
    picture();
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_GT(lit(pictures[0]), size_t(kWidth * kHeight) / 2) << "the tiles cover most of the picture";
    EXPECT_LE(differing(pictures[1], pictures[2]), allowed) << "merged and the unmerged copy";
    EXPECT_LE(differing(pictures[0], pictures[2]), allowed) << "the unmerged copy and the map";

    engine::Object::DestroyImmediate(root);
    engine::Object::DestroyImmediate(GameObject::Find(TilesOptimization::kOriginalName));
    root = GameObject::Create(TilesOptimization::kTileMapName);
    auto rock = std::make_shared<engine::Material>();
    rock->SetColor(engine::Color(0.9f, 0.85f, 0.3f, 1));
    for (int y = 3; y < 5; ++y)
        for (int x = 2; x < 16; ++x) {
            GameObject* tile = GameObject::Create("Rock", root->transform());
            tile->transform()->SetPosition({float(x) + 0.5f, float(y) + 0.5f, 0});
            tile->transform()->SetLocalEulerAngles({0, 0, 270});
            GameObject::Create("Rock", tile->transform())
                ->AddComponent<engine::MeshRenderer>()
                ->SetSharedMaterial(rock);
        }
    picture();
    EXPECT_LT(TilesOptimization::OptimizeTiles().after, 28u);
    picture();
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_EQ(lit(pictures[3]), size_t(28 * 100)) << "ten pixels to the unit";
    EXPECT_LE(differing(pictures[3], pictures[4]), allowed) << "the turned block";
}

} // namespace
