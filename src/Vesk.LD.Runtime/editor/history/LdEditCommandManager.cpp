/*
 * Keeps the editor's undo history as one list and turns its steps back into changes on units.
 * _commandIndex names the last step in effect, with -1 for none; steps behind it wait for a redo
 * and are dropped as soon as a recorder runs. Recorders store the before and after of an edit and
 * append it through AddCommand, either as a step or into the open batch. Undo and Redo move the
 * index and run the command through ApplyStep, which calls back into the appliers here. Those find
 * the unit by uid and change it without recording anything.
 */
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LinkTrace.h"
#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <fmt/format.h>

// A newer manager takes over from an older one. instance is set after the older one is told to go,
// and OnDestroy clears it only while it points at the dying object or at nothing, so a destruction
// that happens later does not wipe the new entry.
void LdEditCommandManager::Awake() {
    if (LdEditCommandManager* older = instance.Get(); older && older != this)
        engine::Destroy(older);
    instance = this;
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::AddWatch(
            "editor", engine::Ref<engine::Object>(this),
            [self = engine::Ref<LdEditCommandManager>(this)]() -> std::optional<std::string> {
                const LdEditCommandManager* history = self.Get();
                if (!history)
                    return std::nullopt;
                // The index comes before the count: "history 1 3" means that steps 0 and 1 are in
                // effect and step 2 can still be redone.
                return fmt::format("history {} {} {}", history->_commandIndex, history->commandCount(),
                                   history->isEdited() ? "edited" : "clean");
            });
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::AddWatch(
            "editor", engine::Ref<engine::Object>(this),
            [self = engine::Ref<LdEditCommandManager>(this)]() -> std::optional<std::string> {
                LdEditCommandManager* history = self.Get();
                if (!history)
                    return std::nullopt;
                // Hashing writes out the whole level, so it is done only after a step was added,
                // undone or redone. In between, the watch returns the text it made last.
                if (history->contentDirty_) {
                    history->contentDirty_ = false;
                    const auto [units, hash] = history->ContentHash();
                    history->contentText_ = fmt::format("content {} {:016x}", units, hash);
                }
                if (history->contentText_.empty())
                    return std::nullopt;
                return history->contentText_;
            });
}

// Tells whether a step must wait. A transition or a load in progress refuses it, and so does an
// entered update loop that is paused or in the middle of a gesture. With no tool, or with a loop
// that is missing or not entered, there is nothing to wait for and the step may run.
bool LdEditCommandManager::RefusesUndoNow() const {
    const LdToolControl* session = tool.Get();
    if (!session)
        return false;
    if (session->inTransition() || GameLauncher::InLoadingState)
        return true;
    const LdToolUpdateLoop* loop = session->updateLoop.Get();
    if (!loop || !loop->isEntered())
        return false;
    return !loop->isToolUpdating || loop->inGesture();
}

// Gives the number of units and a fingerprint of their saved form, so that two states of the level
// can be compared, for instance before an edit and after its undo. Without a tool or its data
// control both values are 0.
std::pair<int, uint64_t> LdEditCommandManager::ContentHash() const {
    LdToolControl* session = tool.Get();
    LdDataControl* data = session ? session->dataControl.Get() : nullptr;
    if (!data)
        return {0, 0};
    LevelData level("content");
    data->SaveInto(level);
    // Only the units count: the record's own uid and time, and the order a unit came back in, do not.
    level.uid = 0;
    level.timestamp = 0;
    std::sort(level.unitDataList.begin(), level.unitDataList.end(),
              [](const UnitData& a, const UnitData& b) { return a.uid < b.uid; });
    const std::string bytes = level.WriteFile();
    // This is 64-bit FNV-1a: each byte is mixed in by xor first and the multiplication follows,
    // wrapping around on overflow as unsigned arithmetic does.
    uint64_t hash = 14695981039346656037ull;
    // The bytes are read as unsigned char because a negative char would be sign-extended and flip
    // the upper 56 bits of the hash as well.
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return {static_cast<int>(level.unitDataList.size()), hash};
}

void LdEditCommandManager::Start() {
    Clear();
}

void LdEditCommandManager::OnDestroy() {
    if (instance.Get() == this || !instance)
        instance = nullptr;
}

