#pragma once
// The launcher: sits in the first scene, survives every scene load, holds the global flags `GameMode`
// and `InLoadingState`, runs the start sequence and offers the scene changes the game names.
// Subclasses supply `InitSDK` (the game's signs in and waits).

#include "Drumel.Common/GameEnums.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"

#include <vector>

class GameLauncher : public engine::Behaviour {
public:
    static constexpr const char* WORLD_BASE = "World Base";
    static constexpr const char* GAME_LAUNCHER = "Game Launcher";
    static constexpr const char* LEVEL_DESIGN = "Level Design";
    static constexpr const char* MAIN_MENU = "Main Menu";
    static constexpr const char* LEVEL_OPEN_SCENE = "Level Open Scene";

    // The mode of the running scene; `Unknown` when the launcher wakes, set by each scene's controller.
    static ::GameMode GameMode;
    // True while a loading sequence runs.
    static bool InLoadingState;
    // The launcher that registered itself when it woke (reads as none once removed).
    static engine::Ref<GameLauncher> instance;

    // Objects the start sequence activates, in list order.
    std::vector<engine::Ref<engine::GameObject>> enableGoOnStart;

    // A launcher registered itself and is still alive.
    static bool isLoaded();
    // The negation of `isLoaded`: the scene was opened without the first scene.
    static bool notLoaded() { return !isLoaded(); }
    // `GameMode` is LdPlayLevel, MdPlayLevel or CartPlay.
    static bool inVeskPlayMode();

    static void LoadMainMenu();
    static void LoadWorldBase();
    // Called on the registered launcher.
    void LoadZuriMaker();

    void Awake() override;
    void Start() override;

    // Resets the statics (between tests).
    static void ResetStatics();

protected:
    // The start of the platform services; the start sequence awaits it. The base completes at once.
    virtual engine::Task<void> InitSDK();
    // Activates every object of `enableGoOnStart` in list order, then waits for the next frame.
    virtual engine::Task<void> EnableGoOnStart();

private:
    engine::Task<void> StartSequence();
    bool duplicate_ = false;
};
