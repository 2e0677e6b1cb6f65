// The toast's state record against real colliders: its own four rays, the stop, turn and hang on a
// wall (none on glass), the landing pushed clear of a wall, the silent first landing of a toast out of
// control, a turning ceiling that keeps the fall, and a launch frame without edges.

#include "game/characters/PlayerToastState.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/characters/PlayerToast.h"
#include "game/services/ZuriSFX.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

#include <string>

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

// Builds a small toast in code: a 1 by 1 box, a kinematic body, the controller, the sound
// component and PlayerToast. No ability is added, so the wall and landing behaviour seen here does
// not depend on one.
Template ToastTemplate() {
    return Template{"Toast", [](GameObject& root) {
                        root.SetLayer(PlatformerLayers::Player);
                        root.AddComponent<phys2d::BoxCollider2D>()->SetSize(Vector2(1, 1));
                        // A kinematic body is not moved by the physics forces, which leaves the
                        // motion to the controller.
                        root.AddComponent<phys2d::Rigidbody2D>()->bodyType =
                            phys2d::RigidbodyType2D::Kinematic;
                        auto* body = root.AddComponent<ToastController>();
                        body->PlatformMask = LayerMask::Of(PlatformerLayers::Platforms);
                        // The saved mask repeats the live one so that restoring collisions gives
                        // back the same layers.
                        body->SavedPlatformMask = body->PlatformMask;
                        auto* sfx = root.AddComponent<ZuriSFX>();
                        // The event names are filled in here because the tests recognise a sound
                        // in the log by its name.
                        sfx->toastSlapIntoWall.eventName = "Play_sfx_toast_slap_into_wall";
                        sfx->toastLandOnWall.eventName = "Play_sfx_toast_land_on_wall";
                        root.AddComponent<PlayerToast>()->inControl = true;
                    }};
}

// Spawns the code-built toast and counts sounds in the engine's log. A test spawns, sets a speed,
// steps until the state record or the controller shows the contact it waits for, then checks what
// followed.
class PlayerToastStateTest : public engine::testing::EngineTest {
protected:
    PlayerToast* Spawn(Vector3 at) {
        auto* toast = Instantiate(ToastTemplate(), at, Quaternion::identity())->GetComponent<PlayerToast>();
        // One frame lets the new components start; the log is cleared afterwards, so sounds from
        // the start are not counted.
        StepFrames(1);
        audio::SoundEngine::Get().ClearLog();
        return toast;
    }
    static int Posts(const std::string& name) {
        int count = 0;
        for (const audio::SoundEventRecord& record : audio::SoundEngine::Get().log())
            count += record.operation == "post" && record.name == name;
        return count;
    }
};

TEST_F(PlayerToastStateTest, FlyingIntoAWallStopsTurnsHangsAndLandsPushedClear) {
    // Both passes use the same scene; the tag alone decides whether the toast hangs on the wall
    // after the hit.
    for (const bool glass : {false, true}) {
        SCOPED_TRACE(glass ? "glass" : "wall");
        GameObject* floor = MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1))->gameObject();
        // The wall's left face is at x = 4, so the toast, 0.5 wide on each side of its centre, is
        // stopped near x = 3.5.
        GameObject* wall = MakeBlock("Wall", Vector2(4.5f, 5), Vector2(1, 10))->gameObject();
        if (glass)
            wall->tag = "Glass";
        PlayerToast* toast = Spawn(Vector3(0, 6, 0));
        PlayerToastState* record = toast->ToastState();
        toast->controller()->SetForce(Vector2(10, 0));
        ASSERT_TRUE(StepUntil([&] { return record->HitObstacleThisFrame; }, 64));
        EXPECT_TRUE(record->JustCollideRight);
        EXPECT_FALSE(toast->IsFacingRight);
        EXPECT_EQ(toast->controller()->Speed().x, 0);
        EXPECT_EQ(Posts("Play_sfx_toast_slap_into_wall"), 1);
        // Counts the frames without gravity after the hit. The cap of 100 ends the loop if gravity
        // never comes back. On a plain wall 13 frames are expected, about 0.2 s at 64 frames a
        // second; on glass gravity is never off.
        int off = 0;
        while (!toast->controller()->GravityActive() && off < 100) {
            ++off;
            StepFrames(1);
        }
        EXPECT_EQ(off, glass ? 0 : 13);

        // Taken after the hang, when the toast drops straight down beside the wall. Landing moves
        // it one width away from the wall, from about 3.5 to about 2.5.
        const float before = toast->transform()->position().x;
        ASSERT_TRUE(StepUntil([&] { return toast->controller()->State.JustGotGrounded; }, 200));
        // The push, the Idle state and the landing sound are looked at one frame after the
        // grounded edge.
        StepFrames(1);
        EXPECT_EQ(toast->MovementState.CurrentState, MovementStates::Idle);
        EXPECT_NEAR(toast->transform()->position().x, before - 1, 1e-3f) << "pushed clear by its width";
        EXPECT_EQ(toast->transform()->position().z, 0);
        EXPECT_EQ(Posts("Play_sfx_toast_land_on_wall"), 1);
        // Everything is destroyed at once, so the next pass does not meet this pass's wall or
        // floor.
        GameObject::DestroyImmediate(floor);
        GameObject::DestroyImmediate(wall);
        GameObject::DestroyImmediate(toast->gameObject());
    }
}

