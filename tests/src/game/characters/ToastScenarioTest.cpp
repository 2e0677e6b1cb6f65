// Scripted play of the toast (and of the cat's dash) on levels built through the level model: input
// actions only, stand-ins sending or doing what their gadgets would, each scenario run twice with
// one trace, every position finite every frame.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/ToastPlayerCheckPoint.h"
#include "devtools/DeveloperSettings.h"
#include "devtools/LevelCheat.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platformer/GravityZone.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ToastSoul.h"
#include "game/characters/ToastSoulRenderer.h"
#include "game/characters/ZuriAbilitySettingManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/abilities/FlipJumpPreviewLineDrawer.h"
#include "game/characters/abilities/KittyCharacterSpeedlaunch.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ToastCharacterFlipJumpPreview.h"
#include "game/characters/abilities/ToastCharacterFreeMove.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/gadgets/CameraBoundsManager.h"
#include "game/gadgets/KittyEntrance.h"
#include "game/gadgets/SpeedySensor.h"
#include "game/gadgets/players/PlayerUnit.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

// The half sizes put the feet on a floor whose top is y = 0: a character spawned at its half
// height starts standing and does not have to fall first.
constexpr float kCatHalf = 0.45f;
constexpr float kToastHalf = 0.3f;
// The way a dash of 100 units a second covers in one frame of 1/64 s, 1.5625 units. That is more
// than the toast's own width of 0.6.
constexpr float kDashStep = 100.0f / 64;

// Catches a position that has turned into NaN or infinity, which ordinary comparisons later in a
// scenario could let through.
bool Finite(const Component* component) {
    const Vector3 p = component->transform()->position();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Counts the lines that hold the text anywhere, one per line, so a text that is the start of a
// longer event name counts those lines too.
int Lines(const std::vector<std::string>& trace, const std::string& text) {
    return int(std::count_if(trace.begin(), trace.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// The frame of the first trace line holding `text`; -1 when none does.
int64_t FrameOf(const std::vector<std::string>& trace, const std::string& text) {
    // A trace line begins with its frame number and a space, and the first match wins. For an
    // event that occurs several times, this gives its earliest frame.
    for (const std::string& line : trace)
        if (line.find(text) != std::string::npos)
            return std::stoll(line.substr(0, line.find(' ')));
    return -1;
}

SpeedySensor* Sensor(const char* name, Vector2 center, Vector2 size) {
    phys2d::BoxCollider2D* box = MakeBlock(name, center, size, PlatformerLayers::Props);
    // As a trigger the sensor does not stop the toast, which has to pass through and still be
    // noticed.
    box->SetIsTrigger(true);
    return box->gameObject()->AddComponent<SpeedySensor>();
}

// The level is built inside the body given to RunTwice, so the two pointers are set anew in each
// run. Results kept outside the body have to be reset inside it, or the second run would start
// from the first one's values.
class ToastScenario : public engine::testing::LevelPlayTest {
protected:
    // A floor whose top is y = 0; the separate cat at `catX`, the toast in control at `toastAt`.
    void Pair(float catX, Vector3 toastAt) {
        PlaceWall(GridRect({-20, -2}, {40, -1}));
        input();
        cat = SpawnCat(Vector3(catX, kCatHalf, 0));
        toast = SpawnToast(toastAt);
        cat->playerToast = toast;
        TraceCat(cat);
        StepFrames(1);
        // The links between the pair are made in two steps around the first frame: playerToast
        // before it, orgToast after it. Control and the assemble state follow once both exist and
        // have run a frame.
        cat->orgToast = toast;
        toast->SetInControl(true);
        // Zero starts the two apart; the scenario with the ceiling passes 1 to start with the
        // toast on the cat's back.
        cat->InitAssembleState(0);
    }
    // Steps one frame at a time so that a bad position is reported with the frame it first appears
    // in. A failed assertion leaves just this helper, and the scenario that called it goes on.
    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat) && Finite(toast)) << Time::frameCount();
        }
    }
    ToastCharacterSpeedlaunch* launch() const { return toast->FindAbility<ToastCharacterSpeedlaunch>(); }

    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
};

TEST_F(ToastScenario, ALaunchedToastTripsASensorOnItsWayAndIsCaughtByThePlayersCat) {
    int tripped = 0;
    const auto trace = RunTwice([&] {
        Pair(12, Vector3(0, kToastHalf, 0));
        // The sensor is 0.5 wide. Together with the toast's 0.6 that is 1.1, less than one dash
        // step of 1.5625, so looking at the position at the end of a frame could miss it. The dash
        // has to sweep its path.
        SpeedySensor* sensor = Sensor("Sensor", Vector2(6, 0.5f), Vector2(0.5f, 2));
        Run(10);
        // A toaster's stand-in shoots the toast to the right.
        launch()->LaunchByDirection(Vector2(1, 0));
        EXPECT_EQ(toast->MovementState.CurrentState, MovementStates::Dashing);
        // The gap between the two boxes is 12 - 0.45 - 0.3 = 11.25 units, or a little over seven
        // dash steps. Forty frames leave ample room for the catch.
        Run(40);
        tripped = sensor->triggerCount();
        EXPECT_TRUE(cat->IsAssembled);
        // The caught toast is carried by the cat and no longer shown on its own.
        EXPECT_FALSE(toast->isVisible);
    });
    EXPECT_GE(tripped, 1);
    EXPECT_EQ(Lines(trace, "GameEvent.PlayerAssemble"), 1);
}