// openingBatch_ points into commands_ without owning anything, so it has to be reset together with
// the list. Both indexes return to -1, which makes the empty history count as the saved position.
void LdEditCommandManager::Clear() {
    commands_.clear();
    openingBatch_ = nullptr;
    inBatchMode_ = false;
    _commandIndex = -1;
    _saveIndex = -1;
    forceSave_ = false;
}

// Takes the current index as the saved position and withdraws the mark a theme change left.
void LdEditCommandManager::SetSaveFlag() {
    forceSave_ = false;
    _saveIndex = _commandIndex;
}

// A theme change adds no command, so the index cannot show it. This flag stands in for it until
// the next SetSaveFlag or Clear.
void LdEditCommandManager::OnThemeChanged() {
    forceSave_ = true;
}

// Gives null for uid 0, which means "no unit" in the links, for an unknown uid, and when the tool
// or its layers are missing. A unit found here therefore proves that both exist, and the appliers
// rely on this when they use tool->layerManager without another check.
Unit* LdEditCommandManager::FindUnit(int32_t uid) const {
    const LdToolControl* control = tool.Get();
    const LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    Unit* unit = nullptr;
    if (!layers || uid == 0 || !layers->TryGetUnit(uid, unit))
        return nullptr;
    return unit;
}

// Lists the targets slot by slot. A slot whose target or unit is gone yields 0 instead of being
// left out, so positions in the result match positions in the component's list. A unit without a
// source component or list gives an empty result.
std::vector<int32_t> LdEditCommandManager::TargetUids(Unit& source) {
    std::vector<int32_t> uids;
    auto* role = dynamic_cast<ITriggerSourceUnit*>(&source);
    TriggerSource* component = role ? role->TriggerSource() : nullptr;
    if (!component || !component->targets)
        return uids;
    uids.reserve(component->targets->size());
    for (const auto& held : *component->targets) {
        TriggerTarget* target = held.Get();
        ITriggerTargetUnit* targetRole = target ? target->GetUnit() : nullptr;
        Unit* unit = targetRole ? targetRole->unit() : nullptr;
        uids.push_back(unit ? unit->uid() : 0);
    }
    return uids;
}

// ---- The list ----------------------------------------------------------------------------------

LdEditCommand* LdEditCommandManager::AddCommand(std::unique_ptr<LdEditCommand> command) {
    // The plain pointer is taken before the move so that callers can still fill in or silence the
    // command. The history owns it, so it lasts only as long as its step does.
    LdEditCommand* added = command.get();
    command->commander = this;
    // A part of a batch is no step of its own: the index stays on the batch, and no event is sent.
    if (inBatchMode_) {
        if (openingBatch_)
            openingBatch_->commands.push_back(std::move(command));
        return added;
    }
    // The index matches the new element only if nothing lies behind it, which is why the recorders
    // call RemoveCommandsAfterIndex first. With two steps and index 1, it becomes 2 and the
    // command lands in slot 2.
    ++_commandIndex;
    commands_.push_back(std::move(command));
    contentDirty_ = true;
    engine::Dispatch(this, LDEvent::AddUndoCommand);
    return added;
}

// Drops the steps that could have been redone. With four steps and index 1, the first two stay;
// with index -1 the list is emptied. While a batch is open the index rests on that batch, so
// recorders can call this for each part without losing it.
void LdEditCommandManager::RemoveCommandsAfterIndex() {
    // An open batch behind the index goes with the tail; what comes later is a step of its own.
    if (openingBatch_ && _commandIndex + 1 < commandCount()) {
        // The pointer has to be given up before the resize below frees the batch it refers to.
        for (auto i = static_cast<size_t>(_commandIndex + 1); i < commands_.size(); ++i)
            if (commands_[i].get() == openingBatch_) {
                openingBatch_ = nullptr;
                inBatchMode_ = false;
            }
    }
    commands_.resize(static_cast<size_t>(_commandIndex + 1));
}

// Calling this with a batch already open changes nothing, so RecordDelete and RecordPosChange can
// ask for one before each part and still end up with a single step.
void LdEditCommandManager::RecordBatchOpen() {
    if (inBatchMode_)
        return;
    RemoveCommandsAfterIndex();
    auto batch = std::make_unique<LdEditCommandBatch>();
    LdEditCommandBatch* opened = batch.get();
    // The batch must enter the list before batch mode is switched on. AddCommand would otherwise
    // treat it as a part of a batch and not as a step.
    AddCommand(std::move(batch));
    openingBatch_ = opened;
    inBatchMode_ = true;
}

