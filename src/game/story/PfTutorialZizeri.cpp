/*
 * Builds the swap tutorial from a level scene's component entry and steers its text and dialogs
 * from game events. The builder makes a root holding the component and a child holding the dialog
 * source that the component later switches on and off. The listener table ties three events to
 * their handlers, and two flags let the area entry and the recovery act once each, independently
 * of one another.
 */
#include "game/story/PfTutorialZizeri.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "game/characters/PlayerToast.h"
#include "game/flow/dialog/DialogContentCheck.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/gadgets/ToastSlotButton.h"
#include "game/story/StoryComponents.h"
#include "tween/TweenExt.h"

namespace {

void Build(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    // Read before any object is created, so a "tutorialKey" of the wrong type throws with no
    // half-built root left in the scene.
    const std::string key = fields.Text("tutorialKey", "swap tutorial");
    engine::GameObject* root = StoryComponents::CreateRoot(context, "Swap Tutorial");
    auto* tutorial = root->AddComponent<PfTutorialZizeri>();
    auto* source =
        engine::GameObject::Create("Swap Tutorial Text", root->transform())->AddComponent<DialogSource>();
    source->type = DialogType::Instruction;
    source->key = key;
    tutorial->swapTutorialDialogSource = source;
}

} // namespace

void PfTutorialZizeri::Register() {
    StoryComponents::Declare(FullName, {}, Build);
    DialogContentCheck::DeclareKeys(FullName, {kEnterDialog, kRecoverDialog});
}

const engine::ListenerTable& PfTutorialZizeri::Listeners() const {
    using F = PfTutorialZizeri;
    static const engine::ListenerTable table{
        engine::On<&F::OnDialogTriggerEvent>("OnDialogTriggerEvent", {GameEvent::DialogTriggerEvent}),
        engine::On<&F::OnSwapAreaEnter>("OnSwapAreaEnter", {GameEvent::SwapAreaEnter}),
        engine::On<&F::OnSwapDroidRecover>("OnSwapDroidRecover", {GameEvent::SwapDroidRecover}),
    };
    return table;
}

void PfTutorialZizeri::OnDialogTriggerEvent(std::string eventName) {
    if (eventName != "show swap tutorial")
        return;
    if (auto* slot = engine::GameObject::FindObjectOfType<ToastSlotButton>())
        slot->InstantLaunch();
    engine::Ref<DialogSource> source = swapTutorialDialogSource;
    // The callback keeps a Ref and asks it again after 0.3 s, so a source that no longer resolves
    // by then is passed over.
    TweenExt::After(this, 0.3f, [source] {
        if (DialogSource* text = source.Get())
            text->SetState(true);
    });
}

void PfTutorialZizeri::OnSwapAreaEnter() {
    if (hasActive)
        return;
    // Set before the dispatch, so an area event raised while the dialog is being triggered already
    // meets the guard.
    hasActive = true;
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, std::string(kEnterDialog));
}

void PfTutorialZizeri::OnSwapDroidRecover() {
    if (hasUsed)
        return;
    hasUsed = true;
    if (DialogSource* text = swapTutorialDialogSource.Get())
        text->SetState(false);
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, std::string(kRecoverDialog));
}
