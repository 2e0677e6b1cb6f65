/*
 * Checks the overlap and ray components, freezing of rigid bodies, ragdoll release and tweened
 * body moves against a small physics scene. Tests place colliders, usually step one frame so the
 * world takes them in, then query and compare with positions worked out from the box sizes. Moves
 * are checked with tolerances because bodies advance in discrete steps.
 */
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/OverlapBox.h"
#include "DrumelRunTime/OverlapSphere.h"
#include "DrumelRunTime/RagdollBody.h"
#include "DrumelRunTime/RagdollComponent.h"
#include "DrumelRunTime/RayCast.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "support/EngineTest.h"
#include "tween/TweenExtSystem.h"

using namespace engine;
using namespace engine::phys3d;

namespace {

class PhysicsQueryTest : public engine::testing::EngineTest {
protected:
    BoxCollider* Box(Vector3 position, Vector3 size) {
        GameObject* object = GameObject::Create("box");
        object->transform()->SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
};

TEST_F(PhysicsQueryTest, SphereOverlapKeepsTwentyOfTwentyFive) {
    // The boxes form a 5 by 5 grid 0.2 apart. All 25 are meant to be in reach, and the count stops
    // at the 20 the query can hold.
    for (int i = 0; i < 25; ++i)
        Box({float(i % 5) * 0.2f, float(i / 5) * 0.2f, 0}, Vector3::one() * 0.1f);
    auto* query = GameObject::Create("probe")->AddComponent<OverlapSphere>();
    StepFrames(1);
    EXPECT_TRUE(query->Overlap());
    EXPECT_EQ(query->overlapCount, 20);
    // The argument replaces the stored radius. At 0.01 only the box at the origin is touched, as
    // its neighbours begin at 0.2 - 0.05 = 0.15.
    EXPECT_TRUE(query->Overlap(0.01f));
    EXPECT_EQ(query->overlapCount, 1);
    EXPECT_FLOAT_EQ(query->radius, 0.01f);
}

TEST_F(PhysicsQueryTest, BoxOverlapFollowsTheObjectsRotation) {
    Box({1.2f, 0, 0}, Vector3::one() * 0.2f);
    GameObject* probe = GameObject::Create("probe");
    auto* query = probe->AddComponent<OverlapBox>();
    // The box begins at 1.2 - 0.1 = 1.1. A half extent of 1 falls short of it, and 1.2 reaches it.
    query->halfExt = {1, 0.1f, 0.1f};
    StepFrames(1);
    EXPECT_FALSE(query->Overlap());
    query->halfExt = {1.2f, 0.1f, 0.1f};
    EXPECT_TRUE(query->Overlap());
    // A quarter turn about z points the long side along y, leaving a reach of only 0.1 along x.
    probe->transform()->SetEulerAngles({0, 0, 90});
    EXPECT_FALSE(query->Overlap());
}

TEST_F(PhysicsQueryTest, CastOneMissLeavesEmptySlotAndReflectRefuses) {
    auto* ray = GameObject::Create("eye")->AddComponent<RayCast>();
    ray->castCount = 1;
    // Called by hand after castCount is set, so that the result buffer has the single slot checked
    // below.
    ray->Awake();
    EXPECT_FALSE(ray->Cast({0, 5, 0}, Vector3::down()));
    EXPECT_EQ(ray->hitCount, 0);
    ASSERT_EQ(ray->hitResult.size(), 1u);
    EXPECT_EQ(ray->hitResult[0].collider, nullptr);
    // Without a hit there is no point or normal to reflect from, so the call answers false.
    EXPECT_FALSE(ray->CastReflect());
}

TEST_F(PhysicsQueryTest, ReflectOffAFloorCastsStraightUp) {
    Box({0, -0.5f, 0}, {10, 1, 10}); // floor, top at y = 0
    Box({0, 3, 0}, Vector3::one());  // ceiling block above
    auto* ray = GameObject::Create("eye")->AddComponent<RayCast>();
    StepFrames(1);
    ASSERT_TRUE(ray->Cast({0, 1, 0}, Vector3::down()));
    EXPECT_EQ(ray->hitCount, 1);
    EXPECT_NEAR(ray->hitPos().y, 0, 1e-5f);
    EXPECT_NEAR(ray->hitNormal().y, 1, 1e-5f);
    // The downward ray meets the floor at y = 0 and bounces straight up. The block centred at 3
    // has its underside at 3 - 0.5 = 2.5, facing down.
    ASSERT_TRUE(ray->CastReflect());
    EXPECT_NEAR(ray->hitPos().y, 2.5f, 1e-4f);
    EXPECT_NEAR(ray->hitNormal().y, -1, 1e-5f);
    // The second cast replaced the first result, so the list does not grow.
    EXPECT_EQ(ray->list().size(), 1u);
}

TEST_F(PhysicsQueryTest, RaysReportInDistanceOrderUpToTheBuffer) {
    // The boxes are created out of order to show that results are sorted. Their near faces lie at
    // z = 2.5, 1.25 and 5.5; two results fit, so the farthest is left out.
    Box({0, 0, 3}, Vector3::one());
    Box({0, 0, 1.5f}, Vector3::one() * 0.5f);
    Box({0, 0, 6}, Vector3::one());
    auto* ray = GameObject::Create("eye")->AddComponent<RayCast>();
    StepFrames(1);
    ASSERT_TRUE(ray->Cast({0, 0, -1}, Vector3::forward()));
    ASSERT_EQ(ray->hitCount, 2);
    EXPECT_NEAR(ray->GetPoint(0).z, 1.25f, 1e-5f);
    EXPECT_NEAR(ray->GetPoint(1).z, 2.5f, 1e-5f);
}

TEST_F(PhysicsQueryTest, HittingOneLimbFreesTheWholeRagdoll) {
    GameObject* root = GameObject::Create("ragdoll");
    auto* body = root->AddComponent<RagdollBody>();
    std::vector<Rigidbody*> rigids;
    for (const char* name : {"arm", "leg", "head"}) {
        GameObject* limb = GameObject::Create(name, root->transform());
        auto* rigid = limb->AddComponent<Rigidbody>();
        // Without gravity, any velocity seen later comes from the hit alone.
        rigid->useGravity = false;
        rigids.push_back(rigid);
        limb->AddComponent<RagdollComponent>();
    }
    // Called once all limbs exist, because it gathers the components that the body will freeze and
    // release.
    body->Reset();
    ASSERT_EQ(body->components.size(), 3u);
    StepFrames(1);
    body->Freeze();
    for (Rigidbody* rigid : rigids)
        EXPECT_EQ(rigid->constraints, RigidbodyConstraints::FreezeAll);
    // The hit on one limb releases all three, but only that limb takes on the velocity.
    rigids[1]->GetComponent<RagdollComponent>()->OnHit({0, 0, 2});
    for (Rigidbody* rigid : rigids)
        EXPECT_EQ(rigid->constraints, RigidbodyConstraints::None);
    EXPECT_NEAR(rigids[1]->velocity.z, 2.0f, 1e-5f);
    EXPECT_NEAR(rigids[0]->velocity.z, 0.0f, 1e-5f);
}

TEST_F(PhysicsQueryTest, FreezeAnswersTheOldConstraintsForUnFreeze) {
    auto* rigid = GameObject::Create("body")->AddComponent<Rigidbody>();
    rigid->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationZ;
    // Saved before freezing, while the two original flags are still set.
    const RigidbodyData saved = GameUtil::SaveData(rigid);
    const RigidbodyConstraints old = GameUtil::Freeze(rigid);
    EXPECT_EQ(rigid->constraints, RigidbodyConstraints::FreezeAll);
    // UnFreeze has three forms: given constraints come back as they were, no argument clears them
    // all, and saved data restores what it recorded.
    GameUtil::UnFreeze(rigid, old);
    EXPECT_EQ(rigid->constraints, saved.constraints);
    GameUtil::UnFreeze(rigid);
    EXPECT_EQ(rigid->constraints, RigidbodyConstraints::None);
    GameUtil::UnFreeze(rigid, saved);
    EXPECT_EQ(rigid->constraints, old);

    rigid->gameObject()->tag = "Player";
    auto* collider = rigid->gameObject()->AddComponent<SphereCollider>();
    EXPECT_TRUE(GameUtil::Is(collider, "Player"));
    EXPECT_TRUE(GameUtil::IsNot(collider, "Glass"));
}

TEST_F(PhysicsQueryTest, RigidBodyMoveIgnoresEaseAndLandsWithinOneStep) {
    for (Easing ease : {Easing::Linear, Easing::InOutCubic}) {
        GameObject* object = GameObject::Create("mover");
        object->transform()->SetPosition({1, 0, 0});
        auto* rigid = object->AddComponent<Rigidbody>();
        rigid->useGravity = false;
        TweenExtSystem::TweenMove(rigid, {3, 2, 0}).SetEase(ease).SetTime(0.5f);
        // Half of the 0.5 seconds has passed, so x should be 1 + 2 * 0.5 = 2. The allowance is 2 /
        // 32 = 0.0625 plus a little rounding.
        StepSeconds(0.25);
        EXPECT_NEAR(object->transform()->position().x, 2.0f, 2.0f / 32 + 1e-4f);
        // This runs past the end of the tween, so the check also shows that the body stays at its
        // target.
        StepSeconds(0.5);
        const Vector3 at = object->transform()->position();
        EXPECT_NEAR(at.x, 3.0f, 2.0f / 32 + 1e-4f);
        EXPECT_NEAR(at.y, 2.0f, 2.0f / 32 + 1e-4f);
    }
}

TEST_F(PhysicsQueryTest, LocalMoveUsesTheBodysFacing) {
    GameObject* object = GameObject::Create("mover");
    // Turned 90 degrees about y, the body's own z axis points along world x. The scale of 3 must
    // not stretch the distance, which stays 2 and does not become 6.
    object->transform()->SetEulerAngles({0, 90, 0});
    object->transform()->SetLocalScale({3, 3, 3});
    auto* rigid = object->AddComponent<Rigidbody>();
    rigid->useGravity = false;
    TweenExtSystem::TweenLocalPosByZ(rigid, 2).SetTime(0.5f);
    StepSeconds(1);
    EXPECT_NEAR(object->transform()->position().x, 2.0f, 0.07f);
    EXPECT_NEAR(object->transform()->position().z, 0.0f, 1e-4f);
}

} // namespace
