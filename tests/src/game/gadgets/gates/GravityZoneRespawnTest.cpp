// A character coming back to life where a gravity zone is on: two fixture levels (a room
// whose right part is a zone on from the start, a deadly strip on its ceiling, the cat's check point
// inside the zone or left of it) played as level scenes with scripted keys, each run twice with one
// trace. After a death or a player reset the cat takes the zone on the first frame after it appears,
// and outside the zone it stands upright with its input unmirrored. A zone switched on or off while
// the cat stands in it turns the cat on the next frame.

#include "game/gadgets/gates/GravityZoneUnit.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platformer/GravityZone.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/gadgets/GadgetTemplates.h"
#include "support/LevelPlay.h"
#include "support/TestPaths.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

class GravityZoneRespawn : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::Install();
    }
    // The fixture level of that folder as a level scene.
    void Play(const std::string& folder) {
        const std::filesystem::path file =
            std::filesystem::path(ZURI_SOURCE_DIR) / "tests/fixtures/levels/Fixture" / folder / "main.zlv";
        LoadLevelFile(file, true);
    }
    bool StepUntilEvent(const std::string& name, size_t count, int64_t maxFrames) {
        return StepUntil([&] { return size_t(EventCount(name)) >= count; }, maxFrames);
    }
    static PlayerZuri* Cat() { return GameObject::FindObjectOfType<PlayerZuri>(); }
    static platformer::GravityZone* Zone() { return GameObject::FindObjectOfType<platformer::GravityZone>(); }

    // What the cat's gravity says on the first frame after a respawn.
    struct Seen {
        bool flipped = false;
        bool inZone = false;
        float angle = 0;
        bool mirrored = false;
        float y = 0;
    };
    static Seen Look() {
        const ZuriCharacterGravity* gravity = Cat()->characterGravity();
        return {gravity->IsFlipped, gravity->CurrentGravityZone.Get() == Zone(),
                Cat()->transform()->eulerAngles().z, gravity->ShouldReverseInput(),
                Cat()->transform()->position().y};
    }

    // The cat walks right from frame 40 into the zone, falls up and dies on the ceiling's strip; its
    // gravity when it died, on the first frame after its respawn and a second later.
    struct DeathSeen {
        Seen dead, back, later;
    };
    DeathSeen PlayDeath(const std::string& folder) {
        DeathSeen seen;
        RunTwice([&] {
            Play(folder);
            Keys("40 key down D\n");
            ASSERT_TRUE(StepUntilEvent("GameEvent.KillPlayer", 1, 300));
            seen.dead = Look();
            ASSERT_TRUE(StepUntilEvent("GameEvent.RespawnPlayer", 1, 200));
            StepFrames(1);
            seen.back = Look();
            StepFrames(64);
            seen.later = Look();
        });
        return seen;
    }

private:
};

TEST_F(GravityZoneRespawn, AfterADeathInsideTheZoneTheCatTakesItOnTheFirstFrameBack) {
    const DeathSeen seen = PlayDeath("GravityRespawn");
    EXPECT_TRUE(seen.dead.flipped) << "it died on the ceiling, inside the zone";
    EXPECT_TRUE(seen.back.flipped);
    EXPECT_TRUE(seen.back.inZone);
    EXPECT_NEAR(std::fabs(seen.back.angle), 180.0f, 1e-3f);
    EXPECT_TRUE(seen.later.flipped);
    EXPECT_GT(seen.later.y, 55) << "fallen up to the ceiling";
}

TEST_F(GravityZoneRespawn, AfterADeathInsideTheZoneTheCatBackOutsideItStandsUpright) {
    const DeathSeen seen = PlayDeath("GravityRespawnOutside");
    EXPECT_TRUE(seen.dead.flipped && seen.dead.inZone);
    EXPECT_FALSE(seen.back.flipped);
    EXPECT_FALSE(seen.back.inZone);
    EXPECT_NEAR(seen.back.angle, 0.0f, 1e-3f);
    EXPECT_FALSE(seen.back.mirrored) << "its input is not mirrored";
    EXPECT_FALSE(seen.later.flipped);
    EXPECT_LT(seen.later.y, 46) << "walking on the floor";
}

TEST_F(GravityZoneRespawn, AfterAPlayerResetOnTheCeilingTheCatTakesTheZoneAgain) {
    Seen before, back;
    RunTwice([&] {
        Play("GravityRespawn");
        // Let go of D in the air after the death's respawn, so that the cat stands on the ceiling
        // above its check point; then hold R past the reset's half second.
        Keys("40 key down D\n340 key up D\n420 key down R\n460 key up R\n");
        ASSERT_TRUE(StepUntilEvent("GameEvent.RespawnPlayer", 1, 400));
        ASSERT_TRUE(StepUntilEvent("GameEvent.ResetPlayer", 1, 200));
        before = Look();
        ASSERT_TRUE(StepUntilEvent("GameEvent.RespawnPlayer", 2, 100));
        StepFrames(1);
        back = Look();
    });
    EXPECT_TRUE(before.flipped && before.inZone);
    EXPECT_TRUE(back.flipped);
    EXPECT_TRUE(back.inZone);
    EXPECT_NEAR(std::fabs(back.angle), 180.0f, 1e-3f);
}

// A zone off by default around the cat standing on the floor: switched on, the cat falls up;
// switched off, it falls back down; each turn comes with the contact pass after the switch.
TEST_F(GravityZoneRespawn, AZoneSwitchedOnOrOffAroundTheCatTurnsItOnTheNextFrame) {
    UnitSettings::InitSingleton();
    PlaceWall(GridRect({-10, -2}, {20, -1}));
    PlaceWall(GridRect({-10, 10}, {20, 11}));
    auto* unit = dynamic_cast<GravityZoneUnit*>(Place(UnitType::GravityZone, GridRect({-4, 0}, {8, 9})));
    ASSERT_NE(unit, nullptr);
    unit->EnterPlayState();
    GravityTriggerZone* zone = unit->triggerZone.Get();
    PlayerZuri* cat = SpawnCat({2.5f, 0.45f, 0});
    ZuriCharacterGravity* gravity = cat->characterGravity();
    StepSeconds(0.5);
    ASSERT_FALSE(gravity->IsFlipped) << "off by default";

    zone->SetState(true);
    EXPECT_FALSE(gravity->IsFlipped) << "the turn waits for the contact pass";
    StepFrames(1);
    EXPECT_TRUE(gravity->IsFlipped);
    StepSeconds(1.5);
    EXPECT_GT(cat->transform()->position().y, 8) << "on the ceiling";

    zone->SetState(false);
    StepFrames(1);
    EXPECT_FALSE(gravity->IsFlipped);
    EXPECT_EQ(gravity->CurrentGravityZone.Get(), nullptr);
    StepSeconds(1.5);
    EXPECT_LT(cat->transform()->position().y, 1) << "back on the floor";
}

} // namespace
