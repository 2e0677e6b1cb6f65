/*
 * Checks components that trail a target or react to their own movement: following a position or
 * rotation, remembering the last direction, facing it, and springing to a point between two
 * anchors. Position following runs as tweens in the shared tween engine, and the component keeps
 * only their ids. The tests move a target or the object itself, step frames and compare positions
 * or facing directions. Facing is compared by dot product, where 1 means the same direction.
 */
#include "DrumelRunTime/FollowPosition.h"
#include "DrumelRunTime/FollowRotation.h"
#include "DrumelRunTime/LastPos.h"
#include "DrumelRunTime/LerpPoint.h"
#include "DrumelRunTime/LookForward.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "support/EngineTest.h"

#include <cmath>

using namespace engine;

namespace {

class FollowersTest : public engine::testing::EngineTest {
protected:
    // A follower made inactive so that its settings are in place before the first enabling.
    FollowPosition* Follower(GameObject* target, FollowPosition::Property properties) {
        GameObject* object = GameObject::Create("follower");
        object->SetActive(false);
        auto* follow = object->AddComponent<FollowPosition>();
        follow->target = target ? target->transform() : nullptr;
        follow->properties = properties;
        follow->followType = FollowPosition::Type::Linear;
        // At 1000 units per second one frame covers about 15 units, so nearby targets are reached
        // almost at once.
        follow->moveSpeed = 1000;
        object->SetActive(true);
        return follow;
    }
};

// Without a target no follow is started. Two axes take one tween each, while all three share a
// single tween on the whole position.
TEST_F(FollowersTest, FollowsOnlyTheChosenAxes) {
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({3, 4, 5});
    EXPECT_TRUE(Follower(nullptr, FollowPosition::PositionX)->tweens.empty());

    auto* xz =
        Follower(target, FollowPosition::Property(FollowPosition::PositionX | FollowPosition::PositionZ));
    auto* all = Follower(target, FollowPosition::Property(FollowPosition::kAll));
    EXPECT_EQ(xz->tweens.size(), 2u);
    ASSERT_EQ(all->tweens.size(), 1u);
    EXPECT_EQ(TweenEngine::Get().Lookup(all->tweens[0])->followProperty(), FollowProperty::Position);
    StepFrames(2);
    const Vector3 at = xz->transform()->position();
    EXPECT_NEAR(at.x, 3, 1e-4f);
    EXPECT_NEAR(at.y, 0, 1e-4f);
    EXPECT_NEAR(at.z, 5, 1e-4f);
    EXPECT_NEAR((all->transform()->position() - Vector3(3, 4, 5)).magnitude(), 0, 1e-4f);
}

// A disabled follower keeps its tweens running. Enabling it again must end the old ones before
// starting new ones, or two sets would move the same object.
TEST_F(FollowersTest, EnablingReplacesTheFollowsAndDisablingKeepsThem) {
    GameObject* target = GameObject::Create("target");
    auto* follow =
        Follower(target, FollowPosition::Property(FollowPosition::PositionX | FollowPosition::PositionY));
    const std::vector<int> first = follow->tweens;
    follow->SetEnabled(false);
    StepFrames(1);
    EXPECT_TRUE(TweenEngine::Get().IsTweening(first[0]));
    follow->SetEnabled(true);
    StepFrames(1);
    ASSERT_EQ(follow->tweens.size(), 2u);
    EXPECT_FALSE(TweenEngine::Get().IsTweening(first[0]));
    EXPECT_FALSE(TweenEngine::Get().IsTweening(first[1]));
    EXPECT_TRUE(TweenEngine::Get().IsTweening(follow->tweens[0]));
}

// Without a cap the effective maximum is infinite, so the follower covers more than half of the
// 100 units in 0.5 s. With a cap of 1 unit per second it can move only about 0.5.
TEST_F(FollowersTest, NoCapDampCatchesUpLikeAnUncappedOne) {
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({100, 0, 0});
    auto* uncapped = Follower(target, FollowPosition::PositionX);
    uncapped->followType = FollowPosition::Type::Damp;
    EXPECT_TRUE(std::isinf(uncapped->effectiveMaxSpeed()));
    // Follow must be called again, because the tween started on enabling still uses the linear
    // type.
    uncapped->Follow();
    auto* capped = Follower(target, FollowPosition::PositionX);
    capped->followType = FollowPosition::Type::Damp;
    capped->maxSpeed = 1;
    capped->Follow();
    StepSeconds(0.5);
    EXPECT_GT(uncapped->transform()->position().x, 50.0f);
    EXPECT_LT(capped->transform()->position().x, 0.6f);
}

// The object moves 0.004 a frame. The anchor stays put at a distance of 0.008 and jumps at 0.012,
// which is every third frame.
TEST_F(FollowersTest, LastPosAnchorJumpsEveryThirdFrameAndKeepsTheLastDirection) {
    GameObject* object = GameObject::Create("cat");
    auto* last = object->AddComponent<LastPos>();
    StepFrames(1);
    std::vector<int> jumps;
    for (int frame = 1; frame <= 9; ++frame) {
        object->transform()->SetPosition({0.004f * float(frame), 0, 0});
        // A copy, so that it still holds the old anchor after the step.
        const Vector3 before = last->pos;
        StepFrames(1);
        if (!(last->pos == before))
            jumps.push_back(frame);
    }
    EXPECT_EQ(jumps, (std::vector<int>{3, 6, 9}));
    // Standing still ends isMoving, but nonZeroDirection keeps the last real direction.
    StepFrames(2);
    EXPECT_FALSE(last->isMoving());
    EXPECT_GT(last->nonZeroDirection.x, 0.0f);
    last->Reset();
    EXPECT_FLOAT_EQ(last->delta(), 0.0f);
}

TEST_F(FollowersTest, LookForwardFacesItsMovementAndHoldsWhenStill) {
    GameObject* object = GameObject::Create("toast");
    auto* look = object->AddComponent<LookForward>();
    // LookForward has its LastPos as soon as it is added. The test never adds one.
    ASSERT_NE(look->lastPos.Get(), nullptr);
    StepFrames(1);
    for (int frame = 1; frame <= 40; ++frame) {
        object->transform()->SetPosition({0.05f * float(frame), 0, 0});
        StepFrames(1);
    }
    EXPECT_NEAR(Vector3::Dot(object->transform()->forward(), Vector3::right()), 1.0f, 1e-3f);
    // With no movement there is no new direction to face, so the rotation must hold.
    StepFrames(20);
    EXPECT_NEAR(Vector3::Dot(object->transform()->forward(), Vector3::right()), 1.0f, 1e-3f);
}

// The target's 90 degrees and the offset of 90 add up to 180, so the follower ends up facing back.
TEST_F(FollowersTest, FollowRotationTurnsTowardsTheTargetWithItsOffset) {
    GameObject* target = GameObject::Create("target");
    target->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* object = GameObject::Create("follower");
    auto* follow = object->AddComponent<FollowRotation>();
    follow->target = target->transform();
    follow->angleOffset = {0, 90, 0};
    StepSeconds(2);
    EXPECT_NEAR(Vector3::Dot(object->transform()->forward(), Vector3::back()), 1.0f, 1e-3f);
    // The two frames after this must run through with the target gone.
    Object::Destroy(target);
    StepFrames(2);
}

// Each axis has its own factor: x is 0 + 0.25 * 4 = 1, and y stays at the start's 2 because
// lerpValue2 is 0. The object reaches that point by a spring, so it gets 20 s to settle and a
// wider tolerance.
TEST_F(FollowersTest, LerpPointSpringsBetweenItsAnchors) {
    GameObject* start = GameObject::Create("start");
    GameObject* end = GameObject::Create("end");
    start->transform()->SetPosition({0, 2, 0});
    end->transform()->SetPosition({4, -2, 0});
    GameObject* object = GameObject::Create("point");
    auto* point = object->AddComponent<LerpPoint>();
    point->startPos = start->transform();
    point->endPos = end->transform();
    point->lerpValue = 0.25f;
    point->lerpValue2 = 0;
    StepSeconds(20);
    EXPECT_NEAR(point->midPos.x, 1.0f, 1e-5f);
    EXPECT_NEAR(point->midPos.y, 2.0f, 1e-5f);
    EXPECT_NEAR((object->transform()->position() - Vector3(1, 2, 0)).magnitude(), 0.0f, 0.05f);
    // Losing an anchor must not break the next updates either.
    Object::Destroy(end);
    StepFrames(2);
}

} // namespace
