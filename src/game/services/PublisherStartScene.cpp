/*
 * Puts up the splash and creates the service objects, then ties them together through the host's
 * references. MakeServices is separate from Build so that the services can also be made without
 * the splash.
 */
#include "game/services/PublisherStartScene.h"

#include "engine/core/GameObject.h"
#include "game/services/DemoAppConfig.h"
#include "game/services/FirebaseController.h"
#include "game/services/PublisherServices.h"
#include "game/services/RateMeManager.h"
#include "game/services/SegmentAPI.h"
#include "game/services/UpdateGameView.h"
#include "game/services/ZuriScenes.h"

void PublisherStartScene::Build(engine::Scene&) {
    ZuriScenes::BuildPublisherSplash();
    MakeServices(true);
}

void PublisherStartScene::MakeServices(bool openGameScene) {
    engine::GameObject* segmentObject = engine::GameObject::Create("SegmentAPI");
    auto* holder = segmentObject->AddComponent<DemoAppConfigHolder>();
    auto* segment = segmentObject->AddComponent<SegmentAPI>();
    // SegmentAPI::Awake copies the holder's appConfig, so this reference must be set before Awake
    // runs.
    segment->config = holder;

    auto* firebase = engine::GameObject::Create("FirebaseController")->AddComponent<FirebaseController>();
    engine::GameObject::Create("RateMeManager")->AddComponent<RateMeManager>();
    UpdateGameView* view = UpdateGameView::Create();

    // StartUp reads these four fields, so they must be set before the host's Start.
    auto* host = engine::GameObject::Create("PublisherServices")->AddComponent<PublisherServices>();
    host->segmentAPI = segment;
    host->firebaseController = firebase;
    host->updateGameView = view;
    host->openGameScene = openGameScene;
}
