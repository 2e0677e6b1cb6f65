// The cat and the toast built from the shipped files: the assembled and separate modes set at once,
// weights, one death per life, the riding toast's share of the cat's gravity zones, the toast's
// visibility, playability and control, its cool-downs and its place tests.

#include "engine/core/Time.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/GravityZone.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

// Puts a cat and a toast from the level helpers on one floor, links them to each other and gives
// the toast control. The tests then call the characters' own methods directly and read back state,
// events and sounds, stepping frames where a result needs time.
class PlayerCharacters : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        // The block is centred at y = -0.5 and is 1 high, so its top lies at y = 0 and both
        // characters spawn just above it.
        MakeBlock("Floor", {0, -0.5f}, {60, 1});
        cat = SpawnCat(Vector3(0, 0.45f, 0));
        toast = SpawnToast(Vector3(5, 0.3f, 0));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
        // pointers without checking them again.
        ASSERT_NE(cat, nullptr);
        ASSERT_NE(toast, nullptr);
        // The link is set in both directions by hand: the cat reaches the toast it carries through
        // one pointer, the toast its cat through the other.
        cat->playerToast = toast;
        toast->playerZuri = cat;
        toast->SetInControl(true);
    }
    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
};

TEST_F(PlayerCharacters, TheAssembleStateIsSetAtOnceWithoutSoundOrEvent) {
    struct Case {
        int state;
        bool assembled, toastVisible, bounds;
        float walk, inAir;
    };
    // The order 1, 0, 2 makes the toast go hidden, visible and hidden again, so a mode that left
    // visibility as it was would fail. States 0 and 2 expect the same cat values and differ in
    // whether the toast shows.
    for (const Case& c : {Case{1, true, false, false, 24, 14}, Case{0, false, true, true, 12, 0},
                          Case{2, false, false, true, 12, 0}}) {
        cat->InitAssembleState(c.state);
        EXPECT_EQ(cat->IsAssembled, c.assembled) << c.state;
        EXPECT_EQ(toast->isVisible, c.toastVisible) << c.state;
        EXPECT_EQ(cat->characterLevelBounds()->enabled(), c.bounds) << c.state;
        EXPECT_EQ(cat->horizontalMovement()->WalkSpeed, c.walk) << c.state;
        EXPECT_EQ(cat->controller()->Parameters.SpeedAccelerationInAir, c.inAir) << c.state;
        EXPECT_TRUE(cat->horizontalMovement()->AbilityPermitted);
        // The cat weighs 3 and the toast 2, so the assembled cat carries 3 + 2 = 5. In state 2 the
        // toast is hidden too, yet its weight is not added.
        EXPECT_FLOAT_EQ(cat->Weight(), c.assembled ? 5.0f : 3.0f) << c.state;
    }
    EXPECT_TRUE(events().empty());
}

// Kill must do its work on the change to Dead and not on the call: two calls still give one event
// and one sound, and Respawn then leads back to Normal.
TEST_F(PlayerCharacters, ASecondKillOfTheDeadCatDoesNothing) {
    StepFrames(2);
    cat->Kill();
    cat->Kill();
    EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Dead);
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 1);
    EXPECT_EQ(SoundPosts("Play_sfx_die"), 1);
    cat->Respawn();
    EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Normal);
    EXPECT_FALSE(cat->controller()->PlatformMask.value == 0) << "the respawn turns collisions on";
}

TEST_F(PlayerCharacters, TheToastDiesOnceAnOrdinaryDeath) {
    StepFrames(2);
    toast->Kill();
    toast->Kill();
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Dead);
    // CouldRevive stays false, which marks this as a plain death and not one the toast may come
    // back from.
    EXPECT_FALSE(toast->CouldRevive);
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 1);
    EXPECT_EQ(SoundPosts("Play_sfx_die"), 1);
}

TEST_F(PlayerCharacters, AHiddenToastKeepsOnlyItsGravityAndNoCollisions) {
    StepFrames(2);
    toast->SetVisible(false);
    // The gravity ability is the one exception because the hidden toast still has to accept a
    // gravity zone from the cat it rides on.
    for (CharacterAbility* ability : toast->abilities())
        EXPECT_EQ(ability->enabled(), ability == toast->characterGravity()) << ability->TypeName();
    EXPECT_EQ(toast->controller()->PlatformMask.value, 0u);
    EXPECT_FALSE(toast->CharacterModel->activeSelf());
    toast->SetVisible(true);
    for (CharacterAbility* ability : toast->abilities())
        EXPECT_TRUE(ability->enabled()) << ability->TypeName();
    EXPECT_NE(toast->controller()->PlatformMask.value, 0u);
}

TEST_F(PlayerCharacters, SetPlayableRespawnsADisabledToastAndOnlyWakesAnEnabledOne) {
    StepFrames(2);
    // The toast is frozen but still enabled and alive here, so making it playable again just has
    // to lift the freeze.
    toast->SetPlayable(false);
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Frozen);
    toast->SetPlayable(true);
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Normal);
    toast->Kill();
    // The toast is now both dead and disabled. SetPlayable(true) has to enable it and respawn it,
    // since enabling alone would leave the condition at Dead.
    toast->SetEnabled(false);
    toast->SetPlayable(true);
    EXPECT_TRUE(toast->enabled());
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Normal) << "respawned";
}

