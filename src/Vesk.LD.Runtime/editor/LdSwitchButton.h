#pragma once
// The base of the editor's switch buttons: a click steps what the button switches and the button
// shows the new state.

#include "engine/core/Component.h"

class LdSwitchButton : public engine::Behaviour {
public:
    virtual void OnClicked() {}
    virtual void UpdateVisual() {}
    // A level was opened: the button shows the level's state.
    void UpdateByLevelData() { UpdateVisual(); }
};
