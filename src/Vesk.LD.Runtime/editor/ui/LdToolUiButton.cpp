/*
 * Keeps no flag of its own: the highlight object's active state is the selection, so a button
 * without that object reads as unselected.
 */
#include "Vesk.LD.Runtime/editor/ui/LdToolUiButton.h"

#include "engine/core/GameObject.h"

void LdToolUiButton::SetSelected(bool state) {
    if (engine::GameObject* highlight = selectedBG.Get())
        highlight->SetActive(state);
}

bool LdToolUiButton::IsSelected() const {
    const engine::GameObject* highlight = selectedBG.Get();
    return highlight && highlight->activeSelf();
}
