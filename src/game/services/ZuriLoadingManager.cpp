/*
 * Runs a scene change as a chain of awaited steps. RunStart fades in, shows the picture, unloads
 * the origin scenes and loads the destination; LoadSequenceEnd fades out and unloads the loading
 * screen. LoadSequence joins the two unless StartSequenceOnly is set, and LoadSequenceStart runs
 * the first alone. Both halves keep the name of the current step, so that a failure can be handed
 * to Recover, which resets the shared loading state and, if no destination was loaded, opens the
 * title scenes.
 */
#include "game/services/ZuriLoadingManager.h"

#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/async/Waits.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/services/GameProgress.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSoundManager.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

bool ZuriLoadingManager::fallbackRunning_ = false;

namespace {
const bool kStaticsReset = engine::StaticReset::Register([] { ZuriLoadingManager::ResetStatics(); });

// Polls once per frame; an operation the engine reports failed becomes a failure of the step.
engine::Task<void> AwaitOperation(std::shared_ptr<engine::AsyncOperation> operation, std::string failure) {
    // The operation is held by value, so it stays alive in the coroutine across frames. One that
    // is already done costs no wait.
    while (!operation->isDone())
        co_await engine::NextFrame();
    if (operation->failed())
        throw std::runtime_error(failure);
}

engine::Task<void> LoadDestination(std::string path) {
    engine::Log::Info("Loading: load \"{}\"", path);
    auto operation = engine::SceneManager::LoadSceneAsync(path, engine::LoadSceneMode::Additive, 100);
    co_await AwaitOperation(std::move(operation), fmt::format("Scene \"{}\" could not be loaded", path));
}

// A cancellation (the manager went) is passed on: it ends the sequence without being a failure.
std::string DescribeFailure(const std::exception_ptr& error) {
    // The exception is thrown again only to sort it by type. A cancellation leaves the caller's
    // catch block too, so Recover is not run for it.
    try {
        std::rethrow_exception(error);
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "an unknown exception";
    }
}
} // namespace

void ZuriLoadingManager::ResetStatics() {
    fallbackRunning_ = false;
}

float ZuriLoadingManager::FadeCoverage(float value) {
    // The coverage rises up to 0.2, is full through 0.7 and falls to nothing at 1: both 0.1 and
    // 0.85 give about 0.5. The negated test also sends NaN to 0.
    if (!(value > 0.0f) || value >= 1.0f)
        return 0.0f;
    if (value < 0.2f)
        return value / 0.2f;
    if (value <= 0.7f)
        return 1.0f;
    // The clamp catches rounding that could lift values just above 0.7 over full coverage.
    return std::min(1.0f, (1.0f - value) / 0.3f);
}

void ZuriLoadingManager::SetFadeValue(float value) {
    if (fadeMaterial)
        fadeMaterial->SetFloat(FADE_CONTROL, value);
}

void ZuriLoadingManager::OnDestroy() {
    // A value of 1 has no coverage, so the material is left showing no bars.
    SetFadeValue(1.0f);
}

engine::Task<void> ZuriLoadingManager::LoadSequence() {
    bool completed = co_await RunStart();
    // Not awaited, so LoadSequence ends while the closing half is still running.
    if (completed && !StartSequenceOnly)
        LoadSequenceEnd().Forget();
}

engine::Task<void> ZuriLoadingManager::LoadSequenceStart() {
    // The result can be dropped because RunStart has already gone through Recover when it returns
    // false.
    bool completed = co_await RunStart();
    (void)completed;
}

engine::Task<void> ZuriLoadingManager::Fade(engine::Vector2 range) {
    // Set at once, so the material does not show its previous value until the tween's first
    // update.
    SetFadeValue(range.x);
    engine::Tween& tween = TweenExt::Tween(this, range.x, range.y);
    tween.SetTime(fadeTime);
    // Captures the material rather than this, so an update does not reach through the manager.
    tween.SetOnUpdate([material = fadeMaterial](float value) {
        if (material)
            material->SetFloat(FADE_CONTROL, value);
    });
    TweenExt::setTweenId(tween, fadeTween);
    // The wait is measured now, so a cancelled or slowed tween does not change how long the fade takes.
    co_await TweenExtSystem::GetUnitTask(tween);
}

