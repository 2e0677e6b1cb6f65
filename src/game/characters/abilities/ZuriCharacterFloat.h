#pragma once
// The assembled cat's jump: a ground jump, then floats in the air as often as the jump settings allow.
// Each float raises the jump-pitch parameter a step, and it falls back to its lowest value a while
// after the last float. Jumps are ignored for a moment after a gravity-zone change.

#include "engine/platformer/CharacterJump.h"
#include "tween/TweenID.h"

class PlayerZuri;
class ZuriInputManager;

class ZuriCharacterFloat : public engine::platformer::CharacterJump {
public:
    float inputCD = 0.2f;
    float floatPitchMin = 10;
    float floatPitchMax = 100;
    float floatPitchStep = 10;
    float floatPitchRecoverTime = 1.5f;

    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    bool JumpAuthorized() const override;
    void JumpStart() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    void TriggerGravitySwitchCD();
    void RisePitch();
    void RecoverPitch();
    void ResetPitch();

    float floatPitch() const { return floatPitch_; }

private:
    void SetPitchParameter();

    engine::Ref<ZuriInputManager> zuriInput_;
    engine::Ref<PlayerZuri> cat_;
    float inputCDTimer_ = 0;
    float floatPitch_ = 10;
    TweenID pitchTween_;
};
