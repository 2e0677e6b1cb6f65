#include "engine/core/RotationConstraint.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class RotationConstraintTest : public testing::EngineTest {};

// Turns its object in LateUpdate, as a game script would, before the constraint runs.
class LateTurner final : public Behaviour {
public:
    void LateUpdate() override { transform()->SetRotation(Quaternion::Euler(0, 0, 45)); }
};

bool Near(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b) < 0.01f;
}

TEST_F(RotationConstraintTest, FollowsTheWeightedSourcesAfterLateUpdate) {
    auto* a = GameObject::Create("A");
    a->transform()->SetRotation(Quaternion::Euler(0, 0, 0));
    auto* b = GameObject::Create("B");
    b->transform()->SetRotation(Quaternion::Euler(0, 0, 80));
    auto* object = GameObject::Create("Follower");
    auto* constraint = object->AddComponent<RotationConstraint>();
    object->AddComponent<LateTurner>();
    constraint->AddSource({a->transform(), 1});
    constraint->AddSource({b->transform(), 3});
    constraint->rotationOffset = Quaternion::Euler(0, 0, 10);

    struct Case {
        float weight;
        bool active;
        float expectedZ;
    };
    const Case cases[] = {
        {1.0f, true, 70},  // three quarters of the way to B, then the offset
        {0.5f, true, 35},  // half of that from the rest rotation
        {0.0f, true, 0},   // the rest rotation
        {1.0f, false, 45}, // inactive: the script's rotation stands
    };
    for (const auto& c : cases) {
        constraint->weight = c.weight;
        constraint->constraintActive = c.active;
        StepFrames(1);
        EXPECT_TRUE(Near(object->transform()->rotation(), Quaternion::Euler(0, 0, c.expectedZ)))
            << "weight " << c.weight << " active " << c.active;
    }
}

TEST_F(RotationConstraintTest, SourcesAreAddedAndRemoved) {
    auto* a = GameObject::Create("A");
    a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* b = GameObject::Create("B");
    b->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
    auto* object = GameObject::Create("Follower");
    auto* constraint = object->AddComponent<RotationConstraint>();
    EXPECT_EQ(constraint->AddSource({a->transform(), 1}), 0);
    EXPECT_EQ(constraint->AddSource({b->transform(), 1}), 1);
    constraint->RemoveSource(0);
    constraint->RemoveSource(5); // outside the list: nothing
    constraint->RemoveSource(-1);
    ASSERT_EQ(constraint->sourceCount(), 1);
    StepFrames(1);
    EXPECT_TRUE(Near(object->transform()->rotation(), Quaternion::Euler(0, 0, 30)));

    // With no source left the object keeps whatever rotation it has.
    constraint->RemoveSource(0);
    object->transform()->SetRotation(Quaternion::Euler(10, 0, 0));
    StepFrames(1);
    EXPECT_TRUE(Near(object->transform()->rotation(), Quaternion::Euler(10, 0, 0)));
}

} // namespace
} // namespace engine