void LdEditCommandManager::RecordBatchClose() {
    if (!inBatchMode_)
        return;
    RemoveCommandsAfterIndex();
    inBatchMode_ = false;
    openingBatch_ = nullptr;
}

// While a step runs, ExcuteDeleteUnit only notes that ExitEditUnit is owed. The event goes out
// once after the whole step, so its listeners do not run halfway through a batch, and a batch that
// deletes several units sends it a single time.
void LdEditCommandManager::ApplyStep(LdEditCommand& command, bool undo) {
    applying_ = true;
    exitEditOwed_ = false;
    if (undo)
        command.Undo();
    else
        command.Excute();
    applying_ = false;
    if (exitEditOwed_) {
        exitEditOwed_ = false;
        engine::Dispatch(this, LDEvent::ExitEditUnit);
    }
}

bool LdEditCommandManager::Undo() {
    if (RefusesUndoNow()) {
        engine::PlayTrace::Write("editor", "refused undo");
        return false;
    }
    // A step under way is finished before it is taken back.
    RecordBatchClose();
    if (_commandIndex < 0)
        return false;
    // The step is applied before the index moves back, whereas Redo moves forward first. From
    // index 2, Undo takes back step 2 and leaves 1; Redo then goes to 2 and applies that same
    // step.
    ApplyStep(*commands_[static_cast<size_t>(_commandIndex)], true);
    --_commandIndex;
    contentDirty_ = true;
    return true;
}

bool LdEditCommandManager::Redo() {
    if (RefusesUndoNow()) {
        engine::PlayTrace::Write("editor", "refused redo");
        return false;
    }
    RecordBatchClose();
    if (!canRedo())
        return false;
    ++_commandIndex;
    ApplyStep(*commands_[static_cast<size_t>(_commandIndex)], false);
    contentDirty_ = true;
    return true;
}

// ---- Recorders ---------------------------------------------------------------------------------

LdEditCommand* LdEditCommandManager::RecordInstantiate(const UnitData& record) {
    RemoveCommandsAfterIndex();
    auto command = std::make_unique<LdEditCommandInstantiate>();
    command->unitData = OwnCopy(record);
    return AddCommand(std::move(command));
}

// Has to run while the unit and its links still exist, since it reads them. The links are recorded
// first and the delete last, so that undo, going backwards, makes the unit before it links it. The
// batch is opened by the first link found: a unit without links recorded outside a batch becomes a
// single plain command.
LdEditCommand* LdEditCommandManager::RecordDelete(Unit& unit, bool insideBatch) {
    RemoveCommandsAfterIndex();
    const int32_t uid = unit.uid();
    // The record is taken before the children are let go further down, so it describes the unit as
    // it stood.
    const UnitData record = OwnCopy(unit.CreateUnitDataForSaving());
    auto addRefDrag = [this](int32_t source, int index, int32_t oldTarget, std::vector<int32_t> before,
                             std::vector<int32_t> after) {
        // The link parts are silent because the delete command reports for the whole step.
        RecordBatchOpen();
        auto command = std::make_unique<LdEditCommandRefDrag>();
        command->uid = source;
        command->index = index;
        command->oldTarget = oldTarget;
        command->newTarget = 0;
        command->oldList = std::move(before);
        command->newList = std::move(after);
        command->SetNotification(false);
        AddCommand(std::move(command));
    };
    if (auto* target = dynamic_cast<ITriggerTargetUnit*>(&unit); target && target->TriggerTarget()) {
        std::vector<Unit*> sources;
        target->TriggerTarget()->ProcessAllSource([&](TriggerSource& source) {
            ITriggerSourceUnit* role = source.GetUnit();
            if (Unit* owner = role ? role->unit() : nullptr)
                sources.push_back(owner);
        });
        // Sources are recorded back to front because undo reverses a batch: they are linked again
        // in the order in which ProcessAllSource named them.
        for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
            std::vector<int32_t> before = TargetUids(**source);
            const auto found = std::find(before.begin(), before.end(), uid);
            if (found == before.end())
                continue;
            // Its object's end takes it out of every slot that holds it.
            std::vector<int32_t> after = before;
            // A source may hold the unit more than once: for uid 7, a list of [7, 4, 7] becomes
            // [4].
            std::erase(after, uid);
            addRefDrag((*source)->uid(), static_cast<int>(found - before.begin()), uid, std::move(before),
                       std::move(after));
        }
    }
    if (dynamic_cast<ITriggerSourceUnit*>(&unit)) {
        std::vector<int32_t> list = TargetUids(unit);
        // The unit's own targets are taken off from the end, which keeps the remaining slot
        // numbers valid. Each command starts from what the one before left: [3, 8] is recorded as
        // [3, 8] to [3], then as [3] to an empty list, and undo builds it up again in reverse.
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
            const int32_t target = list[static_cast<size_t>(i)];
            if (target == 0)
                continue;
            std::vector<int32_t> before = list;
            list.erase(list.begin() + i);
            addRefDrag(uid, i, target, std::move(before), list);
        }
    }
    if (unit.haveParent()) {
        RecordBatchOpen();
        // newTarget keeps its default of 0, so a redo detaches the unit.
        auto command = std::make_unique<LdEditCommandParentRefDrag>();
        command->uid = uid;
        command->oldTarget = record.parentUid;
        command->SetNotification(false);
        AddCommand(std::move(command));
    }
    for (const auto& held : unit.GetChildren()) {
        Unit* child = held.Get();
        if (!child)
            continue;
        RecordBatchOpen();
        // On undo the delete, recorded last, has already made the unit again, so the child finds
        // its old parent under uid.
        auto command = std::make_unique<LdEditCommandParentRefDrag>();
        command->uid = child->uid();
        command->oldTarget = uid;
        command->SetNotification(false);
        AddCommand(std::move(command));
        child->SetParent(nullptr);
    }
    auto command = std::make_unique<LdEditCommandDelete>();
    command->unitData = record;
    LdEditCommand* added = AddCommand(std::move(command));
    // A caller that records inside its own batch keeps it open and closes it after its last part.
    if (!insideBatch)
        RecordBatchClose();
    return added;
}

