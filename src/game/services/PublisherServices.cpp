/*
 * Drives start-up as one coroutine that Start launches and does not wait for. StartUp hands the
 * metadata to the analytics wrapper, polls the remote configuration frame by frame, then either
 * stops at the update view or goes on to the install report and the scene load. The focus and quit
 * callbacks run independently of it and share StoreState.
 */
#include "game/services/PublisherServices.h"

#include "engine/async/Waits.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/save/Preferences.h"
#include "engine/save/SaveWriteError.h"

void PublisherServices::Awake() {
    engine::SceneManager::MarkPersistent(transform()->root()->gameObject());
}

void PublisherServices::Start() {
    StartUp().Forget();
}

engine::Task<void> PublisherServices::StartUp() {
    const auto token = destroyToken();
    std::string gameScene;
    // SegmentAPI::Awake fills ProductID and ProductName and resets the metadata, so this block has
    // to run after it.
    if (SegmentAPI* api = segmentAPI.Get()) {
        api->SetGlobalMetaData(SegmentAPI::MetaDataKeyNames::GameId, SegmentAPI::ProductID);
        api->SetGlobalMetaData(SegmentAPI::MetaDataKeyNames::GameName, SegmentAPI::ProductName);
        api->SetGlobalMetaData(SegmentAPI::MetaDataKeyNames::EventSource, api->GetEventSource());
        gameScene = api->appConfig.gameSceneName;
    }
    // The name is checked only if a scene is to be opened. An unknown scene does not stop start-up
    // here: the update check and the install report still run, and just the load at the end is
    // skipped.
    const bool sceneKnown = !openGameScene || engine::SceneManager::IsRegistered(gameScene);
    if (!sceneKnown)
        engine::Log::Error("PublisherServices: the game's first scene \"{}\" is not in the scene table",
                           gameScene);
    if (openGameScene) {
        engine::Log::Info("PublisherServices: started; waiting {} ms", kSplashMilliseconds);
        co_await engine::Delay(kSplashMilliseconds, token);
        engine::Log::Info("PublisherServices: the wait is over; waiting for the remote configuration");
    }
    // The reference is fetched anew on each pass, so a missing controller ends the wait instead of
    // holding up start-up.
    for (;;) {
        FirebaseController* firebase = firebaseController.Get();
        if (!firebase || firebase->IsReady())
            break;
        co_await engine::NextFrame(token);
    }
    FirebaseController* firebase = firebaseController.Get();
    // A required update ends start-up: neither the install report nor the scene load follows.
    if (firebase && firebase->AppUpdateRequired()) {
        engine::Log::Info("PublisherServices: version {} is below the minimum {}; showing the update view",
                          engine::Application::version(), firebase->minAppVersion);
        if (UpdateGameView* view = updateGameView.Get())
            view->Show();
        co_return;
    }
    engine::Log::Info("PublisherServices: the remote configuration is ready; checking the install");
    if (SegmentAPI* api = segmentAPI.Get())
        api->CheckForApplicationInstalled().Forget();
    if (!openGameScene || !sceneKnown)
        co_return;
    engine::Log::Info("PublisherServices: loading \"{}\"", gameScene);
    engine::SceneManager::LoadScene(gameScene, engine::LoadSceneMode::Single);
}

// Losing focus tracks its event before storing, so that an event queued offline is part of what is
// saved. On regaining focus, the version check waits a frame before it reports, so "Application
// Opened" is tracked ahead of an install or update event.
void PublisherServices::OnApplicationFocus(bool focus) {
    if (!focus) {
        SegmentAPI::TrackLostFocus();
        StoreState();
        return;
    }
    if (SegmentAPI* api = segmentAPI.Get())
        api->CheckForApplicationUpdate().Forget();
    SegmentAPI::TrackOpened();
}

void PublisherServices::OnApplicationQuit() {
    SegmentAPI::TrackQuit();
    // Offline, the closing event and everything since the last focus loss would otherwise be lost.
    StoreState();
}

// SaveOfflineEvents only puts the queue into the preferences, so it must come before the call that
// writes them to disk.
void PublisherServices::StoreState() {
    if (SegmentAPI* api = segmentAPI.Get())
        api->SaveOfflineEvents();
    try {
        engine::save::Preferences::Save();
    } catch (const engine::save::SaveWriteError& e) {
        engine::Log::Error("PublisherServices: the preferences could not be written: {}", e.what());
    }
}