TEST_F(ToastScenario, ASensorJustBeforeTheWallTheDashHitsIsIgnoredAndTheToastHangsHalfASecond) {
    int lateTrips = 0, hang = 0;
    RunTwice([&] {
        Pair(-15, Vector3(0, 3, 0));
        // The sweep that first reaches the sensor reaches the wall behind it too: the hits from the
        // one in front of the wall on are not considered.
        const float front = kToastHalf + 5 * kDashStep;
        // The toast's front starts at 0.3 and is at 6.55 after four steps. The fifth would take it
        // to 8.1125, past the wall's face at 7.9125. The sensor begins at 7.5625, so it too is
        // first reached in that fifth sweep, just ahead of the wall.
        const float wallFace = front - 0.2f;
        MakeBlock("Wall", Vector2(wallFace + 0.5f, 3), Vector2(1, 10));
        SpeedySensor* late = Sensor("Late", Vector2(wallFace - 0.3f, 3), Vector2(0.1f, 2));
        toast->controller()->GravityActive(false);
        launch()->LaunchByDirection(Vector2(1, 0));
        for (int frame = 0; frame < 40 && toast->MovementState.CurrentState == MovementStates::Dashing;
             ++frame)
            Run(1);
        ASSERT_NE(toast->MovementState.CurrentState, MovementStates::Dashing);
        // The toast hangs without gravity after the hit. The frames until gravity returns are
        // counted from zero in each run, with a limit of 100 in case it does not return.
        hang = 0;
        while (!toast->controller()->GravityActive() && hang < 100) {
            ++hang;
            Run(1);
        }
        lateTrips = late->triggerCount();
    });
    EXPECT_EQ(lateTrips, 0);
    // 32 frames of 1/64 s are the half second of hanging.
    EXPECT_EQ(hang, 32);
}

TEST_F(ToastScenario, WithoutAHitTheDashEndsAfterTwoSeconds) {
    int64_t length = 0;
    RunTwice([&] {
        Pair(-15, Vector3(0, 3, 0));
        // Straight up there is nothing to hit in this level, so time alone can end the dash.
        launch()->LaunchByDirection(Vector2(0, 1));
        const int64_t launched = Time::frameCount();
        // The limit of 200 frames keeps a dash that does not end from hanging the run; the length
        // would then come out wrong instead.
        while (toast->MovementState.CurrentState == MovementStates::Dashing &&
               Time::frameCount() < launched + 200)
            Run(1);
        length = Time::frameCount() - launched;
    });
    // Two seconds are 128 frames, and the dash is first seen to be over in the frame after them.
    EXPECT_EQ(length, 129);
}

TEST_F(ToastScenario, TheCatLeavingASpeedyTubeDashesAtEightyWithTrailsUntilAWallSlowsItsFall) {
    std::vector<float> trailXs;
    float dashSpeed = 0, slowFall = 0;
    bool idleAfter = false;
    const auto trace = RunTwice([&] {
        // The toast waits at -15, behind the wall whose near face is at -12. The cat's dash to the
        // left therefore ends on the wall and does not reach the toast.
        Pair(0, Vector3(-15, kToastHalf, 0));
        MakeBlock("Left wall", Vector2(-12.5f, 5), Vector2(1, 10));
        phys2d::BoxCollider2D* mouth =
            MakeBlock("Mouth", Vector2(5, 2), Vector2(1, 1), PlatformerLayers::Tube);
        // The half turn points the mouth to the left, which is why the cat comes out with a
        // negative speed.
        mouth->transform()->SetEulerAngles(Vector3(0, 0, 180));
        auto* entrance = mouth->gameObject()->AddComponent<KittyEntrance>();
        Run(5);
        // The speedy connector's and the tube mouth's stand-ins: sped up, then out of the mouth.
        GameUtil::Dispatch(nullptr, GameEvent::KittySpeedUpStart);
        GameUtil::Dispatch(nullptr, GameEvent::ExitTubeEntrance, engine::Ref<KittyEntrance>(entrance));
        EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::Dashing);
        // Read before another frame runs, so this is the launch speed itself.
        dashSpeed = cat->controller()->Speed().x;
        for (int frame = 0; frame < 60 && cat->MovementState.CurrentState == MovementStates::Dashing; ++frame)
            Run(1);
        // Read right after the loop ends, in the frame the dash stops, while the slow fall is
        // still in force.
        slowFall = cat->controller()->SlowFallFactor;
        idleAfter =
            cat->MovementState.CurrentState == MovementStates::Idle && cat->controller()->GravityActive();
    });
    EXPECT_FLOAT_EQ(dashSpeed, -80);
    EXPECT_GT(slowFall, 0) << "0.5 s of slow fall after the wall";
    EXPECT_TRUE(idleAfter);
    const int64_t end = FrameOf(trace, "GameEvent.KittySpeedUpEnd");
    ASSERT_GT(end, 0);
    // The speed-up ends and the speed launch begins in the same frame, with no frame between them
    // in which the cat has neither.
    EXPECT_EQ(FrameOf(trace, "GameEvent.KittyEnterSpeedLaunch"), end);
    // 513: the separate cat's trail; at 80 u/s one every 2 units is one every other frame.
    std::vector<int64_t> trails;
    for (const std::string& line : trace)
        if (line.find("GameEvent.PlaceSpriteTrailByUnitType 513") != std::string::npos)
            trails.push_back(std::stoll(line.substr(0, line.find(' '))));
    ASSERT_GE(trails.size(), 4u);
    // The first in the cat's next ability pass.
    EXPECT_EQ(trails[0], end + 1);
    // The cat covers 1.25 units a frame, so the spacing of 2 is passed on the second frame, at
    // 2.5. The first trail marks the start of the dash, so the rhythm is measured from the second
    // one on.
    EXPECT_EQ(trails[2] - trails[1], 2);
    EXPECT_EQ(Lines(trace, "GameEvent.PlaceSpriteTrailByUnitType 515"), 0);
}

