// Free flight follows the exact parabola frame by frame, and a level of moving bodies replays the same.

#include "engine/core/Time.h"
#include "engine/platformer/PathMovement.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;
using engine::testing::MakeBody;
using engine::testing::PlatformerLayers;
using engine::testing::Position;

namespace {

// A power of two, so frame * kDt is exact and the expected curve gathers no rounding error of its
// own. It has to equal the time that one StepFrames(1) advances.
constexpr double kDt = 1.0 / 64.0;
// Against a gravity of 30 this speed rises 15.4919² / 60 ≈ 4 units.
constexpr double kLaunchUp = 15.4919;

// StepFrames is made public here so that the free functions taking the fixture can step it.
class BodyControllerFlight : public engine::testing::EngineTest {
public:
    using EngineTest::StepFrames;
};

// Frames until landing on a floor whose top is 5 below the start; `expected` gives (x, y) at t.
template <class Expected>
void Fly(BodyControllerFlight& test, float ascentMultiplier, Expected expected) {
    MakeBlock("Floor", {0, -5.5f}, {100, 1});
    BodyController* body = MakeBody("Body", {0, 0});
    body->Parameters.Gravity = -30;
    body->Parameters.AscentMultiplier = ascentMultiplier;
    body->SetForce({10, float(kLaunchUp)});
    int frames = 0;
    // The limit only ends the loop for a body that never lands.
    for (int frame = 1; frame < 400; ++frame) {
        test.StepFrames(1);
        // Landing is tested before the comparison, because the floor cuts the last move short and
        // that frame no longer lies on the curve.
        if (body->State.IsGrounded())
            break;
        const auto [x, y] = expected(frame * kDt);
        ASSERT_NEAR(Position(body).x, x, 1e-4) << "frame " << frame;
        ASSERT_NEAR(Position(body).y, y, 1e-4) << "frame " << frame;
        frames = frame;
    }
    // Without this a body grounded in the first frame would pass with nothing compared. The plain
    // flight lasts about 1.27 s, so frame 81 is its last in the air.
    EXPECT_GT(frames, 64);
    EXPECT_NEAR(Position(body).y - 0.5f, -5.0f, 1e-4f) << "landed flush";
}

TEST_F(BodyControllerFlight, FollowsTheParabolaAtEveryFrameUntilItLands) {
    Fly(*this, 1, [](double t) { return std::pair{10 * t, kLaunchUp * t - 15 * t * t}; });
}

TEST_F(BodyControllerFlight, AscentMultiplierHalvesTheRisingGravity) {
    const double apex = kLaunchUp / 15;
    // Rising gravity is 30 / 2 = 15, so the apex comes at 15.4919 / 15 ≈ 1.033 s and at a height
    // of 8, twice that of the plain flight.
    const double top = kLaunchUp * apex - 7.5 * apex * apex;
    Fly(*this, 2, [&](double t) {
        // The apex falls at frame 66.1, so frame 67 has to be split between the two gravities;
        // using one for the whole frame would miss the 1e-4 bound.
        const double y = t < apex ? kLaunchUp * t - 7.5 * t * t : top - 15 * (t - apex) * (t - apex);
        return std::pair{10 * t, y};
    });
}

// Slow fall and the move itself are exact in time: one second at 64 and at 120 moves per second ends
// in the same place with the same speed.
TEST_F(BodyControllerFlight, SlowFallIsTheSameAtSixtyFourAndAtHundredTwentyFramesASecond) {
    struct Run {
        float y;
        float speed;
    };
    // Move is called directly, since the frame step would fix the rate. The steps always add up to
    // one second, and the two bodies stand 10 apart so that they cannot meet.
    auto fall = [](const char* name, float x, int steps) {
        BodyController* body = MakeBody(name, {x, 0});
        body->SlowFallFactor = 0.9f;
        body->SetForce({0, -1});
        for (int i = 0; i < steps; ++i)
            body->Move(1.0f / float(steps));
        return Run{Position(body).y, body->Speed().y};
    };
    const Run slow = fall("At64", 0, 64);
    const Run fast = fall("At120", 10, 120);
    EXPECT_NEAR(slow.y, fast.y, 1e-4f);
    EXPECT_NEAR(slow.speed, fast.speed, 1e-4f);
    // Terminal speed g / (60 ln(1/f)), approached but not passed.
    const float terminal = -30.0f / (60.0f * std::log(1 / 0.9f));
    EXPECT_LT(slow.speed, -1.0f);
    EXPECT_GT(slow.speed, terminal - 1e-3f);
    // The gap to the terminal speed of about −4.75 shrinks by 0.9^60 ≈ 0.0018 in a second, which
    // leaves 0.007 of the initial 3.75.
    EXPECT_NEAR(slow.speed, terminal, 0.01f) << "relaxed after a second";
}

// Five bodies on a floor, a one-way ledge and a moving platform, jumping and running on a schedule.
std::vector<std::string> PlatformTrace(BodyControllerFlight& test) {
    // Everything hangs under one root, so destroying it clears the scene for the next replay.
    GameObject* level = GameObject::Create("Level");
    MakeBlock("Floor", {0, -0.5f}, {60, 1}, PlatformerLayers::Platforms, level->transform());
    MakeBlock("WallL", {-20, 5}, {1, 10}, PlatformerLayers::Platforms, level->transform());
    MakeBlock("WallR", {20, 5}, {1, 10}, PlatformerLayers::Platforms, level->transform());
    MakeBlock("Ledge", {-8, 3}, {6, 0.5f}, PlatformerLayers::OneWayPlatforms, level->transform());
    auto* lift = MakeBlock("Lift", {8, 1}, {4, 0.5f}, PlatformerLayers::MovingPlatforms, level->transform());
    auto* path = lift->gameObject()->AddComponent<PathMovement>();
    std::vector<BodyController*> bodies;
    for (int i = 0; i < 5; ++i)
        bodies.push_back(MakeBody(fmt::format("Body{}", i).c_str(), {-12.0f + 5.0f * i, 4.0f + i}, {0.8f, 1},
                                  level->transform()));
    std::vector<std::string> trace;
    for (int frame = 0; frame < 600; ++frame) {
        // The lift turns every 96 frames, or 1.5 s, so it travels 2.25 units between y = 1 and
        // 3.25.
        path->CurrentSpeed = Vector3(0, (frame / 96) % 2 == 0 ? 1.5f : -1.5f, 0);
        for (size_t i = 0; i < bodies.size(); ++i) {
            BodyController* body = bodies[i];
            // Each body has its own rhythm: body 0 turns every 40 frames at speed 3, body 4 every
            // 68 at speed 7.
            body->SetHorizontalForce(((frame / (40 + 7 * int(i))) % 2 == 0 ? 1 : -1) * (3.0f + float(i)));
            // The offset of 13 frames per body staggers the jumps: body 0 may jump at frames 0 and
            // 70, body 1 at 57 and 127. A body in the air at its moment skips that jump.
            if (body->State.IsGrounded() && (frame + 13 * int(i)) % 70 == 0)
                body->SetVerticalForce(14);
        }
        test.StepFrames(1);
        for (BodyController* body : bodies) {
            const BodyControllerState& s = body->State;
            // The test below reads landings and rides from the last two characters, so those two
            // flags must stay at the end.
            trace.push_back(fmt::format(
                "{} {} {:.4f} {:.4f} {}{}{}{}{}{}", frame, body->gameObject()->name, Position(body).x,
                Position(body).y, int(s.IsCollidingLeft), int(s.IsCollidingRight), int(s.IsCollidingAbove),
                int(s.IsCollidingBelow), int(s.JustGotGrounded), int(s.OnAMovingPlatform)));
        }
    }
    Object::DestroyImmediate(level);
    return trace;
}

TEST_F(BodyControllerFlight, SixHundredFramesOfFiveBodiesReplayTheSameTrace) {
    const std::vector<std::string> first = PlatformTrace(*this);
    const std::vector<std::string> second = PlatformTrace(*this);
    // 600 frames with one line for each of the five bodies.
    ASSERT_EQ(first.size(), 3000u);
    EXPECT_EQ(first, second);
    int landings = 0, rides = 0;
    for (const std::string& line : first) {
        landings += line[line.size() - 2] == '1';
        rides += line.back() == '1';
    }
    EXPECT_GT(landings, 10) << "the schedule jumps and lands";
    EXPECT_GT(rides, 0) << "someone rides the lift";
}

} // namespace
