#pragma once
// Marks an item-visual template with the unlock key it shows: the editor's preview of an
// unlockable item picks the template by this key.

#include "engine/core/Component.h"

#include <string>

class UnlockableItemVisual : public engine::Behaviour {
public:
    std::string itemKey;
};