// Must be called after the move, because the children's present cells are taken as their new ones.
// An unchanged position makes no step and returns null.
LdEditCommand* LdEditCommandManager::RecordPosChange(Unit& unit, engine::Vector2Int oldPos,
                                                     engine::Vector2Int newPos, bool insideBatch) {
    if (oldPos == newPos)
        return nullptr;
    RemoveCommandsAfterIndex();
    const engine::Vector2Int offset = newPos - oldPos;
    unit.ProcessChildren([&](Unit& child) {
        RecordBatchOpen();
        auto command = std::make_unique<LdEditCommandPosChange>();
        command->uid = child.uid();
        command->newPos = child.gridRect().start;
        // The old cell is worked out from the parent's shift: for a move from (2, 1) to (5, 3) the
        // offset is (3, 2), so a child now at (6, 4) came from (3, 2).
        command->oldPos = command->newPos - offset;
        command->dataOnly = true;
        command->SetNotification(false);
        AddCommand(std::move(command));
    });
    auto command = std::make_unique<LdEditCommandPosChange>();
    command->uid = unit.uid();
    command->oldPos = oldPos;
    command->newPos = newPos;
    LdEditCommand* added = AddCommand(std::move(command));
    if (!insideBatch)
        RecordBatchClose();
    return added;
}

LdEditCommand* LdEditCommandManager::RecordGridRectChange(int32_t uid, GridRect oldRect, GridRect newRect) {
    if (oldRect.start == newRect.start && oldRect.end == newRect.end)
        return nullptr;
    RemoveCommandsAfterIndex();
    auto command = std::make_unique<LdEditCommandGridRectChange>();
    command->uid = uid;
    command->oldRect = oldRect;
    command->newRect = newRect;
    return AddCommand(std::move(command));
}

