/*
 * Checks the geometry of splines and the component that rides along them. The first tests measure
 * a path by length, percent and travelled distance, which have to agree because percent is a share
 * of the arc length. The follower tests then move a rider over a path 2 units long, by stepping
 * time or by calling Move, and count the arrivals told to its listeners. The state carries over
 * from step to step within a test, so each expected count builds on the steps before it.
 */
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"

#include "support/EngineTest.h"
#include <limits>

#include <cmath>

using namespace engine;

namespace {

class Splines : public engine::testing::EngineTest {
protected:
    // Type and closing are set before the points, so the path is complete once the points arrive.
    Spline* Make(std::vector<Vector3> points, Spline::Type type = Spline::Type::CatmullRom,
                 bool closed = false) {
        auto* spline = GameObject::Create("spline")->AddComponent<Spline>();
        spline->SetType(type);
        spline->SetClosed(closed);
        spline->SetPoints(std::move(points));
        return spline;
    }
};

TEST_F(Splines, LengthPercentAndTravelAgree) {
    // Uneven spacing: percent is the arc-length fraction, not the point index.
    Spline* straight = Make({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(straight->CalculateLength(), 10, 1e-3f);
    // A quarter of the length 10 is x = 2.5, in the second span. Counting by points, 0.25 would
    // still lie in the first span, below x = 1.
    EXPECT_NEAR(straight->EvaluatePosition(0.25).x, 2.5f, 1e-2f);
    const SplineSample mid = straight->Evaluate(0.5);
    EXPECT_NEAR(mid.position.x, 5, 1e-2f);
    EXPECT_TRUE(Vector3::right() == mid.tangent);
    EXPECT_TRUE(Vector3::right() == mid.rotation * Vector3::forward()) << "+Z along the tangent";
    // From 0.2 to 0.7 is half of the length 10.
    EXPECT_NEAR(straight->CalculateLength(0.2, 0.7), 5, 1e-3f);

    // The straight chords alone add up to about 17.3, so 3 units on from 0.45 still end before the
    // end of the path and nothing is clamped.
    Spline* curve = Make({{0, 0, 0}, {2, 3, 0}, {5, -1, 1}, {7, 2, 0}, {9, 0, 4}});
    const float length = curve->CalculateLength();
    for (double from : {0.0, 0.1, 0.45}) {
        SCOPED_TRACE(from);
        const double to = curve->Travel(from, 3);
        EXPECT_NEAR(curve->CalculateLength(from, to), 3, 1e-3f);
        // Travelling back the same distance undoes the way out, far more closely than the lengths
        // are compared.
        EXPECT_NEAR(curve->Travel(to, 3, Spline::Direction::Backward), from, 1e-9);
        // The chord never exceeds the arc between the two evaluated points.
        EXPECT_LE(Vector3::Distance(curve->EvaluatePosition(from), curve->EvaluatePosition(to)),
                  3.0f + 1e-3f);
    }
    // A whole length from inside the path overshoots either end; the result is clamped to exactly
    // 1 or 0.
    EXPECT_EQ(curve->Travel(0.9, length), 1.0);
    EXPECT_EQ(curve->Travel(0.1, length, Spline::Direction::Backward), 0.0);
    EXPECT_TRUE(Vector3(9, 0, 4) == curve->EvaluatePosition(1));
}

TEST_F(Splines, KindsAndDegenerateInput) {
    // A Bezier with straight handles is its chord.
    Spline* bezier = Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}},
                          Spline::Type::Bezier);
    // Seven points make two segments that share the fourth, each 3 long, so half of the way is the
    // corner at (3, 0, 0).
    EXPECT_NEAR(bezier->CalculateLength(), 6, 1e-3f);
    EXPECT_TRUE(Vector3(3, 0, 0) == bezier->EvaluatePosition(0.5));
    // A closed square of Catmull-Rom arcs returns to its start.
    Spline* loop = Make({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, Spline::Type::CatmullRom, true);
    EXPECT_GT(loop->CalculateLength(), 12);
    // Without the closing span, percent 1 would be the last point, (0, 4, 0).
    EXPECT_TRUE(Vector3(0, 0, 0) == loop->EvaluatePosition(1));
    // With no points or a single one there is no length to turn a distance into a percent: Travel
    // returns the percent it was given, and each percent evaluates to the one point, or to the
    // origin if there is none.
    for (auto points : {std::vector<Vector3>{}, std::vector<Vector3>{{1, 2, 3}}}) {
        Spline* empty = Make(points);
        EXPECT_EQ(empty->CalculateLength(), 0);
        EXPECT_EQ(empty->Travel(0.3, 5), 0.3);
        EXPECT_TRUE(points.empty() ? Vector3::zero() == empty->EvaluatePosition(0.5)
                                   : Vector3(1, 2, 3) == empty->EvaluatePosition(0.5));
    }
}

TEST_F(Splines, FollowerArrivesOncePerArrival) {
    Spline* path = Make({{0, 0, 0}, {0, 0, 2}});
    auto* follower = GameObject::Create("rider")->AddComponent<SplineFollower>();
    follower->spline = path;
    follower->followSpeed = 4; // half a second end to end
    int ends = 0, beginnings = 0;
    follower->onEndReached.push_back([&](double) { ++ends; });
    follower->onBeginningReached.push_back([&](double) { ++beginnings; });
    // A quarter second at speed 4 is 1 unit, the middle of the path.
    StepSeconds(0.25);
    EXPECT_NEAR(follower->transform()->position().z, 1, 1e-3f);
    EXPECT_TRUE(Vector3::forward() == follower->transform()->forward());
    // 4 units with only 1 left: the rest is dropped at the end.
    StepSeconds(1);
    EXPECT_EQ(ends, 1) << "clamped at the end: one arrival";
    EXPECT_EQ(follower->percent(), 1.0);

    // Switching to ping-pong at the end turns back without a second arrival.
    follower->wrapMode = SplineFollower::Wrap::PingPong;
    StepSeconds(0.25);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Vector3::back() == follower->transform()->forward()) << "facing its travel";
    // 2 units from the middle: 1 back to the beginning, then 1 forward again. The next half second
    // reaches the end in the same way.
    StepSeconds(0.5);
    EXPECT_EQ(beginnings, 1);
    StepSeconds(0.5);
    EXPECT_EQ(ends, 2);

