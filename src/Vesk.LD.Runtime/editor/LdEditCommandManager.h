#pragma once
// The editor's undo record, in its least form: commands are grouped into batches, and one undo takes
// back the last closed batch. Only the creation of units is recorded so far; undoing it removes the
// units from the grid and destroys them.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

class LdToolControl;
struct UnitData;

class LdEditCommandManager : public engine::Behaviour {
public:
    engine::Ref<LdToolControl> tool;

    // Commands recorded from here to RecordBatchClose undo together. An open batch is closed first.
    void RecordBatchOpen();
    void RecordBatchClose();
    // The unit of the record was made; outside a batch it is a batch of its own.
    void RecordInstantiate(const UnitData& record);
    // Takes back the last closed batch; false when there is none.
    bool Undo();
    int undoCount() const { return static_cast<int>(batches_.size()); }
    bool isBatchOpen() const { return batchOpen_; }

private:
    struct Batch {
        std::vector<int32_t> createdUids;
    };
    std::vector<Batch> batches_;
    Batch open_;
    bool batchOpen_ = false;
};
