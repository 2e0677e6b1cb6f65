// The movement adjustments on the shipped cat against real colliders: friction's three regimes, the
// slow area, the developer two-player mode, the landing check, and a moving collider pushing the
// bodies ahead of it.

#include "engine/core/Time.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/characters/ColliderPushPlayer.h"
#include "game/characters/KittyController.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterFriction.h"
#include "game/characters/ZuriCharacterHorizontalMovement.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/KittyCharacterSpeedlaunch.h"
#include "game/characters/abilities/ZuriCharacterSwim.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <cmath>

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

class MovementAdjustments : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        MakeBlock("Floor", {0, -0.5f}, {80, 1});
    }
    // The two-player flag is static and outlives the test that sets it. Clearing it here covers
    // that test even when an assertion ends it early, so the next test starts with the mode off.
    void TearDown() override {
        ZuriCharacterHorizontalMovement::ToastInterupt = false;
        LevelPlayTest::TearDown();
    }
};

TEST_F(MovementAdjustments, FrictionDividesAboveOneAndLeavesZeroAndOneAlone) {
    for (float friction : {1.1f, 2.0f, 1.0f, 0.0f}) {
        SCOPED_TRACE(friction);
        PlayerZuri* cat = SpawnCat(Vector3(0, 5, 0));
        // Gravity and the walk are switched off so that friction is the only thing left to change
        // the horizontal force.
        cat->controller()->GravityActive(false);
        cat->horizontalMovement()->PermitAbility(false);
        auto* damp = cat->abilityNode->AddComponent<ZuriCharacterFriction>();
        damp->friction = friction;
        // The ability is held back until the force has been seen at 10 after two frames; any later
        // change can then be put down to friction.
        damp->PermitAbility(false);
        // The friction was added after the cat was spawned, so the ability list has to be gathered
        // again to take it in.
        cat->CacheAbilities();
        cat->controller()->SetHorizontalForce(10);
        StepFrames(2);
        ASSERT_FLOAT_EQ(cat->controller()->ForcesApplied.x, 10.0f);
        damp->PermitAbility(true);
        float expected = 10;
        // Friction 2 divides once a frame: 10 becomes 5, 2.5, 1.25 and 0.625. At 1 and at 0 the
        // expected value stays 10, so a friction of zero must not divide at all.
        for (int frame = 0; frame < 4; ++frame) {
            StepFrames(1);
            if (friction > 1)
                expected /= friction;
            EXPECT_NEAR(cat->controller()->ForcesApplied.x, expected, 1e-4f) << frame;
        }
        Object::DestroyImmediate(cat->gameObject());
    }
}

TEST_F(MovementAdjustments, ASlowAreaSlowsTheWalkUntilLeft) {
    // Covers x -2 to 2 and y -1 to 3, so the cat is inside it from its first frame.
    phys2d::BoxCollider2D* area = MakeBlock("Slow", {0, 1}, {4, 4}, PlatformerLayers::Props);
    area->SetIsTrigger(true);
    area->gameObject()->tag = "Slow Area";
    PlayerZuri* cat = SpawnCat(Vector3(0, 0.45f, 0));
    StepFrames(2);
    EXPECT_FLOAT_EQ(cat->horizontalMovement()->AbilityMovementSpeedMultiplier, 0.2f);
    // The collider stays over the cat and only the tag changes, so the tag has to be read again
    // while the overlap lasts; full speed returns one frame later.
    area->gameObject()->tag = "Untagged";
    StepFrames(1);
    EXPECT_FLOAT_EQ(cat->horizontalMovement()->AbilityMovementSpeedMultiplier, 1.0f);
    area->gameObject()->tag = "Slow Area";
    // The reverse case: the tag is right again, but the area now covers x 8 to 12 and no longer
    // touches the cat.
    area->transform()->SetPosition(Vector3(10, 1, 0));
    StepFrames(1);
    EXPECT_FLOAT_EQ(cat->horizontalMovement()->AbilityMovementSpeedMultiplier, 1.0f);
}

TEST_F(MovementAdjustments, TheToastsJumpButtonsWalkOnlyTheAssembledCatInTwoPlayerMode) {
    ZuriCharacterHorizontalMovement::ToastInterupt = true;
    GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    PlayerZuri* cat = SpawnCat(Vector3(0, 0.45f, 0));
    PlayerToast* toast = SpawnToast(Vector3(20, 0.3f, 0));
    // The toast is linked before the assemble state is set, and it is spawned 20 units away so
    // that the two begin as separate bodies.
    cat->playerToast = toast;
    cat->InitAssembleState(0);
    input::ScriptedInputBackend script;
    // Two presses, one for each phase: the first falls within the forty frames spent separate, the
    // second within the forty spent assembled. The second is never released, so the walk lasts to
    // the end.
    script.Key(10, "U", true);
    script.Key(40, "U", false);
    script.Key(50, "U", true);
    StepFrames(40);
    EXPECT_NEAR(cat->transform()->position().x, 0.0f, 1e-4f) << "separate: not moved";
    cat->InitAssembleState(1);
    StepFrames(40);
    EXPECT_LT(cat->transform()->position().x, -3.0f) << "assembled: walked left";
}

