#pragma once
// A test screen for the DualSense pad: its two motors, its triggers' resistance and a line with the
// triggers' effect states. The "Controller Test" scene holds it with a button for each action.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Scene;
}
namespace engine::ui {
class Text;
}

class ControllerTest : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "Controller Test";
    static constexpr const char* kNoExtension = "Vibration Level: no extension";

    engine::Ref<engine::ui::Text> label;

    // Every DualSense of the player: motor 0 (strong, low frequency) or 1 (weak, high frequency).
    void SetVibration(int motor, float motorLevel, float duration);
    void SetVibrationOrg(int motor, float motorLevel, float duration) {
        SetVibration(motor, motorLevel, duration);
    }
    void StopAllVibration();
    // Both triggers of the player's first pad resist from position 6 with strength 3, if it is a DualSense.
    void SetTriggerEffect();
    // The status line: the first pad's trigger states, "no extension" without a pad, and empty when
    // the first pad is not a DualSense.
    static std::string StatusText();

    void Update() override;

    static void BuildScene(engine::Scene& scene);
};

// The character cheats' component; its one operation does nothing.
class CharacterCheat : public engine::Behaviour {
public:
    void ToggleGravity() {}
};