TEST_F(ToastScenario, IntoButterOnItsLeftItSticksAndAJumpOffDoesNotReStickAtOnce) {
    bool stuck = false, facingRight = false, gravity = true, restuck = false;
    const auto trace = RunTwice([&] {
        Pair(-15, Vector3(0, kToastHalf, 0));
        // The butter's near face is at x = -3, and the tag is what makes it sticky. At 20 units
        // high, it cannot be jumped over.
        MakeBlock("Butter", Vector2(-3.5f, 10), Vector2(1, 20))->gameObject()->tag = "Paddle";
        ASSERT_TRUE(Script("10 key down U\n12 key up U\n"));
        stuck = restuck = false;
        for (int frame = 0; frame < 80 && !stuck; ++frame) {
            Run(1);
            stuck = toast->MovementState.CurrentState == MovementStates::LedgeHanging;
        }
        ASSERT_TRUE(stuck);
        // The toast came in moving left but faces right once it sticks, so it is already turned
        // towards the way off.
        facingRight = toast->IsFacingRight;
        gravity = toast->controller()->GravityActive();
        // Script frames are absolute frame counts. The moment of sticking is found by playing, so
        // the next press is timed from the current count.
        const int64_t now = Time::frameCount();
        ASSERT_TRUE(
            Script(std::to_string(now + 5) + " key down K\n" + std::to_string(now + 7) + " key up K\n"));
        // The key goes down five frames from now and up after seven, so the eighth frame is past
        // the release and the toast must have left.
        Run(8);
        EXPECT_NE(toast->MovementState.CurrentState, MovementStates::LedgeHanging) << "jumped off";
        // Twelve frames are 0.1875 s, about the length of the pause before the same butter may
        // hold the toast again.
        for (int frame = 0; frame < 12; ++frame) {
            Run(1);
            restuck = restuck || toast->MovementState.CurrentState == MovementStates::LedgeHanging;
        }
    });
    EXPECT_TRUE(facingRight);
    EXPECT_FALSE(gravity);
    EXPECT_FALSE(restuck) << "0.2 s before it sticks to the butter it left";
    EXPECT_EQ(Lines(trace, "sound Play_sfx_butter_paddle_stick"), 1);
}

TEST_F(ToastScenario, FallingBesideAWallItFacesAwayFromItClingsUntilItLands) {
    bool clung = false;
    float factor = 0;
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-20, -2}, {40, -1}));
        MakeBlock("Wall", Vector2(-1, 10), Vector2(1, 20));
        input();
        cat = SpawnCat(Vector3(15, kCatHalf, 0));
        // Flush against the wall on its left and facing right, as after a slap into it.
        toast = SpawnToast(Vector3(-0.5f + kToastHalf + 0.005f, 4, 0));
        TraceCat(cat);
        StepFrames(1);
        toast->SetInControl(true);
        // The cling needs the toast to face away from the wall, so the facing is set here and does
        // not rest on how the toast was spawned.
        if (!toast->IsFacingRight)
            toast->InstantFlip();
        clung = false;
        // Clinging slows the fall from y = 4, so the limit is generous. The factor is overwritten
        // in each clinging frame and ends up holding the last one.
        for (int frame = 0; frame < 1200 && !toast->controller()->State.IsGrounded(); ++frame) {
            Run(1);
            if (toast->MovementState.CurrentState == MovementStates::WallClinging) {
                clung = true;
                factor = toast->controller()->SlowFallFactor;
            }
        }
        // A few frames more let what follows the landing get into the trace before it is read.
        Run(3);
    });
    EXPECT_TRUE(clung);
    EXPECT_FLOAT_EQ(factor, 0.6f);
    // One line for the start of the cling and one for its end. The number after the toast's name
    // tells them apart below.
    EXPECT_EQ(Lines(trace, "CharacterEventTypes.WallCling"), 2);
    const int64_t landed = FrameOf(trace, "sound Play_sfx_toast_land_on_wall");
    EXPECT_LT(FrameOf(trace, "WallCling \"Toast(Clone)\" 1"), landed) << "Start";
    EXPECT_EQ(FrameOf(trace, "WallCling \"Toast(Clone)\" 2"), landed) << "End on landing";
}

