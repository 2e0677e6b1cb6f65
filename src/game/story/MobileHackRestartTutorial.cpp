/*
 * Chooses the restart hint's dialog key to suit the active controller. Register declares the
 * component with its builder, Start finds the dialog source and applies the current controller,
 * and each later controller event goes through the same Apply.
 */
#include "game/story/MobileHackRestartTutorial.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/story/StoryComponents.h"

namespace {

void Build(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    StoryComponents::CreateRoot(context, "Restart Hint")->AddComponent<MobileHackRestartTutorial>();
}

} // namespace

void MobileHackRestartTutorial::Register() {
    StoryComponents::Declare(FullName, {}, Build);
}

const engine::ListenerTable& MobileHackRestartTutorial::Listeners() const {
    using F = MobileHackRestartTutorial;
    static const engine::ListenerTable table{
        engine::On<&F::OnActiveControllerChanged>("OnActiveControllerChanged",
                                                  {GameEvent::ActiveControllerChanged}),
    };
    return table;
}

void MobileHackRestartTutorial::Start() {
    // The level's dialog units are made by the bake, before this component.
    dialogSource = engine::GameObject::FindObjectOfType<DialogSource>(true);
    // With no source there is no key to rewrite, so the component switches itself off.
    if (!dialogSource) {
        SetEnabled(false);
        return;
    }
    Apply(static_cast<int>(ZuriInputManager::ActiveControllerType));
}

void MobileHackRestartTutorial::OnActiveControllerChanged(int kind) {
    Apply(kind);
}

void MobileHackRestartTutorial::Apply(int kind) {
    // The source is looked up again on each call because it may be gone by the time a controller
    // event arrives. Touch gets the tap text, and every other kind the plain one.
    if (DialogSource* source = dialogSource.Get())
        source->key = kind == static_cast<int>(ButtonPromptType::Touch) ? kRestartTap : kRestart;
}
