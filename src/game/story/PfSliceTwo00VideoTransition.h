#pragma once
// The opening's video scene ("Opening Video"): the clip prepares behind the loading screen and ends
// it; holding UI Select plays it four times as fast; its end, or a time-out 6 s after the scene
// started while the clip does not play, starts world 1 level 1 unless a scene change is under way.
// A clip that plays past 6 s is not cut off.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Scene;
}
namespace engine::services {
class VideoPlayer;
}
class VeInputManager;

class PfSliceTwo00VideoTransition : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "Opening Video";
    static constexpr const char* kClip = "Misc/Opening";
    static constexpr float VIDEO_TIME_OUT = 6.0f;
    static constexpr float kFastSpeed = 4;

    engine::Ref<engine::services::VideoPlayer> videoPlayer;
    engine::Ref<VeInputManager> inputManager;

    // The scene: the video player, the transition and an input manager of its own.
    static void BuildScene(engine::Scene& scene);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnVideoPrepareCompleted();
    void OnVideoEnd();
    void OnTimeOut();

private:
    int preparedId_ = -1, endId_ = -1;
};
