#pragma once
// A place in a level that asks the prompt panel to show its text (localisation terms, one a line) at
// its anchor, and switches its trigger object on after a start delay.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class ButtonPromptArea : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> posAnchor;
    engine::Ref<engine::GameObject> triggerGo;
    float delayStartChecking = 0;
    std::string key;

    void Start() override;
    // ButtonPromptShow and ButtonPromptHide with this area.
    void Show();
    void Hide();
    // The anchor, or the area's own transform without one.
    engine::Transform* anchor() const;
};
