/*
 * Shows and hides one button prompt in answer to toaster-slot events. Build creates the prompt
 * area as a child of the tutorial and keeps a reference to it; the handlers work on that single
 * area and do nothing once it is gone.
 */
#include "game/story/PfSliceTwo02ToasterTutorial.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/ButtonPromptArea.h"
#include "game/story/StoryComponents.h"

namespace {

void Build(LevelScene::Context& context, const engine::save::Json& json) {
    const StoryComponents::Fields fields(json, context);
    const std::string key = fields.Text("prompt", PfSliceTwo02ToasterTutorial::kPrompt);
    engine::GameObject* root = StoryComponents::CreateRoot(context, "Toaster Tutorial");
    auto* tutorial = root->AddComponent<PfSliceTwo02ToasterTutorial>();
    auto* area =
        engine::GameObject::Create("Toaster Prompt", root->transform())->AddComponent<ButtonPromptArea>();
    area->key = key;
    tutorial->buttonPromptArea = area;
}

} // namespace

void PfSliceTwo02ToasterTutorial::Register() {
    StoryComponents::Declare(FullName, {}, Build);
}

const engine::ListenerTable& PfSliceTwo02ToasterTutorial::Listeners() const {
    using F = PfSliceTwo02ToasterTutorial;
    static const engine::ListenerTable table{
        engine::On<&F::OnToastEnterSlot>("OnToastEnterSlot", {GameEvent::ToastEnterSlot}),
        engine::On<&F::OnToastExitSlot>("OnToastExitSlot", {GameEvent::ToastExitSlot}),
        engine::On<&F::OnResetPlayer>("OnResetPlayer", {GameEvent::ResetPlayer}),
    };
    return table;
}

void PfSliceTwo02ToasterTutorial::OnToastEnterSlot(engine::GameObject* slot) {
    ButtonPromptArea* area = buttonPromptArea.Get();
    if (!area)
        return;
    // Over the slot the toast sits in.
    if (slot)
        area->transform()->SetPosition(slot->transform()->position() + engine::Vector3{0, 1.5f, 0});
    // Without a slot the prompt still shows, at the place it last had. The position is read once
    // per entry: a slot at (10, 4) puts the prompt at (10, 5.5), and it stays there if the slot
    // moves afterwards.
    area->Show();
}

void PfSliceTwo02ToasterTutorial::OnToastExitSlot() {
    if (ButtonPromptArea* area = buttonPromptArea.Get())
        area->Hide();
}

void PfSliceTwo02ToasterTutorial::OnResetPlayer() {
    // Shares the exit path, so a prompt left showing is hidden even if no exit event came before
    // the reset.
    OnToastExitSlot();
}
