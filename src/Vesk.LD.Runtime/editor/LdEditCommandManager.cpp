/*
 * Keeps the editor's undo history of created units. Each step is a batch of unit records, and
 * `_commandIndex` points at the last applied one, with −1 for none. Recording goes through
 * AddStep, either at once or when an open batch closes. Undo removes a batch's units by their uid
 * and steps the index back; Redo steps it forward and loads the units again from the same records.
 */
#include "Vesk.LD.Runtime/editor/LdEditCommandManager.h"

#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/PlayTrace.h"

#include <fmt/format.h>

void LdEditCommandManager::Awake() {
    if (LdEditCommandManager* older = instance.Get(); older && older != this)
        engine::Destroy(older);
    instance = this;
    // The watch is added only if the trace is already open at this moment.
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::AddWatch(
            "editor", engine::Ref<engine::Object>(this),
            [self = engine::Ref<LdEditCommandManager>(this)]() -> std::optional<std::string> {
                const LdEditCommandManager* history = self.Get();
                if (!history)
                    return std::nullopt;
                return fmt::format("history {} {} {}", history->_commandIndex, history->commandCount(),
                                   history->isEdited() ? "edited" : "clean");
            });
}

void LdEditCommandManager::Start() {
    Clear();
}

void LdEditCommandManager::OnDestroy() {
    if (instance.Get() == this || !instance)
        instance = nullptr;
}

void LdEditCommandManager::Clear() {
    batches_.clear();
    open_ = Batch{};
    batchOpen_ = false;
    // At −1 no step is applied, Undo returns false, and the next AddStep writes to slot 0.
    _commandIndex = -1;
    _saveIndex = -1;
    forceSave_ = false;
}

void LdEditCommandManager::SetSaveFlag() {
    forceSave_ = false;
    // Remembers which step the saved state belongs to, not how many steps exist.
    _saveIndex = _commandIndex;
}

void LdEditCommandManager::OnThemeChanged() {
    // A theme change adds no step and leaves the index alone, so it needs a mark of its own;
    // SetSaveFlag and Clear take it off.
    forceSave_ = true;
}

void LdEditCommandManager::AddStep(Batch batch) {
    // Drops the undone steps, which no longer follow from the new one. With five batches and the
    // index at 1, slots 0 and 1 stay and the new batch goes to slot 2.
    batches_.resize(static_cast<size_t>(_commandIndex + 1));
    batches_.push_back(std::move(batch));
    ++_commandIndex;
    // Sent last, so that listeners find the new step already counted.
    engine::Dispatch(this, LDEvent::AddUndoCommand);
}

void LdEditCommandManager::RecordBatchOpen() {
    // A batch left open is closed first, so its units become a step of their own and are not
    // discarded.
    if (batchOpen_)
        RecordBatchClose();
    open_ = Batch{};
    batchOpen_ = true;
}

void LdEditCommandManager::RecordBatchClose() {
    if (!batchOpen_)
        return;
    // Cleared before AddStep dispatches, so a unit recorded by a listener does not land in the
    // batch being closed.
    batchOpen_ = false;
    Batch closed = std::move(open_);
    open_ = Batch{};
    // An empty batch adds no step, which also keeps the undone steps available to Redo.
    if (!closed.created.empty())
        AddStep(std::move(closed));
}

void LdEditCommandManager::RecordInstantiate(const UnitData& record) {
    if (batchOpen_) {
        open_.created.push_back(record);
        return;
    }
    AddStep(Batch{{record}});
}

bool LdEditCommandManager::Undo() {
    if (_commandIndex < 0)
        return false;
    const Batch& batch = batches_[static_cast<size_t>(_commandIndex)];
    // The index moves before the units are looked up, so the result tells that there was a step to
    // take back. The batch itself stays in the list for Redo.
    --_commandIndex;
    LdToolControl* control = tool.Get();
    LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    if (!layers)
        return true;
    // Last made, first taken back.
    for (auto record = batch.created.rbegin(); record != batch.created.rend(); ++record) {
        Unit* unit = nullptr;
        // A unit that is no longer in the layers is skipped and the rest of the batch goes on.
        if (!layers->TryGetUnit(record->uid, unit) || !unit)
            continue;
        // Taken out of the layers while the object still exists, then destroyed.
        layers->RemoveUnit(unit);
        unit->DestroyObject();
    }
    WorldGrid::ResetCursorMoved();
    return true;
}

bool LdEditCommandManager::Redo() {
    if (!canRedo())
        return false;
    // The reverse order of Undo: from index 1 it moves to 2 first, then creates the units of batch
    // 2.
    ++_commandIndex;
    const Batch& batch = batches_[static_cast<size_t>(_commandIndex)];
    LdToolControl* control = tool.Get();
    LdDataControl* data = control ? control->dataControl.Get() : nullptr;
    if (!data)
        return true;
    for (const UnitData& record : batch.created)
        data->LoadFromUnitData(record);
    WorldGrid::ResetCursorMoved();
    return true;
}

const engine::ListenerTable& LdEditCommandManager::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LdEditCommandManager::OnUndoCommand>("Undo", {LDEvent::UndoCommand}),
        engine::On<&LdEditCommandManager::OnRedoCommand>("Redo", {LDEvent::RedoCommand}),
        engine::On<&LdEditCommandManager::OnThemeChanged>("OnThemeChanged", {LDEvent::ThemeChanged}),
    };
    return table;
}