// Must be called after the change: the list is read from the unit as it now stands, and the list
// before is worked out backwards from it. A target of 0 means an empty slot.
LdEditCommand* LdEditCommandManager::RecordRefDrag(int32_t uid, int index, int32_t oldTarget,
                                                   int32_t newTarget) {
    if (oldTarget == newTarget)
        return nullptr;
    RemoveCommandsAfterIndex();
    auto command = std::make_unique<LdEditCommandRefDrag>();
    command->uid = uid;
    command->index = index;
    command->oldTarget = oldTarget;
    command->newTarget = newTarget;
    if (Unit* source = FindUnit(uid))
        command->newList = TargetUids(*source);
    // The list before: the slot as it was, where a removal closed the gap and an append made it.
    std::vector<int32_t>& before = command->oldList = command->newList;
    const auto slot = static_cast<size_t>(std::max(index, 0));
    // A removal is reversed by inserting the old target: [4, 6] with slot 1 and old target 5 gives
    // [4, 5, 6]. A slot past the end is brought back to the end.
    if (newTarget == 0) {
        if (oldTarget != 0)
            before.insert(before.begin() + static_cast<std::ptrdiff_t>(std::min(slot, before.size())),
                          oldTarget);
    } else if (slot < before.size() && before[slot] == newTarget) {
        // A replaced target is written back into its slot, so [4, 9, 6] becomes [4, 5, 6]. With no
        // old target the slot was new and is taken out, so [4, 9] becomes [4].
        if (oldTarget != 0)
            before[slot] = oldTarget;
        else
            before.erase(before.begin() + static_cast<std::ptrdiff_t>(slot));
    }
    return AddCommand(std::move(command));
}

LdEditCommand* LdEditCommandManager::RecordParentRefDrag(int32_t uid, int32_t oldTarget, int32_t newTarget) {
    if (oldTarget == newTarget)
        return nullptr;
    RemoveCommandsAfterIndex();
    auto command = std::make_unique<LdEditCommandParentRefDrag>();
    command->uid = uid;
    command->oldTarget = oldTarget;
    command->newTarget = newTarget;
    return AddCommand(std::move(command));
}

LdEditCommand* LdEditCommandManager::RecordToggleButton(int32_t uid, std::string toggleKey, int oldIndex,
                                                        int newIndex) {
    if (oldIndex == newIndex)
        return nullptr;
    RemoveCommandsAfterIndex();
    auto command = std::make_unique<LdEditCommandToggleButton>();
    command->uid = uid;
    command->toggleKey = std::move(toggleKey);
    command->oldIndex = oldIndex;
    command->newIndex = newIndex;
    return AddCommand(std::move(command));
}

// Unlike RecordToggleButton, this does not compare the two values, so a call with equal lists
// still adds a step.
LdEditCommand* LdEditCommandManager::RecordMoveSplineHead(int32_t uid, const std::vector<GridRect>& orgList,
                                                          const std::vector<GridRect>& newList) {
    RemoveCommandsAfterIndex();
    auto command = std::make_unique<LdEditCommandMoveSplineHead>();
    command->uid = uid;
    command->orgList = orgList;
    command->newList = newList;
    return AddCommand(std::move(command));
}

LdEditCommand*
LdEditCommandManager::RecordVector3DataChange(int32_t uid,
                                              const std::shared_ptr<std::vector<engine::Vector3>>& oldData,
                                              const std::shared_ptr<std::vector<engine::Vector3>>& newData) {
    RemoveCommandsAfterIndex();
    auto command = std::make_unique<LdEditCommandVector3DataChange>();
    command->uid = uid;
    // The contents are copied, not the pointer, and a missing list stays an empty optional, which
    // is different from a list without elements.
    if (oldData)
        command->oldData = *oldData;
    if (newData)
        command->newData = *newData;
    return AddCommand(std::move(command));
}

LdEditCommand* LdEditCommandManager::RecordPropertyDataChange(int32_t uid, std::string key,
                                                              std::string oldData, std::string newData) {
    RemoveCommandsAfterIndex();
    auto command = std::make_unique<LdEditCommandPropertyDataChange>();
    command->uid = uid;
    command->key = std::move(key);
    command->oldData = std::move(oldData);
    command->newData = std::move(newData);
    return AddCommand(std::move(command));
}

// Must be called after the edit, since the new texts are read from the unit. textsBefore has to
// hold the earlier texts, so a caller whose edit changes the record in place needs to copy it
// first.
LdEditCommand*
LdEditCommandManager::RecordPropertyDataChange(int32_t uid, std::string key, std::string oldData,
                                               std::string newData,
                                               const std::shared_ptr<UnitStringDict>& textsBefore) {
    auto* command =
        static_cast<LdEditCommandPropertyDataChange*>(RecordPropertyDataChange(uid, key, oldData, newData));
    if (!command)
        return nullptr;
    command->textsKnown = true;
    command->oldTexts = textsBefore ? std::make_shared<UnitStringDict>(*textsBefore) : nullptr;
    if (const Unit* unit = FindUnit(uid); unit && unit->unitData.stringDict)
        command->newTexts = std::make_shared<UnitStringDict>(*unit->unitData.stringDict);
    return command;
}

