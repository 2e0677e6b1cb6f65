#pragma once
// A place on the course that shows a tutorial text by its term key, or hides the text shown when the
// key is empty.

#include "engine/core/Component.h"

#include <string>

class RollerTutorialTrigger : public engine::Behaviour {
public:
    std::string tutorialKey = "instructions/roller tutorial";

    void Active();
};