    follower->wrapMode = SplineFollower::Wrap::Loop;
    // Ping-pong has left the follower running backward.
    follower->direction = Spline::Direction::Forward;
    follower->SetPercent(0);
    // 5.6 units are 2.8 laps, so the end is passed twice and the count goes from 2 to 4.
    StepSeconds(1.4);
    EXPECT_EQ(ends, 4);
    follower->follow = false;
    StepSeconds(1);
    EXPECT_EQ(ends, 4);
}

// A listener may change the lists while it is told, and an arrival it causes is told too; those told
// are the ones listening when the arrival came.
TEST_F(Splines, ListenersMayChangeTheListsAndCauseAnArrivalWhileTold) {
    Spline* path = Make({{0, 0, 0}, {0, 0, 2}});
    auto* follower = GameObject::Create("rider")->AddComponent<SplineFollower>();
    follower->spline = path;
    // Keeps the follower from moving by itself; only the Move calls below drive it.
    follower->StopFollowing();
    std::vector<std::string> told;
    follower->onEndReached.push_back([&](double) {
        told.push_back("end");
        // This may reallocate the list while one of its own functions is running, so the follower
        // can't be calling out of the live list.
        follower->onEndReached.push_back([&](double) { told.push_back("late end"); });
        follower->SetDirection(-1);
        // Runs the whole path back, so the beginning is told inside this call, before the second
        // end listener gets its turn.
        follower->Move(2);
    });
    follower->onEndReached.push_back([&](double) { told.push_back("second end"); });
    follower->onBeginningReached.push_back([&](double) {
        told.push_back("beginning");
        follower->onBeginningReached.clear();
    });
    follower->Move(2);
    EXPECT_EQ(told, (std::vector<std::string>{"end", "beginning", "second end"}));
    // The late listener is in the list by now but was not told of the arrival that added it.
    EXPECT_EQ(follower->onEndReached.size(), 3u);
    EXPECT_TRUE(follower->onBeginningReached.empty());
    told.clear();
    follower->SetDirection(1);
    // The first listener turns back again, but the beginning has no listeners left, so the late
    // one comes third.
    follower->Move(2);
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told[0], "end");
    EXPECT_EQ(told[1], "second end");
    EXPECT_EQ(told[2], "late end");
}

TEST_F(Splines, FollowerStopsInPlaceResumesAndTurnsBack) {
    Spline* path = Make({{0, 0, 0}, {0, 0, 2}});
    auto* follower = GameObject::Create("rider")->AddComponent<SplineFollower>();
    follower->spline = path;
    follower->SetSpeed(4);
    // A speed that is not a number is ignored and the old one stays.
    follower->SetSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(follower->followSpeed, 4);
    int ends = 0, beginnings = 0;
    follower->onEndReached.push_back([&](double) { ++ends; });
    follower->onBeginningReached.push_back([&](double) { ++beginnings; });
    // Places the follower at once, before any time has passed.
    follower->Restart(0.5);
    EXPECT_NEAR(follower->transform()->position().z, 1, 1e-4f);
    follower->StopFollowing();
    StepSeconds(1);
    EXPECT_NEAR(follower->transform()->position().z, 1, 1e-4f) << "held where it stopped";
    follower->StartFollowing();
    // 1 unit from the middle, exactly to the end.
    StepSeconds(0.25);
    EXPECT_EQ(ends, 1);
    // At the end and turned back: the beginning is told once on arrival, the end not again.
    follower->SetDirection(-1);
    EXPECT_EQ(follower->directionSign(), -1);
    StepSeconds(1);
    EXPECT_EQ(beginnings, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(follower->percent(), 0.0);
    // Placed at the end while running backward, it leaves without an end arrival.
    follower->Restart(1);
    // Restart moved the follower but kept its direction, so it runs 1 unit back from z = 2.
    StepSeconds(0.25);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(follower->transform()->position().z, 1, 1e-3f);
}

} // namespace
