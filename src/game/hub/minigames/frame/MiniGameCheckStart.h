#pragma once
// Starts a mini-game round on the player's first jump: one frame after its start it takes the game's
// input manager (and stays idle without one); then the first frame in which the jump or the toast
// jump went down (or, when `UseDirectionalJump` is set, a directional toast jump) sends
// `MiniGameStart` once and disables itself. The jump is read from the framework's button states,
// which stay updated while a character is frozen.

#include "engine/async/Task.h"
#include "engine/core/Component.h"

class ZuriInputManager;

class MiniGameCheckStart : public engine::Behaviour {
public:
    // Shared by every scene and kept across scene loads; a game's flow sets it at its start, and a
    // flow that leaves it alone inherits the last game's value. False until a flow sets it.
    static bool UseDirectionalJump;

    engine::Ref<ZuriInputManager> input;
    bool startChecking = false;

    void Start() override;
    void Update() override;

private:
    engine::Task<void> FindInput();
};
