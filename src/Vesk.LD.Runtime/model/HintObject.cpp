/*
 * Shows or hides a hint's sprite renderer and rocks it between two angles with a ping-pong tween.
 * Show() and Hide() change visibility and wobble together, while SetVisual() changes visibility
 * alone and refreshes the sprite when it shows it. The tween's id is kept in wobbleTween so that
 * StopWobble() can cancel it.
 */
#include "Vesk.LD.Runtime/model/HintObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "tween/TweenExt.h"

void HintObject::UpdateVisual() {
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer || spriteIndex < 0 || spriteIndex >= spriteCount())
        return;
    renderer->sprite = sprites[static_cast<std::size_t>(spriteIndex)];
}

void HintObject::SetVisual(bool shown) {
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get())
        renderer->gameObject()->SetActive(shown);
    if (shown)
        UpdateVisual();
}

void HintObject::PlayWobble() {
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer)
        return;
    renderer->transform()->SetLocalEulerAngles(wobbleStartAngle);
    engine::Tween& tween = TweenExt::TweenAngleLocal(renderer->transform(), wobbleEndAngle, 2.0f);
    tween.SetEase(engine::Easing::InOutSine).SetLoopPingPong();
    TweenExt::setTweenId(tween, wobbleTween);
}

void HintObject::StopWobble() {
    wobbleTween.Cancel();
    // The tween can be cancelled at an angle between its two ends, so the resting angle is set
    // outright.
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get())
        renderer->transform()->SetLocalEulerAngles(spriteOrgAngle);
}

void HintObject::Show() {
    SetVisual(true);
    PlayWobble();
}

void HintObject::Hide() {
    SetVisual(false);
    StopWobble();
}