TEST_F(ToastScenario, OnGlassGroundTheJumpGoesStraightUpAndTheChargeDoesNotGrow) {
    Vector2 takeOff;
    RunTwice([&] {
        Pair(-15, Vector3(0, kToastHalf + 2, 0));
        // The glass top is 0.001 above the floor, so the toast falling from two units up comes to
        // rest on the glass and not on the floor under it.
        MakeBlock("Glass", Vector2(0, -0.5f + 0.001f), Vector2(6, 1))->gameObject()->tag = "Glass";
        // The key is held for 80 frames, 1.25 s. That is long enough for a charge to grow on other
        // ground, yet well before the frames at which a long hold warns and cancels.
        ASSERT_TRUE(Script("40 key down K\n120 key up K\n"));
        for (int frame = 0; frame < 130 && !toast->ToastState()->JumpHappenedThisFrame; ++frame)
            Run(1);
        takeOff = toast->controller()->Speed();
    });
    EXPECT_NEAR(takeOff.x, 0, 1e-4);
    // (0, 4): four units up, less the frame of gravity of the take-off frame.
    EXPECT_NEAR(takeOff.y, std::sqrt(2 * 4 * 30.0f) - 30.0f / 64, 1e-3);
}

TEST_F(ToastScenario, WhileChargingThePreviewSamplesEveryTwoFramesAndHidesOnTheJump) {
    std::vector<int64_t> sampled;
    bool hidden = false;
    RunTwice([&] {
        Pair(-15, Vector3(0, kToastHalf, 0));
        Run(20);
        FlipJumpPreviewLineDrawer* drawer = toast->FlipJumpAbilityPreview()->lineDrawer();
        ASSERT_NE(drawer, nullptr);
        ASSERT_TRUE(Script("30 key down O\n70 key up O\n"));
        sampled.clear();
        // The charge grows the arc from 0.2 s on, so every sample moves its far end.
        auto farEnd = [&] {
            // The end of the last drawn segment is the point that moves most as the charge grows.
            // With nothing drawn the answer is the zero vector, so there is no read before the
            // first entry.
            return drawer->drawCount1 > 0 ? drawer->lineDatas[size_t(drawer->drawCount1 - 1)].end : Vector3();
        };
        Vector3 last = farEnd();
        while (Time::frameCount() < 70) {
            Run(1);
            const Vector3 now = farEnd();
            // The charge starts to grow 0.2 s after the press at frame 30, that is after 12.8
            // frames. Frames up to 44 are left out, so the still arc and the first change do not
            // disturb the spacing.
            if (Time::frameCount() > 44 && now != last)
                sampled.push_back(Time::frameCount());
            last = now;
        }
        // The release falls on frame 70, where the loop stops. The next two frames carry the jump
        // and the hiding of the line.
        Run(2);
        hidden = !toast->FlipJumpAbilityPreview()->lineVisible();
    });
    ASSERT_GE(sampled.size(), 4u);
    for (size_t i = 1; i < sampled.size(); ++i)
        EXPECT_EQ(sampled[i] - sampled[i - 1], 2) << i;
    EXPECT_TRUE(hidden);
}

