#pragma once
// The toast's jump preview: decides from the state record's flags of each frame when the dotted arc
// of the next flip jump shows, and while it shows samples the arc every few frames into the drawer's
// segments: the rise to the apex, a stretch of the fall, and the first obstacle the toast's box
// meets along it.

#include "engine/math/Vector2.h"
#include "engine/platformer/CharacterAbility.h"
#include "engine/tween/AnimationCurve.h"
#include "tween/TweenID.h"

#include <cstdint>
#include <vector>

namespace engine {
class Tween;
}

class FlipJumpPreviewLineDrawer;
class PlayerToast;
class PlayerToastState;
class ToastCharacterFlipJump;
class ToastController;
class ZuriInputManager;

class ToastCharacterFlipJumpPreview : public engine::platformer::CharacterAbility {
public:
    static constexpr float kThickTweenTime = 0.2f;
    static constexpr float kShowDelay = 0.14f;

    float _sampleTimePeriod = 0.5f;
    int _resolution = 20;
    int _staticUpdateFrame = 12;
    int _activeUpdateFrame = 2;
    engine::AnimationCurve _lineChargeCurve{{0, 0, 1, 1}, {1, 1, 1, 1}};
    engine::AnimationCurve _lineThickCurve{{0, 1, 0, 0}, {1, 1, 0, 0}};
    std::vector<engine::Vector2> trajectorySamples;
    TweenID thickTween;

    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    void ProcessAbility() override;
    void UpdateAnimator() override {}
    void OnDisable() override;
    void OnDestroy() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    // Shows (true) or hides the arc; `instant` skips the fade-in.
    virtual void SetLineVisible(bool state, bool instant);
    void HidePreview();
    // Stops the sampling until the arc shows again.
    void CancelUpdatePreview();
    // The sampling loop's step: samples when the arc's next sample is due.
    void SampleWhenDue();
    void CollectCastPoint();
    void CollectCastPoint(engine::Vector2 jumpForce);
    engine::Tween& TweenThickMuliplier(float target);

    bool lineVisible() const { return _lineVisible; }
    FlipJumpPreviewLineDrawer* lineDrawer() const;
    // The samples of the last sampling: r rising, n in all.
    int risingCount() const { return _risingCount; }
    int sampleCount() const { return _sampleCount; }

private:
    void StartUpdateLoop(int frames);

    engine::Ref<ToastCharacterFlipJump> _flipJump;
    PlayerToastState* _toastState = nullptr;
    engine::Ref<ZuriInputManager> _zuriInputManager;
    engine::Ref<PlayerToast> _playerToast;
    engine::Ref<ToastController> _toastController;
    engine::Ref<FlipJumpPreviewLineDrawer> _lineDrawer;
    bool _lineVisible = false;
    bool _wasGrounded = false;
    int _risingCount = 0;
    int _sampleCount = 0;
    // Frames between samples while the arc shows (0: not sampling), the frame of the next sample,
    // and whether the loop runs.
    int _sampleEvery = 0;
    int64_t _nextSample = 0;
    bool _sampling = false;
};
