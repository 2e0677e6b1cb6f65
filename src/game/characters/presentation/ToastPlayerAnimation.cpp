/*
 * Poses and animates the toast through a chain of nested nodes: the visual holds facing and
 * position, then come the shake, the spin and the stretch, which carries the model. With a node
 * for each, a spin, a shake and a stretch can run together without overwriting one another. Each
 * kind of motion keeps its own tween id, through which later motions stop it. Blend shapes go to
 * whichever ToastModel is current, so a model swapped in midway receives the following updates.
 */
#include "game/characters/presentation/ToastPlayerAnimation.h"

#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/ScaleUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "game/characters/presentation/SkinModels.h"
#include "game/characters/presentation/ToastModel.h"
#include "game/characters/presentation/ToastSkinChanger.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

engine::Vector3 WithX(engine::Vector3 v, float x) {
    return {x, v.y, v.z};
}

engine::Vector3 WithZ(engine::Vector3 v, float z) {
    return {v.x, v.y, z};
}

// Holds the same values as SkinModels::kDefaultClone, but a change to one does not reach the
// other.
constexpr engine::Color kOutOfControl(0.58f, 0.52f, 0.46f, 1);

} // namespace

ToastPlayerAnimation* ToastPlayerAnimation::Of(const engine::Component* character) {
    return character ? character->gameObject()->GetComponentInChildren<ToastPlayerAnimation>(true) : nullptr;
}

void ToastPlayerAnimation::Awake() {
    // A stretch node that is already set means the hierarchy was supplied, and no default is
    // built. The binding comes afterwards because the build is what fills stretchTF.
    if (!stretchTF)
        BuildDefaultVisual();
    visualStretch.BindTo(stretchTF.Get());
}

void ToastPlayerAnimation::BuildDefaultVisual() {
    engine::GameObject* visual = engine::GameObject::Create("Visual", transform());
    engine::GameObject* shake = engine::GameObject::Create("Shake", visual->transform());
    engine::GameObject* rotation = engine::GameObject::Create("Rotation", shake->transform());
    engine::GameObject* stretch = engine::GameObject::Create("Stretch", rotation->transform());
    for (engine::GameObject* node : {visual, shake, rotation, stretch})
        node->SetLayer(gameObject()->layer());
    rotation->transform()->SetLocalEulerAngles(rotDefaultAngle);
    // The resting spin child is turned over and the visual faces its top against the toast's up, so
    // that the slice stands upright between the two.
    visual->transform()->SetLocalRotation(
        engine::Quaternion::LookRotation(engine::Vector3::forward(), engine::Vector3::down()));

    auto* vibe = shake->AddComponent<Vibrator>();
    vibe->_x = true;
    vibe->_y = true;
    ToastModel* look = SkinModels::BuildToast(stretch->transform(), gameObject()->layer(), "Toast Model",
                                              SkinModels::kDefaultCrust, kOutOfControl);
    // Relies on BuildToast giving the model at least one outline, as front() on an empty list is
    // undefined.
    engine::Outline* outline = look->outlines.front().Get();

    visualTF = visual->transform();
    rotationTF = rotation->transform();
    stretchTF = stretch->transform();
    vibrator = vibe;
    // Assigned directly, since there is no earlier model to copy from or destroy; the outline that
    // SetToastModel would have collected is therefore added by hand.
    toastModel = look;
    outlineParts.emplace_back(outline);
    // Last: a changer that finds a skin rebuilds at once and hands its model to this presentation.
    auto* changer = stretch->AddComponent<ToastSkinChanger>();
    changer->skinType = ToastSkinType::Main;
    changer->useNormalPose = true;
}

void ToastPlayerAnimation::SetInControl(bool state) {
    if (ToastModel* model = toastModel.Get())
        model->SetInControl(state);
}

void ToastPlayerAnimation::ThrowSpin() {
    if (engine::Transform* rotation = rotationTF.Get())
        rotation->SetLocalEulerAngles(WithX(rotDefaultAngle, 0));
    Spin(3, 0);
}