TEST_F(ToastScenario, WithTheCheatStoredF6FliesTheToastThroughAWallAndLeavesItThere) {
    bool frozen = false, emptied = false, restored = false;
    float speed = 0;
    Vector3 inWall;
    RunTwice([&] {
        // The cheat has to be on before the units are made and play begins, since the free move
        // ability is there just because of it.
        LevelCheat::SetCheatState(DeveloperSettings::Get().developerCode, true);
        auto* catUnit =
            dynamic_cast<PlayerZuriUnit*>(Place(UnitType::PlayerKitty, GridRect({-10, 0}, {-10, 0})));
        auto* toastUnit =
            dynamic_cast<PlayerToastUnit*>(Place(UnitType::PlayerToast, GridRect({0, 0}, {0, 0})));
        ASSERT_TRUE(catUnit && toastUnit);
        // The movement keys walk the cat too: it walks off to the left wall, away from the toast.
        PlaceWall(GridRect({-20, -1}, {20, -1}));
        PlaceWall(GridRect({-20, 0}, {-19, 4}));
        // These cells cover x from -3 to -1. The toast has to end between those two values to be
        // inside the wall.
        PlaceWall(GridRect({-3, 0}, {-2, 3}));
        input();
        // The cat's unit and the registry are linked to the toast's unit before either unit is
        // reset and before play begins.
        catUnit->originPlayerToast = toastUnit->playerToast;
        GameObject* players = GameObject::Create("Players");
        auto* registry = players->AddComponent<ZuriPlayerManager>();
        registry->mainPlayerUnit = catUnit;
        registry->toastPlayerUnit = toastUnit;
        registry->abilityManager = players->AddComponent<ZuriAbilitySettingManager>();
        catUnit->ResetState();
        toastUnit->ResetState();
        StepFrames(1);
        registry->EnterPlayMode(true);
        // The characters are taken from their units after play has begun, since the units are what
        // hold them here.
        toast = toastUnit->playerToast.Get();
        cat = catUnit->playerZuri.Get();
        TraceCat(cat);
        ASSERT_NE(toast->FindAbility<ToastCharacterFreeMove>(), nullptr) << "switched on by the flag";
        // Kept from before the first F6, to compare with the mask after the second one.
        const LayerMask mask = toast->controller()->PlatformMask;
        Run(20);
        const int64_t now = Time::frameCount();
        ASSERT_TRUE(Script(std::to_string(now + 1) + " key down F6\n" + std::to_string(now + 2) +
                           " key up F6\n" + std::to_string(now + 4) + " key down A\n"));
        // Three frames cover the press and the release of F6 and stop one short of the A key, so
        // the frozen state is seen before the toast moves.
        Run(3);
        frozen = toast->ConditionState.CurrentState == CharacterConditions::Frozen;
        emptied = toast->controller()->PlatformMask == LayerMask() &&
                  toast->controller()->MovingPlatformMask == LayerMask();
        const float x0 = toast->transform()->position().x;
        // 64 frames are one second, so the distance covered is the speed in units a second.
        Run(64);
        speed = x0 - toast->transform()->position().x;
        // Half a second more brings the way to about 3 units in all, from cell 0 into the wall.
        Run(32);
        // Inside the wall: switched off there, it stays.
        ASSERT_TRUE(Script(std::to_string(Time::frameCount() + 1) + " key up A\n" +
                           std::to_string(Time::frameCount() + 2) + " key down F6\n" +
                           std::to_string(Time::frameCount() + 3) + " key up F6\n"));
        Run(4);
        inWall = toast->transform()->position();
        // Switching the flight off must give back the very mask from before, even though the toast
        // is inside solid ground at that moment.
        restored = toast->controller()->PlatformMask == mask;
        // The cheat is stored apart from the level's objects, so it is switched off by hand at the
        // end of the run.
        LevelCheat::SetCheatState(DeveloperSettings::Get().developerCode, false);
    });
    EXPECT_TRUE(frozen);
    EXPECT_TRUE(emptied);
    EXPECT_NEAR(speed, 2, 0.1f) << "2 u/s by input";
    EXPECT_TRUE(restored);
    EXPECT_GT(inWall.x, -3);
    EXPECT_LT(inWall.x, -1);
}

TEST_F(ToastScenario, TheThrownToastRisesTenAndIsCaughtAgainAfterItsFirstTwelveFrames) {
    float rise = 0, firstSpeed = 0;
    int64_t thrown = 0, caught = 0;
    const auto trace = RunTwice([&] {
        Pair(0, Vector3(8, kToastHalf, 0));
        // The toast starts 8 units away and is put on the cat directly, so the throw does not
        // depend on a catch by play.
        cat->TryAssemble(toast);
        ASSERT_TRUE(cat->IsAssembled);
        ASSERT_TRUE(Script("10 key down Q\n12 key up Q\n"));
        thrown = caught = 0;
        float start = 0, peak = 0;
        for (int frame = 0; frame < 120 && !caught; ++frame) {
            Run(1);
            if (!thrown && !cat->IsAssembled) {
                thrown = Time::frameCount();
                // The throw is noticed after its first frame has already moved the toast. That
                // frame's way is taken off the height, and the frame of gravity is added back to
                // the speed on the next line.
                start = toast->transform()->position().y - toast->controller()->Speed().y / 64;
                firstSpeed = toast->controller()->Speed().y + 30.0f / 64;
            }
            if (thrown && !caught) {
                peak = std::max(peak, toast->transform()->position().y);
                if (cat->IsAssembled)
                    caught = Time::frameCount();
            }
        }
        rise = peak - start;
    });
    // The speed for a rise of 10 under gravity 30 is the square root of 2 * 30 * 10 = 600, which
    // is 24.4949.
    EXPECT_NEAR(firstSpeed, 24.4949f, 1e-3);
    EXPECT_NEAR(rise, 10, 0.02);
    // The toast leaves from right on top of the cat, so without this pause it would be caught
    // again at once.
    EXPECT_GT(caught - thrown, 12) << "not caught in its first 12 frames";
    EXPECT_EQ(Lines(trace, "GameEvent.PlayerDisassemble true"), 1);
}

