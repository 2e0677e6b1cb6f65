/*
 * Turns the menu's buttons and the Cancel key into scene loads or into the event that
 * LevelMapPlayer answers by entering its current node. Each action checks the loading state
 * itself, because buttons can call it without passing through Update.
 */
#include "game/flow/worldmap/LevelMapMainMenu.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "engine/core/GameObject.h"
#include "engine/events/EventBus.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/worldmap/LevelMapPlayer.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSoundManager.h"

void LevelMapMainMenu::Start() {
    levelMapPlayer = engine::GameObject::FindObjectOfType<LevelMapPlayer>();
    input = ZuriInputManager::GetInstance();
}

void LevelMapMainMenu::Update() {
    if (GameLauncher::InLoadingState)
        return;
    ZuriInputManager* reader = input.Get();
    if (reader && reader->IsUICancelDown()) {
        VeskSFXUtil::PlayUIOpen(this);
        GotoWorldBase();
    }
}

void LevelMapMainMenu::EnterCurrentLevelMapNode() {
    if (!GameLauncher::InLoadingState)
        engine::Dispatch(this, GameEvent::EnterCurrentLevelMapNode);
}

void LevelMapMainMenu::GotoWorldBase() {
    if (!GameLauncher::InLoadingState)
        GameLauncher::LoadWorldBase();
}

void LevelMapMainMenu::Exit() {
    GotoWorldBase();
}

// The loading check covers both steps, so a press during another load neither starts a second one
// nor silences the music.
void LevelMapMainMenu::GotoMainMenu() {
    if (GameLauncher::InLoadingState)
        return;
    GameLauncher::LoadMainMenu();
    ZuriSoundManager::StopBGM();
}
