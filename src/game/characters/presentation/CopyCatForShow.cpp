/*
 * Plays a staged copy cat that walks a set distance along x, either on the CopyCatMove event or by
 * a direct call to TweenWalk. The tween's callbacks start the walking animation and trigger its
 * stop, and the other methods drive the animator or change the scale of its transform. Without an
 * animator the walk still moves the object.
 */
#include "game/characters/presentation/CopyCatForShow.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

#include <cmath>

void CopyCatForShow::Awake() {
    if (!mainAnimator)
        mainAnimator = gameObject()->GetComponentInChildren<engine::Animator>(true);
}

const engine::ListenerTable& CopyCatForShow::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&CopyCatForShow::OnCopyCatMove>("OnCopyCatMove", {GameEvent::CopyCatMove}),
    };
    return table;
}

void CopyCatForShow::TweenWalk() {
    // The negated test also catches a NaN speed, and it keeps zero out of the division below.
    if (!(walkSpeed > 0) || !std::isfinite(walkOffset)) {
        engine::Log::Warning("The story copy cat walks {} at speed {}: it stays", walkOffset, walkSpeed);
        return;
    }
    // The callbacks hold this handle and check it when they run, as the object may be gone by
    // then.
    engine::Ref<CopyCatForShow> self = this;
    // Distance over speed gives the duration: an offset of -6 at speed 2 takes 3 seconds. Only the
    // duration uses the absolute value, so the sign still sets the direction.
    TweenExt::setTweenId(
        TweenExt::TweenLocalPosByX(transform(), walkOffset, std::fabs(walkOffset) / walkSpeed)
            .SetOnStart([self] {
                if (CopyCatForShow* owner = self.Get())
                    owner->PlayWalking();
            })
            .SetOnComplete([self] {
                if (CopyCatForShow* owner = self.Get())
                    owner->TriggerStopWalking();
            }),
        walkTween);
}

void CopyCatForShow::PlayWalking() {
    if (engine::Animator* animator = mainAnimator.Get()) {
        animator->speed = animationSpeed;
        animator->Play(WALKING);
    }
}

void CopyCatForShow::TriggerLocateToast() {
    if (engine::Animator* animator = mainAnimator.Get())
        animator->SetTrigger(LOCATE_TOAST);
}

void CopyCatForShow::TriggerFindToast() {
    if (engine::Animator* animator = mainAnimator.Get())
        animator->SetTrigger(FIND_TOAST);
}

void CopyCatForShow::TriggerStopWalking() {
    if (engine::Animator* animator = mainAnimator.Get())
        animator->SetTrigger(STOP_WALKING);
}

void CopyCatForShow::RandomScale() {
    engine::Animator* animator = mainAnimator.Get();
    if (!animator)
        return;
    const float r = GameUtil::Random(randomScaleRange);
    engine::Transform* own = animator->transform();
    // The sign of x carries the facing and is kept: with r = 0.8, a scale of (-1, 1, 1) becomes
    // (-0.8, 0.8, 0.8).
    own->SetLocalScale({std::copysign(r, own->localScale().x), r, r});
}

void CopyCatForShow::FlipVisual() {
    engine::Animator* animator = mainAnimator.Get();
    if (!animator)
        return;
    engine::Transform* own = animator->transform();
    const engine::Vector3 scale = own->localScale();
    own->SetLocalScale({-scale.x, scale.y, scale.z});
}

// With triggerByEvent off the event is ignored.
void CopyCatForShow::OnCopyCatMove() {
    if (triggerByEvent)
        TweenWalk();
}