engine::Task<bool> ZuriLoadingManager::RunStart() {
    // A sequence started by a failed one's fallback is that fallback: it must not fall back again.
    const bool wasFallback = std::exchange(fallbackRunning_, false);
    std::string step = "start";
    std::string failure;
    // Tells Recover whether there is a scene to fall back on: a failure while settling keeps the
    // loaded destination, an earlier one leads to the title scenes.
    bool destinationLoaded = false;
    try {
        // Stays set after a successful first half; LoadSequenceEnd or Recover clears it.
        GameLauncher::InLoadingState = true;
        if (LoadingScenePath2.empty())
            engine::Log::Info("Loading: start, to \"{}\"", LoadingScenePath);
        else
            engine::Log::Info("Loading: start, to \"{}\" then \"{}\"", LoadingScenePath, LoadingScenePath2);

        step = "music low-pass";
        engine::Log::Info("Loading: music low-pass");
        ZuriSoundManager::TweenToLowPass();

        step = "slow motion off";
        engine::Log::Info("Loading: accessibility slow motion off");
        SlowMotion::InA11ySlowMotion = false;

        step = "fade in";
        engine::Log::Info("Loading: fade in");
        co_await Fade(fadeInRange);

        step = "show the loading picture";
        engine::Log::Info("Loading: show the loading picture");
        if (engine::GameObject* picture = loadingGO.Get())
            picture->SetActive(true);
        const float shownAt = engine::Time::realtimeSinceStartup();

        step = "unload the origin scenes";
        // The scenes are collected before any is unloaded, because unloading changes the count and
        // the indices. The loading screen is left out, as the later steps still need it.
        std::vector<engine::Ref<engine::Scene>> origin;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
            engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
            if (scene->name != LOADING_SCREEN)
                origin.emplace_back(scene);
        }
        for (auto& ref : origin) {
            engine::Scene* scene = ref.Get();
            if (!scene)
                continue; // something else unloaded it meanwhile
            // Copied first, because the failure text is built after the unload has begun.
            std::string name = scene->name;
            engine::Log::Info("Loading: unload \"{}\"", name);
            auto operation = engine::SceneManager::UnloadSceneAsync(scene);
            co_await AwaitOperation(std::move(operation),
                                    fmt::format("Scene \"{}\" could not be unloaded", name));
        }

        step = "check save";
        engine::Log::Info("Loading: check save");
        GameProgress::CheckSave();

        step = "clear haptics";
        engine::Log::Info("Loading: clear haptics");
        // Loop owners from the unloaded scenes may still be registered; left in place, they would
        // make each later pulse start the continuous vibration again.
        VeskVibration::ClearAllHaptic();

        step = "load the destination";
        co_await LoadDestination(LoadingScenePath);
        if (!LoadingScenePath2.empty()) {
            co_await LoadDestination(LoadingScenePath2);
            // Used up here, so the next scene change does not load it again.
            LoadingScenePath2.clear();
        }
        destinationLoaded = true;

        // Memory is released as it goes here; there is no collector to ask.
        step = "settle";
        engine::Log::Info("Loading: wait 5 frames");
        co_await GameUtil::TaskDelayFrame(this, 5);

        engine::Log::Info("UnloadOriginScenes {}", engine::Time::realtimeSinceStartup() - shownAt);
        co_return true;
    } catch (...) {
        failure = DescribeFailure(std::current_exception());
    }
    // Called after the handler because C++ does not allow co_await inside a catch block; the
    // failure text was saved for this.
    co_await Recover(step, failure, destinationLoaded, wasFallback);
    co_return false;
}

engine::Task<void> ZuriLoadingManager::LoadSequenceEnd() {
    std::string step = "hide the loading picture";
    std::string failure;
    try {
        engine::Log::Info("Loading: hide the loading picture");
        if (engine::GameObject* picture = loadingGO.Get())
            picture->SetActive(false);

        step = "fade out";
        engine::Log::Info("Loading: fade out");
        co_await Fade(fadeOutRange);

        // This destroys the manager; what follows touches statics only.
        step = "unload the loading screen";
        engine::Log::Info("Loading: unload \"{}\"", LOADING_SCREEN);
        auto operation = engine::SceneManager::UnloadSceneAsync(LOADING_SCREEN);
        co_await AwaitOperation(std::move(operation),
                                fmt::format("Scene \"{}\" could not be unloaded", LOADING_SCREEN));

        step = "music low-pass off";
        engine::Log::Info("Loading: music low-pass off");
        ZuriSoundManager::RecoverPass();
        // The loading state ends only when the loading screen is gone.
        GameLauncher::InLoadingState = false;
        StartSequenceOnly = false;
        engine::Log::Info("Loading: done");
        co_return;
    } catch (...) {
        failure = DescribeFailure(std::current_exception());
    }
    // The destination is already open at this point, so Recover cleans up without opening the
    // title scenes.
    co_await Recover(step, failure, true, false);
}

engine::Task<void> ZuriLoadingManager::Recover(std::string step, std::string reason, bool destinationLoaded,
                                               bool wasFallback) {
    engine::Log::Error("Loading: the step \"{}\" failed: {}", step, reason);
    ZuriSoundManager::RecoverPass();
    GameLauncher::InLoadingState = false;
    StartSequenceOnly = false;
    // The abandoned request must not ride along with the next scene change.
    LoadingScenePath2.clear();
    // The screen may already be gone when a late step failed; then there is nothing to unload.
    if (engine::Scene* screen = engine::SceneManager::GetSceneByName(LOADING_SCREEN)) {
        engine::Log::Info("Loading: unload \"{}\"", LOADING_SCREEN);
        auto operation = engine::SceneManager::UnloadSceneAsync(screen);
        // Polled directly, since AwaitOperation would throw on a failed unload and end the
        // recovery before the title scenes are opened.
        while (!operation->isDone())
            co_await engine::NextFrame();
    }
    if (destinationLoaded)
        co_return;
    if (wasFallback) {
        engine::Log::Error("Loading: the title scenes could not be opened either; nothing further is tried");
        co_return;
    }
    engine::Log::Info("Loading: open the title scenes instead");
    // The next RunStart takes this flag and clears it. If that sequence also fails before its
    // destination is loaded, wasFallback is true and the branch above stops, so failures cannot go
    // round in a circle.
    fallbackRunning_ = true;
    GameLauncher::LoadMainMenu();
}
