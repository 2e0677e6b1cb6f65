// Sensors, challenges and timer zones: the speedy sensor's dash and slow turn, the toast sensor's
// on-time, cap, cooldown and ring, the landing counter, the "00.00" clock and wired timer zones, and
// the stored values a unit refuses.

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/CharacterStates.h"
#include "engine/ui/Text.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/SpeedySensor.h"
#include "game/gadgets/ToastSensor.h"
#include "game/gadgets/sensors/KittyLandingChallengeUnit.h"
#include "game/gadgets/sensors/PlayerLandingCounter.h"
#include "game/gadgets/sensors/SpeedySensorUnit.h"
#include "game/gadgets/sensors/TimerZone.h"
#include "game/gadgets/sensors/TimerZoneUnit.h"
#include "game/gadgets/sensors/ToastJumpDistanceChallengeUnit.h"
#include "game/gadgets/sensors/ToastJumpDistanceMeasure.h"
#include "game/gadgets/sensors/ToastSensorUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;
using engine::testing::MakeBlock;

namespace {

// Checks, in a played level with a floor, how gadget units react to players and to stored values.
// A unit is built from its template with a grid cell, a player is moved straight onto it, and one
// stepped frame lets the contact take effect before the sensor's state, tween, label or recorded
// target calls are read. Time is counted in frames, 64 to the second, so the expected frame counts
// are seconds times 64. The order inside a test matters, because cooldowns, remaining time and
// restarted clocks carry over from one step to the next.
class SensorsAndTimerZonesTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        // Registration has to come before the first Place, which loads its unit from these
        // templates by path.
        GadgetTemplates::RegisterAll();
        MakeBlock("Floor", {0, -1}, {80, 2});
    }
    template <class U>
    U* Place(const char* path, GridRect rect) {
        // The component is used without a null check, so the path must name a registered template
        // whose object carries a U. The cell goes in before UpdateVisual, so that the visual is
        // built for the final size.
        auto* unit = Instantiate(*Template::Load(path))->GetComponent<U>();
        unit->InitUnitData(rect);
        unit->UpdateVisual();
        return unit;
    }
    static Vector2 At(Unit* unit) {
        const Vector3 p = unit->transform()->position();
        return {p.x, p.y};
    }
    // Steps until the predicate holds; the frames it took, or -1 past the bound.
    int FramesUntil(const std::function<bool()>& done, int bound = 1000) {
        // The step comes before the question, so a condition that already holds still costs one
        // frame and gives 1. The -1 past the bound lies far from the counts the tests expect, so a
        // sensor that stays on fails the comparison instead of hanging the test.
        for (int i = 1; i <= bound; ++i) {
            StepFrames(1);
            if (done())
                return i;
        }
        return -1;
    }
};

