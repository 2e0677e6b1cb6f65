/*
 * Turns each scene change into static state plus one running loading sequence. The entry points
 * write the paths and flags first and then call Proceed, which either starts the sequence on a
 * live manager or opens the loading screen, whose manager starts it on waking. A request flag
 * covers the time between, and is cleared by the waking manager, by the watcher or by an
 * immediately finished load.
 */
#include "Drumel.Common/LoadingManager.h"

#include "Drumel.Common/GameLauncher.h"
#include "engine/async/Waits.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"

std::string LoadingManager::LoadingScenePath;
std::string LoadingManager::LoadingScenePath2;
bool LoadingManager::StartSequenceOnly = false;
bool LoadingManager::LoadingScreenRequested = false;

namespace {
const bool kStaticsReset = engine::StaticReset::Register([] { LoadingManager::ResetStatics(); });

// Clears the request when the loading scene loaded without a manager waking in it.
engine::Task<void> WatchLoadingScreen(std::shared_ptr<engine::AsyncOperation> operation) {
    while (!operation->isDone())
        co_await engine::NextFrame();
    // A manager that woke has already cleared the request, so finding it still set means none did.
    // It is cleared after a failed load too, since Proceed would otherwise return early on every
    // later change; the message is only for a scene that did load.
    if (LoadingManager::LoadingScreenRequested) {
        LoadingManager::LoadingScreenRequested = false;
        if (!operation->failed())
            engine::Log::Error("Scene \"{}\" holds no loading manager", LoadingManager::LOADING_SCREEN);
    }
}
} // namespace

void LoadingManager::ResetStatics() {
    LoadingScenePath.clear();
    LoadingScenePath2.clear();
    StartSequenceOnly = false;
    LoadingScreenRequested = false;
}

void LoadingManager::LoadScene(const std::string& path, bool startSequenceOnly) {
    LoadingScenePath = path;
    StartSequenceOnly = startSequenceOnly;
    // This comes last because Proceed may start a sequence at once, and the sequence depends on
    // the statics.
    Proceed();
}

void LoadingManager::LoadScenes(const std::string& path, const std::string& path2) {
    LoadingScenePath = path;
    LoadingScenePath2 = path2;
    Proceed();
}

void LoadingManager::Proceed() {
    if (LoadingScreenRequested)
        return; // the manager on its way reads the statics when it wakes
    if (LoadingManager* manager = Instance()) {
        manager->LoadSequence().Forget();
        return;
    }
    // Set before the load starts, so that a manager waking at any later point clears it and
    // nothing sets it again afterwards.
    LoadingScreenRequested = true;
    // At the default level, so that a run's log shows when each scene change began.
    engine::Log::Info("Open the loading screen \"{}\" for \"{}\"", LOADING_SCREEN, LoadingScenePath);
    auto operation = engine::SceneManager::LoadSceneAsync(LOADING_SCREEN, engine::LoadSceneMode::Additive);
    // An operation that is already finished gets no watcher, so the request has to be cleared
    // here.
    if (operation->isDone()) {
        LoadingScreenRequested = false;
        return;
    }
    WatchLoadingScreen(std::move(operation)).Forget();
}

void LoadingManager::ManualEndLoading() {
    // Both conditions are needed: a sequence must be loading, and it must have been asked to stop
    // after its start half.
    if (!GameLauncher::InLoadingState || !StartSequenceOnly)
        return;
    if (LoadingManager* manager = Instance())
        manager->LoadSequenceEnd().Forget();
}

void LoadingManager::ReloadScene() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (!active) {
        engine::Log::Error("ReloadScene: no scene is active");
        return;
    }
    LoadScene(active->path(), false);
}

void LoadingManager::InitializeSingleton() {
    // The base call comes first so that Instance() can find this manager. The request is cleared
    // before the sequence starts, so a scene change made from within the sequence goes to this
    // manager instead of returning early.
    SceneSingleton::InitializeSingleton();
    LoadingScreenRequested = false;
    LoadSequence().Forget();
}

engine::Task<void> LoadingManager::LoadSequence() {
    co_return;
}

engine::Task<void> LoadingManager::LoadSequenceStart() {
    co_return;
}

engine::Task<void> LoadingManager::LoadSequenceEnd() {
    co_return;
}
