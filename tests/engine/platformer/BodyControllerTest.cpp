// The ray-cast body controller on code-built boxes at 1/64 s: one table of scenes, each a level and
// what must hold frame by frame.

#include "engine/core/Time.h"
#include "engine/platformer/PathMovement.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

#include <cmath>
#include <functional>
#include <string>

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;
using engine::testing::MakeBody;
using engine::testing::PlatformerLayers;
using engine::testing::Position;

namespace {

// Must equal the time of one stepped frame, since the scenes turn frame numbers into seconds with
// it.
constexpr float kDt = 1.0f / 64.0f;
constexpr float kFlush = 1e-4f;

// Declared early because the case's function takes the fixture, while the fixture needs the case
// as its parameter type.
class BodyControllerScenes;

struct ControllerCase {
    const char* name;
    std::function<void(BodyControllerScenes&)> run;
};

class BodyControllerScenes : public engine::testing::EngineTest,
                             public ::testing::WithParamInterface<ControllerCase> {
public:
    using EngineTest::StepFrames;
};

// GoogleTest finds this by argument lookup, so it must share the namespace of ControllerCase;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const ControllerCase& c, std::ostream* out) {
    *out << c.name;
}

// The result becomes part of the test's name, so case names must be unique and use only letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<ControllerCase>& info) {
    return info.param.name;
}

// The floor's top is y = 0; the body (1 × 1) starts with its bottom 3 above it.
void ThreeUnitFall(BodyControllerScenes& scene) {
    MakeBlock("Floor", {0, -0.5f}, {20, 1});
    BodyController* body = MakeBody("Body", {0, 3.5f});
    // The first frame whose exact drop 15·t² reaches 3.
    int expected = 1;
    // 15 is half the gravity of 30. Frame 28 has dropped 2.87 and frame 29 has dropped 3.08, so
    // the body must land in frame 29.
    while (15.0 * std::pow(expected * double(kDt), 2) < 3.0)
        ++expected;
    int landed = 0;
    for (int frame = 1; frame <= expected + 10; ++frame) {
        scene.StepFrames(1);
        const float bottom = Position(body).y - 0.5f;
        ASSERT_GE(bottom, -kFlush) << "frame " << frame;
        if (body->State.JustGotGrounded) {
            // landed is still 0 at the first landing, so a flag that stays up for a second frame,
            // or a bounce, fails here.
            EXPECT_EQ(landed, 0) << "grounded twice, again at " << frame;
            landed = frame;
            EXPECT_NEAR(bottom, 0.0f, kFlush);
        } else if (frame < expected) {
            EXPECT_NEAR(bottom, 3.0f - 15.0f * std::pow(frame * kDt, 2.0f), 1e-4f) << "frame " << frame;
        }
        // Once landed, the body must stay grounded and flush in every later frame, without jitter.
        if (frame > expected) {
            EXPECT_TRUE(body->State.IsGrounded()) << "frame " << frame;
            EXPECT_NEAR(bottom, 0.0f, kFlush);
        }
    }
    EXPECT_EQ(landed, expected);
}

// A thin wall at x = 5 (its left face at 4.9); the body runs at it at 100 u/s on a floor.
void FastIntoThinWall(BodyControllerScenes& scene) {
    MakeBlock("Floor", {0, -0.5f}, {40, 1});
    // At 100 u/s a frame covers 1.5625, far more than the wall's 0.2. Unstopped, the right side
    // would go from 3.625 to 5.1875 in the third frame, clear past the wall, so checking end
    // positions alone would miss it.
    MakeBlock("Wall", {5, 2}, {0.2f, 6});
    BodyController* body = MakeBody("Body", {0, 0.5f});
    bool hit = false;
    for (int frame = 1; frame <= 30; ++frame) {
        // Set again each frame, because meeting the wall zeroes the speed; the later frames prove
        // that a renewed push does not creep in.
        body->SetHorizontalForce(100);
        scene.StepFrames(1);
        const float right = Position(body).x + 0.5f;
        ASSERT_LE(right, 4.9f + kFlush) << "frame " << frame;
        hit = hit || body->State.IsCollidingRight;
    }
    EXPECT_TRUE(hit);
    EXPECT_NEAR(Position(body).x + 0.5f, 4.9f, kFlush);
    EXPECT_TRUE(body->State.IsCollidingRight);
    EXPECT_EQ(body->Speed().x, 0.0f) << "a wall met stops the push";
}

