/*
 * Answers the cat's meow event by running a list of callbacks and then playing one sound. Build
 * fills the list with a call that finds the opening flow at each meow and shakes the first object
 * in its enableOnActivates.
 */
#include "game/story/PfSliceTwo00MeowRespond.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/services/VeskSFX.h"
#include "game/story/PfSliceTwo00GameFlow.h"
#include "game/story/StoryComponents.h"

namespace {

// The callback rattles the opening flow's window (the first of the objects it shows).
void Build(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    const std::string sound = fields.Text("windowShakeSfx", "Play_sfx_window_shake");
    engine::GameObject* root = StoryComponents::CreateRoot(context, "Meow Respond");
    auto* respond = root->AddComponent<PfSliceTwo00MeowRespond>();
    respond->windowShakeSfx = sound;
    respond->callback.push_back([] {
        auto* flow = engine::GameObject::FindObjectOfType<PfSliceTwo00GameFlow>();
        // Without a flow, a listed object or a live window the shake is skipped, but OnKittyMeow
        // still plays the sound.
        if (!flow || flow->enableOnActivates.empty())
            return;
        engine::GameObject* window = flow->enableOnActivates.front().Get();
        if (!window)
            return;
        auto* vibrator = window->GetComponent<Vibrator>();
        // The first meow adds the vibrator and later ones find it again. A vibrator the window
        // already had keeps its own axis settings.
        if (!vibrator) {
            vibrator = window->AddComponent<Vibrator>();
            vibrator->_x = true;
        }
        vibrator->Shake();
    });
}

} // namespace

void PfSliceTwo00MeowRespond::Register() {
    StoryComponents::Declare(FullName, {}, Build);
}

const engine::ListenerTable& PfSliceTwo00MeowRespond::Listeners() const {
    using F = PfSliceTwo00MeowRespond;
    static const engine::ListenerTable table{
        engine::On<&F::OnKittyMeow>("OnKittyMeow", {GameEvent::KittyMeow}),
    };
    return table;
}

void PfSliceTwo00MeowRespond::OnKittyMeow() {
    // Calling an empty std::function throws, so unset entries are passed over.
    for (const auto& call : callback)
        if (call)
            call();
    VeskSFX{windowShakeSfx}.Play(gameObject());
}
