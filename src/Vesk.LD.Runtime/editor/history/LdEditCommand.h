#pragma once
// One step of the editor's history and the kinds of change it records. Commands name units by uid
// only, so that a unit deleted and made again by an undo is found again; a uid that is gone makes the
// command do nothing. Every container a command holds is its own copy: an edit that changes a unit's
// lists in place never rewrites the history.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/UnitData.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LdEditCommandManager;

class LdEditCommand {
public:
    virtual ~LdEditCommand() = default;

    engine::Ref<LdEditCommandManager> commander;
    // Off for the parts of a larger change, whose main command speaks for them.
    bool showNotification = true;

    // Applies the change again (redo).
    virtual void Excute() {}
    virtual void Undo() {}
    virtual void Dispose() {}
    void SetNotification(bool state) { showNotification = state; }

protected:
    void Notify(const std::string& text) const;
    LdEditCommandManager* manager() const { return commander.Get(); }
};

class LdEditCommandBatch : public LdEditCommand {
public:
    std::vector<std::unique_ptr<LdEditCommand>> commands;
    void Excute() override;
    // Last recorded, first taken back.
    void Undo() override;
};

class LdEditCommandInstantiate : public LdEditCommand {
public:
    UnitData unitData;
    void Excute() override;
    void Undo() override;
};

class LdEditCommandDelete : public LdEditCommand {
public:
    UnitData unitData;
    void Excute() override;
    void Undo() override;
};

class LdEditCommandGridRectChange : public LdEditCommand {
public:
    int32_t uid = 0;
    GridRect oldRect;
    GridRect newRect;
    void Excute() override;
    void Undo() override;
};

class LdEditCommandPosChange : public LdEditCommand {
public:
    int32_t uid = 0;
    engine::Vector2Int oldPos;
    engine::Vector2Int newPos;
    // Only the stored rectangle: a child's object travels with its parent's.
    bool dataOnly = false;
    void Excute() override;
    void Undo() override;
};

// A change of one slot of a trigger source's target list. Removing a target closes the gap, so a slot
// put back by number could take another target's place: the command keeps the whole list (uids in
// slot order) before and after, and sets it exactly.
class LdEditCommandRefDrag : public LdEditCommand {
public:
    int32_t uid = 0;
    int index = 0;
    int32_t oldTarget = 0;
    int32_t newTarget = 0;
    std::vector<int32_t> oldList;
    std::vector<int32_t> newList;
    void Excute() override;
    void Undo() override;
};

class LdEditCommandParentRefDrag : public LdEditCommand {
public:
    int32_t uid = 0;
    int32_t oldTarget = 0;
    int32_t newTarget = 0;
    void Excute() override;
    void Undo() override;
};

class LdEditCommandToggleButton : public LdEditCommand {
public:
    int32_t uid = 0;
    std::string toggleKey;
    int oldIndex = 0;
    int newIndex = 0;
    void Excute() override;
    void Undo() override;
};

class LdEditCommandMoveSplineHead : public LdEditCommand {
public:
    int32_t uid = 0;
    std::vector<GridRect> orgList;
    std::vector<GridRect> newList;
    void Excute() override;
    void Undo() override;
};

class LdEditCommandVector3DataChange : public LdEditCommand {
public:
    int32_t uid = 0;
    // None where the unit had no list, so that the saved record comes back as it was.
    std::optional<std::vector<engine::Vector3>> oldData;
    std::optional<std::vector<engine::Vector3>> newData;
    void Excute() override;
    void Undo() override;
};

class LdEditCommandPropertyDataChange : public LdEditCommand {
public:
    int32_t uid = 0;
    std::string key;
    std::string oldData;
    std::string newData;
    // The unit's whole text record before and after, when the recorder knew it: a text typed where
    // there was none leaves an entry an undo must take away again, not merely empty.
    bool textsKnown = false;
    std::shared_ptr<UnitStringDict> oldTexts;
    std::shared_ptr<UnitStringDict> newTexts;
    void Excute() override;
    void Undo() override;
};

// A record with containers of its own, none shared with the source.
UnitData OwnCopy(const UnitData& source);