// A one-way platform (top at y = 3) above a floor: a jump passes up through it and lands on it.
void OneWayFromBelowAndAbove(BodyControllerScenes& scene) {
    MakeBlock("Floor", {0, -0.5f}, {20, 1});
    MakeBlock("OneWay", {0, 2.75f}, {6, 0.5f}, PlatformerLayers::OneWayPlatforms);
    BodyController* body = MakeBody("Body", {0, 0.5f});
    // The body starts flush with the floor but needs a step before its state says so.
    scene.StepFrames(2);
    ASSERT_TRUE(body->State.IsGrounded());
    // The speed for a rise of 5 under gravity 30, about 17.3, which lifts the feet 2 above the
    // platform's top.
    body->SetVerticalForce(std::sqrt(2.0f * 5.0f * 30.0f));
    float highest = 0;
    for (int frame = 0; frame < 200; ++frame) {
        scene.StepFrames(1);
        highest = std::max(highest, Position(body).y - 0.5f);
    }
    EXPECT_GT(highest, 3.0f) << "the rise passed the platform";
    EXPECT_TRUE(body->State.IsGrounded());
    EXPECT_NEAR(Position(body).y - 0.5f, 3.0f, kFlush) << "held from above";
    // Height alone does not tell what carries the body, so the collider it stands on is checked as
    // well.
    EXPECT_EQ(body->StandingOn.Get()->gameObject()->name, "OneWay");
}

