#pragma once
// The editing screen's side bar: buttons that leave the level, open the quick actions, save, undo,
// redo, and choose the eraser or the group-select cursor. A tool switch lights the button of that
// tool (and no other) and tells the palettes to drop their highlight; a unit-type choice clears
// every tool highlight.

#include "Vesk.LD.Runtime/model/LdEnums.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <vector>

class LdToolUiButton;

class LdToolSideBarUi : public engine::EventListener {
public:
    static constexpr const char* kEraserNotice = "Select eraser";
    static constexpr const char* kSelectCursorNotice = "Select cursor";

    struct ToolButtonEntry {
        ToolType toolType = ToolType::None;
        engine::Ref<LdToolUiButton> button;
    };
    std::vector<ToolButtonEntry> toolButtonEntries;

    // ---- Buttons
    void ExitLevel();
    void ShowQuickAction();
    void SaveLevel();
    void Undo();
    void Redo();
    void UseEraser();
    void UseSelectCursor();

    // ---- Event handlers
    void OnSwitchTool(ToolType toolType);
    void OnSelectUnitType();

protected:
    const engine::ListenerTable& Listeners() const override;
};
