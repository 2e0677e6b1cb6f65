/*
 * Supplies the toast's side of the shared free move: its own toggle input, off without an input
 * manager, and its way into jelly.
 */
#include "game/characters/abilities/ToastCharacterFreeMove.h"

#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriInputManager.h"

bool ToastCharacterFreeMove::ToggleDown() const {
    const ZuriInputManager* input = zuriInputManager.Get();
    return input && input->CheatToastFreeMoveToggle();
}

void ToastCharacterFreeMove::EnterJelly() {
    if (auto* toast = dynamic_cast<PlayerToast*>(character()))
        toast->EnterJelly();
}
