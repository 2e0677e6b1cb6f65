/*
 * Runs the machine's scene as one coroutine guarded by two flags. Update polls the check box while
 * machineChecking is set; the first hit clears it and starts RunMachine, which takes input away,
 * plays its timed steps on the clone, the soul and the machine, then puts the player's toast in
 * the clone's place and launches it. Its last step sets listenToPlayerAssemble, and
 * OnPlayerAssemble uses that up to send the dialog key. Refs are read again after the waits, since
 * their objects may be gone by then.
 */
#include "game/story/w03/PfW03RebornGameFlow.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/gadgets/toasters/ToastFloatingSoul.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/EaseType.h"
#include "tween/TweenExt.h"

#include <array>

namespace {

// The toast is parented first and its local pose zeroed after, so that it lands exactly on the
// anchor; zeroing before would count from the old parent. Without an anchor it stays where it is.
void HoldAt(PlayerToast& toast, engine::Transform* anchor) {
    if (!anchor)
        return;
    toast.transform()->SetParent(anchor, true);
    toast.transform()->SetLocalPosition({0, 0, 0});
    toast.transform()->SetLocalRotation(engine::Quaternion::identity());
}

} // namespace

const engine::ListenerTable& PfW03RebornGameFlow::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&PfW03RebornGameFlow::OnPlayerAssemble>("OnPlayerAssemble", {GameEvent::PlayerAssemble}),
    };
    return table;
}

// An empty name plays nothing, so a step can be made silent by clearing its field.
void PfW03RebornGameFlow::Post(const std::string& name) {
    if (!name.empty())
        VeskSFXUtil::PlaySFX(this, name);
}

// A missing box or toast counts as not inside, so Update simply keeps asking.
bool PfW03RebornGameFlow::CloneToastInMachine() const {
    const engine::phys2d::BoxCollider2D* box = checkToastCollider.Get();
    const PlayerToast* body = cloneToast.Get();
    if (!box || !body)
        return false;
    const engine::Bounds bounds = box->bounds();
    // Room for 16 colliders; the query covers only the Player layer to keep the list short.
    std::array<engine::phys2d::Collider2D*, 16> hits{};
    const int count = engine::phys2d::Physics2D::OverlapBox(
        {bounds.center.x, bounds.center.y}, {bounds.size().x, bounds.size().y}, 0.0f,
        engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player), hits);
    for (int i = 0; i < count; ++i) {
        const engine::phys2d::Collider2D* hit = hits[static_cast<size_t>(i)];
        // Layer and tag also fit other players' colliders, so the toast found above the collider
        // must be the clone itself.
        if (hit && hit->gameObject()->tag == "Player" && hit->GetComponentInParent<PlayerToast>() == body)
            return true;
    }
    return false;
}

void PfW03RebornGameFlow::Update() {
    if (!machineChecking || !CloneToastInMachine())
        return;
    // Cleared before the task starts, so that the next frame can't start a second run.
    machineChecking = false;
    GameUtil::Run(RunMachine());
}

// The waits add up to 0.5 + 1 + 0.8 + 0.5 + 2 = 4.8 s from taking the clone to the launch, with
// input off throughout.
engine::Task<void> PfW03RebornGameFlow::RunMachine() {
    GameUtil::Dispatch(this, GameEvent::DisableAllCameraBoundsReset);
    if (VeInputManager* input = inputManager.Get())
        input->DeActive();
    if (PlayerToast* body = cloneToast.Get()) {
        body->Disable();
        body->ResetAnimation();
        HoldAt(*body, toastAnchor.Get());
    }
    Post(insertSFX);
    if (Vibrator* vibrator = machineVibrator.Get())
        vibrator->Shake();
    ScreenShake::LightShake();
    co_await GameUtil::TaskDelay(this, 0.5f);

    Post(machinePlaySFX);
    // The callbacks below copy this Ref and check it on each update, so they don't depend on a raw
    // renderer pointer.
    const engine::Ref<engine::SkinnedMeshRenderer> machine = machineRenderer;
    TweenExt::Tween(this, 0.0f, 100.0f).SetTime(1.0f).SetOnUpdate([machine](float weight) {
        if (engine::SkinnedMeshRenderer* renderer = machine.Get())
            renderer->SetBlendShapeWeight(0, weight);
    });
    co_await GameUtil::TaskDelay(this, 1.0f);

    ToastFloatingSoul* soul = floatingSoul.Get();
    engine::Transform* soulVisual = soul ? soul->visualTF.Get() : nullptr;
    // Following is switched off before the soul's visual is drawn to the anchor; the tween moves
    // the visual, not the soul object.
    if (soul)
        soul->isFollowingPlayer = false;
    if (soulVisual && soulAnchor)
        TweenExt::TweenPos(soulVisual, soulAnchor->position(), 0.8f).SetEase(EaseType::InOut(Ease::Sine));
    co_await GameUtil::TaskDelay(this, 0.8f);

    // Looked up afresh, because the pointers from before the wait may no longer be valid.
    soul = floatingSoul.Get();
    soulVisual = soul ? soul->visualTF.Get() : nullptr;
    if (soulVisual)
        TweenExt::TweenScale(soulVisual, engine::Vector3::zero(), 0.5f)
            .SetEase(EaseType::In(Ease::Back))
            .SetOvershoot(1.5f);
    co_await GameUtil::TaskDelay(this, 0.5f);

    if (ToastFloatingSoul* hidden = floatingSoul.Get())
        hidden->gameObject()->SetActive(false);
    Post(machineTickSFX);
    if (Vibrator* vibrator = machineVibrator.Get())
        vibrator->Shake();
    Post(machineStopSFX);
    // Blend shape 1 pulses 12 times 1/6 s, which is the 2 s waited below; the id is kept to pause
    // this tween afterwards.
    const int32_t pulse = TweenExt::Tween(this, 0.0f, 100.0f)
                              .SetTime(1.0f / 6.0f)
                              .SetLoopPingPong(12)
                              .SetOnUpdate([machine](float weight) {
                                  if (engine::SkinnedMeshRenderer* renderer = machine.Get())
                                      renderer->SetBlendShapeWeight(1, weight);
                              })
                              .id();
    co_await GameUtil::TaskDelay(this, 2.0f);
    if (engine::TweenEngine* tweens = engine::TweenEngine::TryGet())
        tweens->Pause(pulse);

    Post(toastEjectSFX);
    if (PlayerToast* body = cloneToast.Get())
        body->gameObject()->SetActive(false);
    if (PlayerToast* toast = playerToast.Get()) {
        toast->Disable();
        toast->ResetAnimation();
        // Respawn runs while the toast sits on the anchor, and the parent is dropped before the
        // launch so that the machine no longer carries it.
        HoldAt(*toast, toastAnchor.Get());
        toast->Respawn();
        toast->transform()->SetParent(nullptr, true);
        toast->SetJumpDirection(1.0f);
        if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(toast))
            look->ToasterLaunchStretch({0, -1, 0});
        if (auto* launch = toast->FindAbility<ToastCharacterSpeedlaunch>())
            launch->Launch({0, -100}, nullptr);
    }
    if (VeInputManager* input = inputManager.Get())
        input->Active();
    // Set last, so that an assembly during the sequence doesn't start the dialog.
    listenToPlayerAssemble = true;
}

void PfW03RebornGameFlow::OnPlayerAssemble() {
    if (!listenToPlayerAssemble)
        return;
    // Cleared before the dispatch, so that an assembly raised while the dialog event is handled
    // can't send it twice.
    listenToPlayerAssemble = false;
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, endingDialogKey);
}