TEST_F(SensorsAndTimerZonesTest, ASpeedySensorTurnsOnlyForADashAndStaysOnUntilReset) {
    auto* unit = Place<SpeedySensorUnit>("Units/SpeedySensor", GridRect(6, 0));
    SpeedySensor* sensor = unit->sensor.Get();
    // The smart pointer owns only a heap slot that holds the object's address. Its end frees that
    // slot and does not destroy the target object.
    auto target = std::make_unique<GameObject*>(GameObject::Create("Target"));
    auto* recorder = (*target)->AddComponent<RecordingTarget>();
    sensor->AddTarget(recorder);
    PlayerZuri* cat = MakeCat({0, 0.4f});
    StepFrames(1);

    // Walking through from the left: one slow clockwise turn, no state.
    MoveTo(cat, At(unit) - Vector2(0.3f, 0));
    // The side of the sensor the cat stands on chooses the sign of the turn: 0.3 to the left gives
    // -360 degrees, 0.3 to the right gives +360 further down.
    StepFrames(1);
    EXPECT_FALSE(sensor->state);
    EXPECT_TRUE(recorder->states.empty());
    ASSERT_TRUE(sensor->rotTween.isTweening());
    EXPECT_FLOAT_EQ(sensor->rotTween.tween()->to().x, -360.0f);
    EXPECT_EQ(sensor->rotTween.tween()->loopCount(), 1);
    // 70 frames are about 1.09 s, a little over the one second of the turn, so the check doesn't
    // hang on the exact last frame.
    StepFrames(70);
    EXPECT_FALSE(sensor->rotTween.isTweening()) << "the slow turn takes one second";
    // The cat has to be away for a frame, so that the dash below is a new contact and not the old
    // one going on.
    MoveTo(cat, {0, 0.4f});
    StepFrames(1);

    // Dashing through from the right: on, endless counter-clockwise spin, collider off.
    cat->MovementState.ChangeState(platformer::MovementStates::Dashing);
    // The cat is already in the dashing state when it arrives, since the sensor judges the state
    // it finds at the contact.
    MoveTo(cat, At(unit) + Vector2(0.3f, 0));
    StepFrames(1);
    EXPECT_TRUE(sensor->state);
    EXPECT_EQ(recorder->states, std::vector<bool>{true});
    EXPECT_FALSE(sensor->mainCollider->enabled());
    ASSERT_TRUE(sensor->rotTween.isTweening());
    EXPECT_FLOAT_EQ(sensor->rotTween.tween()->to().x, 360.0f);
    EXPECT_EQ(sensor->rotTween.tween()->loopCount(), -1);
    // The launch's direct call on a sensor already on does nothing.
    sensor->Trigger(true);
    EXPECT_EQ(recorder->states.size(), 1u);

    // The reset has to undo all that the dash left behind: the state, the endless tween and the
    // disabled collider, without which no later dash could touch the sensor.
    unit->ResetState();
    EXPECT_FALSE(sensor->state);
    EXPECT_FALSE(sensor->rotTween.isTweening());
    EXPECT_TRUE(sensor->mainCollider->enabled());
    EXPECT_EQ(recorder->states.size(), 1u) << "a reset never calls the targets";
}

// A touch turns the sensor on in slow mode for at most one second, while a direct Trigger call
// uses the fast time of five. The test follows one sensor through both modes, so each part starts
// from the time and cooldown the part before it left.
TEST_F(SensorsAndTimerZonesTest, AToastSensorStaysOnForItsCappedTimeAndIgnoresTouchesInItsCooldown) {
    auto* unit = Place<ToastSensorUnit>("Units/ToastSensor", GridRect(6, 0));
    ToastSensor* sensor = unit->toastSensor.Get();
    GameObject* holder = GameObject::Create("Target");
    auto* recorder = holder->AddComponent<RecordingTarget>();
    sensor->AddTarget(recorder);
    PlayerToast* toast = MakeToast({0, 0.4f});
    PlayerZuri* cat = MakeCat({-5, 0.4f});
    StepFrames(1);
    ASSERT_FALSE(sensor->state);

    // The cat's touch does nothing.
    MoveTo(cat, At(unit));
    StepFrames(1);
    EXPECT_FALSE(sensor->state);
    MoveTo(cat, {-5, 0.4f});

    // One call takes two frames, one away from the sensor and one on it. Without the frame away, a
    // toast already on the sensor would make no new contact.
    auto touch = [&] {
        MoveTo(toast, {0, 0.4f});
        StepFrames(1);
        MoveTo(toast, At(unit));
        StepFrames(1);
    };
    touch();
    EXPECT_TRUE(sensor->state);
    EXPECT_TRUE(sensor->slowTrigger);
    EXPECT_EQ(SoundPosts(sensor->sensorSFX), 1);
    EXPECT_FLOAT_EQ(sensor->DiscEndDegrees(), -360.0f);
    // A touch inside the 0.3 s cooldown is ignored.
    touch();
    EXPECT_EQ(SoundPosts(sensor->sensorSFX), 1);
    // The ignored touch and the next one take two frames each, hence the 4. The accepted touch so
    // lands 32 frames, or 0.5 s, after the first: past the cooldown, but with the sensor still on.
    StepFrames(32 - 4);
    touch();
    const int64_t second = Time::frameCount();
    EXPECT_EQ(SoundPosts(sensor->sensorSFX), 2);
    const int off = FramesUntil([&] { return !sensor->state; });
    EXPECT_NEAR(off, 64, 1) << "the remaining half second plus one is capped at one second";
    // The touch accepted while the sensor is on calls the targets with true again. The one in the
    // cooldown leaves no entry, and running out adds the single false.
    EXPECT_EQ(recorder->states, (std::vector<bool>{true, true, false}));
    (void)second;

    // A launch hit on a sensor on from a touch: fast mode, capped at the fast time.
    StepFrames(40);
    touch();
    // 32 frames put the launch hit past the cooldown and halfway through the slow second, so
    // Trigger meets a sensor that is still on.
    StepFrames(32);
    sensor->Trigger();
    EXPECT_FALSE(sensor->slowTrigger);
    ASSERT_TRUE(sensor->rotTween.isTweening());
    EXPECT_FLOAT_EQ(sensor->rotTween.tween()->time(), 5.0f);
    // 5 × 64 = 320 frames from the hit: the half second left over from the touch adds nothing to
    // the fast time.
    EXPECT_NEAR(FramesUntil([&] { return !sensor->state; }), 5 * 64, 1);

    unit->ResetState();
    EXPECT_FLOAT_EQ(sensor->DiscEndDegrees(), 0.0f);
    EXPECT_FALSE(sensor->rotTween.isTweening());
}

