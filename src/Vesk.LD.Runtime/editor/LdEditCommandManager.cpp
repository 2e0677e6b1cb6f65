#include "Vesk.LD.Runtime/editor/LdEditCommandManager.h"

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitData.h"

#include <algorithm>

void LdEditCommandManager::RecordBatchOpen() {
    if (batchOpen_)
        RecordBatchClose();
    open_ = Batch{};
    batchOpen_ = true;
}

void LdEditCommandManager::RecordBatchClose() {
    if (!batchOpen_)
        return;
    batchOpen_ = false;
    if (!open_.createdUids.empty())
        batches_.push_back(std::move(open_));
    open_ = Batch{};
}

void LdEditCommandManager::RecordInstantiate(const UnitData& record) {
    if (batchOpen_) {
        open_.createdUids.push_back(record.uid);
        return;
    }
    batches_.push_back(Batch{{record.uid}});
}

bool LdEditCommandManager::Undo() {
    if (batches_.empty())
        return false;
    Batch batch = std::move(batches_.back());
    batches_.pop_back();
    LdToolControl* control = tool.Get();
    LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    if (!layers)
        return true;
    // Last made, first taken back.
    std::reverse(batch.createdUids.begin(), batch.createdUids.end());
    for (int32_t uid : batch.createdUids) {
        Unit* unit = nullptr;
        if (!layers->TryGetUnit(uid, unit) || !unit)
            continue;
        layers->RemoveUnit(unit);
        unit->DestroyObject();
    }
    return true;
}
