#pragma once
// The map designer's tool bar. So far it only comes and goes: it is shown while the map designer is
// open; its buttons and its bridge to the context menu are still to be built here.

#include "engine/core/Component.h"

class MdToolBarUi : public engine::Behaviour {
public:
    void EnterEdit();
    void ExitEdit();
};