TEST_F(ToastScenario, UnderAnUpZoneTheThrownToastLeavesTheCatsBackDownInWorldTerms) {
    float worldSpeedY = 0;
    RunTwice([&] {
        PlaceWall(GridRect({-20, -2}, {40, -1}));
        MakeBlock("Ceiling", Vector2(0, 8.5f), Vector2(80, 1));
        phys2d::BoxCollider2D* zone =
            MakeBlock("Zone", Vector2(0, 4), Vector2(40, 8), PlatformerLayers::TestBlock);
        zone->SetIsTrigger(true);
        // The half turn makes the zone's gravity point up, so the pair falls to the ceiling at y =
        // 8 and the cat stands there upside down.
        zone->transform()->SetEulerAngles(Vector3(0, 0, 180));
        zone->gameObject()->AddComponent<platformer::GravityZone>();
        input();
        cat = SpawnCat(Vector3(0, 7, 0));
        toast = SpawnToast(Vector3(8, 7, 0));
        cat->playerToast = toast;
        TraceCat(cat);
        StepFrames(1);
        cat->orgToast = toast;
        toast->SetInControl(true);
        cat->InitAssembleState(1);
        Run(30);
        ASSERT_TRUE(cat->characterGravity()->IsFlipped);
        ASSERT_TRUE(Script("40 key down Q\n42 key up Q\n"));
        for (int frame = 0; frame < 20 && cat->IsAssembled; ++frame)
            Run(1);
        ASSERT_FALSE(cat->IsAssembled);
        // The throw is upwards for the cat but downwards in the world, so the sign is checked on
        // the world speed. At about 24 units a second, -20 leaves some room.
        worldSpeedY = toast->controller()->WorldSpeed().y;
    });
    EXPECT_LT(worldSpeedY, -20) << "down in world terms, off the cat standing on the ceiling";
}

TEST_F(ToastScenario, HeldTooLongTheChargeWarnsAndCancelsOnItsStrictFramesAndTheReleaseJumpsNothing) {
    int64_t warned = 0, cancelled = 0;
    bool cancelEnd = false, previewBack = false, jumped = false;
    RunTwice([&] {
        Pair(-15, Vector3(0, kToastHalf, 0));
        // The key stays down for 180 frames, beyond the cancel at 173, so the release comes when
        // there is no charge left to jump with.
        ASSERT_TRUE(Script("30 key down O\n210 key up O\n"));
        warned = cancelled = 0;
        cancelEnd = jumped = false;
        while (Time::frameCount() < 220) {
            Run(1);
            PlayerToastState* record = toast->ToastState();
            // The marks last for a frame and are looked for after each step. The frame kept is the
            // last one seen, so a repeated warning would also shift the number.
            if (record->JumpCancelWarnThisFrame)
                warned = Time::frameCount();
            if (record->JumpCancelThisFrame)
                cancelled = Time::frameCount();
            cancelEnd = cancelEnd || record->JumpCancelEndThisFrame;
            jumped = jumped || record->JumpHappenedThisFrame;
            // Two frames after the release at 210, which gives the preview time to come back.
            if (Time::frameCount() == 212)
                previewBack = toast->FlipJumpAbilityPreview()->lineVisible();
        }
    });
    // At 64 frames a second, 141 frames are just over 2.2 s and 173 just over 2.7 s, so the cancel
    // follows half a second after the warning.
    EXPECT_EQ(warned - 30, 141);
    EXPECT_EQ(cancelled - 30, 173);
    EXPECT_TRUE(cancelEnd);
    EXPECT_FALSE(jumped);
    EXPECT_TRUE(previewBack) << "shown again after the release";
}

TEST_F(ToastScenario, AWallAcrossTheChargedArcAtItsFourthSegmentCutsTheDrawnLineToFive) {
    int drawn = 0;
    RunTwice([&] {
        Pair(-15, Vector3(0, kToastHalf, 0));
        // Samples 0.258 apart across: the toast's box (0.3 to its side) reaches the face at 1.2 in
        // the fourth segment.
        MakeBlock("Wall", Vector2(1.7f, 5), Vector2(1, 10));
        ASSERT_TRUE(Script("30 key down O\n40 key up O\n"));
        // Six frames after the press is still within the first 0.2 s, before the charge grows, so
        // the arc is the one of a plain tap.
        while (Time::frameCount() < 36)
            Run(1);
        drawn = toast->FlipJumpAbilityPreview()->lineDrawer()->drawCount1;
    });
    // The toast's side has 0.9 to go from 0.3 to the face. Three samples cover 0.774 and four
    // 1.032, so the fourth segment is the one that meets the wall.
    EXPECT_EQ(drawn, 5);
}