// ---- Appliers ----------------------------------------------------------------------------------

void LdEditCommandManager::ExcuteInstantiateUnit(const UnitData& record) {
    // Does nothing if the uid is already in use, so a replay cannot make a second unit with the
    // same uid. The loader receives a copy, which keeps the command's record fit for another
    // replay.
    LdToolControl* control = tool.Get();
    LdDataControl* data = control ? control->dataControl.Get() : nullptr;
    if (!data || FindUnit(record.uid))
        return;
    data->LoadFromUnitData(OwnCopy(record));
    // The loader links parents and targets once the whole level stands; a single unit made again
    // takes its links from its record at once.
    if (Unit* made = FindUnit(record.uid)) {
        if (record.parentUid != 0)
            if (Unit* parent = FindUnit(record.parentUid))
                made->SetParent(parent);
        if (auto* source = dynamic_cast<ITriggerSourceUnit*>(made); source && record.refUIDs)
            ExcuteRefDrag(record.uid, *record.refUIDs);
    }
    WorldGrid::ResetCursorMoved();
}

void LdEditCommandManager::ExcuteDeleteUnit(int32_t uid) {
    Unit* unit = FindUnit(uid);
    if (!unit)
        return;
    unit->SetHoverHighLight(false);
    // The unit leaves the layers before its object is destroyed, so that a lookup by uid no longer
    // finds it.
    tool->layerManager->RemoveUnit(unit);
    unit->DestroyObject();
    if (applying_)
        exitEditOwed_ = true;
    else
        engine::Dispatch(this, LDEvent::ExitEditUnit);
    WorldGrid::ResetCursorMoved();
}

void LdEditCommandManager::ExcuteGridRectChanged(int32_t uid, const GridRect& rect) {
    Unit* unit = FindUnit(uid);
    if (!unit)
        return;
    LayerGridManager* layers = tool->layerManager.Get();
    // The unit is taken out of the layers with its old rectangle and entered again with the new
    // one; SetUnit has to come after the change so that it registers the new cells.
    layers->RemoveUnit(unit);
    // The children's objects hang under the unit's node: they are let go while it changes, so that
    // they stay on their cells.
    const std::vector<engine::Ref<Unit>> children = unit->GetChildren();
    engine::Transform* aside = unit->transform()->parent();
    for (const auto& child : children)
        if (Unit* held = child.Get())
            held->transform()->SetParent(aside, true);
    unit->SetAndUpdate_GridRect(rect);
    for (const auto& child : children)
        if (Unit* held = child.Get())
            held->transform()->SetParent(unit->parentNode(), true);
    layers->SetUnit(unit);
    WorldGrid::ResetCursorMoved();
}

void LdEditCommandManager::ExcutePosChanged(int32_t uid, engine::Vector2Int pos, bool dataOnly) {
    Unit* unit = FindUnit(uid);
    if (!unit)
        return;
    LayerGridManager* layers = tool->layerManager.Get();
    unit->SetHoverHighLight(false);
    layers->RemoveUnit(unit);
    // In a recorded move the parent's command moves the objects, and the children's commands only
    // bring their stored rectangles into line. Moving a child's object here as well would shift it
    // twice.
    if (dataOnly)
        unit->MoveGridRectTo(pos);
    else
        unit->MoveAndUpdate_GridRectTo(pos);
    layers->SetUnit(unit);
    WorldGrid::ResetCursorMoved();
    unit->SetHoverHighLight(true);
}

// Sets the whole list at once. A uid that is 0, gone or no trigger target is left out and the rest
// close up: [3, 0, 8] is applied as 3 and 8.
void LdEditCommandManager::ExcuteRefDrag(int32_t uid, const std::vector<int32_t>& targets) {
    Unit* unit = FindUnit(uid);
    if (!unit)
        return;
    auto* role = dynamic_cast<ITriggerSourceUnit*>(unit);
    if (TriggerSource* source = role ? role->TriggerSource() : nullptr) {
        const std::vector<int32_t> before = TargetUids(*unit);
        std::vector<TriggerTarget*> list;
        list.reserve(targets.size());
        for (int32_t target : targets) {
            auto* targetRole = dynamic_cast<ITriggerTargetUnit*>(FindUnit(target));
            if (TriggerTarget* component = targetRole ? targetRole->TriggerTarget() : nullptr)
                list.push_back(component);
        }
        source->SetTargets(list);
        // The list is read from the unit again, so the trace shows what was really set and not
        // what was asked for.
        LinkTrace::Targets(uid, before, TargetUids(*unit));
    }
    engine::Dispatch(this, LDEvent::RefreshUnitEditMenu);
}