// Tilts the slice by 20 degrees about z and turns it three times after jumpSpinDelay, the sign
// following the facing: 1080 degrees facing right, -1080 facing left.
void ToastPlayerAnimation::GroundJumpSpin(bool isFacingRight) {
    if (engine::Transform* rotation = rotationTF.Get())
        rotation->SetLocalEulerAngles(WithZ(rotDefaultAngle, 20));
    Spin(isFacingRight ? 3.0f : -3.0f, jumpSpinDelay);
}

// Mirrors the ground jump: for the same facing, both the tilt and the turn have the opposite sign.
void ToastPlayerAnimation::WallJumpSpin(bool isFacingRight) {
    if (engine::Transform* rotation = rotationTF.Get())
        rotation->SetLocalEulerAngles(WithZ(rotDefaultAngle, -20));
    Spin(isFacingRight ? -3.0f : 3.0f, jumpSpinDelay);
}

void ToastPlayerAnimation::EndSpin() {
    visualRotationTween.Cancel();
    if (engine::Transform* rotation = rotationTF.Get())
        rotation->SetLocalEulerAngles(rotDefaultAngle);
}

void ToastPlayerAnimation::Spin(float amount, float delay) {
    engine::Transform* rotation = rotationTF.Get();
    if (!rotation)
        return;
    visualRotationTween.SkipToEnd();
    // Starts from the saved rest position, so that an offset left on the node by an earlier motion
    // is not carried into this spin.
    rotation->SetLocalPosition(rotOrgLocalPos);
    const engine::Vector3 axis = toastModel ? toastModel->spinAxis : engine::Vector3::forward();
    // The amount counts turns, so 3 becomes 3 × 360 = 1080 degrees. Whole turns end in the pose
    // they began in, and need no correction afterwards.
    TweenExt::setTweenId(TweenExt::TweenRotateAroundLocal(rotation, axis, amount * 360.0f, kSpinTime)
                             .SetDelay(delay)
                             .SetEase(engine::Easing::OutQuad),
                         visualRotationTween);
}

// Holds the spin alone; stretch, facing and blend-shape tweens keep running.
void ToastPlayerAnimation::PauseAnimation() {
    visualRotationTween.Pause();
}

void ToastPlayerAnimation::ResumeAnimation() {
    visualRotationTween.Resume();
}

void ToastPlayerAnimation::SetExtrusion(float value) {
    if (ToastModel* model = toastModel.Get())
        model->SetExtrusionBlendShape(value);
}

void ToastPlayerAnimation::SetJump(float value) {
    if (ToastModel* model = toastModel.Get())
        model->SetJumpBlendShape(value);
}

void ToastPlayerAnimation::OnDestroy() {
    // The jump tween's callback holds this component by a plain pointer; the object's own removal
    // ends it too, but the component may go alone.
    jumpSKTween.Cancel();
}

void ToastPlayerAnimation::CancelBlendTweens() {
    extrudeSKTween.Cancel();
    jumpSKTween.Cancel();
}

void ToastPlayerAnimation::ResetStretch() {
    visualStretchTween.Cancel();
    if (engine::Transform* stretch = stretchTF.Get())
        stretch->SetLocalScale(engine::Vector3::one());
}

void ToastPlayerAnimation::LandStretch() {
    // The stretch is applied at once and held for 0.1 before the springy recovery sets in.
    ScaleUtil::StretchToXY(stretchTF.Get(), 1.5f);
    TweenExt::setTweenId(
        visualStretch.Recover().SetDelay(0.1f).SetTime(1).SetEase(engine::Easing::OutElastic).SetOvershoot(3),
        visualStretchTween);
    // Stopped before the weight is cleared, since a running jump tween would write its own value
    // again on its next update.
    jumpSKTween.Cancel();
    SetExtrusion(1);
    SetJump(0);
}

void ToastPlayerAnimation::StretchRecover() {
    visualStretchTween.Cancel();
    CancelBlendTweens();
    SetJump(0);
    SetExtrusion(0);
    ScaleUtil::StretchToXY(stretchTF.Get(), 1.5f);
    // Over in 0.05 + 0.05 = 0.1, against 1.1 for the recovery after a landing.
    TweenExt::setTweenId(visualStretch.Recover().SetDelay(0.05f).SetTime(0.05f), visualStretchTween);
}

