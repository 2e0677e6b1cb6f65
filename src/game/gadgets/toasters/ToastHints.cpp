/*
 * Drives three independent effects with tweens and activation: a running dashed line, a spinning
 * throw and a delayed hint. The hint is the only one with an order to respect, as its pending
 * tween must be cancelled once the player has jumped.
 */
#include "game/gadgets/toasters/ToastHints.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Line.h"
#include "game/characters/ZuriInputManager.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtShape.h"

void ToastJumpLine::Start() {
    if (engine::Line* line = jumpLine.Get())
        TweenExtShape::TweenDashOffset(line, 1).SetTime(0.3f).SetRepeat(-1);
}

void ToastJumpLine::ShowLine(engine::Vector3 direction) {
    gameObject()->SetActive(true);
    // The world rotation is cleared so that a turned parent does not tilt the line.
    transform()->SetRotation(engine::Quaternion::identity());
    if (engine::Line* line = jumpLine.Get())
        line->end = direction * lineLength;
}

void ToastJumpLine::Hide() {
    gameObject()->SetActive(false);
}

void ToastJumpLine::SetActive(bool state) {
    gameObject()->SetActive(state);
}

void ToastProjectile::LaunchUp() {
    if (engine::phys3d::Rigidbody* body = rigidbody.Get())
        body->AddForce(engine::Vector3(0, launchVel, 0), engine::phys3d::ForceMode::VelocityChange);
    if (engine::Transform* spin = rotationTF.Get())
        GameUtil::SpinZ(spin, 3).SetTime(1.6f).SetEase(engine::Easing::OutQuad);
}

void TutorialToastJump::Start() {
    input = ZuriInputManager::GetInstance();
    // The callback holds its own reference to the hint and checks it when it fires, since the hint
    // may be gone after the delay.
    engine::Ref<engine::GameObject> hint = hintGO;
    TweenExt::setTweenId(TweenExt::After(this, kHintDelay,
                                         [hint] {
                                             if (engine::GameObject* shown = hint.Get())
                                                 shown->SetActive(true);
                                         }),
                         hintTween);
}

void TutorialToastJump::Update() {
    ZuriInputManager* game = input.Get();
    if (!game || !game->IsToastJumpButtonDown())
        return;
    if (engine::GameObject* shown = hintGO.Get())
        shown->SetActive(false);
    // Without the cancel, a press at 3 s would still be followed by the hint at 8 s.
    hintTween.Cancel();
    // Disabling stops Update, so the hint is dealt with once.
    SetEnabled(false);
}
