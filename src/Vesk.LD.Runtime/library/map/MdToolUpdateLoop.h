#pragma once
// The map designer's per-frame input: panning and zooming the board, picking, moving and linking
// nodes, the group selection and the menus. It also holds the map's changed flag, which every edit
// sets and every save clears.

#include "engine/core/Component.h"

#include <vector>

class MdUnit;
class MdToolControl;

class MdToolUpdateLoop : public engine::Behaviour {
public:
    engine::Ref<MdToolControl> toolControl;
    std::vector<engine::Ref<MdUnit>> groupSelectUnits;
    engine::Ref<MdUnit> selectedUnit;
    static bool HaveChanges;

    static void MarkChange() { HaveChanges = true; }
    // A fresh entry resets the view; a resume keeps it.
    void Enter(bool resume);
    void Exit();
    bool Running() const { return running_; }

    // Whether the object is one of a group selection of two or more.
    bool InGroup(const MdUnit* unit) const;
    // The live members, in selection order.
    std::vector<MdUnit*> GroupUnits() const;
    // Forgets destroyed members and a destroyed selection.
    void DropDeadUnits();
    void ClearSelection();
    // The group delete, once for the whole group.
    void ConfirmDeletGroupUnit();

private:
    bool running_ = false;
};
