/*
 * Builds the video scene and runs it as a chain of callbacks. Start arms the time-out and asks the
 * player to prepare, the prepared callback ends loading and starts playback, and the end callback
 * loads the level. Both ways out test the shared loading flag, so neither starts a load on top of
 * one under way.
 */
#include "game/story/PfSliceTwo00VideoTransition.h"

#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/VideoPlayer.h"
#include "game/characters/ZuriInputManager.h"
#include "game/services/GameProgress.h"
#include "game/services/VeInputManager.h"
#include "tween/TweenExt.h"

void PfSliceTwo00VideoTransition::BuildScene(engine::Scene& /*scene*/) {
    engine::GameObject* root = engine::GameObject::Create("Video Transition");
    auto* transition = root->AddComponent<PfSliceTwo00VideoTransition>();
    auto* video = engine::GameObject::Create("Opening Video Player", root->transform())
                      ->AddComponent<engine::services::VideoPlayer>();
    video->SetClip(kClip);
    transition->videoPlayer = video;
    transition->inputManager = engine::GameObject::Create("Input")->AddComponent<ZuriInputManager>();
}

void PfSliceTwo00VideoTransition::Start() {
    // Armed before the player is looked up, so a scene without a player still moves on.
    TweenExt::After(this, VIDEO_TIME_OUT, [this] { OnTimeOut(); });
    if (engine::services::VideoPlayer* video = videoPlayer.Get()) {
        // Both callbacks are added before Prepare, so even a completion raised at once is heard.
        // The ids are kept for OnDestroy.
        endId_ = video->loopPointReached.Add([this] { OnVideoEnd(); });
        preparedId_ = video->prepareCompleted.Add([this] { OnVideoPrepareCompleted(); });
        video->Prepare();
    }
}

void PfSliceTwo00VideoTransition::OnVideoPrepareCompleted() {
    engine::Log::Info("On Video Prepare Completed");
    LoadingManager::ManualEndLoading();
    if (engine::services::VideoPlayer* video = videoPlayer.Get())
        video->Play();
}

void PfSliceTwo00VideoTransition::Update() {
    engine::services::VideoPlayer* video = videoPlayer.Get();
    VeInputManager* input = inputManager.Get();
    if (!video || !input)
        return;
    if (input->IsUISelectDown())
        video->playbackSpeed = kFastSpeed;
    else if (input->IsUISelectUp())
        video->playbackSpeed = 1;
}

void PfSliceTwo00VideoTransition::OnVideoEnd() {
    engine::Log::Info("On Video End");
    if (!GameLauncher::InLoadingState)
        GameProgress::LoadWorldOneLevelOne();
}

void PfSliceTwo00VideoTransition::OnTimeOut() {
    const engine::services::VideoPlayer* video = videoPlayer.Get();
    // The timer is not armed again: a clip playing at this point leaves the level load to
    // OnVideoEnd.
    if (GameLauncher::InLoadingState || (video && video->isPlaying()))
        return;
    engine::Log::Info("On Video Time out");
    GameProgress::LoadWorldOneLevelOne();
}

void PfSliceTwo00VideoTransition::OnDestroy() {
    // The callbacks capture this object's bare pointer, so they must be removed while the player
    // lives, or it could call into a destroyed transition.
    if (engine::services::VideoPlayer* video = videoPlayer.Get()) {
        video->loopPointReached.Remove(endId_);
        video->prepareCompleted.Remove(preparedId_);
    }
}
