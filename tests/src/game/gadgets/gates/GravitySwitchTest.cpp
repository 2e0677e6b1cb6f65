// Gravity switches: a zone on by its trigger state against "Default State", fading its look and
// switching its gravity objects (also for a cat standing in it), the exit sound muted at play entry,
// and the gravity point's reach from its width and range list.

#include "game/gadgets/gates/GravityGroundRackUnit.h"
#include "game/gadgets/gates/GravityPointUnit.h"
#include "game/gadgets/gates/GravityZoneUnit.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "support/LevelPlay.h"

using namespace engine;

namespace {

// Places gravity units in a test level and checks how their toggles and trigger state reach the
// gravity objects, the looks and a cat. A zone or rack is on while its trigger state differs from
// its default, so setting the state to true turns a default-on one off. The zone test sets its
// toggles, enters play, lets time pass for the fade and the cat, then resets and enters play
// again. The gravity point and rack tests work on the placed unit without entering play.
class GravitySwitchTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        UnitSettings::InitSingleton();
    }
};

TEST_F(GravitySwitchTest, ADefaultOnZoneIsOnUntilTriggeredAndAgainAfterAReset) {
    // Gives the cat a floor under the zone.
    PlaceWall(GridRect({0, 0}, {12, 0}));
    auto* unit = dynamic_cast<GravityZoneUnit*>(Place(UnitType::GravityZone, GridRect({2, 1}, {6, 8})));
    ASSERT_NE(unit, nullptr);
    unit->ToggleState(GravityZoneUnit::DEFAULT_STATE, 1);
    unit->ToggleState(GravityZoneUnit::MUTE_EXIT_SFX, 1);
    unit->EnterPlayState();
    GravityTriggerZone* zone = unit->triggerZone.Get();
    GameObject* gravity = zone->gravityGOs.front().Get();
    EXPECT_TRUE(gravity->activeSelf());
    EXPECT_EQ(EventCount("GameEvent.SetGravityZoneExitSFX"), 1);
    // The mute toggle being on is sent as "false", and it has to be the latest event at this
    // point, so the check comes before the cat is spawned.
    EXPECT_EQ(events().back().args, "false");
    PlayerZuri* cat = SpawnCat({4.5f, 1.5f, 0});
    // Long enough both for the fade to finish and for the cat inside to be turned.
    StepSeconds(0.5);
    EXPECT_NEAR(zone->Alpha(), 1, 1e-4f);
    EXPECT_TRUE(cat->characterGravity()->IsFlipped) << "the zone's gravity turns the cat";

    zone->SetState(true);
    // The gravity object goes off at once, while the look still has to fade.
    EXPECT_FALSE(gravity->activeSelf());
    StepSeconds(0.1);
    const float half = zone->Alpha();
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 1);
    // With the 0.1 s above this makes 0.25 s, by which the fade must have ended.
    StepSeconds(0.15);
    EXPECT_NEAR(zone->Alpha(), 0, 1e-4f);
    StepSeconds(1);
    EXPECT_FALSE(cat->characterGravity()->IsFlipped) << "its gravity returns";

    unit->ResetState();
    unit->EnterPlayState();
    EXPECT_TRUE(gravity->activeSelf());
    EXPECT_FALSE(zone->State());
}

TEST_F(GravitySwitchTest, GravityPointReachFromWidthAndRange) {
    auto* unit = dynamic_cast<GravityPointUnit*>(Place(UnitType::GravityPoint, GridRect({0, 0}, {2, 2})));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->range, 3);
    // Half the width plus the range: 1.5 + 3 = 4.5, and with range 1 below, 1.5 + 1 = 2.5.
    EXPECT_NEAR(unit->gravityPoint->DistanceOfEffect, 4.5f, 1e-5f);
    unit->ToggleState(GravityPointUnit::RANGE_LIST, 0);
    EXPECT_NEAR(unit->gravityPoint->DistanceOfEffect, 2.5f, 1e-5f);
    // An index past the list keeps the range, with a warning; the stored toggle stays.
    unit->ToggleState(GravityPointUnit::RANGE_LIST, 7);
    EXPECT_EQ(unit->range, 1);
    EXPECT_EQ(unit->GetToggleState(std::string(GravityPointUnit::RANGE_LIST)), 7);
    EXPECT_EQ(CountLogs("does not have"), 1);
    // The quick toggle wraps.
    unit->ToggleState(GravityPointUnit::RANGE_LIST, 4);
    // From index 4 the next step is 0, so 4 is the last entry of the list.
    unit->QuickToggle();
    EXPECT_EQ(unit->GetToggleState(std::string(GravityPointUnit::RANGE_LIST)), 0);
}

TEST_F(GravitySwitchTest, ARackShowsItsStateOnEveryTile) {
    auto* unit =
        dynamic_cast<GravityGroundRackUnit*>(Place(UnitType::GravityGroundRack, GridRect({0, 0}, {3, 0})));
    ASSERT_NE(unit, nullptr);
    GravityGroundRack* rack = unit->gravityGroundRack.Get();
    StepFrames(1);
    const auto slot = [&](Renderer* renderer) { return renderer->sharedMaterials()[0]; };
    std::vector<Renderer*> tiles = rack->switchMatRoot->GetComponentsInChildren<Renderer>();
    // Both ends of the rect count, so x 0 to 3 makes four tiles.
    ASSERT_EQ(tiles.size(), 4u);
    for (Renderer* tile : tiles)
        EXPECT_EQ(slot(tile), rack->inactiveMaterial);
    unit->ToggleState(GravityGroundRackUnit::DEFAULT_STATE, 1);
    StepFrames(1);
    // Collected again after the toggle, so the check does not rely on the earlier renderers still
    // being in use.
    tiles = rack->switchMatRoot->GetComponentsInChildren<Renderer>();
    for (Renderer* tile : tiles)
        EXPECT_EQ(slot(tile), rack->activeMaterial) << "on while its trigger is off";
    // Compares the whole material lists, not just the first slot.
    EXPECT_EQ(tiles.back()->sharedMaterials(), tiles.front()->sharedMaterials());
    rack->SetState(true);
    // No frame is stepped here: the state change must swap the material at once.
    EXPECT_EQ(slot(tiles.back()), rack->inactiveMaterial);
    // Narrower than tall, it stands.
    unit->SetAndUpdate_GridRect(GridRect({0, 0}, {0, 3}));
    EXPECT_NEAR(unit->visualRotation->transform()->localEulerAngles().z, 90, 1e-3f);
}

} // namespace
