// Scripted play of the characters on levels built through the level model: input actions only (an
// input script), placement before the first frame, each scenario run twice with one trace, every
// position finite every frame.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platformer/GravityZone.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ZuriCharacterCrushDetection.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/ZuriCharacterWallDeathDetection.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/gadgets/MovingMotion.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;
using namespace engine::platformer;
using engine::testing::PlatformerLayers;

namespace {

// Half the side of the cat's box, used for standing heights above a floor at y = 0 and for the
// cat's leading edge.
constexpr float kCatHalf = 0.45f;

// Asserted after each step because a NaN makes ordinary comparisons false: the scenarios' if
// conditions would quietly skip their checks rather than report it.
bool Finite(const Component* component) {
    const Vector3 p = component->transform()->position();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Counts the trace lines that contain the text, not its occurrences. It matches any part of a
// line, so a sound's name also matches a longer name that begins with it.
int Lines(const std::vector<std::string>& trace, const std::string& text) {
    return int(std::count_if(trace.begin(), trace.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// The same walk serves the separate and the assembled cat; the expected speed is what differs.
// From frame 4 D stays held to the end, so the cat first walks the 6 units and then keeps pushing
// against the wall.
class WalkScenario : public engine::testing::LevelPlayTest {
protected:
    // Floor top at y = 0 and a wall whose face stands at x = 6, 6 units from the cat's right edge.
    void Level() {
        // Both corner cells belong to the rectangle: row -1 spans y from -1 to 0, which puts the
        // top at 0. Likewise the wall begins at the left side of column 6.
        PlaceWall(GridRect({-10, -2}, {30, -1}));
        PlaceWall(GridRect({6, 0}, {7, 5}));
    }
    void Walk(bool assembled) {
        Level();
        // Centre at -0.45 puts the right edge at x = 0. At 12 units a second, 0.1875 a frame, the
        // wall is about 32 frames away; at 24 it is about 16.
        PlayerZuri* cat = SpawnCat(Vector3(-kCatHalf, kCatHalf, 0));
        if (assembled) {
            PlayerToast* toast = SpawnToast(Vector3(-5, 0.3f, 0));
            cat->playerToast = toast;
            toast->SetInControl(true);
            // 1 starts the pair assembled, where 0 would start it apart. The toast's place at x =
            // -5 is thus just a spawn point, away from the walk.
            cat->InitAssembleState(1);
        }
        TraceCat(cat);
        ASSERT_TRUE(Script("4 key down D\n"));
        const float walk = assembled ? 24.0f : 12.0f;
        int holding = 0;
        bool touched = false;
        // 160 frames leave more than a hundred for pushing after the wall is reached at either
        // speed.
        for (int frame = 1; frame <= 160; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat)) << frame;
            EXPECT_NEAR(cat->transform()->position().y, kCatHalf, 1e-4f) << frame;
            if (Time::frameCount() >= 4)
                ++holding;
            BodyController* body = cat->controller();
            const float right = cat->transform()->position().x + kCatHalf;
            // Once set, touched stays set. From then on each frame must still be colliding and
            // flush, so a cat that bounces off or jitters at the wall fails.
            touched = touched || body->State.IsCollidingRight;
            if (touched) {
                EXPECT_TRUE(body->State.IsCollidingRight) << "pushing at frame " << frame;
                EXPECT_NEAR(right, 6.0f, 1e-3f) << "flush at frame " << frame;
            } else if (holding >= 10) {
                // The first nine held frames are left for speeding up. After them the cat must
                // keep 95 percent of its walk, 11.4 or 22.8 units a second, until it touches the
                // wall.
                EXPECT_GE(body->Speed().x, walk * 0.95f) << "holding frame " << holding;
            }
        }
        EXPECT_TRUE(touched);
        EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Normal) << "no wall death";
    }
};

TEST_F(WalkScenario, TheSeparateCatWalksToTheWallAndStopsFlush) {
    const auto trace = RunTwice([&] { Walk(false); });
    EXPECT_EQ(Lines(trace, "GameEvent.KillPlayer"), 0);
    EXPECT_GT(Lines(trace, " pos cat "), 10) << "the cat's position on change";
    // Trace lines begin with a frame number, so the text from the first space on is compared.
    EXPECT_EQ(trace.back().substr(trace.back().find(' ')), " end");
}

TEST_F(WalkScenario, TheAssembledCatDoesTheSameAtItsOwnSpeed) {
    RunTwice([&] { Walk(true); });
}

// Drop() reports through its references because it runs inside RunTwice. Each run overwrites them,
// and the tests read the values of the last run.
class LandingScenario : public engine::testing::LevelPlayTest {
protected:
    // Dropped from 3 units; answers the landing frame's offset from the first falling frame and the
    // frame of the landing sound (or -1).
    void Drop(bool muted, int& landingOffset, int64_t& soundFrame, int64_t& landingFrame) {
        PlaceWall(GridRect({-10, -2}, {10, -1}));
        PlayerZuri* cat = SpawnCat(Vector3(0, 3 + kCatHalf, 0));
        // A mute of 1 s, 64 frames, outlasts the fall of 29 frames, so the landing comes inside
        // it.
        if (muted)
            cat->ZuriState()->MuteSFXForAWhile(1);
        TraceCat(cat);
        int64_t firstFall = -1;
        int groundedFrames = 0;
        landingFrame = -1;
        for (int frame = 1; frame <= 96; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            // The first frame below the starting height is the first falling frame, whatever
            // number of frames the cat needs before it starts to move.
            if (firstFall < 0 && cat->transform()->position().y < 3 + kCatHalf)
                firstFall = Time::frameCount();
            if (cat->controller()->State.JustGotGrounded) {
                ++groundedFrames;
                if (landingFrame < 0)
                    landingFrame = Time::frameCount();
            }
        }
        // Checked over all 96 frames, so a second landing from a bounce would show here as well.
        EXPECT_EQ(groundedFrames, 1) << "JustGotGrounded holds for one frame";
        landingOffset = int(landingFrame - firstFall);
        soundFrame = -1;
        // The log is read after the drop is over and the last matching post wins; with no match
        // the frame stays -1, which is how a silent landing is told.
        for (const audio::SoundEventRecord& record : audio::SoundEngine::Get().log())
            if (record.operation == "post" && record.name == "Play_sfx_kitty_land")
                soundFrame = record.frame;
    }
};

TEST_F(LandingScenario, TheCatLandsWhenTheFallPredictsAndSoundsInTheNextLatePass) {
    int offset = 0;
    int64_t sound = 0, landing = 0;
    const auto trace = RunTwice([&] { Drop(false, offset, sound, landing); });
    // 15 (k / 64)^2 first reaches 3 at k = 29: the 29th falling frame.
    int k = 1;
    // 15 is half of the gravity of 30. At k = 28 the sum gives 15 * 0.1914 = 2.87, still short of
    // 3; at k = 29 it gives 3.08.
    while (15.0 * (k / 64.0) * (k / 64.0) < 3.0)
        ++k;
    // Counted from the first falling frame as 0, so the 29th has the offset 28.
    EXPECT_EQ(offset, k - 1);
    EXPECT_EQ(sound, landing + 1);
    EXPECT_EQ(Lines(trace, "sound Play_sfx_kitty_land"), 1);
}

TEST_F(LandingScenario, AfterAMuteTheLandingIsSilent) {
    int offset = 0;
    int64_t sound = 0, landing = 0;
    const auto trace = RunTwice([&] { Drop(true, offset, sound, landing); });
    EXPECT_EQ(sound, -1);
    EXPECT_EQ(Lines(trace, "Play_sfx_kitty_land"), 0);
}

// A scenario with no helpers of its own; the level, the zone and the cat are built in the run, so
// that both runs start from fresh objects.
class GravityZoneScenario : public engine::testing::LevelPlayTest {};

// The zone spans x 6 to 14 and the full height from the floor at 0 to the ceiling at 6. D stays
// held throughout: the cat flips on entering, crosses along the ceiling, and flips back on leaving
// at x = 14.
TEST_F(GravityZoneScenario, TheCatWalksAlongTheCeilingOfAnUpZoneAndOut) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {40, -1}));
        PlaceWall(GridRect({-10, 6}, {40, 7}));
        // The zones are gadgets of their own; here a trigger of the kind they make.
        phys2d::BoxCollider2D* box =
            engine::testing::MakeBlock("Zone", {10, 3}, {8, 6}, PlatformerLayers::TestBlock);
        box->SetIsTrigger(true);
        // Turned by 180 degrees, so the pull within it is upwards: the cat's up becomes (0, -1, 0)
        // and its sign -1.
        box->transform()->SetEulerAngles(Vector3(0, 0, 180));
        box->gameObject()->AddComponent<GravityZone>();
        PlayerZuri* cat = SpawnCat(Vector3(0, kCatHalf, 0));
        TraceCat(cat);
        ASSERT_TRUE(Script("2 key down D\n"));
        ZuriCharacterGravity* gravity = cat->characterGravity();
        bool wasFlipped = false;
        int turns = 0;
        for (int frame = 0; frame < 200; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            // Counts changes rather than flipped frames, so a cat flickering at the zone's edge
            // gives more than two turns.
            if (gravity->IsFlipped != wasFlipped) {
                ++turns;
                wasFlipped = gravity->IsFlipped;
                if (wasFlipped) {
                    EXPECT_EQ(gravity->Sign, -1.0f);
                    EXPECT_EQ(gravity->CharacterUp, Vector3(0, -1, 0));
                    // The same turn may be written as 180 or -180 degrees, so the sign is dropped.
                    EXPECT_NEAR(std::fabs(cat->transform()->eulerAngles().z), 180.0f, 1e-3f);
                }
            }
        }
        EXPECT_EQ(turns, 2);
        // Past the zone's right end. Input reversed on the ceiling would have walked the cat back
        // out on the left.
        EXPECT_GT(cat->transform()->position().x, 14.0f) << "world-right all through";
    });
    // One for each turn: leaving the zone sounds the same event as entering it.
    EXPECT_EQ(Lines(trace, "sound Play_sfx_gravity_zone_enter"), 2);
}

