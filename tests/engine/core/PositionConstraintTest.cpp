/*
 * Checks where a position constraint puts its object once the LateUpdate callbacks of a frame have
 * run. LateMover throws the object to (100, 100, 100) in every frame, so any other position found
 * after the step was written by the constraint, and no case inherits the result of the one before.
 */
#include "engine/core/PositionConstraint.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class PositionConstraintTest : public testing::EngineTest {};

// Moves its object in LateUpdate, as a game script would, before the constraint runs.
class LateMover final : public Behaviour {
public:
    void LateUpdate() override { transform()->SetPosition({100, 100, 100}); }
};

TEST_F(PositionConstraintTest, FollowsTheWeightedSourcesAfterLateUpdate) {
    auto* a = GameObject::Create("A");
    a->transform()->SetPosition({0, 0, 0});
    auto* b = GameObject::Create("B");
    b->transform()->SetPosition({4, 0, 0});
    auto* object = GameObject::Create("Follower");
    auto* constraint = object->AddComponent<PositionConstraint>();
    object->AddComponent<LateMover>();
    constraint->AddSource({a->transform(), 1});
    constraint->AddSource({b->transform(), 3});
    constraint->translationOffset = {0, 1, 0};
    constraint->translationAtRest = {0, 0, 0};

    struct Case {
        float weight;
        bool active;
        Vector3 expected;
    };
    // The weighted mean of x is (0*1 + 4*3) / 4 = 3, and the offset makes it (3, 1, 0). Weight 0.5
    // goes halfway there from the rest position, and weight 0 stays at rest.
    const Case cases[] = {
        {1.0f, true, {3, 1, 0}},
        {0.5f, true, {1.5f, 0.5f, 0}},
        {0.0f, true, {0, 0, 0}},
        {1.0f, false, {100, 100, 100}},
    };
    for (const auto& c : cases) {
        constraint->weight = c.weight;
        constraint->constraintActive = c.active;
        StepFrames(1);
        EXPECT_TRUE(object->transform()->position() == c.expected);
    }
    constraint->constraintActive = true;
    // With source weights adding up to 0 there is no mean to take, so the mover's position stands.
    constraint->sources[0].weight = 0;
    constraint->sources[1].weight = 0;
    StepFrames(1);
    EXPECT_TRUE(object->transform()->position() == Vector3(100, 100, 100));
}

} // namespace
} // namespace engine