// The ring's tween lasts the given time less a pause of 0.14 s, so a time of 1 gives 0.86 s of
// movement from -360 degrees up to 0.
TEST_F(SensorsAndTimerZonesTest, TheRingCountsDownAfterItsPauseAndATimeWithinThePauseEmptiesIt) {
    auto* unit = Place<ToastSensorUnit>("Units/ToastSensor", GridRect(6, 0));
    ToastSensor* sensor = unit->toastSensor.Get();
    StepFrames(1);
    sensor->DiscCountDown(1);
    ASSERT_TRUE(sensor->discTween.isTweening());
    EXPECT_FLOAT_EQ(sensor->discTween.tween()->time(), 1 - ToastSensor::discFramePause);
    // 8 frames are 0.125 s, just short of the 0.14 s pause.
    StepFrames(8);
    EXPECT_FLOAT_EQ(sensor->DiscEndDegrees(), -360.0f) << "nothing moves during the pause";
    // Half the time left re-times the ring from the share left.
    sensor->UpdateDiscCountDown(0.5f);
    // The pause is taken off both times: 0.36 / 0.86 is about 0.419, which leaves the ring at
    // about -150.7 degrees.
    EXPECT_NEAR(sensor->DiscEndDegrees(), -360.0f * (0.5f - 0.14f) / 0.86f, 1e-3);
    // A time no longer than the pause: a countdown of nothing, never a negative or undivided one.
    for (const float t : {0.14f, 0.1f, 0.0f}) {
        sensor->DiscCountDown(t);
        ASSERT_TRUE(sensor->discTween.isTweening());
        EXPECT_EQ(sensor->discTween.tween()->time(), 0.0f);
        sensor->UpdateDiscCountDown(t);
        // With a time equal to the pause, the share left would be 0 / 0, which is not a number and
        // would spoil the angle.
        EXPECT_TRUE(std::isfinite(sensor->DiscEndDegrees()));
        // 12 frames are 0.1875 s, enough to get past the pause and let the zero-length tween
        // finish.
        StepFrames(12);
        EXPECT_FLOAT_EQ(sensor->DiscEndDegrees(), 0.0f);
    }
}

