#pragma once
// Restarts on the restart button: either by loading the active scene again, straight and without the
// loading screen, or by sending the level-reset event for whoever listens.

#include "engine/core/Component.h"

class VeInputManager;

class CheckResetScene : public engine::Behaviour {
public:
    enum class Type { ReloadScene = 0, LevelResetEvent = 1 };

    Type OnReset = Type::ReloadScene;
    engine::Ref<VeInputManager> input;

    void Start() override;
    void Update() override;
};
