/*
 * Plays the connector's gate clips, blinks and motion, and reports whether it is at rest.
 * UpdateStartPose must run before any motion, because slides are measured from that pose and Reset
 * returns to it. Turns and slides hand their tween back so the caller can attach callbacks. For a
 * connector on a moving parent, the caller runs CheckPoseChanged, reads the enter and exit flags,
 * then runs SaveLastPose, in that order each frame.
 */
#include "game/gadgets/tubes/TubeConnectorAnimation.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenEngine.h"
#include "tween/TweenExt.h"

namespace {

bool Same(engine::Vector3 a, engine::Vector3 b) {
    // The limit applies to the squared length, so 1e-10 means a difference of about 0.00001.
    return (a - b).sqrMagnitude() < TubeConnectorAnimation::kPoseEpsilon;
}

} // namespace

bool TubeConnectorAnimation::IsStatic() const {
    if (const engine::Tween* turning = rotTween.tween()) {
        const float whole = turning->time();
        // A turn counts as still once it is past the threshold: with 1 second and 0.8, after 0.8
        // seconds, when the InOutExpo curve has covered about 99 percent of the angle. The check
        // on whole avoids dividing by zero.
        return whole > 0 && turning->passed() / whole > rotationVisualStaticTH;
    }
    return !posTween.isTweening();
}

void TubeConnectorAnimation::LateUpdate() {
    // The gate rests shut unless the last clip played opened it.
    const engine::Animation* gate = connectorAnimation.Get();
    if (engine::GameObject* bar = gateBar.Get())
        bar->SetActive(!gate || gate->lastPlayed() != gateOpenClip);
}

void TubeConnectorAnimation::UpdateStartPose() {
    if (engine::Transform* main = mainTF.Get())
        startPos = main->localPosition();
    if (engine::Transform* rot = rotTF.Get())
        startEuler = rot->localEulerAngles();
}

void TubeConnectorAnimation::SetKittyShown(bool shown) {
    if (engine::Animation* kitty = kittyAnimation.Get())
        kitty->gameObject()->SetActive(shown);
}

void TubeConnectorAnimation::PlayGateOpen(bool fast) {
    // A hide left over from PlayGateClose would otherwise make the figure vanish shortly after the
    // gate reopens.
    delayDisableTween.Cancel();
    SetKittyShown(true);
    if (engine::Animation* kitty = kittyAnimation.Get())
        kitty->SetSpeed(kittyIdleClip, fast ? animationFastSpeed : animationNormalSpeed);
    if (engine::Renderer* figure = kittyRenderer.Get()) {
        const auto& materials = figure->sharedMaterials();
        // An empty or out-of-range slot falls back to the renderer's main material; a negative
        // slot becomes a huge number in the cast and takes the same path.
        if (static_cast<std::size_t>(kittyMatSlot) < materials.size() && materials[kittyMatSlot])
            materials[kittyMatSlot]->SetFloat(kittyMatSpeedProperty,
                                              fast ? kittyMatFastSpeed : kittyMatNormalSpeed);
        else
            figure->material()->SetFloat(kittyMatSpeedProperty,
                                         fast ? kittyMatFastSpeed : kittyMatNormalSpeed);
    }
    if (engine::Animation* gate = connectorAnimation.Get())
        gate->Play(gateOpenClip);
    if (engine::Animation* kitty = kittyAnimation.Get())
        kitty->Play(kittyIdleClip);
    BlinkScale();
}

void TubeConnectorAnimation::PlayGateClose() {
    BlinkScale();
    float length = 0;
    if (engine::Animation* gate = connectorAnimation.Get()) {
        gate->Play(gateCloseClip);
        // The figure is hidden when the closing clip ends; without a gate animation the delay
        // stays zero.
        length = gate->Length(gateCloseClip);
    }
    if (engine::Animation* kitty = kittyAnimation.Get())
        kitty->Stop();
    engine::Ref<TubeConnectorAnimation> self(this);
    TweenExt::setTweenId(engine::TweenEngine::Get().DelayedCall(gameObject(), length,
                                                                [self] {
                                                                    if (auto* look = self.Get())
                                                                        look->SetKittyShown(false);
                                                                }),
                         delayDisableTween);
}

void TubeConnectorAnimation::BlinkScale() {
    BlinkEntrances();
    engine::Transform* core = coreTF.Get();
    if (!core)
        return;
    // Starts from normal size, so a blink that interrupts another does not begin from a half-grown
    // core. The core then grows to 1.5 and shrinks back.
    core->SetLocalScale(engine::Vector3::one());
    TweenExt::setTweenId(TweenExt::TweenScale(core, engine::Vector3::one() * 1.5f, 0.1f)
                             .SetLoopPingPong(1)
                             .SetEase(engine::Easing::OutSine),
                         coreScaleTween);
}

