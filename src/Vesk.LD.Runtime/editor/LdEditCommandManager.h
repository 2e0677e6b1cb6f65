#pragma once
// The editor's undo record, in its least form: commands are grouped into batches, and one undo takes
// back the batch at the history index, one redo applies the next again. Only the creation of units is
// recorded so far; undoing it removes the units from the grid and destroys them, redoing it makes
// them again from their records. A new step drops what could have been redone.
//
// The history also answers whether the level has unsaved edits: the index is compared with the one
// of the last successful save, and a theme change counts as an edit until the next save.

#include "Vesk.LD.Runtime/model/UnitData.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <cstdint>
#include <vector>

class LdToolControl;

class LdEditCommandManager : public engine::EventListener {
public:
    // The newest manager; an older one is destroyed when a newer wakes.
    static inline engine::Ref<LdEditCommandManager> instance;

    engine::Ref<LdToolControl> tool;

    // Commands recorded from here to RecordBatchClose undo together. An open batch is closed first.
    void RecordBatchOpen();
    void RecordBatchClose();
    // The unit of the record was made; outside a batch it is a batch of its own.
    void RecordInstantiate(const UnitData& record);
    // Takes back the batch at the history index; false when there is none.
    bool Undo();
    // Applies the batch after the history index again; false when there is none.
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
    int commandCount() const { return static_cast<int>(batches_.size()); }
    int undoCount() const { return _commandIndex + 1; }
    bool isBatchOpen() const { return batchOpen_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    struct Batch {
        std::vector<UnitData> created;
    };
    void AddStep(Batch batch);
    void OnUndoCommand() { Undo(); }
    void OnRedoCommand() { Redo(); }

    std::vector<Batch> batches_;
    Batch open_;
    bool batchOpen_ = false;
    int _commandIndex = -1;
    int _saveIndex = -1;
    bool forceSave_ = false;
};