// A room around the floor with a toast-clone check point at (-10, 2) whose up is the world's up, the
// rooms' manager in it, and the toast soul with its trail.
class ToastSoulScenario : public ToastScenario {
protected:
    void Room() {
        GameObject* roomObject = GameObject::Create("Room");
        auto* room = roomObject->AddComponent<CameraBounds>();
        auto* box = roomObject->AddComponent<phys2d::BoxCollider2D>();
        // The box spans x -20 to 20 and y -2 to 18, so it holds the clone point, the deadly strip
        // and the toasts placed for the soul.
        box->SetSize(Vector2(40, 20));
        box->SetIsTrigger(true);
        roomObject->transform()->SetPosition(Vector3(0, 8, 0));
        room->boxCollider2D = box;
        GameObject* pointObject = GameObject::Create("Clone Point");
        pointObject->transform()->SetPosition(Vector3(-10, 2, 0));
        point = pointObject->AddComponent<ToastPlayerCheckPoint>();
        point->PlayerType = PlayerCheckPoint::Type::ToastClone;
        point->visual = GameObject::Create("Visual", pointObject->transform())->transform();
        point->showUpPos = GameObject::Create("Show", pointObject->transform())->transform();
        point->hidePos = GameObject::Create("Hide", pointObject->transform())->transform();
        // The hidden place is 2 below the point. The visual's local height therefore tells whether
        // the point has shown: -2 is hidden and 0 is shown.
        point->hidePos->SetLocalPosition(Vector3(0, -2, 0));
        room->checkPoints.emplace_back(point);
        auto* rooms = GameObject::Create("Rooms")->AddComponent<CameraBoundsManager>();
        // The current room is set directly, so no character has to walk into it first.
        rooms->currentBounds = room;
        GameObject* soulObject = GameObject::Create("Soul");
        trail = GameObject::Create("Trail", soulObject->transform())->AddComponent<ToastSoulRenderer>();
        auto* soul = soulObject->AddComponent<ToastSoul>();
        soul->soulRenderer = trail;
        soul->cameraBoundsManager = rooms;
        // The deadly strip the toast jumps onto.
        MakeBlock("Deadly", Vector2(10.5f, 0.25f), Vector2(3, 0.5f), PlatformerLayers::Deadly);
    }
    // A toast placed as a toast unit would: registered as a soul container.
    PlayerToast* Container(Vector3 at, bool control) {
        PlayerToast* other = SpawnToast(at);
        // One frame runs before control is set and the toast registers, so it is no longer brand
        // new when either happens.
        StepFrames(1);
        other->SetInControl(control);
        GameUtil::Dispatch(other, GameEvent::ToastContainerRegister, other);
        return other;
    }

    ToastPlayerCheckPoint* point = nullptr;
    ToastSoulRenderer* trail = nullptr;
};

TEST_F(ToastSoulScenario, TheOnlyToastDiesOnADeadlyStripAndIsRelaunchedFromTheClonePoint) {
    int64_t died = 0, relaunched = 0, hang = 0;
    Vector3 at;
    Vector2 speed;
    float pointShownAt = -1;
    const auto trace = RunTwice([&] {
        Pair(-15, Vector3(0, kToastHalf, 0));
        Room();
        // The point waits hidden until the toast comes back through it.
        point->visual->SetLocalPosition(point->hidePos->localPosition());
        MakeBlock("Ceiling", Vector2(-10, 8), Vector2(6, 1));
        // Pair does not register the toast, so it is made a soul container here.
        GameUtil::Dispatch(toast, GameEvent::ToastContainerRegister, toast);
        // A tap to the right lands it on the strip.
        ASSERT_TRUE(Script("10 key down O\n12 key up O\n"));
        died = relaunched = 0;
        for (int frame = 0; frame < 400 && !relaunched; ++frame) {
            Run(1);
            if (!died && toast->ConditionState.CurrentState == CharacterConditions::Dead)
                died = Time::frameCount();
            // A dash counts as the relaunch only after the death has been seen. Place and speed
            // are read in that same frame, before the toast has moved on.
            if (died && toast->MovementState.CurrentState == MovementStates::Dashing) {
                relaunched = Time::frameCount();
                pointShownAt = point->visual->localPosition().y;
                at = toast->transform()->position();
                speed = toast->controller()->Speed();
            }
        }
        // Without a relaunch the values below would mean nothing, so the run stops here.
        ASSERT_GT(relaunched, 0);
        // The ceiling over the point ends the dash with a hang.
        for (int frame = 0; frame < 40 && toast->MovementState.CurrentState == MovementStates::Dashing;
             ++frame)
            Run(1);
        hang = 0;
        while (!toast->controller()->GravityActive() && hang < 100) {
            ++hang;
            Run(1);
        }
        EXPECT_TRUE(toast->inControl);
    });
    ASSERT_GT(died, 0);
    // The death animation's 0.5 s shake and 1.5 s fall, then the point's 0.5 s show-up.
    EXPECT_NEAR(double(relaunched - died) / 64, 2.5, 0.1);
    EXPECT_NEAR(at.x, -10, 1e-2);
    EXPECT_NEAR(pointShownAt, 0, 1e-3) << "the point has shown";
    // The launch from the point has the usual dash speed of 100, turned to the point's up.
    EXPECT_NEAR(speed.y, 100, 1e-3) << "along the point's up";
    EXPECT_EQ(hang, 32);
    // With a clone point in the room the death does not count as the player's, so no kill event
    // may appear.
    EXPECT_EQ(Lines(trace, "GameEvent.KillPlayer"), 0);
    EXPECT_EQ(Lines(trace, "sound Play_sfx_toast_speed_launch"), 1);
}

