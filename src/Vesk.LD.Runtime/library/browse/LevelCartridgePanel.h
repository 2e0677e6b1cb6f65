#pragma once
// The browse screen's shelf of cartridges, shown instead of the level list in carts mode. So far it
// only comes and goes with its object; the shelf's cells, menu and dialogs are still to be built
// here, and its refresh is the place they fill in.

#include "engine/async/Task.h"
#include "engine/core/Component.h"

class LevelCartridgePanel : public engine::Behaviour {
public:
    // Rebuilds the shelf from the cart folders on disk.
    engine::Task<> UpdatePanelAsync();
};
