#pragma once
// The separate cat carries a crate on its back: touching a "Pick Up" object on the pushables layer
// picks it up, the disassemble button puts it down with a push along the carry anchor's up, and
// nothing is picked up again for a moment after that.

#include "engine/platformer/CharacterAbility.h"
#include "game/characters/abilities/CharacterBoxTest.h"

class CarriableObject;
class PlayerZuri;
class ZuriInputManager;

namespace engine::platformer {
class GravityZone;
}

class KittyCharacterCarry : public engine::platformer::CharacterAbility {
public:
    static constexpr const char* PICK_UP_TAG = "Pick Up";

    // Where the carried object sits; its up is the put-down direction. The cat's own transform when
    // none is set.
    engine::Ref<engine::Transform> carryAnchor;
    float detatchForceMagnitude = 30;
    float detatchCD = 0.4f;
    engine::Vector2 testBoundOffset{0.2f, 0.2f};

    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    void HandleInput() override;
    void ProcessAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;
    virtual bool TestForPickUp();

    void AttachPickUp(CarriableObject* carriable);
    void DetatchPickUp();
    void SetGravityZone(engine::platformer::GravityZone* zone);
    void ExitGravityZone(engine::platformer::GravityZone* zone);

    CarriableObject* pickUpObject() const;
    engine::phys2d::Collider2D* castCollider() const;

private:
    engine::Transform* Anchor() const;

    engine::Ref<ZuriInputManager> zuriInput_;
    engine::Ref<PlayerZuri> cat_;
    CharacterBoxTest::Buffer castResult_{};
    engine::Ref<engine::phys2d::Collider2D> castCollider_;
    engine::Ref<CarriableObject> pickUpObject_;
    float detatchCDTime_ = 0;
};
