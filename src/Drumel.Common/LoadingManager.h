#pragma once
// The base of the loading screen. Its static entry points record which scene or scenes to load and
// hand the work to the loading-screen component, which the game's subclass fills with the real
// sequence. The loading screen is a scene of its own ("Zuri Loading Screen"): a scene change that
// finds no manager loads it additively, and the manager starts its sequence when it wakes.
//
// While that load is on its way (the manager exists only a frame later) further scene changes only
// update the statics, so one loading screen opens, not two; the request clears when the manager wakes
// or the load fails (the loading scene is not registered, or it holds no manager). The paths are
// loaded by the subclass's sequence; an unregistered one gets the engine's error line there.

#include "engine/async/Task.h"
#include "engine/platformer/SceneSingleton.h"

#include <string>

class LoadingManager : public engine::SceneSingleton<LoadingManager> {
public:
    static constexpr const char* LOADING_SCREEN = "Zuri Loading Screen";

    // The scene to load.
    static std::string LoadingScenePath;
    // A second scene to load after the first; empty for none.
    static std::string LoadingScenePath2;
    // The sequence runs only its start half and waits for `ManualEndLoading`.
    static bool StartSequenceOnly;
    // The loading screen was asked for and its manager has not woken yet.
    static bool LoadingScreenRequested;

    // Sets the path and the start-only flag (the second path stays), then opens the loading screen or
    // starts the existing manager's sequence.
    static void LoadScene(const std::string& path, bool startSequenceOnly);
    // Sets both paths (the start-only flag stays), then the same as `LoadScene`.
    static void LoadScenes(const std::string& path, const std::string& path2);
    // Starts the end half when a start-only sequence is loading; otherwise nothing.
    static void ManualEndLoading();
    // `LoadScene` of the active scene's path, start-only flag false.
    static void ReloadScene();

    static void ResetStatics();

protected:
    // Registers the instance, then starts `LoadSequence` without awaiting it.
    void InitializeSingleton() override;
    // The whole sequence (started, not awaited). The base does nothing.
    virtual engine::Task<void> LoadSequence();
    // The first half (awaited by the sequence). The base completes at once.
    virtual engine::Task<void> LoadSequenceStart();
    // The second half (started, not awaited). The base does nothing.
    virtual engine::Task<void> LoadSequenceEnd();

private:
    static void Proceed();
};
