// The cat's state record against real colliders: the once-per-frame wall ray and the ray table, the
// timed gravity freeze, the early pass's clears and edge flags, the landing sound and its mute, the
// wall-climb start and end, and the gravity flip while climbing.

#include "game/characters/PlayerZuriState.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platformer/CharacterAbility.h"
#include "game/characters/PlayerZuri.h"
#include "game/services/ZuriSFX.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

#include <string>

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

// Builds a bare cat without any level: a kinematic unit box, its controller, the landing sound and
// one child node with the abilities. PlayerZuri is added last and handed that node, because the
// abilities sit on the child and not on the root.
Template CatTemplate() {
    return Template{"Cat", [](GameObject& root) {
                        root.SetLayer(PlatformerLayers::Player);
                        root.tag = "Player";
                        root.AddComponent<phys2d::BoxCollider2D>()->SetSize(Vector2(1, 1));
                        root.AddComponent<phys2d::Rigidbody2D>()->bodyType =
                            phys2d::RigidbodyType2D::Kinematic;
                        auto* body = root.AddComponent<KittyController>();
                        body->OneWayPlatformMask = LayerMask::Of(PlatformerLayers::OneWayPlatforms);
                        // The one-way layer is part of the platform mask. When the ground ray
                        // passes through a one-way floor in the ray table, that comes from the
                        // ray's own choice of layers and not from this mask.
                        body->PlatformMask =
                            LayerMask::Of(PlatformerLayers::Platforms) | body->OneWayPlatformMask;
                        // The ray table asks for the ground again after CollisionsOff, and the
                        // answer then rests on this copy.
                        body->SavedPlatformMask = body->PlatformMask;
                        root.AddComponent<ZuriSFX>()->kittyLand.eventName = "Play_sfx_kitty_land";
                        GameObject* node = GameObject::Create("Abilities", root.transform());
                        node->AddComponent<CharacterHorizontalMovement>();
                        node->AddComponent<ZuriCharacterGravity>();
                        auto* cat = root.AddComponent<PlayerZuri>();
                        cat->abilityNode = node;
                        cat->AdditionalAbilityNodes = {node};
                    }};
}

// Marks a jump in its main pass, as the jump abilities do, once when armed.
class JumpNow : public CharacterAbility {
public:
    bool armed = false;
    void ProcessAbility() override {
        // The flag is dropped after the pass, so arming it before a step marks a jump in exactly
        // that frame and in none after it.
        if (armed)
            static_cast<PlayerZuri*>(character())->ZuriState()->JumpThisFrame();
        armed = false;
    }
};

class PlayerZuriStateTest : public engine::testing::EngineTest {
protected:
    PlayerZuri* Spawn(Vector3 at) {
        GameObject* object = Instantiate(CatTemplate(), at, Quaternion::identity());
        return object->GetComponent<PlayerZuri>();
    }
    // Counts the posts of one event since the log was last cleared. The number is a running total,
    // so "no new sound" shows as an unchanged count, not as zero.
    static int Posts(const std::string& name) {
        int count = 0;
        for (const audio::SoundEventRecord& record : audio::SoundEngine::Get().log())
            count += record.operation == "post" && record.name == name;
        return count;
    }
};

TEST_F(PlayerZuriStateTest, TheDiagonalWallRayIsCastOncePerFrameWhateverSideIsAsked) {
    // The wall covers x 0.6 to 0.8 and the cat's right side is at 0.5, which leaves a gap of 0.1
    // on the right and nothing on the left.
    MakeBlock("Wall", Vector2(0.7f, -0.5f), Vector2(0.2f, 2));
    PlayerZuri* cat = Spawn(Vector3(0, 0, 0));
    cat->controller()->GravityActive(false);
    StepFrames(1);
    PlayerZuriState* record = cat->ZuriState();
    // The left is asked first, so the frame's one ray goes left and misses. The question about the
    // right then gets that stored miss although a wall stands there.
    EXPECT_FALSE(record->TestForWall(false));
    EXPECT_FALSE(record->TestForWall(true)) << "the second call of the frame answers the first one's hit";
    StepFrames(1);
    // A new frame casts a new ray, this time to the right. Its hit is also the answer for the
    // left, where there is no wall.
    EXPECT_TRUE(record->TestForWall(true));
    EXPECT_TRUE(record->TestForWall(false));
}