void Ride(BodyControllerScenes& scene, Vector3 speed) {
    auto* platform = MakeBlock("Platform", {0, -0.25f}, {6, 0.5f}, PlatformerLayers::MovingPlatforms);
    auto* path = platform->gameObject()->AddComponent<PathMovement>();
    BodyController* body = MakeBody("Rider", {0, 0.5f});
    scene.StepFrames(2);
    ASSERT_TRUE(body->State.OnAMovingPlatform);
    // Taken after settling and before the platform moves, so any later lag or slip shows as a
    // change of this offset.
    const Vector2 offset = Position(body) - Position(platform);
    path->CurrentSpeed = speed;
    for (int frame = 1; frame <= 128; ++frame) {
        scene.StepFrames(1);
        const Vector2 now = Position(body) - Position(platform);
        ASSERT_NEAR(now.x, offset.x, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(now.y, offset.y, 1e-4f) << "frame " << frame;
    }
    // 128 frames are 2 s, so the sideways ride ends at x = 6, beyond the platform's first right
    // edge at 3; the rider gets there only if carried.
    EXPECT_NEAR(Position(platform).x, speed.x * 2 + 0, 1e-3f);
    EXPECT_NEAR(Position(platform).y, speed.y * 2 - 0.25f, 1e-3f);
}

// A fall onto a floor and a run into a wall, in a level turned by `angle`: the body's path in the
// level's own frame.
std::vector<Vector2> TurnedRun(BodyControllerScenes& scene, float angle) {
    GameObject* level = GameObject::Create(("Level" + std::to_string(int(angle))).c_str());
    // The level is turned before anything is placed in it, so the blocks and the body are made in
    // a frame that is already rotated.
    level->transform()->SetEulerAngles(Vector3(0, 0, angle));
    MakeBlock("Floor", {0, -0.5f}, {20, 1}, PlatformerLayers::Platforms, level->transform());
    MakeBlock("Wall", {4, 2}, {0.5f, 6}, PlatformerLayers::Platforms, level->transform());
    BodyController* body = MakeBody("Body", {0, 2.5f}, {1, 1}, level->transform());
    body->SetHorizontalForce(3);
    std::vector<Vector2> path;
    for (int frame = 0; frame < 120; ++frame) {
        scene.StepFrames(1);
        // Read in the level's frame, a fall that runs sideways or upwards in the world gives the
        // same numbers as the upright one.
        const Vector3 local = level->transform()->InverseTransformPoint(body->transform()->position());
        path.emplace_back(local.x, local.y);
    }
    // EXPECT is used because ASSERT returns without a value and cannot compile in a function that
    // returns the path.
    EXPECT_TRUE(body->State.IsGrounded());
    EXPECT_TRUE(body->State.IsCollidingRight);
    // The next run builds around the same origin, so this level has to be gone first.
    Object::DestroyImmediate(level);
    return path;
}

void TurnedLevels(BodyControllerScenes& scene) {
    const std::vector<Vector2> upright = TurnedRun(scene, 0);
    // The wall's left face is at 3.75 and the body's half width is 0.5, so it stops at x = 3.25,
    // after about 70 of the 120 frames at speed 3.
    EXPECT_NEAR(upright.back().x, 4 - 0.25f - 0.5f, kFlush);
    EXPECT_NEAR(upright.back().y, 0.5f, kFlush);
    for (float angle : {90.0f, 180.0f}) {
        const std::vector<Vector2> turned = TurnedRun(scene, angle);
        ASSERT_EQ(turned.size(), upright.size());
        for (size_t i = 0; i < turned.size(); ++i) {
            ASSERT_NEAR(turned[i].x, upright[i].x, 1e-4f) << angle << "° frame " << i;
            ASSERT_NEAR(turned[i].y, upright[i].y, 1e-4f) << angle << "° frame " << i;
        }
    }
}

void TimeScaleZero(BodyControllerScenes& scene) {
    MakeBlock("Floor", {0, -0.5f}, {20, 1});
    BodyController* body = MakeBody("Body", {0, 2.0f});
    body->SetForce({4, 3});
    // Three frames leave the body in the air and still rising, so any time that leaked through
    // would change both position and speed.
    scene.StepFrames(3);
    const Vector2 position = Position(body);
    const Vector2 speed = body->Speed();
    const BodyControllerState state = body->State;
    Time::SetTimeScale(0);
    scene.StepFrames(20);
    // Compared exactly, since a frame of zero length must not even round the values.
    EXPECT_EQ(Position(body).x, position.x);
    EXPECT_EQ(Position(body).y, position.y);
    EXPECT_EQ(body->Speed().x, speed.x);
    EXPECT_EQ(body->Speed().y, speed.y);
    EXPECT_EQ(body->State.IsGrounded(), state.IsGrounded());
    EXPECT_EQ(body->State.JustGotGrounded, state.JustGotGrounded);
    // The scale is global and would freeze later tests. The checks above are all EXPECT, so a
    // failed one still reaches this line.
    Time::SetTimeScale(1);
}

void IgnoredColliderPasses(BodyControllerScenes& scene) {
    MakeBlock("Floor", {0, -0.5f}, {40, 1});
    auto* wall = MakeBlock("Wall", {3, 2}, {0.5f, 6});
    BodyController* body = MakeBody("Body", {0, 0.5f});
    body->SetIgnoreCollider(wall);
    // One second at 8 u/s covers 8 units, and the wall spans 2.75 to 3.25, so ending past x = 5
    // means the body went through.
    for (int frame = 0; frame < 64; ++frame) {
        body->SetHorizontalForce(8);
        scene.StepFrames(1);
        EXPECT_FALSE(body->State.IsCollidingRight) << "frame " << frame;
    }
    EXPECT_GT(Position(body).x, 5.0f);
    EXPECT_TRUE(body->State.IsGrounded()) << "the floor still holds";
}

void SafePositionInsideABox(BodyControllerScenes&) {
    MakeBlock("Box", {2, 2}, {1, 1});
    BodyController* body = MakeBody("Body", {10, 10}, {0.5f, 0.5f});
    body->GravityActive(false);
    const Vector2 safe = body->GetClosestSafePosition({2, 2});
    EXPECT_NEAR(safe.x, 2.0f, 1e-5f);
    // The box's top is at 2.5 and the body's half height is 0.25, so a centre at 2.75 would touch;
    // 2.8 leaves a gap of 0.05.
    EXPECT_NEAR(safe.y, 2.8f, 1e-5f) << "ring 0.8, upwards first";
    EXPECT_TRUE(body->MovePosition(safe, true));
    // With the same flag the move succeeds to a free spot and is refused inside the box.
    EXPECT_FALSE(body->MovePosition({2, 2}, true));
    const Vector2 free{7, 7};
    // A position that is already free comes back unchanged.
    EXPECT_EQ(body->GetClosestSafePosition(free), free);
}

TEST_P(BodyControllerScenes, Holds) {
    GetParam().run(*this);
}

// The two rides are wrapped in lambdas because Ride takes a speed besides the fixture; each case
// runs as its own test with a fresh fixture.
INSTANTIATE_TEST_SUITE_P(
    BodyController, BodyControllerScenes,
    ::testing::Values(
        ControllerCase{"ThreeUnitFallLandsFlushInThePredictedFrame", ThreeUnitFall},
        ControllerCase{"HundredUnitsASecondStopFlushAtAThinWall", FastIntoThinWall},
        ControllerCase{"OneWayPlatformLetsThroughFromBelowAndHoldsFromAbove", OneWayFromBelowAndAbove},
        ControllerCase{"RideSideways",
                       [](BodyControllerScenes& s) {
                           Ride(s, {3, 0, 0});
                       }},
        ControllerCase{"RideUpwards",
                       [](BodyControllerScenes& s) {
                           Ride(s, {0, 2, 0});
                       }},
        ControllerCase{"TurnedLevelsGiveTheSameLocalMotion", TurnedLevels},
        ControllerCase{"TimeScaleZeroChangesNothing", TimeScaleZero},
        ControllerCase{"IgnoredColliderIsPassed", IgnoredColliderPasses},
        ControllerCase{"ClosestSafePositionIsTheFirstFreeRingCandidate", SafePositionInsideABox}),
    CaseName);

} // namespace
