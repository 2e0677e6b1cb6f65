#pragma once
// The map's reading of the menu actions: presses only (holding a direction does not repeat), Up over
// Down and Left over Right, as a unit direction. A press of the pointer's button is no Submit here.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/ControllerMap.h"
#include "engine/math/Vector2.h"

namespace engine::input {
class InputPlayer;
}

class ZuriInputManager;

class LevelMapInput : public engine::Behaviour {
public:
    engine::Ref<ZuriInputManager> input;
    engine::input::InputPlayer* player = nullptr;

    void Awake() override;

    bool IsEnterButtonDown() const;
    bool HaveDirection() const;
    engine::Vector2 GetDirection() const;
    engine::input::ControllerKind GetActiveController() const;

    // The direction of the four presses (Up over Down, Left over Right), normalised above 1e-5.
    static engine::Vector2 DirectionOf(bool up, bool down, bool left, bool right);

private:
    bool Down(const char* action) const;
};
