/*
 * Copies the edit history's state onto the undo, redo and save indicators, either at once through
 * UpdateButtonVisual or shortly after an event through DelayUpdateButtonVisual. It stores none of
 * that state: each run reads the history afresh, so an extra run does no more than repeat the
 * result.
 */
#include "Vesk.LD.Runtime/editor/ui/LdUndoUiManager.h"

#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& LdUndoUiManager::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LdUndoUiManager::DelayUpdateButtonVisual>(
            "DelayUpdateButtonVisual", {LDEvent::AddUndoCommand, LDEvent::SaveLevel, LDEvent::UndoCommand,
                                        LDEvent::RedoCommand, LDEvent::ThemeChanged}),
    };
    return table;
}

void LdUndoUiManager::Awake() {
    if (!commandManager)
        commandManager = engine::GameObject::FindObjectOfType<LdEditCommandManager>(true);
}

void LdUndoUiManager::DelayUpdateButtonVisual() {
    // Three quick undos schedule three updates; each reads the history at its own time, so the
    // last one settles the buttons.
    TweenExt::After(this, kUpdateDelay, [this] { UpdateButtonVisual(); });
}

void LdUndoUiManager::UpdateButtonVisual() {
    const LdEditCommandManager* history = commandManager.Get();
    // Without a history the buttons and the flag keep the look they had.
    if (!history)
        return;
    if (engine::ui::Selectable* button = undoButton.Get())
        button->interactable = history->canUndo();
    if (engine::ui::Selectable* button = redoButton.Get())
        button->interactable = history->canRedo();
    if (engine::GameObject* flag = saveButtonFlag.Get())
        flag->SetActive(history->isEdited());
}