class DeadlyScenario : public engine::testing::LevelPlayTest {};

// The strip begins at x = 3.5, about 17 frames' walk from the cat's right edge at 0.45. The
// remaining frames keep D held and the cat at the spikes, which must not kill it again: each death
// event and sound is counted once.
TEST_F(DeadlyScenario, TheCatWalksIntoADeadlyStripAndDiesOnce) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {20, -1}));
        engine::testing::MakeBlock("Spikes", {4, 0.25f}, {1, 0.5f}, PlatformerLayers::Deadly);
        PlayerZuri* cat = SpawnCat(Vector3(0, kCatHalf, 0));
        TraceCat(cat);
        ASSERT_TRUE(Script("2 key down D\n"));
        for (int frame = 0; frame < 90; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
        }
        EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Dead);
        // The death animation has started: after its shake the cat's look sinks below its body.
        PlayerAnimation* look = PlayerAnimation::Of(cat);
        ASSERT_NE(look, nullptr);
        const float fallen = look->visualTF->localPosition().y;
        // The look moves on its own below the body, so its local height is compared and not the
        // cat's position.
        StepSeconds(1.0);
        EXPECT_LT(look->visualTF->localPosition().y, fallen - 1.0f);
    });
    EXPECT_EQ(Lines(trace, "event GameEvent.KillPlayer"), 1);
    EXPECT_EQ(Lines(trace, "event GameEvent.MiniGameGameOver"), 1);
    EXPECT_EQ(Lines(trace, "sound Play_sfx_die"), 1);
}