// The rows close in on the two ray lengths. A floor 0.25 below the box is hit and one 0.35 below
// is not; a wall 0.5 to the side is hit and one 0.7 away is not. Changing a ray length past one of
// these bounds fails a row.
TEST_F(PlayerZuriStateTest, RayLengthsAndTheSolidMask) {
    struct Case {
        const char* what;
        Vector2 wallCenter;
        int layer;
        bool groundHits;
        bool harderHits;
    };
    // The cat's box spans −0.5..0.5; rays start on its sides.
    const Case cases[] = {
        {"floor 0.25 below", Vector2(0, -0.75f - 0.5f), PlatformerLayers::Platforms, true, false},
        {"floor 0.35 below", Vector2(0, -0.85f - 0.5f), PlatformerLayers::Platforms, false, false},
        {"one-way floor", Vector2(0, -0.75f - 0.5f), PlatformerLayers::OneWayPlatforms, false, false},
        {"wall 0.5 right", Vector2(1.0f + 0.5f, 0), PlatformerLayers::Platforms, false, true},
        {"wall 0.7 right", Vector2(1.2f + 0.5f, 0), PlatformerLayers::Platforms, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        phys2d::BoxCollider2D* block = MakeBlock("Block", c.wallCenter, Vector2(1, 1), c.layer);
        PlayerZuri* cat = Spawn(Vector3(0, 0, 0));
        // Without gravity the cat stays at the origin through the step, so the gaps in the table
        // are still exact when the rays are cast.
        cat->controller()->GravityActive(false);
        StepFrames(1);
        PlayerZuriState* record = cat->ZuriState();
        EXPECT_EQ(static_cast<bool>(record->TestForGround()), c.groundHits);
        EXPECT_EQ(static_cast<bool>(record->TestForWallHarder(true)), c.harderHits);
        // The same ground answer is expected with collisions off, for the rows that miss as well
        // as for those that hit.
        cat->controller()->CollisionsOff();
        EXPECT_EQ(static_cast<bool>(record->TestForGround()), c.groundHits)
            << "the saved mask while collisions are off";
        // Both objects go at once, since the next row builds its block and cat around the same
        // origin with no frame in between.
        GameObject::DestroyImmediate(block->gameObject());
        GameObject::DestroyImmediate(cat->gameObject());
    }
}

TEST_F(PlayerZuriStateTest, AFreezeRenewedWithinItsTimeEndsAfterTheNewerOneAndACancelLeavesGravityOff) {
    PlayerZuri* cat = Spawn(Vector3(0, 10, 0));
    StepFrames(1);
    PlayerZuriState* record = cat->ZuriState();
    record->FreezeForAWhile(0.2f);
    StepSeconds(0.1);
    // The first freeze would end 0.1 s after this call. Gravity must stay off for the full 0.2 s
    // counted from here, so the older timer may not end the newer freeze.
    record->FreezeForAWhile(0.2f);
    const float renewed = Time::time();
    ASSERT_TRUE(StepUntil([&] { return cat->controller()->GravityActive(); }, 64));
    // The tolerance is one and a half frames of 1/64 s, because gravity can come back only on a
    // frame boundary.
    EXPECT_NEAR(Time::time() - renewed, 0.2f, 1.5f / 64);

    record->FreezeForAWhile(0.2f);
    // Cancelling drops the timer but does not hand gravity back. Half a second is well past the
    // 0.2 s, and gravity is still off, so whoever cancels has to switch it on again.
    record->CancelFreezeToken();
    StepSeconds(0.5);
    EXPECT_FALSE(cat->controller()->GravityActive());
}

TEST_F(PlayerZuriStateTest, TheLandingSoundComesInTheNextLatePassUnlessMuted) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    PlayerZuri* cat = Spawn(Vector3(0, 3.5f, 0));
    audio::SoundEngine::Get().ClearLog();
    ASSERT_TRUE(StepUntil([&] { return cat->controller()->State.JustGotGrounded; }, 200));
    // The landing frame itself is still silent. The late pass of the following frame posts the
    // sound, and the five frames after that must not repeat it.
    EXPECT_EQ(Posts("Play_sfx_kitty_land"), 0);
    StepFrames(1);
    EXPECT_EQ(Posts("Play_sfx_kitty_land"), 1);
    StepFrames(5);
    EXPECT_EQ(Posts("Play_sfx_kitty_land"), 1);

    cat->ZuriState()->MuteSFXForAWhile(1);
    // Lifting the cat to y = 2 puts its feet 1.5 above the floor, so there is a second real
    // landing. It has to come within the 1 s mute to prove anything.
    cat->controller()->SetTransformPosition(Vector2(0, 2));
    ASSERT_TRUE(StepUntil([&] { return cat->controller()->State.JustGotGrounded; }, 200));
    StepFrames(2);
    EXPECT_EQ(Posts("Play_sfx_kitty_land"), 1);
}

