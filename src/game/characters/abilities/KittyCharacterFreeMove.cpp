/*
 * Ties the shared free move to the cat: the toggle is read from the cat's input manager, jelly
 * entry is passed on to the cat, and the level skips run from the pass hook.
 */
#include "game/characters/abilities/KittyCharacterFreeMove.h"

#include "Drumel.Common/GameLauncher.h"
#include "devtools/LevelCheat.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"

bool KittyCharacterFreeMove::ToggleDown() const {
    const ZuriInputManager* input = zuriInputManager.Get();
    return input && input->CheatKittyFreeMoveToggle();
}

void KittyCharacterFreeMove::EnterJelly() {
    if (auto* cat = dynamic_cast<PlayerZuri*>(character()))
        cat->EnterJelly();
}

void KittyCharacterFreeMove::AfterMainPass() {
    const ZuriInputManager* input = zuriInputManager.Get();
    if (!input || GameLauncher::InLoadingState)
        return;
    // With both buttons reported in one frame, only the skip forward runs.
    if (input->CheatButtonNextLevel())
        LevelCheat::SkipToNextLevel();
    else if (input->CheatButtonLastLevel())
        LevelCheat::BackToLastLevel();
}
