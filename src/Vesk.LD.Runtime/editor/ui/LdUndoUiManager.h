#pragma once
// The side bar's history display: the undo and redo buttons are interactable exactly while the
// history can undo or redo, and the save flag shows while the level has unsaved edits. It follows
// the history 0.1 s (scaled time) after each undo, redo, new command, theme change or save, so that
// the history has acted first; every event schedules its own update, none cancels another.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

namespace engine::ui {
class Selectable;
}

class LdEditCommandManager;

class LdUndoUiManager : public engine::EventListener {
public:
    static constexpr float kUpdateDelay = 0.1f;

    engine::Ref<engine::ui::Selectable> undoButton;
    engine::Ref<engine::ui::Selectable> redoButton;
    engine::Ref<engine::GameObject> saveButtonFlag;
    // Found in the scene at wake when unset.
    engine::Ref<LdEditCommandManager> commandManager;

    void Awake() override;
    void DelayUpdateButtonVisual();
    void UpdateButtonVisual();
    void EnterEditMode() { UpdateButtonVisual(); }

protected:
    const engine::ListenerTable& Listeners() const override;
};
