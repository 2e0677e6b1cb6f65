#pragma once
// The cat trades places with the toast, with the swap droid's permission. Holding the swap button
// aims in slow motion; releasing it freezes both, glides each into the other's place in 0.4 s of real
// time and gives each back the movement it had, then a short recover in milder slow motion follows.
// A swap or an aim cut short by disabling the ability gives the time scale back at once.

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/platformer/CharacterAbility.h"

class KittyController;
class PlayerToast;
class PlayerZuri;
class ToastController;
class ZuriInputManager;

class KittyCharacterSwapPos : public engine::platformer::CharacterAbility {
public:
    static constexpr float kGlideSeconds = 0.4f;
    static constexpr float kScalePulseSeconds = 0.2f;
    static constexpr int kGlideMs = 400;
    static constexpr int kRecoverMs = 300;
    static constexpr float kCrushTestScale = 0.9f;
    // A jumping toast slower than this sideways lands where it was put instead of going on.
    static constexpr float kKeepJumpSpeed = 0.001f;

    float swapBufferTime = 0.3f;
    bool InForbitArea = false;

    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    void HandleInput() override;
    void ResetAbility() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    engine::Task<void> SwapAsync();
    void CancelSlowMotion();
    void CheckSwapBuffer();
    void PlayForbit();

    bool IsSwapping() const { return _isSwapping; }
    bool InSwapSlowMotion() const { return _inSwapSlowMotion; }

private:
    void StartAim();
    void EndCutShort();

    engine::Ref<ZuriInputManager> zuriInput_;
    engine::Ref<PlayerZuri> cat_;
    engine::Ref<KittyController> kittyController_;
    engine::Ref<PlayerToast> playerToast_;
    engine::Ref<ToastController> toastController_;
    bool _isSwapping = false;
    bool _inSwapSlowMotion = false;
    float swapButtonDownTime_ = 0;
    engine::CancellationTokenSource swapSource_;
};