void ToastPlayerAnimation::JumpStretch() {
    visualStretchTween.Cancel();
    CancelBlendTweens();
    // Shows the full pose, weight 200, before the tween's first update. The ease is slow at first:
    // halfway through, the value is 2 - 2 × 0.125 = 1.75.
    SetJump(2);
    SetExtrusion(0);
    // The stretch tween cancelled above may have stopped partway, so the scale is set back to one.
    if (engine::Transform* stretch = stretchTF.Get())
        stretch->SetLocalScale(engine::Vector3::one());
    // `this` alone fits the callback's own buffer (a Ref would take a block per jump); the tween
    // goes with this component (OnDestroy).
    TweenExt::setTweenId(TweenExt::Tween(this, 2.0f, 0.0f)
                             .SetTime(0.15f)
                             .SetEase(engine::Easing::InCubic)
                             .SetOnUpdate([this](float value) { SetJump(value); }),
                         jumpSKTween);
}

// Starts no recovery: the squashed shape stays until another motion sets the scale.
void ToastPlayerAnimation::SquashDown() {
    TweenExt::setTweenId(visualStretch.TweenToX(1.5f).SetTime(0.2f).SetEase(engine::Easing::OutElastic),
                         visualStretchTween);
}

void ToastPlayerAnimation::ToasterLaunchStretch(engine::Vector3 launchDirection) {
    // The top points against the launch: a launch along (0, 1, 0) passes (0, -1, 0), the same
    // facing that the default visual rests in.
    TopFacing(-launchDirection);
    SetExtrusion(0);
    SetJump(0);
    // Runs the other way from JumpStretch, rising from 0 to 1, and nothing here lowers it again;
    // the pose and the launch scale last until another motion resets them.
    TweenExt::setTweenId(TweenExt::Tween(this, 0.0f, 1.0f)
                             .SetTime(0.1f)
                             .SetEase(engine::Easing::InCubic)
                             .SetOnUpdate([this](float value) { SetJump(value); }),
                         jumpSKTween);
    if (engine::Transform* stretch = stretchTF.Get())
        stretch->SetLocalScale(launchStretchSize);
}

void ToastPlayerAnimation::TopFacing(engine::Vector3 direction) {
    visualFacingTween.Cancel();
    if (engine::Transform* visual = visualTF.Get())
        if (GameUtil::NotZeroMagnitue(direction))
            visual->SetLocalRotation(engine::Quaternion::LookRotation(engine::Vector3::forward(), direction));
}

void ToastPlayerAnimation::PlayFloating() {
    if (engine::Transform* visual = visualTF.Get())
        TweenExt::setTweenId(
            TweenExt::TweenAngleLocal(visual, floatingAngle, 0.3f).SetEase(engine::Easing::OutBack),
            visualFacingTween);
}

// Fires the same callback as ToastModel::OnLand, so hitting an obstacle gets the landing response.
void ToastPlayerAnimation::HitObstacle() {
    if (ToastModel* model = toastModel.Get())
        if (model->onLandCallback)
            model->onLandCallback();
}

void ToastPlayerAnimation::ResetVisualTF() {
    if (engine::Transform* visual = visualTF.Get())
        visual->SetLocalPosition(engine::Vector3::zero());
}

// Cancels the tweens before writing the rest pose, because any still running would move the nodes
// away again. The facing is left alone: neither its tween nor the visual's rotation is touched.
void ToastPlayerAnimation::ResetAnimation() {
    visualRotationTween.Cancel();
    visualStretchTween.Cancel();
    visualPosZTween.Cancel();
    visualPosTween.Cancel();
    CancelBlendTweens();
    if (engine::Transform* stretch = stretchTF.Get())
        stretch->SetLocalScale(engine::Vector3::one());
    if (engine::Transform* rotation = rotationTF.Get())
        rotation->SetLocalEulerAngles(rotDefaultAngle);
    ResetVisualTF();
    SetExtrusion(0);
    SetJump(0);
}

// Grows the toast from nothing to its full size, and returns the tween so that the caller can add
// to its settings.
engine::Tween& ToastPlayerAnimation::SpawnScale() {
    ResetVisualTF();
    if (engine::Transform* stretch = stretchTF.Get())
        stretch->SetLocalScale(engine::Vector3::zero());
    return TweenExt::setTweenId(
        visualStretch.Recover().SetTime(1).SetEase(engine::Easing::OutElastic).SetOvershoot(1),
        visualStretchTween);
}