TEST_F(SensorsAndTimerZonesTest, StoredSensorTimesAndGoalsOutsideTheirRangeKeepTheValueWithAWarning) {
    auto* unit = Place<ToastSensorUnit>("Units/ToastSensor", GridRect(6, 0));
    EXPECT_EQ((*unit->unitData.vector3s)[0], Vector3(5, 5, 5));
    unit->SetProperty(ToastSensorUnit::SENSOR_TIME, "-1");
    EXPECT_EQ(unit->GetProperty(ToastSensorUnit::SENSOR_TIME), "5");
    unit->SetProperty(ToastSensorUnit::SENSOR_TIME, "2.5");
    EXPECT_EQ((*unit->unitData.vector3s)[0], Vector3(2.5f, 2.5f, 2.5f));
    // NaN fails every comparison, so a test for "at or below 0" alone would let it through. The
    // logs are cleared for each value, which makes the count of one warning hold per record.
    for (const float stored : {0.0f, -3.0f, std::nanf("")}) {
        UnitData record = unit->GetUnitData();
        // The record gets a new vector because vector3s is a shared pointer, and writing through
        // it would reach every other holder of the same vector.
        record.vector3s = std::make_shared<std::vector<Vector3>>(1, Vector3(stored, stored, stored));
        ClearLogs();
        unit->SetUnitData(record);
        // The sensor's time is 5 here, the template's value, although 2.5 was the last value set
        // through the property.
        EXPECT_FLOAT_EQ(unit->toastSensor->time, 5.0f);
        EXPECT_EQ(CountLogs("not above 0", LogLevel::Warning), 1);
    }
    UnitData empty = unit->GetUnitData();
    empty.vector3s.reset();
    unit->SetUnitData(empty);
    EXPECT_FLOAT_EQ(unit->toastSensor->time, 5.0f);

    auto* challenge = Place<KittyLandingChallengeUnit>("Units/KittyLandingChallenge", GridRect(10, 0));
    // As text, "2.5" is refused and the goal stays 10, whereas a stored float with a fraction is
    // cut down to a whole number, as 3.9 to 3 below.
    for (const char* text : {"0", "x", "-4", "2.5"}) {
        challenge->SetProperty(KittyLandingChallengeUnit::LANDING_GOAL, text);
        EXPECT_EQ(challenge->GetProperty(KittyLandingChallengeUnit::LANDING_GOAL), "10") << text;
    }
    // ±3e9 doesn't fit a 32-bit int, and converting such a float is undefined in C++, so the range
    // has to be checked before the conversion. 1,000,001 is the first whole number past the upper
    // limit, and a float holds it exactly.
    for (const float stored : {0.0f, 3e9f, -3e9f, std::nanf(""), 1'000'001.0f}) {
        UnitData record = challenge->GetUnitData();
        record.vector3s = std::make_shared<std::vector<Vector3>>(1, Vector3(stored, stored, stored));
        ClearLogs();
        challenge->SetUnitData(record);
        EXPECT_EQ(challenge->playerLandingCounter->landingGoal, 10);
        EXPECT_EQ(CountLogs("outside 1..1000000", LogLevel::Warning), 1);
    }
    UnitData truncated = challenge->GetUnitData();
    truncated.vector3s = std::make_shared<std::vector<Vector3>>(1, Vector3(3.9f, 3.9f, 3.9f));
    challenge->SetUnitData(truncated);
    EXPECT_EQ(challenge->playerLandingCounter->landingGoal, 3);

    // The distance challenge only exists.
    auto* distance =
        Place<ToastJumpDistanceChallengeUnit>("Units/ToastJumpDistanceChallenge", GridRect(14, 0));
    EXPECT_EQ(distance->type, UnitType::ToastJumpDistanceChallenge);
    EXPECT_TRUE(distance->distanceMeasure);
}