void TubeConnectorAnimation::BlinkEntrances() {
    for (const auto& mouth : entrances)
        if (ConnectorEntrance* live = mouth.Get(); live && live->gameObject()->activeInHierarchy())
            live->BlinkScale();
}

void TubeConnectorAnimation::ResetEntrancesAnimations() {
    for (const auto& mouth : entrances)
        if (ConnectorEntrance* live = mouth.Get(); live && live->gameObject()->activeInHierarchy())
            live->ResetScale();
}

void TubeConnectorAnimation::StopGateAnimations() {
    if (engine::Animation* kitty = kittyAnimation.Get())
        kitty->Stop();
    if (engine::Animation* gate = connectorAnimation.Get()) {
        gate->Stop();
        // Playing the closing clip after the stop makes it the last clip played, which is what
        // LateUpdate reads to draw the bar.
        gate->Play(gateCloseClip);
    }
    SetKittyShown(false);
}

engine::Tween& TubeConnectorAnimation::TweenRotate(float amount) {
    // The amount is relative, so a running turn is finished first. A turn cut off at 40 degrees
    // and followed by a quarter back would end at -50 instead of 0.
    rotTween.SkipToEnd();
    engine::Tween& turn = GameUtil::SpinLocal(rotTF.Get(), engine::Vector3::forward(), amount);
    turn.SetEase(engine::Easing::InOutExpo).SetTime(time);
    TweenExt::setTweenId(turn, rotTween);
    return turn;
}

engine::Tween& TubeConnectorAnimation::TweenByOffset(engine::Vector3 offset) {
    // Offsets do not add up: from a start of (2, 0, 0), an offset of (0, 10, 0) leads to (2, 10,
    // 0), and a zero offset leads home from anywhere.
    return TweenToLocalPos(startPos + offset);
}

engine::Tween& TubeConnectorAnimation::TweenToLocalPos(engine::Vector3 p) {
    engine::Transform* main = mainTF.Get();
    const float distance = (p - main->localPosition()).magnitude();
    // The duration follows the distance left, so the pace stays even: 10 units at speed 10 take 1
    // second, and turning back halfway takes 0.5. A speed of zero or less gives a duration of
    // zero.
    engine::Tween& slide = TweenExt::TweenLocalPos(main, p, speed > 0 ? distance / speed : 0);
    slide.SetEase(engine::Easing::InOutSine);
    TweenExt::setTweenId(slide, posTween);
    return slide;
}

void TubeConnectorAnimation::SetAnimationEnable(bool state) {
    if (engine::Animation* kitty = kittyAnimation.Get())
        kitty->SetEnabled(state);
    if (engine::Animation* gate = connectorAnimation.Get())
        gate->SetEnabled(state);
}

void TubeConnectorAnimation::CheckPoseChanged() {
    const engine::Transform* main = mainTF.Get();
    const engine::Transform* rot = rotTF.Get();
    // World position and angles are compared, because motion of a parent leaves the local values
    // unchanged.
    poseChangedThisFrame_ =
        (main && !Same(main->position(), lastPos)) || (rot && !Same(rot->eulerAngles(), lastEuler));
}

void TubeConnectorAnimation::SaveLastPose() {
    if (const engine::Transform* main = mainTF.Get())
        lastPos = main->position();
    if (const engine::Transform* rot = rotTF.Get())
        lastEuler = rot->eulerAngles();
    // The flag is kept along with the pose; the enter and exit checks compare it with the next
    // frame's result.
    poseChangedLastFrame = poseChangedThisFrame_;
}

void TubeConnectorAnimation::Reset() {
    StopGateAnimations();
    delayDisableTween.Cancel();
    // The tweens are cancelled before the pose is written back, since a live one would move the
    // connector away from its start again.
    rotTween.Cancel();
    posTween.Cancel();
    coreScaleTween.Cancel();
    if (engine::Transform* core = coreTF.Get())
        core->SetLocalScale(engine::Vector3::one());
    if (engine::Transform* rot = rotTF.Get()) {
        rot->SetLocalScale(engine::Vector3::one());
        rot->SetLocalEulerAngles(startEuler);
    }
    if (engine::Transform* main = mainTF.Get())
        main->SetLocalPosition(startPos);
    ResetEntrancesAnimations();
}
