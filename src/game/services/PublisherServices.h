#pragma once
// The host of the publisher's services: their start-up step (metadata, the splash wait, the remote
// configuration, the forced update or the install report and the game's first scene), and the
// application's focus and quit notifications.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "game/services/FirebaseController.h"
#include "game/services/SegmentAPI.h"
#include "game/services/UpdateGameView.h"

class PublisherServices : public engine::Behaviour {
public:
    static constexpr int64_t kSplashMilliseconds = 3000;

    engine::Ref<SegmentAPI> segmentAPI;
    engine::Ref<FirebaseController> firebaseController;
    engine::Ref<UpdateGameView> updateGameView;
    // Off when the first scene was named on the command line: it already stands, so the start-up
    // neither waits out the splash nor opens the game's first scene.
    bool openGameScene = true;

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

private:
    engine::Task<void> StartUp();
    // Stores the offline queue and writes the preferences to disk.
    void StoreState();
};
