#include "game/flow/level/LevelContainerFlow.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "devtools/playtest/PlaytestRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "game/flow/level/LevelSceneSettings.h"
#include "game/services/GameSettings.h"
#include "game/services/ZuriSoundManager.h"

#include <fmt/format.h>

std::string LevelContainerFlow::LevelKey;

namespace {
const bool kReset = engine::StaticReset::Register([] { LevelContainerFlow::LevelKey.clear(); });
}

const engine::ListenerTable& LevelContainerFlow::Listeners() const {
    static const engine::ListenerTable table{};
    return table;
}

void LevelContainerFlow::BuildLevelKey(const std::string& mapKey, const std::string& levelName) {
    levelKey = fmt::format("{}_{}", mapKey, levelName);
}

void LevelContainerFlow::Awake() {
    ListenerAwake();
    GameLauncher::GameMode = GameMode::PlayLevel;
    GameStats::UpdateFPS();
    LevelKey = levelKey;
}

void LevelContainerFlow::Start() {
    GameUtil::Run(StartUp());
}

engine::Task<void> LevelContainerFlow::StartUp() {
    ThemeStep();
    co_await GameUtil::WaitForNextFrame(this);
    PlayersStep();
    co_await GameUtil::WaitForNextFrame(this);
    ReadyStep();
}

void LevelContainerFlow::ThemeStep() {
    LevelSceneSettings keys;
    keys.levelKey = levelKey;
    keys.extraLevelKey = extraLevelKey;
    if (const std::optional<std::string> theme = keys.ThemeKey())
        TileThemeManager::ThemeKey = *theme;
}

void LevelContainerFlow::PlayersStep() {
    if (entersPlayers && playerManager.ExitPlayMode)
        playerManager.ExitPlayMode();
    if (entersPlayers && playerManager.EnterPlayMode)
        playerManager.EnterPlayMode(forceDirectSpawn);
    GameUtil::Dispatch(this, GameEvent::SetPlayerResetAvailable, true);
    if (useCameraBoundsOnAwake) {
        if (cameraBoundsManager)
            cameraBoundsManager();
        else
            // Rooms asked for where there is no room manager: the start goes on without them.
            engine::Log::Error("Level scene \"{}\": no room manager to start", sceneName);
    }
    if (GameSettings::instance()->SceneVisual == 0)
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            if (engine::Scene* scene = engine::SceneManager::GetSceneAt(i))
                for (engine::GameObject* root : scene->GetRootGameObjects())
                    if (root->name == VISUAL)
                        root->SetActive(false);
}

void LevelContainerFlow::ReadyStep() {
    GameUtil::Dispatch(this, GameEvent::ContainerFlowInit);
    if (playBGM)
        ZuriSoundManager::PlayInGameBGM(levelKey);
    if (stopBGM)
        ZuriSoundManager::StopBGM();
    if (playTestRecord)
        PlaytestRecorder::RecordLevelStart();
}