TEST_F(MovementAdjustments, TheLandingLeavesADashAloneAndCrouchesAResizedBody) {
    struct Case {
        MovementStates before;
        bool resized;
        MovementStates after;
    };
    // Only a walking body has its state changed by the landing: to idle at normal size and to
    // crouching when resized. A dash and a swim must come through unchanged.
    for (const Case& c : {Case{MovementStates::Walking, false, MovementStates::Idle},
                          Case{MovementStates::Walking, true, MovementStates::Crouching},
                          Case{MovementStates::Dashing, false, MovementStates::Dashing},
                          Case{MovementStates::SwimmingIdle, false, MovementStates::SwimmingIdle}}) {
        SCOPED_TRACE(int(c.after));
        // Spawned at y 2 with a half height of 0.45, the cat has 1.55 to fall, which leaves time
        // to set state, slow fall and size before it touches the floor.
        PlayerZuri* cat = SpawnCat(Vector3(30, 2, 0));
        StepFrames(1);
        // Out of jelly the swim would end a swim at once; only the walking's landing is looked at here.
        if (ZuriCharacterSwim* swim = cat->swim())
            swim->PermitAbility(false);
        // A dash set by hand has no launch behind it: the dash would end it at once.
        if (KittyCharacterSpeedlaunch* launch = cat->speedLaunch())
            launch->PermitAbility(false);
        cat->MovementState.ChangeState(c.before);
        // Any value other than zero would do as a start; it lets the check after the landing tell
        // a cleared slow fall from one that was never set.
        cat->controller()->SlowFallFactor = 0.9f;
        if (c.resized)
            cat->kittyController()->ExtentColliderBelow(0.1f);
        ASSERT_TRUE(StepUntil([&] { return cat->controller()->State.JustGotGrounded; }, 120));
        // The abilities read the landing in the next frame's main pass.
        StepFrames(1);
        EXPECT_EQ(cat->MovementState.CurrentState, c.after);
        // The slow fall is looked at only where the landing changed the state, which is the two
        // walking cases.
        if (c.after != c.before) {
            EXPECT_EQ(cat->controller()->SlowFallFactor, 0.0f) << "the landing ends the slow fall";
        }
        Object::DestroyImmediate(cat->gameObject());
    }
}

// Moves its object by a fixed step every frame, before the pusher looks.
class Stepper : public Behaviour {
public:
    static constexpr int ExecutionOrder = -10;
    Vector3 step;
    void Update() override { transform()->SetPosition(transform()->position() + step); }
};

TEST_F(MovementAdjustments, AMovingColliderPushesTheBodyAheadAndNeverPulls) {
    PlayerZuri* cat = SpawnCat(Vector3(0, 0.45f, 0));
    StepFrames(2);
    phys2d::BoxCollider2D* box = MakeBlock("Pusher", {-0.9f, 0.45f}, {1, 0.9f}, PlatformerLayers::Props);
    auto* stepper = box->gameObject()->AddComponent<Stepper>();
    auto* push = box->gameObject()->AddComponent<ColliderPushPlayer>();
    // Set before the first frame is stepped, so the pusher has its collider from its first look
    // onwards.
    push->mainCollider = box;
    stepper->step = Vector3(0.05f, 0, 0);
    StepFrames(1);
    // A push needs the distance moved since the frame before, and on the first look there is no
    // earlier position to compare with, although the box has already moved 0.05.
    EXPECT_NEAR(cat->transform()->position().x, 0.0f, 1e-4f) << "the first frame only records";
    for (int frame = 1; frame <= 5; ++frame) {
        StepFrames(1);
        // The collider's step is passed on in full each frame, so after three pushing frames the
        // cat stands at 0.15.
        EXPECT_NEAR(cat->transform()->position().x, 0.05f * float(frame), 1e-4f) << frame;
    }
    // Read before the box turns back, at about 0.25 after five pushes. Five steps the other way
    // would bring the cat back to 0 if it were pulled along.
    const float x = cat->transform()->position().x;
    stepper->step = Vector3(-0.05f, 0, 0);
    StepFrames(5);
    EXPECT_NEAR(cat->transform()->position().x, x, 1e-4f) << "moving away does not pull";
}

} // namespace
