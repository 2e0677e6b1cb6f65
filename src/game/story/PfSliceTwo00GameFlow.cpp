/*
 * Runs the opening scene: it places two hidden props, locks the toast's jump and unlocks it after
 * enough meows. Start-up takes the jump away two frames in, and a trigger event, or start-up
 * itself when the launcher reports nothing loaded, activates the scene. A second trigger event
 * opens the meow count, and the meow that completes it shows the props and permits the jump. A
 * skip leads to the video scene and a player reset to the main menu.
 */
#include "game/story/PfSliceTwo00GameFlow.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ToastCharacterFlipJumpPreview.h"
#include "game/gadgets/GadgetLook.h"
#include "game/services/VeInputManager.h"
#include "game/story/StoryComponents.h"

#include <fmt/format.h>

namespace {

// The props that show when the flow starts and again after the meows: a window and a lamp, drawn
// behind the characters at the cells the scene names.
void Build(LevelScene::Context& context, const engine::save::Json& json) {
    // All fields are read before the root is created, so a bad one leaves no half-built flow.
    const StoryComponents::Fields fields(json, context);
    const engine::Vector2 window = fields.Point("window", {42, 50});
    const engine::Vector2 lamp = fields.Point("lamp", {50, 52});
    engine::GameObject* root = StoryComponents::CreateRoot(context, "Opening Flow");
    auto* flow = root->AddComponent<PfSliceTwo00GameFlow>();
    flow->canvasGO = context.canvas;
    // Places a sprite at the centre of its cell, so {42, 50} becomes {42.5, 50.5, 1}. It starts
    // inactive and is added to the list that ShowObjects walks; a prop left out of that list would
    // never appear.
    const auto prop = [&](const char* name, engine::Vector2 cell, engine::Vector2 size, engine::Color color) {
        engine::GameObject* object = engine::GameObject::Create(name, root->transform());
        object->transform()->SetPosition({cell.x + 0.5f, cell.y + 0.5f, 1});
        auto* look = object->AddComponent<engine::SpriteRenderer>();
        look->SetSharedMaterial(GadgetLook::PlainMaterial(name, color));
        look->size = size;
        look->sortingOrder = -12;
        object->SetActive(false);
        flow->enableOnActivates.push_back(object);
    };
    prop("Window", window, {4, 3}, engine::Color(0.55f, 0.75f, 0.95f, 1));
    prop("Lamp", lamp, {0.8f, 1.2f}, engine::Color(1, 0.85f, 0.45f, 1));
}

} // namespace

void PfSliceTwo00GameFlow::Register() {
    // The flow looks up no key references, so the list is empty.
    StoryComponents::Declare(FullName, {}, Build);
}

const engine::ListenerTable& PfSliceTwo00GameFlow::Listeners() const {
    using F = PfSliceTwo00GameFlow;
    static const engine::ListenerTable table{
        engine::On<&F::OnKittyMeow>("OnKittyMeow", {GameEvent::KittyMeow}),
        engine::On<&F::OnSkipFirstScene>("OnSkipFirstScene", {GameEvent::SkipFirstScene}),
        engine::On<&F::OnResetPlayer>("OnResetPlayer", {GameEvent::ResetPlayer}),
        engine::On<&F::OnTriggerTargetEvent>("OnTriggerTargetEvent", {GameEvent::TriggerTargetEvent}),
    };
    return table;
}

void PfSliceTwo00GameFlow::Start() {
    GameUtil::Run(StartUp());
}

void PfSliceTwo00GameFlow::FindFlipJump() {
    // Once found, the ability is kept. While there is no toast yet nothing is stored, so the next
    // call searches again; this is why both the locking and the unlocking call it first.
    if (flipJump)
        return;
    auto* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    PlayerToast* toast = players ? players->playerToast() : nullptr;
    if (!toast)
        return;
    flipJump = toast->FindAbility<ToastCharacterFlipJump>();
    if (auto* preview = toast->FindAbility<ToastCharacterFlipJumpPreview>())
        flipJumpPreview = preview->gameObject();
}

engine::Task<void> PfSliceTwo00GameFlow::StartUp() {
    // The two frames let other objects finish their own start before the toast's abilities are
    // looked up and changed.
    co_await GameUtil::TaskDelayFrame(this, 2);
    GameUtil::Dispatch(this, GameEvent::SetPlayerResetAvailable, false);
    DisableToastJump();
    if (GameLauncher::notLoaded())
        ActivateSceneFlow();
}

// Can be called repeatedly: activation and the last meow both use it, and destroyed props are
// skipped.
void PfSliceTwo00GameFlow::ShowObjects() {
    for (const auto& object : enableOnActivates)
        if (engine::GameObject* shown = object.Get())
            shown->SetActive(true);
}

void PfSliceTwo00GameFlow::ActivateSceneFlow() {
    GameLauncher::GameMode = GameMode::OpenScene;
    if (engine::GameObject* canvas = canvasGO.Get())
        canvas->SetActive(true);
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->Active();
    ShowObjects();
}

void PfSliceTwo00GameFlow::StartRecordMeow() {
    // Leaves the count alone, so a repeated event in the middle of counting does not throw away
    // earlier meows.
    recordMeow = true;
}

// Hides the preview along with the ability, so no jump path is drawn for a jump that is not
// permitted.
void PfSliceTwo00GameFlow::DisableToastJump() {
    FindFlipJump();
    if (ToastCharacterFlipJump* jump = flipJump.Get())
        jump->PermitAbility(false);
    if (engine::GameObject* preview = flipJumpPreview.Get())
        preview->SetActive(false);
}

void PfSliceTwo00GameFlow::OnKittyMeow() {
    if (!recordMeow)
        return;
    // The count goes up before the comparison: meows 1, 2 and 3 return here and the fourth goes
    // on. Meows made before recording starts are not counted.
    if (++meowTime < kMeowsToJump)
        return;
    ShowObjects();
    // Closing the recording and clearing the count means a new "start record meow" event needs
    // four fresh meows.
    recordMeow = false;
    meowTime = 0;
    FindFlipJump();
    if (ToastCharacterFlipJump* jump = flipJump.Get())
        jump->PermitAbility(true);
}

void PfSliceTwo00GameFlow::PlayVideo() {
    // The mode is set before the load is requested, so code that runs during loading already sees
    // the video mode.
    GameLauncher::GameMode = GameMode::OpenVideoScene;
    LoadingManager::LoadScene(videoScene, true);
}

void PfSliceTwo00GameFlow::OnSkipFirstScene() {
    PlayVideo();
}

void PfSliceTwo00GameFlow::OnResetPlayer() {
    GameLauncher::LoadMainMenu();
}

void PfSliceTwo00GameFlow::OnTriggerTargetEvent(std::string eventName, TriggerTarget* /*target*/) {
    // Names must match exactly; other trigger events pass through without effect.
    if (eventName == "start record meow")
        StartRecordMeow();
    else if (eventName == "activate scene flow")
        ActivateSceneFlow();
}