TEST_F(PlayerCharacters, ControlDecidesImmutabilityAndTheToastsZone) {
    // The zone spans x from 3 to 7 and y from -1.7 to 2.3, so the toast stays inside it while it
    // settles on the floor at x = 5.
    GameObject* zoneObject = MakeBlock("Zone", {5, 0.3f}, {4, 4}, PlatformerLayers::TestBlock)->gameObject();
    zoneObject->GetComponent<phys2d::BoxCollider2D>()->SetIsTrigger(true);
    auto* zone = zoneObject->AddComponent<GravityZone>();
    StepFrames(2);
    toast->SetInControl(false);
    EXPECT_TRUE(toast->IsImmutable);
    // The test asks for the zone update explicitly after each change of control. Without control
    // the result is no zone, although the toast has not left the area.
    toast->UpdateGravityWhenControlChanged();
    EXPECT_EQ(toast->characterGravity()->CurrentGravityZone.Get(), nullptr);
    toast->SetInControl(true);
    EXPECT_FALSE(toast->IsImmutable);
    toast->UpdateGravityWhenControlChanged();
    EXPECT_EQ(toast->characterGravity()->CurrentGravityZone.Get(), zone);
    toast->SetInControl(false);
    toast->UpdateGravityWhenControlChanged();
    EXPECT_EQ(toast->characterGravity()->CurrentGravityZone.Get(), nullptr);
}

TEST_F(PlayerCharacters, TheAssembledCatHandsItsZoneToTheRidingToast) {
    // The zone is placed nowhere near the characters on purpose; it reaches them through the
    // direct calls below.
    auto* zone = GameObject::Create("Zone")->AddComponent<GravityZone>();
    StepFrames(2);
    cat->InitAssembleState(0);
    cat->SetGravityZone(zone);
    EXPECT_EQ(toast->characterGravity()->CurrentGravityZone.Get(), nullptr) << "separate: not handed on";
    cat->InitAssembleState(1);
    // The same zone is given to the cat a second time, now assembled. The toast must receive it
    // even though the cat was handed this zone before.
    cat->SetGravityZone(zone);
    EXPECT_EQ(toast->characterGravity()->CurrentGravityZone.Get(), zone) << "hidden, yet it takes it";
    cat->ExitGravityZone(zone);
    EXPECT_EQ(toast->characterGravity()->CurrentGravityZone.Get(), nullptr);
}

TEST_F(PlayerCharacters, TheToastsCoolDownsAndVelocities) {
    StepFrames(2);
    // Both cool-downs start in the same frame and end apart: the toaster one is over after two
    // frames, the pick-up one outlasts that but not a further 0.2 s.
    toast->ResetPickUpCD();
    toast->ResetEnterToasterCD();
    EXPECT_TRUE(toast->InPickUpCD());
    EXPECT_TRUE(toast->InEnterToasterCD());
    StepFrames(2);
    EXPECT_FALSE(toast->InEnterToasterCD()) << "two frames";
    EXPECT_TRUE(toast->InPickUpCD());
    StepSeconds(0.2);
    EXPECT_FALSE(toast->InPickUpCD());
    toast->UpdateMaxVelocity();
    EXPECT_EQ(toast->controller()->Parameters.MaxVelocity, Vector2(100, 40));
    // Dashing raises the vertical limit from 40 to 100, so a vertical dash is not cut down to the
    // ordinary fall limit. UpdateMaxVelocity must run after the state change to see it.
    toast->MovementState.ChangeState(MovementStates::Dashing);
    toast->UpdateMaxVelocity();
    EXPECT_EQ(toast->controller()->Parameters.MaxVelocity, Vector2(100, 100));
    EXPECT_FLOAT_EQ(toast->Weight(), 2.0f);
}

TEST_F(PlayerCharacters, TheToastsPlaceTests) {
    MakeBlock("Jelly", {10, 2}, {2, 2}, PlatformerLayers::JellyBlock);
    MakeBlock("OneWay", {-10, 2}, {2, 2}, PlatformerLayers::OneWayPlatforms);
    StepFrames(2);
    // The jelly covers x from 9 to 11 and y from 1 to 3. The first point lies inside it, the
    // second is 3 to the right of its edge.
    EXPECT_TRUE(toast->CheckInJelly(Vector3(10, 1.8f, 0)));
    EXPECT_FALSE(toast->CheckInJelly(Vector3(14, 2, 0)));
    EXPECT_TRUE(toast->TestOverlaping(Vector3(0, -0.5f, 0)));
    EXPECT_TRUE(toast->TestOverlaping(Vector3(-10, 1.8f, 0))) << "one-way platforms count";
    EXPECT_FALSE(toast->TestOverlaping(Vector3(0, 3, 0)));
    // Hiding the toast empties its PlatformMask, so an overlap test that used the live mask would
    // find nothing, even in the middle of the floor.
    toast->SetVisible(false);
    EXPECT_TRUE(toast->TestOverlaping(Vector3(0, -0.5f, 0))) << "collisions off: the saved mask";
}

} // namespace