// Movers here are plain blocks on the moving platforms' layer with their motion set by hand, so a
// test controls when they press and when they leave.
class CrushScenario : public engine::testing::LevelPlayTest {
protected:
    static MovingMotion* Mover(Vector2 center, Vector3 speed) {
        GameObject* object =
            engine::testing::MakeBlock("Mover", center, {2, 0.5f}, PlatformerLayers::MovingPlatforms)
                ->gameObject();
        auto* motion = object->AddComponent<MovingMotion>();
        SetMotion(*motion, speed);
        return motion;
    }
    // Speed, the moving flag and the direction are set together, so a change of course cannot
    // leave one of them stale; a zero speed also clears the flag.
    static void SetMotion(MovingMotion& motion, Vector3 speed) {
        motion.CurrentSpeed = speed;
        motion.InMotion = speed.sqrMagnitude() > 0;
        motion.SetDirection(speed);
    }
};

// Sits on the mover's object and counts the cancels that reach it, then passes each on to the base
// class, so the normal handling still happens.
class CancelCount : public TriggerTarget {
public:
    int cancels = 0;
    void Cancel() override {
        ++cancels;
        TriggerTarget::Cancel();
    }
};

// The mover's underside starts at y = 2.75 and the cat's top is at 0.9. At 2 units a second the
// gap of 1.85 closes in about 60 of the 100 frames.
TEST_F(CrushScenario, AMoverDescendingOntoTheCatKillsItAndStops) {
    int cancels = 0;
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {10, -1}));
        PlayerZuri* cat = SpawnCat(Vector3(0, kCatHalf, 0));
        TraceCat(cat);
        MovingMotion* mover = Mover({0, 3}, Vector3(0, -2, 0));
        auto* target = mover->gameObject()->AddComponent<CancelCount>();
        for (int frame = 0; frame < 100; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
        }
        EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Dead);
        // Copied out because the target belongs to the run's own objects. A new target starts at 0
        // in each run, so 1 means one cancel per run.
        cancels = target->cancels;
    });
    EXPECT_EQ(Lines(trace, "event GameEvent.KillPlayer"), 1);
    EXPECT_EQ(cancels, 1);
}

