#pragma once
// A delete entry built into a template: its click asks the unit edit menu among its parents (looked
// up at each click) to delete.

#include "engine/core/Component.h"

class MenuDeleteButton : public engine::Behaviour {
public:
    void OnClick();
};
