// W01's map on a fresh slot, rendered headless and compared with the committed picture: L01 unlocked
// with its label and the marker on it, L02 and L03 locked without labels, B01 not drawn. Set
// ZURI_UPDATE_GOLDEN=1 to write a new picture after a deliberate change of the drawing.

#include "engine/render/RenderSystem.h"
#include "game/flow/worldmap/LevelMapScene.h"
#include "game/services/LevelMapSetting.h"
#include "support/EngineTest.h"
#include "support/GoldenPicture.h"

using namespace engine;

namespace {

class MapPicture : public engine::testing::EngineTest {};

TEST_F(MapPicture, W01OnAFreshSlotMatchesTheCommittedPicture) {
    LevelMapSetting::RegisterShipped();
    const LevelMapScene::Scan scan = LevelMapScene::ScanContent();
    ASSERT_FALSE(scan.maps.empty());
    LevelMapScene::Register(scan.maps.front());
    ASSERT_TRUE(RenderSystem::Get().UseSurface(640, 360));
    LoadSceneNow("Level Map W01");
    StepFrames(3);

    engine::testing::ExpectScreenMatchesGolden("map_w01_fresh.png", "map_w01_actual.png");
}

} // namespace