// A toast that is not in control is frozen by the crush instead of killed. It comes back when two
// things hold: the mover has left, and at least 0.5 s have passed since the freeze. The mover
// leaves after ten frames, 0.16 s, so the time is what decides here.
TEST_F(CrushScenario, AContainerToastUnderTheMoverRecoversOnceFreeAndLate) {
    RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {10, -1}));
        PlayerToast* toast = SpawnToast(Vector3(0, 0.3f, 0));
        toast->SetVisible(true);
        toast->SetInControl(false);
        MovingMotion* mover = Mover({0, 2}, Vector3(0, -2, 0));
        auto* crush = toast->GetComponent<ZuriCharacterCrushDetection>();
        float frozenAt = -1;
        int64_t recovered = -1;
        for (int frame = 0; frame < 200; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(toast));
            if (frozenAt < 0 && crush->IsCrushed()) {
                frozenAt = Time::time();
                EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Frozen);
                // With its controller off the toast is not pushed about while the mover presses on
                // it.
                EXPECT_FALSE(toast->controller()->enabled());
            }
            // The mover presses on for ten frames, then leaves upwards.
            if (frozenAt >= 0 && mover->CurrentSpeed.y < 0 && Time::time() >= frozenAt + 10.0f / 64)
                SetMotion(*mover, Vector3(0, 4, 0));
            if (frozenAt >= 0 && recovered < 0 && !crush->IsCrushed()) {
                recovered = Time::frameCount();
                // The small allowance is for rounding in the float times.
                EXPECT_GE(Time::time() - frozenAt, 0.5f - 1e-6f);
                EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Normal);
            }
            // The toast must not be caught again just as it is let go, so the frame of recovery
            // and the following one are both looked at.
            if (recovered >= 0 && Time::frameCount() <= recovered + 1) {
                EXPECT_FALSE(crush->CrushedThisFrame) << "no crush in the recovery frame and the next";
            }
        }
        EXPECT_GE(frozenAt, 0.0f);
        EXPECT_GE(recovered, 0);
        EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
    });
}

class WallDeathScenario : public engine::testing::LevelPlayTest {};

// The block reaches from x = -10 to 11 and up to y = 6, so the cat at (0, 2) is well inside it.
// Death must come from repeated checks, not from the first one that finds a wall.
TEST_F(WallDeathScenario, ACatStartedInsideAWallDiesAtTheThirdCheck) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {10, 5}));
        PlayerZuri* cat = SpawnCat(Vector3(0, 2, 0));
        // Wedged: its controller cannot move it out.
        cat->SetControllerEnable(false);
        TraceCat(cat);
        auto* check = cat->FindAbility<ZuriCharacterWallDeathDetection>();
        // Marks which counter values were seen, at the index of the value; index 0 stays unused. A
        // sum of 2 thus means that both 1 and 2 were passed through.
        int counts[3] = {0, 0, 0};
        float deathAt = -1;
        for (int frame = 0; frame < 120 && deathAt < 0; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            if (check->checkCounter() >= 1 && check->checkCounter() <= 2)
                counts[check->checkCounter()] = 1;
            if (cat->ConditionState.CurrentState == CharacterConditions::Dead)
                deathAt = Time::time();
        }
        EXPECT_EQ(counts[1] + counts[2], 2) << "two positive checks before the third";
        // Three checks at 0.4 s each come to 1.2 s, so an earlier death would have skipped one.
        EXPECT_GT(deathAt, 3 * 0.4f);
    });
    EXPECT_EQ(Lines(trace, "event GameEvent.KillPlayer"), 1);
}

