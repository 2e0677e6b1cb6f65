/*
 * Checks how stretching one axis squeezes the others, and how the tween components stretch, move
 * or turn an object over time. The scale functions and the axis choice are compared against tables
 * without an engine; the remaining tests bind a tween or component to an object, step the engine
 * and read its transform. For usable input the product of the three scales stays the same, while
 * an unusable amount, axis or target starts no change.
 */
#include "DrumelRunTime/ScaleUtil.h"
#include "DrumelRunTime/StretchTween.h"
#include "DrumelRunTime/TweenPosition.h"
#include "DrumelRunTime/TweenRotation.h"
#include "DrumelRunTime/TweenStretch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"
#include "tween/TweenExt.h"

#include <cmath>

using namespace engine;

namespace {

using Axis = StretchTween::Axis;

void ExpectNearVector(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// In a pair the first letter is the axis stretched, the second takes up the change and the third
// stays; a single letter shares the change between the other two. {2, 1, 1} by 3 along YX gives y
// = 3 and x = 2 / 3, while {1, 1, 1} to 4 along X gives the others sqrt(1 / 4) = 0.5. Amounts of 0
// or less change nothing; where a scale is 0, the squeezed axes become 1.
TEST(ScaleUtilTest, StretchTable) {
    struct Case {
        Vector3 scale;
        float amount;
        Axis axis;
        bool by;
        Vector3 expected;
    };
    const float half = std::sqrt(0.5f);
    const Case cases[] = {
        {{1, 1, 1}, 2, Axis::XY, false, {2, 0.5f, 1}},       {{1, 1, 1}, 4, Axis::X, false, {4, 0.5f, 0.5f}},
        {{1, 1, 1}, 0, Axis::X, false, {1, 1, 1}},           {{1, 1, 1}, -2, Axis::ZY, false, {1, 1, 1}},
        {{2, 1, 1}, 3, Axis::YX, true, {2.0f / 3.0f, 3, 1}}, {{1, 1, 1}, 2, Axis::Y, true, {half, 2, half}},
        {{1, 2, 1}, -1, Axis::Y, true, {1, 2, 1}},           {{2, 2, 0}, 4, Axis::X, false, {4, 1, 1}},
        {{2, 0, 3}, 4, Axis::ZX, false, {1, 0, 4}},          {{1, 2, 3}, 5, Axis::D2, false, {1, 2, 3}},
        {{1, 2, 3}, 5, Axis::NONE, true, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.axis));
        const Vector3 result = ScaleUtil::Is2D(c.axis)
                                   ? (c.by ? ScaleUtil::StretchBy2D(c.scale, c.amount, c.axis)
                                           : ScaleUtil::StretchTo2D(c.scale, c.amount, c.axis))
                                   : (c.by ? ScaleUtil::StretchBy3D(c.scale, c.amount, c.axis)
                                           : ScaleUtil::StretchTo3D(c.scale, c.amount, c.axis));
        ExpectNearVector(result, c.expected);
    }
    // A pair outside the 3D group, and a single axis outside the 2D group, change nothing.
    ExpectNearVector(ScaleUtil::StretchTo3D({1, 2, 3}, 5, Axis::XY), {1, 2, 3});
    ExpectNearVector(ScaleUtil::StretchTo2D({1, 2, 3}, 5, Axis::X), {1, 2, 3});
    // With NONE two axes share the change, sqrt(1 / 4) = 0.5; with X one axis takes it whole, 1 ×
    // 1 / 4 = 0.25. A zero scale answers 1.
    EXPECT_NEAR(ScaleUtil::StretchTo({1, 1, 1}, 4, Axis::NONE), 0.5f, 1e-6f);
    EXPECT_NEAR(ScaleUtil::StretchTo({2, 1, 1}, 4, Axis::X), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(ScaleUtil::StretchTo({0, 1, 1}, 4, Axis::NONE), 1.0f);
}

// The lock removes an axis, and the one left over becomes the second letter: X with Y locked gives
// XZ. A lock on the stretched axis itself, or none, keeps the single axis.
TEST(ScaleUtilTest, AxisChoiceByLock) {
    struct Case {
        Axis stretch;
        Axis lock;
        Axis expected;
    };
    const Case cases[] = {
        {Axis::X, Axis::Y, Axis::XZ},   {Axis::X, Axis::Z, Axis::XY}, {Axis::X, Axis::X, Axis::X},
        {Axis::X, Axis::NONE, Axis::X}, {Axis::Y, Axis::X, Axis::YZ}, {Axis::Y, Axis::Z, Axis::YX},
        {Axis::Y, Axis::Y, Axis::Y},    {Axis::Z, Axis::X, Axis::ZY}, {Axis::Z, Axis::Y, Axis::ZX},
        {Axis::Z, Axis::NONE, Axis::Z},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StretchTween::AxisFor(c.stretch, c.lock), c.expected)
            << int(c.stretch) << " " << int(c.lock);
}

class StretchTweenTest : public engine::testing::EngineTest {};

TEST_F(StretchTweenTest, LockedStretchTweensAndRecovers) {
    GameObject* object = GameObject::Create("cat");
    StretchTween stretch = StretchTween::LockZ();
    stretch.BindTo(object);
    stretch.TweenToX(2);
    StepSeconds(0.5);
    EXPECT_GT(object->transform()->localScale().x, 1.1f);
    StepSeconds(0.6);
    ExpectNearVector(object->transform()->localScale(), {2, 0.5f, 1});
    stretch.Recover();
    StepSeconds(0.12);
    ExpectNearVector(object->transform()->localScale(), {1, 1, 1});

    // A lock on the stretched axis counts as no lock, so both y and z shrink to sqrt(1 / 4) = 0.5,
    // unlike the LockZ case above where z stays 1.
    StretchTween plain = StretchTween::LockX();
    plain.BindTo(object);
    plain.TweenToX(4).SetTime(0.1f);
    StepSeconds(0.15);
    ExpectNearVector(object->transform()->localScale(), {4, 0.5f, 0.5f});
    plain.Reset();
    ExpectNearVector(object->transform()->localScale(), {1, 1, 1});
}

TEST_F(StretchTweenTest, UnboundFormsAnswerAnInertTween) {
    StretchTween stretch;
    stretch.Reset();
    TweenID handle;
    Tween& recover = stretch.Recover();
    EXPECT_EQ(recover.id(), -1);
    // The inert tween with id -1 accepts SetTime and SetEase, so callers can chain without a
    // check, and the handle made from it does not count as running.
    TweenExt::setTweenId(stretch.TweenToY(2).SetTime(0.2f).SetEase(Easing::OutElastic), handle);
    EXPECT_FALSE(handle.isTweening());
    EXPECT_EQ(stretch.TweenBy(2, Axis::XY).id(), -1);

    GameObject* object = GameObject::Create("toast");
    stretch.BindTo(object);
    Object::Destroy(object);
    StepFrames(1);
    EXPECT_EQ(stretch.TweenByZ(2).id(), -1);
    StepFrames(2);
}

TEST_F(StretchTweenTest, ComponentPlaysEachValueType) {
    const float half = std::sqrt(0.5f);
    const float third = 1.0f / std::sqrt(3.0f);
    GameObject* object = GameObject::Create("icon");
    auto* stretch = object->AddComponent<TweenStretch>();
    stretch->stretchAxis = TweenStretch::Axis3::Y;
    stretch->type = TweenStretch::Type::By_B;
    stretch->b = 2;
    stretch->easeType = Easing::Linear;
    StepFrames(1);
    stretch->Play();
    StepSeconds(1.05);
    ExpectNearVector(object->transform()->localScale(), {half, 2, half});

    stretch->type = TweenStretch::Type::A_To_B;
    stretch->a = 3;
    stretch->b = 1;
    stretch->Play();
    ExpectNearVector(object->transform()->localScale(), {third, 3, third});
    StepSeconds(0.5);
    EXPECT_GT(object->transform()->localScale().y, 1.1f);
    // A second play first finishes the running tween, then starts again from the captured scale.
    stretch->lockAxis = TweenStretch::AxisLock::Z;
    // Partway from 3 to 1 the z scale is below 1. It reads 1 after this Play because the locked
    // axis comes from the captured scale, not from the scale the running tween had reached.
    stretch->Play();
    EXPECT_EQ(stretch->tweenAxis, Axis::YX);
    ExpectNearVector(object->transform()->localScale(), {1.0f / 3.0f, 3, 1});
    stretch->Cancel();
    ExpectNearVector(object->transform()->localScale(), {1, 1, 1});
    StepSeconds(1.1);
    ExpectNearVector(object->transform()->localScale(), {1, 1, 1});
}

// When both settings name the same axis, the one just changed wins: a new lock on X moves the
// stretch to Y, giving YZ, and a new stretch on X clears the lock.
TEST_F(StretchTweenTest, AxisSettingsStayApart) {
    GameObject* object = GameObject::Create("icon");
    auto* stretch = object->AddComponent<TweenStretch>();
    stretch->stretchAxis = TweenStretch::Axis3::X;
    stretch->lockAxis = TweenStretch::AxisLock::X;
    stretch->OnLockAxisChanged();
    EXPECT_EQ(stretch->stretchAxis, TweenStretch::Axis3::Y);
    EXPECT_EQ(stretch->tweenAxis, Axis::YZ);
    stretch->stretchAxis = TweenStretch::Axis3::X;
    stretch->OnStretchAxisChanged();
    EXPECT_EQ(stretch->lockAxis, TweenStretch::AxisLock::NONE);
    EXPECT_EQ(stretch->tweenAxis, Axis::X);
}

TEST_F(StretchTweenTest, PositionMovesByOffsetAndEndsLoopAfterTheLeg) {
    GameObject* object = GameObject::Create("platform");
    object->transform()->SetPosition({1, 0, 0});
    auto* move = object->AddComponent<TweenPosition>();
    move->loop = true;
    move->loopPingPong = 3;
    StepSeconds(0.5);
    EXPECT_NEAR(object->transform()->position().y, 0.5f, 0.05f);
    // Cancelling the loop lets the current leg finish, from about 0.5 up to y = 1, instead of
    // stopping halfway. The second call below, with no tween running, must be harmless.
    move->CancelLoop();
    StepSeconds(0.6);
    ExpectNearVector(object->transform()->position(), {1, 1, 0});
    EXPECT_FALSE(move->moveTween.isTweening());
    move->CancelLoop();

    move->loop = false;
    move->Play();
    StepSeconds(0.5);
    // Here y is about 1.5; the running move jumps to 2 and the new one adds 1, ending at 3.
    // Starting from the halfway point would end near 2.5.
    move->Play();
    // The first move was skipped to its end before the second started from there.
    StepSeconds(1.05);
    ExpectNearVector(object->transform()->position(), {1, 3, 0});
}

TEST_F(StretchTweenTest, RotationSpinsAboutTheNormalisedAxisAndNotAboutZero) {
    GameObject* object = GameObject::Create("gear");
    auto* spin = object->AddComponent<TweenRotation>();
    spin->axis = {0, 0, 2};
    // The amount is in turns: 0.25 is 90 degrees.
    spin->amount = 0.25f;
    StepFrames(1);
    ExpectNearVector(spin->axis, {0, 0, 1});
    StepSeconds(1.05);
    EXPECT_NEAR(object->transform()->localEulerAngles().z, 90.0f, 0.1f);

    GameObject* still = GameObject::Create("still");
    auto* none = still->AddComponent<TweenRotation>();
    StepSeconds(0.5);
    // The axis is left at zero, which has no direction to normalise, so the component must start
    // no tween and leave the transform as it was.
    ExpectNearVector(none->axis, {0, 0, 0});
    EXPECT_FALSE(none->spinTween.isTweening());
    ExpectNearVector(still->transform()->localScale(), {1, 1, 1});
    ExpectNearVector(still->transform()->localEulerAngles(), {0, 0, 0});
}

} // namespace
