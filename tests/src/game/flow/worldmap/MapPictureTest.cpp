// W01's map on a fresh slot, rendered headless and compared with the committed picture: L01 unlocked
// with its label and the marker on it, L02 and L03 locked without labels, B01 not drawn. Set
// ZURI_UPDATE_GOLDEN=1 to write a new picture after a deliberate change of the drawing.

#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "game/flow/worldmap/LevelMapScene.h"
#include "game/services/LevelMapSetting.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// As the engine's golden picture: a pixel differs when a channel is off by more than 8, and at most
// 0.5 % of the pixels may (font rasterisers of other versions move a few edge pixels).
constexpr int kChannelTolerance = 8;
constexpr double kMaxDifferingShare = 0.005;

class MapPicture : public engine::testing::EngineTest {};

TEST_F(MapPicture, W01OnAFreshSlotMatchesTheCommittedPicture) {
    LevelMapSetting::RegisterShipped();
    const LevelMapScene::Scan scan = LevelMapScene::ScanContent();
    ASSERT_FALSE(scan.maps.empty());
    LevelMapScene::Register(scan.maps.front());
    ASSERT_TRUE(RenderSystem::Get().UseSurface(640, 360));
    LoadSceneNow("Level Map W01");
    StepFrames(3);

    const fs::path golden = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/render/map_w01_fresh.png";
    const fs::path out = fs::temp_directory_path() / "zuri-golden";
    fs::create_directories(out);
    const fs::path actualFile = out / "map_w01_actual.png";
    std::string error;
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(actualFile, error)) << error;
    if (const char* update = std::getenv("ZURI_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        fs::copy_file(actualFile, golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << golden;
    }
    auto actual = Texture2D::LoadPNG(actualFile);
    auto expected = Texture2D::LoadPNG(golden);
    ASSERT_TRUE(actual && expected) << "no golden picture; run with ZURI_UPDATE_GOLDEN=1 once";
    ASSERT_EQ(actual->width(), expected->width());
    ASSERT_EQ(actual->height(), expected->height());
    int differing = 0;
    for (int y = 0; y < actual->height(); ++y)
        for (int x = 0; x < actual->width(); ++x) {
            const Color32 a = actual->GetPixel(x, y);
            const Color32 g = expected->GetPixel(x, y);
            differing += std::abs(a.r - g.r) > kChannelTolerance || std::abs(a.g - g.g) > kChannelTolerance ||
                                 std::abs(a.b - g.b) > kChannelTolerance ||
                                 std::abs(a.a - g.a) > kChannelTolerance
                             ? 1
                             : 0;
        }
    const double share = double(differing) / double(actual->width() * actual->height());
    EXPECT_LE(share, kMaxDifferingShare) << differing << " pixels differ; see " << actualFile;
}

} // namespace