TEST_F(PlayerToastStateTest, AToastOutOfControlLandsSilentlyOnceAfterAReset) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    PlayerToast* toast = Spawn(Vector3(0, 2, 0));
    // The template puts the toast in control, so control is taken away before the land count is
    // reset and the first landing is counted.
    toast->inControl = false;
    toast->ToastState()->ResetLandCount();
    // The log is not cleared between the two drops: the first landing after the reset adds no
    // sound, the second adds one, giving totals of 0 and 1.
    for (const int expected : {0, 1}) {
        // Lifting the toast back to height 2 gives it a fresh fall and so a second grounded edge.
        toast->controller()->SetTransformPosition(Vector2(0, 2));
        ASSERT_TRUE(StepUntil([&] { return toast->controller()->State.JustGotGrounded; }, 200));
        StepFrames(1);
        EXPECT_EQ(Posts("Play_sfx_toast_land_on_wall"), expected);
    }
}

TEST_F(PlayerToastStateTest, ATurningCeilingIsNoObstacleAndALaunchFrameHasNoEdges) {
    for (const bool rotatable : {false, true}) {
        SCOPED_TRACE(rotatable ? "rotatable" : "plain");
        // The underside of the bar is at y = 1.5 and the toast's top starts near 0.5, so it rises
        // about 1 before the contact.
        GameObject* bar = MakeBlock("Bar", Vector2(0, 2.0f), Vector2(6, 1))->gameObject();
        if (rotatable)
            bar->tag = "Rotatable";
        PlayerToast* toast = Spawn(Vector3(0, 0, 0));
        PlayerToastState* record = toast->ToastState();
        toast->controller()->SetForce(Vector2(3, 12));
        ASSERT_TRUE(StepUntil([&] { return record->JustCollideAbove; }, 64));
        EXPECT_EQ(record->HitObstacleThisFrame, !rotatable);
        // The sideways speed is lost on both kinds of ceiling; the obstacle flag and the gravity
        // are what differ.
        EXPECT_EQ(toast->controller()->Speed().x, 0);
        EXPECT_EQ(toast->controller()->GravityActive(), rotatable) << "a plain ceiling hangs the toast";
        GameObject::DestroyImmediate(bar);
        GameObject::DestroyImmediate(toast->gameObject());
    }

    // Launched beside a wall: the launch frame makes no edge, the next one does.
    MakeBlock("Wall", Vector2(20.7f, 0), Vector2(0.2f, 4));
    // The toast's right side is at x = 20.5 and the wall's face at 20.6, so the side rays have to
    // reach across 0.1.
    PlayerToast* other = Spawn(Vector3(20, 0, 0));
    // Without gravity the toast stays beside the wall while the frame is stepped.
    other->controller()->GravityActive(false);
    // The number is that of the coming frame, so the single step below is treated as the launch
    // frame. Contact is still reported there, but not as a new one.
    other->ToastState()->DashingFrameCount = Time::frameCount() + 1;
    StepFrames(1);
    EXPECT_TRUE(other->ToastState()->IsCollidingRight);
    EXPECT_FALSE(other->ToastState()->JustCollideRight);
}

} // namespace
