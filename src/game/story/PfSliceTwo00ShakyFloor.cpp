/*
 * Watches two stay flags and, once both hold outside a scene change, drops the floor with the cat
 * and the toast a single time. Trigger events set and clear the flags, and Update polls them, so
 * it does not matter who arrives first. Drop gathers the floor and both characters under this
 * object's transform, tweens that one transform, and asks the scene flow for the video after a
 * delay.
 */
#include "game/story/PfSliceTwo00ShakyFloor.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFX.h"
#include "game/story/PfSliceTwo00GameFlow.h"
#include "game/story/StoryComponents.h"
#include "tween/TweenExt.h"

namespace {

void Build(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    const engine::Vector2 at = fields.Point("position", {56, 44});
    const float distance = fields.Number("dropDownDist", 20, 0, 1000);
    const float time = fields.Seconds("dropDownTime", 1);
    const float delay = fields.Seconds("playVideoDelay", 0.8f);
    engine::GameObject* root = StoryComponents::CreateRoot(context, "Shaky Floor");
    root->transform()->SetPosition({at.x, at.y, 0});
    auto* floor = root->AddComponent<PfSliceTwo00ShakyFloor>();
    floor->dropDownDist = distance;
    floor->dropDownTime = time;
    floor->playVideoDelay = delay;
    floor->RefreshReference();
}

} // namespace

void PfSliceTwo00ShakyFloor::Register() {
    StoryComponents::Declare(FullName, {"Shaky Floor"}, Build);
}

const engine::ListenerTable& PfSliceTwo00ShakyFloor::Listeners() const {
    using F = PfSliceTwo00ShakyFloor;
    static const engine::ListenerTable table{
        engine::On<&F::OnTriggerTargetEvent>("OnTriggerTargetEvent", {GameEvent::TriggerTargetEvent}),
    };
    return table;
}

void PfSliceTwo00ShakyFloor::RefreshReference() {
    TriggerTarget* target = StoryComponents::FirstTarget(unitKey, FullName);
    // Without a target the earlier floor reference is kept.
    if (!target)
        return;
    floorGo = target->gameObject();
    // The floor's trigger areas are the scene-event units that tell of it.
    detectAreas.clear();
}

void PfSliceTwo00ShakyFloor::Shake() {
    if (Vibrator* vibrator = floorVibrator.Get())
        vibrator->Shake();
    ScreenShake::MediumShake();
}

void PfSliceTwo00ShakyFloor::OnTriggerTargetEvent(std::string eventName, TriggerTarget* /*target*/) {
    if (eventName == "kitty on shaky floor")
        SetKittyStay(true);
    else if (eventName == "kitty off shaky floor")
        SetKittyStay(false);
    else if (eventName == "toast on shaky floor")
        SetToastStay(true);
    else if (eventName == "toast off shaky floor")
        SetToastStay(false);
    else if (eventName == "shake floor")
        Shake();
}

void PfSliceTwo00ShakyFloor::Update() {
    // Both must stand on the floor at the same time: if the cat steps off before the toast
    // arrives, its flag is cleared and nothing falls.
    if (dropped_ || GameLauncher::InLoadingState || !isKittyStayOnShakyFloor || !isToastStayOnShakyFloor)
        return;
    Drop();
}

void PfSliceTwo00ShakyFloor::Drop() {
    // This flag is not cleared again, so enabling the component later cannot start a second drop.
    dropped_ = true;
    SetEnabled(false);
    // The flag is static and shared: PfSliceTwo00VideoTransition also tests it before it loads a
    // level.
    GameLauncher::InLoadingState = true;
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->DeActive();
    VeskSFX{playerDropDownSfx}.Play(gameObject());
    for (const auto& area : detectAreas)
        if (engine::GameObject* object = area.Get())
            object->SetActive(false);
    auto* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    // Either character may be missing; the floor still falls and the video is still requested.
    PlayerZuri* cat = players ? players->playerZuri() : nullptr;
    PlayerToast* toast = players ? players->playerToast() : nullptr;
    if (cat) {
        cat->Freeze();
        if (PlayerAnimation* look = PlayerAnimation::Of(cat))
            look->SetAnimatorEnable(false);
        // Parenting comes before the tween, so one moving transform carries everything and the
        // characters keep their places relative to the floor.
        cat->transform()->SetParent(transform());
    }
    if (toast) {
        toast->Freeze();
        toast->transform()->SetParent(transform());
    }
    if (engine::GameObject* floor = floorGo.Get())
        floor->transform()->SetParent(transform());
    // The cubic ease starts slowly. With 20 units in 1 s, the floor is 2.5 units down at half time
    // (0.5 cubed is 0.125) and about 10 down at 0.8 s, when the video is due by default.
    TweenExt::TweenLocalPosByY(transform(), -dropDownDist, dropDownTime).SetEase(engine::Easing::InCubic);
    engine::Ref<PfSliceTwo00GameFlow> flow = gameFlow;
    // A flow set on the component wins; the search is only the fallback.
    if (!flow)
        flow = engine::GameObject::FindObjectOfType<PfSliceTwo00GameFlow>();
    TweenExt::After(this, playVideoDelay, [flow] {
        if (PfSliceTwo00GameFlow* scene = flow.Get())
            scene->PlayVideo();
    });
}
