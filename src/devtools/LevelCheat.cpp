#include "devtools/LevelCheat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/ZuriCharacterHorizontalMovement.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/services/VeskSave.h"

#include <exception>

bool LevelCheat::GetCheatState(int /*code*/) {
    try {
        return VeskSave::Load<bool>(CHEAT_KEY, CHEAT_FILE, false);
    } catch (const std::exception& error) {
        engine::Log::Error("The cheat flag in {} cannot be read: {}", CHEAT_FILE, error.what());
        return false;
    }
}

void LevelCheat::SetCheatState(int code, bool state) {
    if (code != FREE_MOVE_CODE)
        return;
    try {
        VeskSave::Save<bool>(CHEAT_KEY, state, CHEAT_FILE);
        VeskSave::SaveCache(CHEAT_FILE);
    } catch (const std::exception& error) {
        engine::Log::Error("The cheat flag in {} cannot be stored: {}", CHEAT_FILE, error.what());
        return;
    }
    if (ZuriPlayerManager* registry = engine::GameObject::FindObjectOfType<ZuriPlayerManager>())
        registry->LoadCheating();
    engine::Log::Info("Zuri free move: {}", state);
}

void LevelCheat::SetTwoPlayerMode(int state) {
    ZuriCharacterHorizontalMovement::ToastInterupt = state == 1;
}

void LevelCheat::SkipToNextLevel() {}

void LevelCheat::BackToLastLevel() {}
