// The framework's crush detection and level bounds on a code-built character.

#include "engine/core/Template.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterCrushDetection.h"
#include "engine/platformer/CharacterLevelBounds.h"
#include "engine/platformer/Health.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

class CharacterAbilities : public engine::testing::EngineTest {
protected:
    // Builds one character with both abilities under test. Nothing in this fixture creates an
    // input manager, so tests move the body through its controller. The body's PlatformMask holds
    // only the Platforms layer, while the crusher mask holds MovingPlatforms, so a test picks a
    // block's role by its layer.
    Character* Spawn(Vector3 at) {
        Template source{"Crushable", [](GameObject& root) {
                            root.SetLayer(PlatformerLayers::Player);
                            root.AddComponent<phys2d::BoxCollider2D>();
                            root.AddComponent<phys2d::Rigidbody2D>()->bodyType =
                                phys2d::RigidbodyType2D::Kinematic;
                            auto* body = root.AddComponent<BodyController>();
                            body->PlatformMask = LayerMask::Of(PlatformerLayers::Platforms);
                            root.AddComponent<Character>()->PlayerID = "Player2";
                            root.AddComponent<Health>();
                            auto* crush = root.AddComponent<CharacterCrushDetection>();
                            crush->CrusherLayers = LayerMask::Of(PlatformerLayers::MovingPlatforms);
                            // The feedback player is made here so that the test can read PlayCount
                            // and tell one crush from a crush repeated each frame.
                            crush->AbilityStartFeedbacks = std::make_shared<FeedbackPlayer>();
                            crush->AbilityStartFeedbacks->duration = 0.5f;
                            root.AddComponent<CharacterLevelBounds>();
                        }};
        return Instantiate(source, at, Quaternion::identity())->GetComponent<Character>();
    }
};

TEST_F(CharacterAbilities, ACrusherReachingIntoAGroundedBodyKillsItOnce) {
    // The floor's top is at -0.5 + 0.5 = 0. The body's box is 1 high, so spawning it at y 0.5 puts
    // its underside on the floor.
    MakeBlock("Floor", {0, -0.5f}, {20, 1});
    Character* cat = Spawn({0, 0.5f, 0});
    auto* crush = cat->FindAbility<CharacterCrushDetection>();
    StepFrames(3);
    ASSERT_TRUE(cat->controller()->State.IsGrounded());
    // The gate spans x 3.5 to 4.5 and the body only -0.5 to 0.5, so they never touch.
    MakeBlock("Gate", {4, 1.5f}, {1, 1}, PlatformerLayers::MovingPlatforms);
    StepFrames(2);
    EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Normal)
        << "a crusher beside it is no crush";

    // The press's underside is at 1.2 - 0.5 = 0.7 and the body's top at 1.0, an overlap of 0.3.
    MakeBlock("Press", {0, 1.2f}, {2, 1}, PlatformerLayers::MovingPlatforms);
    StepFrames(1);
    EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Dead);
    EXPECT_TRUE(crush->CrushedThisFrame);
    // The press stays in the body for five more frames, and the count must still be 1.
    StepFrames(5);
    EXPECT_EQ(crush->AbilityStartFeedbacks->PlayCount(), 1);
}

TEST_F(CharacterAbilities, LevelBoundsConstrainTheSidesAndKillBelow) {
    Character* cat = Spawn({0, 5, 0});
    auto* bounds = cat->GetComponent<CharacterLevelBounds>();
    // The box runs from -5 to 5 in x and -10 to 10 in y. With a half width of 0.5 the body must
    // stop at 5 - 0.5 = 4.5.
    bounds->SetBounds(Bounds(Vector3(0, 0, 0), Vector3(10, 20, 10)));
    // Without gravity the body keeps its height while the side is tested.
    cat->controller()->GravityActive(false);
    StepFrames(1);
    cat->controller()->SetHorizontalForce(20);
    StepFrames(32);
    EXPECT_NEAR(cat->transform()->position().x, 4.5f, 1e-4f) << "held with its right side on the box's";
    EXPECT_TRUE(cat->controller()->State.TouchingLevelBounds);
    cat->controller()->GravityActive(true);
    // At 1/64 s a frame this is 2 s, for a fall from y 5 past the bottom at -10.
    StepFrames(128);
    EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Dead) << "fell out of the bottom";

    bounds->SetBounds(Bounds());
    // The fall left the character dead, so its condition is put back before the empty box is
    // tried.
    cat->ConditionState.ChangeState(CharacterConditions::Normal);
    StepFrames(5);
    EXPECT_FALSE(cat->controller()->State.TouchingLevelBounds) << "an empty box does nothing";
}

} // namespace
