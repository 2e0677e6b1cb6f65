#pragma once
// A developer scene of the game's input and button prompts, not listed to players: the input
// manager, the camera manager, a prompt area and its panel, and a single-glyph label. The camera is
// moving to a new room when the scene starts and arrives half a second later, so the area's prompt
// shows then. It traces the disassemble button's state and two queries in each frame they change, and
// the panel's text, fade and reveal and the label's text, so that a scripted run can be compared.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

class ButtonPromptArea;
class ButtonPromptGui;
class ButtonPromptSingle;
class ZuriInputManager;

class ButtonPromptCheck : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "Button Prompt Check";
    static constexpr float kCameraMoveSeconds = 0.5f;
    // After the input manager's pass, so that a press reads Down in the frame it happens.
    static constexpr int ExecutionOrder = 1000;

    engine::Ref<ZuriInputManager> input;
    engine::Ref<ButtonPromptArea> area;
    engine::Ref<ButtonPromptGui> gui;
    engine::Ref<ButtonPromptSingle> single;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Build(engine::Scene& scene);

private:
    std::vector<int> watches_;
    std::string lastButtons_;
};
