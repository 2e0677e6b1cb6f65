// The carriable body against real colliders: it falls under its own gravity and rests on a floor,
// freezes and snaps to a carrier, is released with its waking scale, takes world forces in its
// turned frame and moves only onto free space.

#include "game/gadgets/CarriableObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/CharacterGravity.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

using namespace engine;
using engine::testing::MakeBlock;
using engine::testing::Position;

namespace {

// MakeCrate builds a bare object, places it and lets AddBody turn it into a crate; the tests then
// step the engine and read position and component state back.
class CarriableObjectTest : public engine::testing::EngineTest {
protected:
    CarriableObject* MakeCrate(Vector2 at) {
        GameObject* object = GameObject::Create("Crate");
        object->transform()->SetPosition(Vector3(at.x, at.y, 0));
        // AddBody runs after the placing, so the parts it adds find the crate at its starting
        // point.
        return CarriableObject::AddBody(*object);
    }
};

TEST_F(CarriableObjectTest, FallsOntoTheFloorAndIsTaggedOnThePushablesLayer) {
    MakeBlock("Floor", {0, -0.5f}, {20, 1});
    CarriableObject* crate = MakeCrate({0, 4});
    EXPECT_EQ(crate->gameObject()->tag, "Pick Up");
    EXPECT_EQ(crate->gameObject()->layer(), phys2d::PhysicsLayers::Pushables);
    ASSERT_TRUE(crate->controller && crate->gravity && crate->rigidbody2D && crate->collider2D);
    StepSeconds(2);
    // The floor's top is at -0.5 + 1/2 = 0, so the crate's origin rests half a unit above it; the
    // tolerance allows a small contact gap.
    EXPECT_NEAR(Position(crate).y, 0.5f, 0.06f);
    EXPECT_TRUE(crate->controller->State.IsGrounded());
}

TEST_F(CarriableObjectTest, FrozenItHangsWithoutColliderAndSnapsToItsCarrier) {
    CarriableObject* crate = MakeCrate({0, 4});
    GameObject* anchor = GameObject::Create("Anchor");
    anchor->transform()->SetPosition(Vector3(3, 2, 0));
    // The carrier is scaled by 2 so that the scale check after the release can tell the crate's
    // own scale from an inherited one.
    anchor->transform()->SetLocalScale(Vector3(2, 2, 1));
    crate->SetFreeze(true);
    crate->SnapToParent(anchor->transform());
    StepSeconds(1);
    EXPECT_FALSE(crate->controller->enabled());
    EXPECT_FALSE(crate->collider2D->enabled());
    EXPECT_EQ(crate->rigidbody2D->constraints, phys2d::RigidbodyConstraints2D::FreezeAll);
    EXPECT_EQ(crate->transform()->parent(), anchor->transform());
    EXPECT_EQ(Position(crate), Vector2(3, 2));

    crate->ReleaseFromParent();
    // Released while still frozen, the crate has no chance to fall before the exact position
    // check.
    crate->SetFreeze(false);
    EXPECT_EQ(crate->transform()->parent(), nullptr);
    EXPECT_EQ(crate->transform()->localScale(), Vector3::one());
    EXPECT_EQ(Position(crate), Vector2(3, 2));
    EXPECT_TRUE(crate->collider2D->enabled());
    EXPECT_EQ(crate->rigidbody2D->constraints, phys2d::RigidbodyConstraints2D::None);
    StepFrames(4);
    EXPECT_LT(Position(crate).y, 2.0f);

    crate->ResetTF();
    EXPECT_EQ(crate->transform()->parent(), nullptr);
    EXPECT_EQ(crate->transform()->localPosition(), Vector3::zero());
}

TEST_F(CarriableObjectTest, WorldForcesAreTurnedIntoTheBodysGravityFrame) {
    CarriableObject* crate = MakeCrate({0, 0});
    StepFrames(1);
    crate->gravity->SetGravityAngle(90);
    // The frame stepped above may have left some falling speed, which would add to the values
    // checked below.
    crate->controller->SetForce(Vector2());
    // Gravity pulls right: the world's left is the body's up.
    crate->AddForce(Vector2(-4, 0));
    EXPECT_NEAR(crate->controller->Speed().x, 0, 1e-5f);
    EXPECT_NEAR(crate->controller->Speed().y, 4, 1e-5f);
}

TEST_F(CarriableObjectTest, MoveByGoesOnlyOntoFreeSpace) {
    MakeBlock("Wall", {2.5f, 0}, {1, 4});
    CarriableObject* crate = MakeCrate({0, 0});
    crate->SetFreeze(true);
    crate->SetFreeze(false);
    crate->MoveBy(Vector2(0.5f, 0));
    EXPECT_EQ(Position(crate), Vector2(0.5f, 0));
    // The wall's left face is at 2.5 - 0.5 = 2, and this move would put the crate's centre there.
    // It is refused whole, not shortened to the contact point, so x stays 0.5.
    crate->MoveBy(Vector2(1.5f, 0));
    EXPECT_EQ(Position(crate), Vector2(0.5f, 0));
}

} // namespace
