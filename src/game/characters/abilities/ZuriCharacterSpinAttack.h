#pragma once
// While the toast flies from a jump, a throw or a launch, it damages every damageable object its box
// sweeps through this frame.

#include "engine/physics2d/Physics2D.h"
#include "engine/platformer/CharacterAbility.h"

#include <span>

class PlayerToast;
class PlayerToastState;
class ToastController;

class ZuriCharacterSpinAttack : public engine::platformer::CharacterAbility {
public:
    engine::LayerMask attackLayers;

    void Initialization() override;
    void ProcessAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    void CheckHitting(int count, std::span<engine::phys2d::RaycastHit2D> hits);

private:
    PlayerToastState* _toastState = nullptr;
    engine::Ref<PlayerToast> _playerToast;
    engine::Ref<ToastController> _toastController;
};