TEST_F(PlayerZuriStateTest, TheEarlyPassClearsTheFrameFlagsAndKeepsTheCeilingTouch) {
    MakeBlock("Ceiling", Vector2(0, 1.5f), Vector2(40, 1));
    PlayerZuri* cat = Spawn(Vector3(0, 0, 0));
    StepFrames(1);
    PlayerZuriState* record = cat->ZuriState();
    // The ceiling's underside is at y = 1 and the cat's top at 0.5, so a push upwards closes the
    // half unit within a few frames.
    cat->controller()->SetVerticalForce(20);
    ASSERT_TRUE(StepUntil([&] { return record->JustCollideAbove; }, 64));
    // There is no floor here. After a second the cat has fallen away from the ceiling, so the flag
    // is not being held up by a lasting touch.
    StepSeconds(1);
    EXPECT_TRUE(record->JustCollideAbove) << "never cleared";

    // The flags are raised between two frames, so the passes of the next step are what must clear
    // them. JumpThisFrame sets the lasting IsJumping as well as the flag for the frame.
    record->JumpThisFrame();
    record->EnterDashingThisFrame = true;
    record->DisassembleThisFrame = true;
    EXPECT_TRUE(record->IsJumping);
    StepFrames(1);
    EXPECT_FALSE(record->JumpHappenedThisFrame);
    EXPECT_FALSE(record->DisassembleThisFrame);
    EXPECT_FALSE(record->EnterDashingThisFrame) << "cleared by the late pass";
}

TEST_F(PlayerZuriStateTest, AFrameAfterAJumpMakesNoEdgeFlagsButItsLandingStillClearsJumping) {
    for (const bool jumped : {false, true}) {
        SCOPED_TRACE(jumped ? "after a jump" : "no jump");
        GameObject* wall = MakeBlock("Wall", Vector2(1.0f, 0), Vector2(0.2f, 6))->gameObject();
        PlayerZuri* cat = Spawn(Vector3(0.3f, 0, 0));
        cat->controller()->GravityActive(false);
        auto* jump = cat->abilityNode->AddComponent<JumpNow>();
        // The ability is added after the spawn, so the cat has to gather its abilities again
        // before the first step, or the armed jump would not be run.
        cat->CacheAbilities();
        StepFrames(1);
        PlayerZuriState* record = cat->ZuriState();
        // A dash with its launch direction to the right is what turns a new touch on the right
        // into an attempt to leave the dash.
        cat->MovementState.ChangeState(MovementStates::Dashing);
        record->SpeedLaunchDirection = Direction::RIGHT;
        // The gap to the wall is 0.1 and 30 units a second cover about 0.47 in a frame, so the
        // touch falls in the same frame as the armed jump.
        cat->controller()->SetForce(Vector2(30, 0));
        jump->armed = jumped;
        StepFrames(1);
        ASSERT_TRUE(cat->controller()->State.IsCollidingRight);
        StepFrames(1);
        // The flag is read one frame after the touch. It is raised without a jump and held back
        // when the frame of the touch was also a jump's frame.
        EXPECT_EQ(record->AttemptExitDashingThisFrame, !jumped);
        GameObject::DestroyImmediate(wall);
        GameObject::DestroyImmediate(cat->gameObject());
    }

    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    PlayerZuri* cat = Spawn(Vector3(0, 0.6f, 0));
    auto* jump = cat->abilityNode->AddComponent<JumpNow>();
    cat->CacheAbilities();
    StepFrames(1);
    PlayerZuriState* record = cat->ZuriState();
    // The feet are 0.1 above the floor and this speed covers about 0.31 in a frame, so the landing
    // and the armed jump share one frame.
    cat->controller()->SetForce(Vector2(0, -20));
    record->IsFloating = true;
    jump->armed = true;
    StepFrames(1);
    ASSERT_TRUE(cat->controller()->State.JustGotGrounded);
    ASSERT_TRUE(record->IsJumping);
    // The frame after the jump skips the edge flags but must still handle the landing, or the cat
    // would stand on the floor marked as jumping and floating.
    StepFrames(1);
    EXPECT_FALSE(record->IsJumping);
    EXPECT_FALSE(record->IsFloating);
}