class ToastWallScenario : public engine::testing::LevelPlayTest {};

// Thrown at 10 units a second from y = 6, the toast's right edge meets the wall's face at x = 4
// after about 24 frames. By then it has fallen about 2 units and is still well off the floor, so
// hang and landing are separate events.
TEST_F(ToastWallScenario, TheToastInControlSlapsIntoAWallHangsAndLandsClear) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {10, -1}));
        PlaceWall(GridRect({4, 0}, {5, 9}));
        PlayerToast* toast = SpawnToast(Vector3(0, 6, 0));
        toast->SetVisible(true);
        toast->SetInControl(true);
        toast->controller()->SetForce(Vector2(10, 0));
        PlayerToastState* record = toast->ToastState();
        int hitFrame = -1, off = 0;
        float beforeLanding = 0;
        bool landed = false;
        for (int frame = 0; frame < 200 && !landed; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(toast));
            if (hitFrame < 0 && record->HitObstacleThisFrame) {
                hitFrame = frame;
                EXPECT_FALSE(toast->IsFacingRight);
                EXPECT_EQ(toast->controller()->Speed().x, 0);
                // The place at the wall, against which the push on landing is measured.
                beforeLanding = toast->transform()->position().x;
            }
            // Counts from the frame of the hit on, that frame included: 0.2 s are 12.8 frames, so
            // 13 are without gravity.
            if (hitFrame >= 0 && !toast->controller()->GravityActive())
                ++off;
            if (hitFrame >= 0 && toast->controller()->State.JustGotGrounded) {
                // One frame more, so that the push away from the wall is in the position before it
                // is read.
                StepFrames(1);
                landed = true;
            }
        }
        ASSERT_TRUE(landed);
        EXPECT_EQ(off, 13) << "0.2 s without gravity";
        EXPECT_EQ(toast->MovementState.CurrentState, MovementStates::Idle);
        EXPECT_NEAR(toast->transform()->position().x, beforeLanding - 0.6f, 1e-3f)
            << "pushed clear by its width";
    });
    EXPECT_EQ(Lines(trace, "sound Play_sfx_toast_slap_into_wall"), 1);
}

// The same throw against a block whose face also stands at x = 4. The tag is what sets it apart:
// the toast hits it, but gravity is never switched off.
TEST_F(ToastWallScenario, IntoGlassTheToastStopsWithoutHangingThere) {
    int off = 0;
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {10, -1}));
        engine::testing::MakeBlock("Glass", Vector2(4.5f, 5), Vector2(1, 10))->gameObject()->tag = "Glass";
        PlayerToast* toast = SpawnToast(Vector3(0, 6, 0));
        toast->SetVisible(true);
        toast->SetInControl(true);
        toast->controller()->SetForce(Vector2(10, 0));
        PlayerToastState* record = toast->ToastState();
        bool hit = false;
        // Reset here because the body runs twice while the variable lives outside it; the count
        // read afterwards is the second run's.
        off = 0;
        for (int frame = 0; frame < 120 && !toast->controller()->State.IsGrounded(); ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(toast));
            hit = hit || record->HitObstacleThisFrame;
            if (hit && !toast->controller()->GravityActive())
                ++off;
        }
        EXPECT_TRUE(hit);
    });
    EXPECT_EQ(off, 0) << "no freeze on glass";
}

// Falls twice from y = 3, and the sound may be heard just once. Resetting the land count makes the
// toast's next landing the silent first one; the second drop makes no reset.
TEST_F(ToastWallScenario, AToastNotInControlLandsSilentlyOnceAfterItsLandCountIsReset) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {10, -1}));
        PlayerToast* toast = SpawnToast(Vector3(0, 3, 0));
        toast->SetVisible(true);
        toast->SetInControl(false);
        toast->ToastState()->ResetLandCount();
        // The fall of 2.7 units takes about 28 frames, so 80 leave the toast at rest before it is
        // lifted again.
        for (int frame = 0; frame < 80; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(toast));
        }
        // Lifted and dropped again: this landing is heard.
        toast->controller()->SetTransformPosition(Vector2(0, 3));
        for (int frame = 0; frame < 80; ++frame)
            StepFrames(1);
    });
    EXPECT_EQ(Lines(trace, "sound Play_sfx_toast_land_on_wall"), 1) << "the first landing is silent";
}

} // namespace
