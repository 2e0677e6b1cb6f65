/*
 * Runs the game's start-up once and passes scene changes on to LoadingManager. The first launcher
 * to wake registers itself, persists across scenes and resets the mode; its Start then runs the
 * sequence of service start-up, object activation and main menu. Later copies remove themselves
 * and skip that sequence.
 */
#include "Drumel.Common/GameLauncher.h"

#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

::GameMode GameLauncher::GameMode = ::GameMode::Unknown;
bool GameLauncher::InLoadingState = false;
engine::Ref<GameLauncher> GameLauncher::instance;

namespace {
const bool kStaticsReset = engine::StaticReset::Register([] { GameLauncher::ResetStatics(); });
} // namespace

void GameLauncher::ResetStatics() {
    GameMode = ::GameMode::Unknown;
    InLoadingState = false;
    instance = nullptr;
}

bool GameLauncher::isLoaded() {
    return instance.Get() != nullptr;
}

bool GameLauncher::inVeskPlayMode() {
    return GameMode == ::GameMode::LdPlayLevel || GameMode == ::GameMode::MdPlayLevel ||
           GameMode == ::GameMode::CartPlay;
}

void GameLauncher::LoadMainMenu() {
    // The open scene goes in as the first path and the menu as the second, to be loaded after it.
    LoadingManager::LoadScenes(LEVEL_OPEN_SCENE, MAIN_MENU);
}

void GameLauncher::LoadWorldBase() {
    LoadingManager::LoadScene(WORLD_BASE, false);
}

void GameLauncher::LoadZuriMaker() {
    LoadingManager::LoadScene(LEVEL_DESIGN, false);
}

void GameLauncher::Awake() {
    // A destroyed launcher reads as null, so a new one can register after the old one is gone.
    if (isLoaded() && instance.Get() != this) {
        // The first launcher stays the instance; this copy goes with its object.
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::SceneManager::MarkPersistent(gameObject());
    GameMode = ::GameMode::Unknown;
}

void GameLauncher::Start() {
    // Destroy does not stop this call from arriving in the meantime, so the flag keeps a copy from
    // running a second start sequence.
    if (duplicate_)
        return;
    StartSequence().Forget();
}

engine::Task<void> GameLauncher::StartSequence() {
    engine::Time::SetTargetFrameRate(60);
    co_await GameUtil::TaskDelayFrame(this, 2);
    // The order matters: the services finish starting before the listed objects are activated, and
    // those get a frame before the menu load begins.
    co_await InitSDK();
    co_await EnableGoOnStart();
    co_await GameUtil::WaitForNextFrame(this);
    LoadMainMenu();
}

engine::Task<void> GameLauncher::InitSDK() {
    co_return;
}

engine::Task<void> GameLauncher::EnableGoOnStart() {
    for (auto& object : enableGoOnStart)
        if (engine::GameObject* go = object.Get())
            go->SetActive(true);
    co_await GameUtil::WaitForNextFrame(this);
}
