/*
 * Keeps the developer flags in the save layer and answers from them whether developer features
 * apply, and moves between levels on command. The getters catch a failed load, log it and fall
 * back to a fixed value, so callers need no handling of their own. InDevMode is derived from the
 * normal state flag, and InDeveloperSession adds the play mode and the editor's game modes to it.
 * The level steps look at the current game mode and either dispatch an event or call GameProgress.
 */
#include "devtools/LevelCheat.h"
#include "devtools/DebugConsoleHelper.h"
#include "devtools/DeveloperSettings.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/LogConsole.h"
#include "game/characters/ZuriCharacterHorizontalMovement.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/services/GameProgress.h"
#include "game/services/VeskSave.h"

#include <exception>

namespace {

// The comma expression makes the registration run while this file's statics are initialised; the
// constant exists only to carry that call.
const bool kDeveloperTestInstalled =
    (TextNotification::SetDeveloperTest(&LevelCheat::InDeveloperSession), true);

} // namespace

bool LevelCheat::GetCheatState(int /*code*/) {
    return GetCheatState();
}

bool LevelCheat::GetCheatState() {
    try {
        return VeskSave::Load<bool>(CHEAT_KEY, CHEAT_FILE, false);
    } catch (const std::exception& error) {
        engine::Log::Error("The cheat flag in {} cannot be read: {}", CHEAT_FILE, error.what());
        return false;
    }
}

bool LevelCheat::GetNormalState() {
    try {
        return VeskSave::Load<bool>(NORMAL_STATE, CHEAT_FILE, true);
    } catch (const std::exception& error) {
        engine::Log::Error("The normal state flag in {} cannot be read: {}", CHEAT_FILE, error.what());
        return true;
    }
}

void LevelCheat::SetNormalState(bool state) {
    try {
        VeskSave::Save<bool>(NORMAL_STATE, state, CHEAT_FILE);
    } catch (const std::exception& error) {
        engine::Log::Error("The normal state flag in {} cannot be stored: {}", CHEAT_FILE, error.what());
    }
}

bool LevelCheat::GetLevelDesignMenu() {
    try {
        return VeskSave::Load<bool>(LEVEL_DESIGN_MENU, false);
    } catch (const std::exception& error) {
        engine::Log::Error("The level design flag cannot be read: {}", error.what());
        return false;
    }
}

void LevelCheat::SetLevelDesignMenu(bool on) {
    try {
        VeskSave::Save<bool>(LEVEL_DESIGN_MENU, on);
    } catch (const std::exception& error) {
        engine::Log::Error("The level design flag cannot be stored: {}", error.what());
    }
}

// With -1 and current true the answer is false; with 2 it is empty, and callers then leave their
// object as it is.
std::optional<bool> LevelCheat::ApplyState(int state, bool current) {
    switch (state) {
    case 1:
        return true;
    case 0:
        return false;
    case -1:
        return !current;
    default:
        return std::nullopt;
    }
}

bool LevelCheat::InDevMode() {
    return !GetNormalState();
}

// The cheapest answers come first: the stored flag is loaded only when neither the play mode nor
// one of the three editor modes has settled it.
bool LevelCheat::InDeveloperSession() {
    if (GameLauncher::inVeskPlayMode())
        return true;
    switch (GameLauncher::GameMode) {
    case GameMode::LdBrowse:
    case GameMode::LdEditLevel:
    case GameMode::MdEdit:
        return true;
    default:
        return InDevMode();
    }
}

void LevelCheat::SetCheatState(int code, bool state) {
    // Another code ends the call with no log line and nothing stored.
    if (code != DeveloperSettings::Get().developerCode)
        return;
    try {
        VeskSave::Save<bool>(CHEAT_KEY, state, CHEAT_FILE);
        // Writes the cached file out at once instead of leaving the flag in the cache. If either
        // call throws, the return below keeps the player registry from reloading and the log from
        // reporting a change.
        VeskSave::SaveCache(CHEAT_FILE);
    } catch (const std::exception& error) {
        engine::Log::Error("The cheat flag in {} cannot be stored: {}", CHEAT_FILE, error.what());
        return;
    }
    // A scene without a registry is fine: the flag is stored and logged all the same.
    if (ZuriPlayerManager* registry = engine::GameObject::FindObjectOfType<ZuriPlayerManager>())
        registry->LoadCheating();
    engine::Log::Info("Zuri free move: {}", BoolText(state));
}

void LevelCheat::SetTwoPlayerMode(int state) {
    // Only 1 switches it on; -1 does not toggle here but switches it off like any other number.
    ZuriCharacterHorizontalMovement::ToastInterupt = state == 1;
}

void LevelCheat::SkipToNextLevel() {
    if (GameLauncher::InLoadingState)
        return;
    switch (GameLauncher::GameMode) {
    case GameMode::OpenScene:
        GameUtil::Dispatch(nullptr, GameEvent::SkipFirstScene);
        break;
    case GameMode::OpenVideoScene:
        GameProgress::LoadWorldOneLevelOne();
        break;
    case GameMode::PlayLevel:
        // On without marking this level finished.
        GameProgress::PlayNextLevel(false, true);
        break;
    case GameMode::MdPlayLevel:
        GameUtil::Dispatch(nullptr, MDEvent::PlayNextLevel);
        break;
    case GameMode::CartPlay:
        GameUtil::Dispatch(nullptr, LDEvent::PlayNextCartLevel);
        break;
    default:
        // Anywhere else the console stays open.
        return;
    }
    // Reached only by the modes that broke out of the switch; the default case has already
    // returned.
    DebugConsoleHelper::HideConsole();
}

void LevelCheat::BackToLastLevel() {
    if (GameLauncher::InLoadingState)
        return;
    // Hidden before the mode is looked at, so unlike SkipToNextLevel this closes the console even
    // in a mode that has no level to go back to.
    DebugConsoleHelper::HideConsole();
    if (GameLauncher::GameMode == GameMode::CartPlay)
        GameUtil::Dispatch(nullptr, LDEvent::PlayLastCartLevel);
    else if (GameLauncher::GameMode == GameMode::PlayLevel)
        GameProgress::PlayLastLevel();
}
