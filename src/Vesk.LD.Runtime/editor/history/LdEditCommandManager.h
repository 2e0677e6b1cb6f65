#pragma once
// The editor's history: one linear list of edit commands, the index of the last applied one, and
// the index at the last save. Tools record a command after each change they make (the recorders
// drop what could have been redone only when they record); undo takes back the command at the index,
// redo applies the next one again. Commands recorded while a batch is open go into it and undo and
// redo as one step.
//
// The history also answers whether the level has unsaved edits: the index is compared with the one
// of the last successful save, and a theme change counts as an edit until the next save.

#include "Vesk.LD.Runtime/editor/history/LdEditCommand.h"
#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/UnitData.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class LdToolControl;
class Unit;

class LdEditCommandManager : public engine::EventListener {
public:
    // The newest manager; an older one is destroyed when a newer wakes.
    static inline engine::Ref<LdEditCommandManager> instance;

    engine::Ref<LdToolControl> tool;

    // Commands recorded from here to RecordBatchClose undo together; a second open leaves the batch
    // open. The batch is one step from its opening, also when nothing comes into it.
    void RecordBatchOpen();
    void RecordBatchClose();
    bool inBatchMode() const { return inBatchMode_; }

    // Each recorder returns the command, or null when the change is none (old equals new).
    LdEditCommand* RecordInstantiate(const UnitData& record);
    // Before the caller removes the unit: its links are recorded first and its children are
    // detached, so that they outlive it.
    LdEditCommand* RecordDelete(Unit& unit, bool insideBatch);
    // After the move; the children have moved with the unit.
    LdEditCommand* RecordPosChange(Unit& unit, engine::Vector2Int oldPos, engine::Vector2Int newPos,
                                   bool insideBatch);
    LdEditCommand* RecordGridRectChange(int32_t uid, GridRect oldRect, GridRect newRect);
    // After the source's slot was changed: the list it holds now is the one after the change.
    LdEditCommand* RecordRefDrag(int32_t uid, int index, int32_t oldTarget, int32_t newTarget);
    LdEditCommand* RecordParentRefDrag(int32_t uid, int32_t oldTarget, int32_t newTarget);
    LdEditCommand* RecordToggleButton(int32_t uid, std::string toggleKey, int oldIndex, int newIndex);
    LdEditCommand* RecordMoveSplineHead(int32_t uid, const std::vector<GridRect>& orgList,
                                        const std::vector<GridRect>& newList);
    LdEditCommand* RecordVector3DataChange(int32_t uid,
                                           const std::shared_ptr<std::vector<engine::Vector3>>& oldData,
                                           const std::shared_ptr<std::vector<engine::Vector3>>& newData);
    LdEditCommand* RecordPropertyDataChange(int32_t uid, std::string key, std::string oldData,
                                            std::string newData);
    // The same, given the unit's text record of before the change (none for none): undo gives that
    // record back exactly, and redo the one the unit holds now.
    LdEditCommand* RecordPropertyDataChange(int32_t uid, std::string key, std::string oldData,
                                            std::string newData,
                                            const std::shared_ptr<UnitStringDict>& textsBefore);
    // In a batch the command joins it; otherwise it is the next step and the bar hears of it.
    LdEditCommand* AddCommand(std::unique_ptr<LdEditCommand> command);
    void RemoveCommandsAfterIndex();

    // Takes back the step at the history index; false when there is none.
    bool Undo();
    // Applies the step after the history index again; false when there is none.
    bool Redo();

    bool canUndo() const { return _commandIndex >= 0; }
    bool canRedo() const { return _commandIndex < commandCount() - 1; }
    // Edits since the last save (or since the start), or a theme change since the last save.
    bool isEdited() const { return forceSave_ || _commandIndex != _saveIndex; }
    // Empties the history: nothing to undo or redo, nothing edited.
    void Clear();
    // The current index is the saved one; called only after the level file was written.
    void SetSaveFlag();
    void OnThemeChanged();

    // The index of the last applied step, -1 when none is.
    int commandIndex() const { return _commandIndex; }
    // The index at the last save, -1 before any.
    int saveIndex() const { return _saveIndex; }
    int commandCount() const { return static_cast<int>(commands_.size()); }
    const LdEditCommand* command(int index) const { return commands_[static_cast<size_t>(index)].get(); }
    int undoCount() const { return _commandIndex + 1; }
    bool isBatchOpen() const { return inBatchMode_; }

    // The appliers the commands use. Each finds its unit by uid and does nothing without it.
    void ExcuteInstantiateUnit(const UnitData& record);
    void ExcuteDeleteUnit(int32_t uid);
    void ExcuteGridRectChanged(int32_t uid, const GridRect& rect);
    void ExcutePosChanged(int32_t uid, engine::Vector2Int pos, bool dataOnly);
    // Sets the source's target list to these uids in this order; uids not found are left out.
    void ExcuteRefDrag(int32_t uid, const std::vector<int32_t>& targets);
    void ExcuteParentRefDrag(int32_t uid, int32_t targetUid);
    void ExcuteToggleButton(int32_t uid, const std::string& toggleKey, int newIndex);
    void ExcuteMoveSplineHead(int32_t uid, const std::vector<GridRect>& list);
    void ExcuteVector3Data(int32_t uid, const std::optional<std::vector<engine::Vector3>>& data);
    // With `texts`, the unit's text record becomes a copy of it (none for none) after the property.
    void ExcutePropertyData(int32_t uid, const std::string& key, const std::string& data,
                            const std::shared_ptr<UnitStringDict>* texts = nullptr);
    // The target uids of a trigger source in slot order (0 for a slot whose target is gone).
    static std::vector<int32_t> TargetUids(Unit& source);

    // Undo and redo wait while the tool loop holds a unit in a gesture, a dialog or a play-test has
    // paused it, or a save, snapshot or play start runs: they change nothing then.
    bool RefusesUndoNow() const;
    // The unit count and the 64-bit FNV-1a of the level's saved form (records in uid order), as the
    // trace's "editor content UNITS HASH" line gives them.
    std::pair<int, uint64_t> ContentHash() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    Unit* FindUnit(int32_t uid) const;
    void OnUndoCommand() { Undo(); }
    void OnRedoCommand() { Redo(); }
    void OnRecordGridRectChange(int32_t uid, GridRect oldRect, GridRect newRect) {
        RecordGridRectChange(uid, oldRect, newRect);
    }
    void OnRecordRefDrag(int32_t uid, int index, int32_t oldTarget, int32_t newTarget) {
        RecordRefDrag(uid, index, oldTarget, newTarget);
    }
    void OnRecordParentRefDrag(int32_t uid, int32_t oldTarget, int32_t newTarget) {
        RecordParentRefDrag(uid, oldTarget, newTarget);
    }
    void OnRecordToggleButton(int32_t uid, std::string toggleKey, int oldIndex, int newIndex) {
        RecordToggleButton(uid, std::move(toggleKey), oldIndex, newIndex);
    }

    std::vector<std::unique_ptr<LdEditCommand>> commands_;
    LdEditCommandBatch* openingBatch_ = nullptr;
    bool inBatchMode_ = false;
    // While an undo or redo runs, its deletions close the edit menu once, when the step is done: a
    // batch taking back a group's clone removes each unit of it.
    bool applying_ = false;
    bool exitEditOwed_ = false;
    // Runs one step's undo or redo under the rule above.
    void ApplyStep(LdEditCommand& command, bool undo);
    int _commandIndex = -1;
    int _saveIndex = -1;
    bool forceSave_ = false;
    // The content line is computed again only after a change.
    bool contentDirty_ = false;
    std::string contentText_;
};