// Runs in two stages: the toast shakes in its death pose, then falls away spinning. CancelDeath
// can interrupt it through the token taken under DEATH_TASK.
engine::Task<void> ToastPlayerAnimation::PlayDeath() {
    EndSpin();
    ResetStretch();
    if (engine::Transform* visual = visualTF.Get())
        visual->SetLocalEulerAngles(deathAngle);
    // Used when there is no vibrator, which makes the first wait 0.2 + 0.3 = 0.5.
    float shakeAmount = 0.2f;
    if (Vibrator* shaker = vibrator.Get()) {
        shaker->Shake();
        shakeAmount = shaker->shakeAmount;
    }
    const engine::CancellationToken token = GameUtil::GetToken(this, DEATH_TASK);
    // The component may be destroyed during the wait, so after it everything goes through this Ref
    // and not through the members directly. The last wait needs no such check, as nothing is used
    // after it.
    engine::Ref<ToastPlayerAnimation> self = this;
    co_await GameUtil::TaskDelay(shakeAmount + 0.3f, token);
    ToastPlayerAnimation* owner = self.Get();
    if (!owner)
        co_return;
    float fallTime = 1.5f;
    if (engine::Transform* visual = owner->visualTF.Get()) {
        TweenExt::setTweenId(TweenExt::TweenLocalPosByZ(visual, -4, 0.5f), owner->visualPosZTween);
        if (engine::Transform* rotation = owner->rotationTF.Get()) {
            rotation->SetLocalPosition(owner->rotOrgLocalPos);
            // 24 turns in 8 seconds outlast the fall of 1.5, so the toast is still spinning when
            // the fall ends.
            TweenExt::setTweenId(
                TweenExt::TweenRotateAroundLocal(rotation, engine::Vector3::forward(), 24 * 360.0f, 8),
                owner->visualRotationTween);
        }
        engine::Tween& fall = TweenExt::setTweenId(
            TweenExt::TweenLocalPosByY(visual, -60, fallTime).SetEase(engine::Easing::InBack).SetOvershoot(1),
            owner->visualPosTween);
        // Read back from the tween so that the final wait matches the time the fall really takes.
        fallTime = fall.time();
    }
    co_await GameUtil::TaskDelay(fallTime, token);
}

void ToastPlayerAnimation::CancelDeath() {
    // Comes first so that the waiting task does not go on to start the fall after its tweens were
    // cancelled here. The nodes stay where they were stopped; ResetAnimation puts back position,
    // spin angle and scale, and TopFacing sets the facing.
    GameUtil::CancelToken(this, DEATH_TASK);
    if (Vibrator* shaker = vibrator.Get())
        shaker->Cancel();
    visualRotationTween.Cancel();
    visualFacingTween.Cancel();
    visualPosTween.Cancel();
    visualPosZTween.Cancel();
}

void ToastPlayerAnimation::SetToastModel(ToastModel* model) {
    if (ToastModel* old = toastModel.Get()) {
        // Handing in the current model again must do nothing, or it would be destroyed while still
        // in use.
        if (old == model)
            return;
        // The state has to be copied before the old object goes. With a null model nothing is
        // copied and the toast is left without one.
        old->CopyDataToNewModel(model);
        engine::Destroy(old->gameObject());
    }
    toastModel = model;
    if (model)
        for (const engine::Ref<engine::Outline>& outline : model->outlines)
            if (outline)
                outlineParts.push_back(outline);
}

// Call it with the spin node at rest, since every later spin and the death fall start from this
// position.
void ToastPlayerAnimation::SaveRotOrgLocal() {
    if (engine::Transform* rotation = rotationTF.Get())
        rotOrgLocalPos = rotation->localPosition();
}

void ToastPlayerAnimation::UpdateOutlines() {
    for (const engine::Ref<engine::Outline>& ref : outlineParts)
        if (engine::Outline* outline = ref.Get())
            for (auto* renderer : outline->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
                if (renderer != static_cast<engine::Renderer*>(nullptr))
                    outline->AddRenderer(renderer);
}
