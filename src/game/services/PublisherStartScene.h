#pragma once
// The first scene, "Publisher Start": the analytics wrapper with its settings, the remote
// configuration, the rate-me manager, the hidden forced-update view and their host. All but the view
// survive scene loads.

#include "engine/core/Scene.h"

class PublisherStartScene {
public:
    static constexpr const char* kSceneName = "Publisher Start";

    PublisherStartScene() = delete;
    static void Build(engine::Scene& scene);
    // The scene's objects; `openGameScene` false leaves the current scene standing.
    static void MakeServices(bool openGameScene);
};
