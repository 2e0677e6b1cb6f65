/*
 * Turns side-bar button presses into editor events and keeps the tool highlights in step with the
 * tool in use. UseEraser and UseSelectCursor leave the highlights alone: they send SwitchTool,
 * which this class also listens to, so OnSwitchTool does the lighting whoever sent the event.
 */
#include "Vesk.LD.Runtime/editor/ui/LdToolSideBarUi.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolUiButton.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"

const engine::ListenerTable& LdToolSideBarUi::Listeners() const {
    // Built on the first call and shared by every instance, since it names member functions and
    // not objects.
    static const engine::ListenerTable table{
        engine::On<&LdToolSideBarUi::OnSwitchTool>("OnSwitchTool", {LDEvent::SwitchTool}),
        engine::On<&LdToolSideBarUi::OnSelectUnitType>("OnSelectUnitType", {LDEvent::SelectUnitType}),
    };
    return table;
}

void LdToolSideBarUi::ExitLevel() {
    GameUtil::Dispatch(this, LDEvent::TryExitEditLevel);
}

void LdToolSideBarUi::ShowQuickAction() {
    GameUtil::Dispatch(this, LDEvent::ShowLdQuickAction, true);
}

void LdToolSideBarUi::SaveLevel() {
    GameUtil::Dispatch(this, LDEvent::SaveLevel);
}

void LdToolSideBarUi::Undo() {
    GameUtil::Dispatch(this, LDEvent::UndoCommand);
}

void LdToolSideBarUi::Redo() {
    GameUtil::Dispatch(this, LDEvent::RedoCommand);
}

void LdToolSideBarUi::UseEraser() {
    TextNotification::Show(kEraserNotice);
    GameUtil::Dispatch(this, LDEvent::SwitchTool, ToolType::UnitDelete);
}

void LdToolSideBarUi::UseSelectCursor() {
    TextNotification::Show(kSelectCursorNotice);
    GameUtil::Dispatch(this, LDEvent::SwitchTool, ToolType::GroupSelect);
}

// A tool with no entry here clears every highlight and sends nothing on. The event goes out from
// inside the loop, once per matching entry, so each tool belongs in the list once.
void LdToolSideBarUi::OnSwitchTool(ToolType toolType) {
    for (const ToolButtonEntry& entry : toolButtonEntries) {
        LdToolUiButton* button = entry.button.Get();
        if (entry.toolType == toolType) {
            if (button)
                button->SetSelected(true);
            // Outside the button check, so an entry whose button is missing still counts as a
            // choice.
            LdUiManager::IsSelectingUnit = true;
            GameUtil::Dispatch(this, LDEvent::SelectSideBarTool, toolType);
        } else if (button) {
            button->SetSelected(false);
        }
    }
}

void LdToolSideBarUi::OnSelectUnitType() {
    for (const ToolButtonEntry& entry : toolButtonEntries)
        if (LdToolUiButton* button = entry.button.Get())
            button->SetSelected(false);
}
