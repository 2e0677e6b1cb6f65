#pragma once
// Opens the game's saved services when the launcher activates its object, which is after the save
// fixer has migrated the older files they read.

#include "engine/core/Component.h"

class ZuriServiceStarter : public engine::Behaviour {
public:
    void OnEnable() override;
};
