/*
 * Leads two game events, a named trigger event and the skipping of a level, to the same unlock,
 * which has no guard and saves the progress each time it runs.
 */
#include "game/story/PfUnlockZizeri.h"

#include "Drumel.Common/GameEvent.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "game/services/GameProgress.h"
#include "game/story/StoryComponents.h"

namespace {

void Build(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    StoryComponents::CreateRoot(context, "Swap Unlock")->AddComponent<PfUnlockZizeri>();
}

} // namespace

void PfUnlockZizeri::Register() {
    StoryComponents::Declare(FullName, {}, Build);
}

const engine::ListenerTable& PfUnlockZizeri::Listeners() const {
    using F = PfUnlockZizeri;
    static const engine::ListenerTable table{
        engine::On<&F::OnTriggerTargetEvent>("OnTriggerTargetEvent", {GameEvent::TriggerTargetEvent}),
        engine::On<&F::OnSkipLevel>("OnSkipLevel", {GameEvent::SkipLevel}),
    };
    return table;
}

void PfUnlockZizeri::Unlock() {
    // The feature goes into the progress first, so that the save that follows includes it.
    GameProgress::SetFeatureOn(kFeature);
    GameProgress::SaveProgress();
}

void PfUnlockZizeri::OnTriggerTargetEvent(std::string eventName, TriggerTarget* /*target*/) {
    if (eventName == "unlock zizeri")
        Unlock();
}

void PfUnlockZizeri::OnSkipLevel() {
    Unlock();
}