void LdEditCommandManager::ExcuteParentRefDrag(int32_t uid, int32_t targetUid) {
    Unit* unit = FindUnit(uid);
    if (!unit)
        return;
    // Uid 0 detaches the unit. A parent that cannot be found leaves the present one in place, and
    // the trace below reports whichever parent the unit then has.
    if (targetUid == 0)
        unit->SetParent(nullptr);
    else if (Unit* parent = FindUnit(targetUid))
        unit->SetParent(parent);
    LinkTrace::Parent(uid, unit->haveParent() ? unit->unitData.parentUid : 0);
    engine::Dispatch(this, LDEvent::RefreshUnitEditMenu);
}

void LdEditCommandManager::ExcuteToggleButton(int32_t uid, const std::string& toggleKey, int newIndex) {
    Unit* unit = FindUnit(uid);
    if (!unit)
        return;
    unit->ToggleState(toggleKey, newIndex);
    engine::Dispatch(this, LDEvent::RefreshUnitEditMenu);
}

void LdEditCommandManager::ExcuteMoveSplineHead(int32_t uid, const std::vector<GridRect>& list) {
    // The cast gives null both for a missing unit and for one that is no spline, so one check
    // covers both.
    auto* spline = dynamic_cast<SplineBaseUnit*>(FindUnit(uid));
    if (!spline)
        return;
    LayerGridManager* layers = tool->layerManager.Get();
    spline->SetHoverHighLight(false);
    layers->RemoveUnit(spline);
    spline->SetCoordinateList(list);
    // The curve is updated from the unit's own list, so the new coordinates have to be set first.
    spline->UpdateSpline(spline->coordinateList);
    layers->SetUnit(spline);
    spline->SetHoverHighLight(true);
}

void LdEditCommandManager::ExcuteVector3Data(int32_t uid,
                                             const std::optional<std::vector<engine::Vector3>>& data) {
    // The unit gets a fresh vector on each replay, so editing it in place does not reach the
    // stored data. No data clears the unit's list.
    if (Unit* unit = FindUnit(uid))
        unit->SetVec3s(data ? std::make_shared<std::vector<engine::Vector3>>(*data) : nullptr);
}

void LdEditCommandManager::ExcutePropertyData(int32_t uid, const std::string& key, const std::string& data,
                                              const std::shared_ptr<UnitStringDict>* texts) {
    Unit* unit = FindUnit(uid);
    if (!unit)
        return;
    // The property is set before the texts are put back, because setting it can leave a text entry
    // behind. In the other order, an undo could bring back an entry that was not there before the
    // edit.
    unit->SetProperty(key, data);
    // A copy: the history never shares a container with a unit.
    if (texts)
        unit->unitData.stringDict = *texts ? std::make_shared<UnitStringDict>(**texts) : nullptr;
}

// The table is built on the first call and returned by reference, so it has to be static. It names
// the member functions and not an object, which lets every instance use the same one. Of the
// recorders, those for resizing, target links, parent links and toggles can be reached by event.
const engine::ListenerTable& LdEditCommandManager::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LdEditCommandManager::OnUndoCommand>("Undo", {LDEvent::UndoCommand}),
        engine::On<&LdEditCommandManager::OnRedoCommand>("Redo", {LDEvent::RedoCommand}),
        engine::On<&LdEditCommandManager::OnThemeChanged>("OnThemeChanged", {LDEvent::ThemeChanged}),
        engine::On<&LdEditCommandManager::OnRecordGridRectChange>(
            "RecordGridRectChange", {LDEvent::CommandRecordRecordGridRectChange}),
        engine::On<&LdEditCommandManager::OnRecordRefDrag>("RecordRefDrag", {LDEvent::CommandRecordRefDrag}),
        engine::On<&LdEditCommandManager::OnRecordParentRefDrag>("RecordParentRefDrag",
                                                                 {LDEvent::CommandRecordParentRefDrag}),
        engine::On<&LdEditCommandManager::OnRecordToggleButton>("RecordToggleButton",
                                                                {LDEvent::CommandRecordToggleButton}),
    };
    return table;
}