TEST_F(ToastSoulScenario, AResetInMidSequenceLeavesTheToastWhereTheResetPutIt) {
    Vector3 placed, after;
    bool dashing = true;
    RunTwice([&] {
        Pair(-15, Vector3(0, kToastHalf, 0));
        Room();
        GameUtil::Dispatch(toast, GameEvent::ToastContainerRegister, toast);
        ASSERT_TRUE(Script("10 key down O\n12 key up O\n"));
        for (int frame = 0; frame < 120 && toast->ConditionState.CurrentState != CharacterConditions::Dead;
             ++frame)
            Run(1);
        ASSERT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Dead);
        // 40 frames are 0.625 s, past the 0.5 s shake and into the fall, so the reset comes while
        // the sequence is under way.
        Run(40);
        // The level flow's reset of the toast's unit.
        toast->Reset();
        toast->Disable();
        toast->Respawn();
        placed = toast->transform()->position();
        // 200 frames are more than 3 s, longer than the whole 2.5 s sequence. Anything still
        // running from it would have relaunched the toast by then.
        Run(200);
        dashing = toast->MovementState.CurrentState == MovementStates::Dashing;
        after = toast->transform()->position();
    });
    EXPECT_FALSE(dashing);
    // The height is left out because the toast may still settle after the respawn. A move to the
    // clone point would show as x = -10.
    EXPECT_NEAR(after.x, placed.x, 1e-3);
}

TEST_F(ToastSoulScenario, TheSoulPassesToTheOtherToastInTheRoomAndTheDeadOneComesBackAsAContainer) {
    bool otherInControl = false, previewShown = false, deadJumpPermitted = true;
    int trailFrames = 0;
    const auto trace = RunTwice([&] {
        Pair(-15, Vector3(0, kToastHalf, 0));
        Room();
        GameUtil::Dispatch(toast, GameEvent::ToastContainerRegister, toast);
        PlayerToast* other = Container(Vector3(16, kToastHalf, 0), false);
        ASSERT_TRUE(Script("10 key down O\n12 key up O\n"));
        for (int frame = 0; frame < 120 && toast->ConditionState.CurrentState != CharacterConditions::Dead;
             ++frame)
            Run(1);
        ASSERT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Dead);
        // Read with no step after the death is seen, so the other toast must take over in that
        // very frame, without a gap in control.
        otherInControl = other->inControl && !other->IsImmutable;
        previewShown = other->FlipJumpAbilityPreview()->lineVisible();
        trailFrames = 0;
        // The trail is timed by how long its renderer stays on: 0.4 s are 25.6 frames, give or
        // take two.
        while (trail->rendererEnabled() && trailFrames < 100) {
            Run(1);
            ++trailFrames;
        }
        for (int frame = 0; frame < 300 && toast->MovementState.CurrentState != MovementStates::Dashing;
             ++frame)
            Run(1);
        // The dead toast is relaunched as well, but as a container: it has neither control nor its
        // jump until the soul comes to it.
        deadJumpPermitted = toast->FlipJumpAbility()->AbilityPermitted;
        EXPECT_FALSE(toast->inControl);
    });
    EXPECT_TRUE(otherInControl) << "in the frame of the death";
    EXPECT_TRUE(previewShown);
    EXPECT_NEAR(trailFrames, 0.4 * 64, 2);
    EXPECT_FALSE(deadJumpPermitted);
    EXPECT_EQ(Lines(trace, "GameEvent.KillPlayer"), 0);
    const int64_t assign = FrameOf(trace, "GameEvent.ZuriAssignNewToast");
    const int64_t transfer = FrameOf(trace, "GameEvent.ToastSoulTransfer");
    ASSERT_GT(assign, 0);
    EXPECT_EQ(transfer, assign);
    // Both events fall in the same frame, so frame numbers cannot tell which came first. The order
    // of the lines in the trace does.
    std::vector<std::string> order;
    for (const std::string& line : trace)
        if (line.find("GameEvent.ZuriAssignNewToast") != std::string::npos ||
            line.find("GameEvent.ToastSoulTransfer") != std::string::npos)
            order.push_back(line.substr(line.find("GameEvent.")));
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].rfind("GameEvent.ZuriAssignNewToast", 0), 0u) << "10 before 11";
}

} // namespace
