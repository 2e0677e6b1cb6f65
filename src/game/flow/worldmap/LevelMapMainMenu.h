#pragma once
// The map screen's menu: the buttons to enter the marker's node, go to the hub world or back to the
// title, and Cancel, which leads to the hub. Nothing acts while a scene is loading.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class LevelMapPlayer;
class ZuriInputManager;

class LevelMapMainMenu : public engine::Behaviour {
public:
    engine::Ref<LevelMapPlayer> levelMapPlayer;
    engine::Ref<ZuriInputManager> input;
    // The scene's own panels, opened by their buttons; nothing here reads them.
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::GameObject> logConsole;

    void Start() override;
    void Update() override;

    void EnterCurrentLevelMapNode();
    void GotoWorldBase();
    void Exit();
    void GotoMainMenu();
};
