#pragma once
// The editor's one context menu (a unit's properties, a group, a pick list of units). So far it
// only comes and goes: `ShowAtMousePos` shows it at the pointer and the caller hides it; the
// entries its builders fill in are still to be built here.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

class Unit;

class UnitEditMenu : public engine::Behaviour {
public:
    engine::Ref<Unit> selectUnit;

    void ShowAtMousePos();
    void UpdateByUnit(Unit* unit);
    void ShowGroupMenu();
    void ShowSelectUnitMenu(const std::vector<engine::Ref<Unit>>& units);
    void ScaleUpEditMenu(bool delayDrawRefLine);
    // Forgets the menu's unit when asked; hiding the menu object is the caller's. Traced as
    // "editor menu close".
    void Exit(bool clearSelected);
};