// Landings elsewhere are counted against a goal of 3, and landing on the platform ends the count.
// Up to 3 passes, none at all included, and 4 fails.
TEST_F(SensorsAndTimerZonesTest, TheLandingCounterSkipsTheFirstLandingAndJudgesAtThePlatform) {
    struct Case {
        int elsewhere;
        const char* shown;
    };
    for (const Case c : {Case{3, "✓"}, Case{4, "X"}, Case{0, "✓"}}) {
        auto* challenge = Place<KittyLandingChallengeUnit>("Units/KittyLandingChallenge", GridRect(10, 4));
        PlayerLandingCounter* counter = challenge->playerLandingCounter.Get();
        challenge->SetGoal(3);
        PlayerZuri* cat = MakeCat({0, 0.4f});
        counter->playerController = cat->controller();
        StepFrames(1);
        // The reset comes before play begins, so that the frame stepped above can't leave a count
        // behind.
        challenge->ResetState();
        challenge->EnterPlayState();
        auto land = [&](Vector2 at) {
            MoveTo(cat, at);
            // The flag is set by hand right before the frame, since a cat put straight into place
            // has no fall to end in a landing.
            cat->controller()->State.JustGotGrounded = true;
            StepFrames(1);
        };
        land({0, 0.4f});
        EXPECT_EQ(counter->landingCount, 0) << "the first landing is skipped";
        for (int i = 0; i < c.elsewhere; ++i)
            land({0, 0.4f});
        // The count may run past the goal, as in "4/3". The verdict waits for the platform.
        EXPECT_EQ(counter->mainLabel->text, std::to_string(c.elsewhere) + "/3");
        // The landing on the platform isn't counted itself; otherwise the case with 3 elsewhere
        // would reach 4 and show the X.
        land(At(challenge));
        EXPECT_EQ(counter->mainLabel->text, c.shown);
        EXPECT_FALSE(counter->isCounting);
        // Both go at once, so that the next case doesn't run with a second cat and challenge in
        // the level.
        GameObject::DestroyImmediate(cat->gameObject());
        GameObject::DestroyImmediate(challenge->gameObject());
    }
}

TEST_F(SensorsAndTimerZonesTest, TheClockFormatKeepsTwoIntegerDigitsAndTwoDecimals) {
    struct Case {
        float seconds;
        const char* format;
        const char* shown;
    };
    // The zeros set a least number of integer digits, so 123.456 keeps all three, and rounding may
    // carry, as 9.999 to "10.00". 7.25 is exact in binary and so a true tie, which goes to the
    // even digit, 7.2. A negative time shows as zero.
    for (const Case c : {Case{3.5f, "00.00", "03.50"}, Case{0, "00.00", "00.00"},
                         Case{123.456f, "00.00", "123.46"}, Case{9.999f, "00.00", "10.00"},
                         Case{7.25f, "000.0", "007.2"}, Case{42, "00", "42"}, Case{-1, "00.00", "00.00"}})
        EXPECT_EQ(TimerZone::FormatSeconds(c.seconds, c.format), c.shown) << c.seconds << " " << c.format;
}

// A zone shows its label while the cat is inside, and leaving it restarts the clocks of the zones
// whose source targets it. The wire therefore runs from finish to start, against the direction of
// the walk.
TEST_F(SensorsAndTimerZonesTest, LeavingAZoneRestartsTheClockOfTheZoneWiredToIt) {
    auto* start = Place<TimerZoneUnit>("Units/TimerZone", GridRect({4, 0}, {5, 1}));
    auto* finish = Place<TimerZoneUnit>("Units/TimerZone", GridRect({20, 0}, {21, 1}));
    // The finish zone's source targets the start zone: leaving the start restarts the finish's clock.
    finish->TriggerSource()->AddTarget(start->TriggerTarget());
    PlayerZuri* cat = MakeCat({0, 0.4f});
    // One second passes first, so that the game's time is clearly above 0 when the start zone
    // shows it.
    StepFrames(64);
    start->ResetState();
    finish->ResetState();
    ui::Text* startLabel = start->source->mainLabel.Get();
    ui::Text* finishLabel = finish->source->mainLabel.Get();
    EXPECT_FALSE(startLabel->enabled());

    MoveTo(cat, At(start));
    StepFrames(1);
    EXPECT_TRUE(startLabel->enabled());
    EXPECT_EQ(startLabel->text, TimerZone::FormatSeconds(Time::time(), "00.00"))
        << "the clock of a zone no one restarted runs from the start of the game";
    MoveTo(cat, {12, 0.4f});
    StepFrames(1);
    EXPECT_FALSE(startLabel->enabled());
    // The frame in which the cat left, these 223 and the one on the finish zone span 224 frames
    // from the restart, and 224 / 64 = 3.5 s.
    StepFrames(223);
    MoveTo(cat, At(finish));
    StepFrames(1);
    EXPECT_TRUE(finishLabel->enabled());
    EXPECT_EQ(finishLabel->text, "03.50");
    // The cat still stands in the zone, so it is the reset that hides the label.
    finish->ResetState();
    EXPECT_FALSE(finishLabel->enabled());
}

} // namespace
