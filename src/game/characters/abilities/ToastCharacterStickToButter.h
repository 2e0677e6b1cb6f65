#pragma once
// A toast that flies into butter sticks to it (ground, wall or ceiling) until it jumps off; while
// stuck it hangs LedgeHanging and can charge a flip jump from there.

#include "engine/platformer/CharacterAbility.h"

class PlayerToast;
class PlayerToastState;

class ToastCharacterStickToButter : public engine::platformer::CharacterAbility {
public:
    float postStickyDelay = 0.2f;
    float postStickyCDTimer = 0;

    void Initialization() override;
    void ProcessAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    void TryEnterSticky();
    void ForceEnterSticky();
    void ExitSticky();

private:
    PlayerToastState* _playerToastState = nullptr;
    engine::Ref<PlayerToast> _playerToast;
};
