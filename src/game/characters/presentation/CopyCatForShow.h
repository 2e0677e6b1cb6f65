#pragma once
// A scripted copy cat for story scenes: it walks a fixed local distance when told (or on the move
// event when it is set to follow it), with the copy cat's reactions as animator triggers.

#include "tween/TweenID.h"

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector2.h"

namespace engine {
class Animator;
}

class CopyCatForShow : public engine::EventListener {
public:
    static constexpr const char* LOCATE_TOAST = "Locate Toast";
    static constexpr const char* FIND_TOAST = "Find Toast";
    static constexpr const char* STOP_WALKING = "Stop Walking";
    static constexpr const char* WALKING = "DurezoBone|Walking";

    engine::Ref<engine::Animator> mainAnimator;
    float walkSpeed = 1;
    // Signed local x distance.
    float walkOffset = 10;
    float animationSpeed = 1;
    engine::Vector2 randomScaleRange{0.8f, 1.5f};
    bool triggerByEvent = false;
    TweenID walkTween;

    void Awake() override;
    // |walkOffset| / walkSpeed seconds; a speed of 0 or less walks nothing.
    void TweenWalk();
    void PlayWalking();
    void TriggerLocateToast();
    void TriggerFindToast();
    void TriggerStopWalking();
    void RandomScale();
    void FlipVisual();
    void OnCopyCatMove();

protected:
    const engine::ListenerTable& Listeners() const override;
};