TEST_F(PlayerZuriStateTest, WallClimbStartsOnlyOnScratchersAndNotRetestedTheFrameAfterAClimb) {
    phys2d::BoxCollider2D* wall = MakeBlock("Wall", Vector2(0.7f, -0.5f), Vector2(0.2f, 2));
    PlayerZuri* cat = Spawn(Vector3(0, 0, 0));
    cat->controller()->GravityActive(false);
    StepFrames(1);
    PlayerZuriState* record = cat->ZuriState();
    EXPECT_FALSE(record->SetWallClimbing(true)) << "an untagged wall";
    // The wall ray is cast once per frame, so the new tag is asked about in a fresh frame.
    StepFrames(1);
    // The tag must be spelled exactly like this. With it, the wall refused a frame ago is climbed.
    wall->gameObject()->tag = "Scracher";
    EXPECT_TRUE(record->SetWallClimbing(true));
    EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::LedgeHanging);
    EXPECT_TRUE(record->EnterWallClimbingThisFrame);
    EXPECT_FALSE(cat->controller()->GravityActive());
    EXPECT_FALSE(cat->horizontalMovement()->AbilityPermitted);

    record->SetWallClimbDirection(Direction::UP);
    // A flip while climbing turns the climb direction over, here up to down, and leaves a flag for
    // the frame.
    record->ProcessWhenGravityFlipped();
    EXPECT_EQ(record->wallClimbDirection, Direction::DOWN);
    EXPECT_TRUE(record->GravityFlippedThisFrame);

    // This step lets a late pass see the cat climbing, which the last check depends on.
    StepFrames(1);
    record->SetWallClimbing(false);
    EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::Idle);
    // Ending the climb gives back Idle and gravity but keeps the last climb direction.
    EXPECT_EQ(record->wallClimbDirection, Direction::DOWN);
    EXPECT_TRUE(cat->controller()->GravityActive());
    // Still climbing at the last late pass: the wall is not tested again.
    wall->gameObject()->tag = "Untagged";
    // No frame has passed since the climb ended, so the cat climbs again at once although the wall
    // has lost its tag.
    EXPECT_TRUE(record->SetWallClimbing(true));
}

TEST_F(PlayerZuriStateTest, TheCatsSpeedsFollowItsModeAndItsMovementState) {
    PlayerZuri* cat = Spawn(Vector3(0, 0, 0));
    StepFrames(1);
    struct Case {
        bool assembled;
        MovementStates movement;
        float walk;
        float inAir;
        Vector2 maxVelocity;
    };
    const Case cases[] = {{false, MovementStates::Idle, 12, 0, Vector2(100, 30)},
                          {true, MovementStates::Idle, 24, 14, Vector2(100, 30)},
                          {true, MovementStates::Dashing, 24, 14, Vector2(100, 100)}};
    for (const Case& c : cases) {
        cat->IsAssembled = c.assembled;
        cat->MovementState.ChangeState(c.movement);
        // No frame runs inside the loop, so the three updates are called by hand after the mode
        // and the state are set. Assembling doubles the walk speed from 12 to 24, while dashing
        // lifts just the vertical limit from 30 to 100.
        cat->UpdateWalkSpeed();
        cat->UpdateInAirSpeed();
        cat->UpdateMaxVelocity();
        EXPECT_EQ(cat->horizontalMovement()->WalkSpeed, c.walk);
        EXPECT_EQ(cat->horizontalMovement()->MovementSpeed, c.walk);
        EXPECT_EQ(cat->controller()->Parameters.SpeedAccelerationInAir, c.inAir);
        EXPECT_EQ(cat->controller()->Parameters.MaxVelocity, c.maxVelocity);
    }
    EXPECT_TRUE(cat->IsPlayer());
    cat->PlayerID = "Player2";
    EXPECT_FALSE(cat->IsPlayer());
}

} // namespace
