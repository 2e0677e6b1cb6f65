/*
 * Checks the geometry of transforms: how world values follow a parent, what a change of parent
 * keeps, and how rotations read back. The tests set values through one view, world or local, and
 * compare them through the other. The cases use quarter turns and whole numbers, so the expected
 * results can be worked out by hand.
 */
#include "support/EngineTest.h"

using namespace engine;

namespace {

using Transforms = engine::testing::EngineTest;

// Compares by component with a small tolerance, since rotations in float do not give exact whole
// numbers.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Transforms, WorldValuesFollowTheParent) {
    Transform* parent = GameObject::Create("p")->transform();
    Transform* child = GameObject::Create("c", parent)->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is doubled by the scale, turned from z to x by the 90 degrees
    // about y, then moved by 10, which gives 12.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(child->eulerAngles(), {0, 90, 0});
    parent->SetPosition({0, 0, 0});
    ExpectNear(child->position(), {2, 0, 0}); // the cache follows a parent change
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    // A direction takes the rotation only: the parent's scale of 2 does not lengthen it.
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
}

TEST_F(Transforms, SetParentKeepsWorldOrLocalValues) {
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetPosition({5, 0, 0});
    parent->SetEulerAngles({0, 0, 90});
    Transform* a = GameObject::Create("a")->transform();
    a->SetPosition({1, 1, 0});
    a->SetParent(parent, true);
    ExpectNear(a->position(), {1, 1, 0});
    // Relative to the parent the point is (-4, 1, 0); undoing the quarter turn about z gives (1,
    // 4, 0).
    ExpectNear(a->localPosition(), {1, 4, 0});
    ExpectNear(a->eulerAngles(), {0, 0, 0});

    Transform* b = GameObject::Create("b")->transform();
    b->SetPosition({1, 1, 0});
    b->SetParent(parent, false);
    ExpectNear(b->localPosition(), {1, 1, 0});
    // Here the local values stay, so the object moves: (1, 1, 0) turns to (-1, 1, 0), and adding 5
    // gives (4, 1, 0).
    ExpectNear(b->position(), {4, 1, 0});
    EXPECT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->GetChild(1), b);
    b->SetSiblingIndex(0);
    EXPECT_EQ(parent->GetChild(0), b);
    EXPECT_EQ(parent->Find("a"), a);
    b->SetParent(nullptr);
    ExpectNear(b->position(), {4, 1, 0});
    EXPECT_EQ(parent->childCount(), 1);
}

TEST_F(Transforms, EulerReadBackAndRotations) {
    Transform* t = GameObject::Create("t")->transform();
    t->SetEulerAngles({-30, 0, 0});
    // Angles read back from 0 upwards, so -30 comes out as 330.
    ExpectNear(t->eulerAngles(), {330, 0, 0});
    t->SetRotation(Quaternion::identity());
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    t->SetPosition({0, 0, 1});
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // The second turn carries the point from z to x and also adds its 90 degrees to the facing,
    // hence 180 below.
    ExpectNear(t->position(), {1, 0, 0});
    ExpectNear(t->eulerAngles(), {0, 180, 0});
    t->LookAt(Vector3(1, 0, 5));
    ExpectNear(t->forward(), {0, 0, 1});
    ExpectError("must be finite");
    // A value that is not finite is refused with an error, and the earlier position stays.
    t->SetPosition({std::nanf(""), 0, 0});
    ExpectNear(t->position(), {1, 0, 0});
}

} // namespace
