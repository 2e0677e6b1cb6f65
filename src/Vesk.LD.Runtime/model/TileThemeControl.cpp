/*
 * Stands between units that change their tiles and the manager that writes the tile map. In normal
 * running the static calls record changes per uid in the instance, and Update, play start or
 * UpdateNow carries them out later; while a level loads for the game they go straight to the
 * manager instead. Recording and flushing share three maps: removals, writes and units to refresh.
 * A flush empties them before writing, and removals come before writes so that moved tiles
 * survive.
 */
#include "Vesk.LD.Runtime/model/TileThemeControl.h"

#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/physics2d/CompositeCollider2D.h"

#include <fmt/format.h>

#include <vector>

engine::Ref<TileThemeControl> TileThemeControl::instance;

namespace {

const bool kReset = engine::StaticReset::Register([] { TileThemeControl::instance = nullptr; });

bool LoadingForGame() {
    return GameLauncher::GameMode == GameMode::UeLoadLevel;
}

// The manager of the first control in the scene, for the writes that bypass the batching. A level's
// bake writes every wall in one frame: the search is made once per frame, not once per wall.
TileThemeManager* FirstManager() {
    static engine::Ref<TileThemeControl> found;
    static int64_t foundFrame = -1;
    const int64_t frame = engine::Time::frameCount();
    // An empty reference forces a new search even within the same frame, so a control destroyed
    // meanwhile is not used.
    if (frame != foundFrame || !found) {
        found = engine::GameObject::FindObjectOfType<TileThemeControl>();
        foundFrame = frame;
    }
    TileThemeControl* control = found.Get();
    return control ? control->manager.Get() : nullptr;
}

} // namespace

void TileThemeControl::SetTiles(int32_t uid, UnitType type, const BoundsInt& box) {
    if (LoadingForGame()) {
        // The uid plays no part here, since nothing is queued that a later call could replace.
        if (TileThemeManager* target = FirstManager())
            target->SetTiles(type, box);
        return;
    }
    if (TileThemeControl* control = instance.Get())
        control->_SetTiles(uid, type, box);
}

void TileThemeControl::RemoveTiles(int32_t uid, const BoundsInt& box) {
    if (LoadingForGame()) {
        if (TileThemeManager* target = FirstManager())
            target->RemoveTiles(box);
        return;
    }
    if (TileThemeControl* control = instance.Get())
        control->_RemoveTiles(uid, box);
}

void TileThemeControl::UpdateGridRect(const GridRect& rect) {
    if (LoadingForGame())
        return;
    if (TileThemeControl* control = instance.Get())
        control->_UpdateGridRect(rect);
}

void TileThemeControl::_SetTiles(int32_t uid, UnitType type, const BoundsInt& box) {
    // One write is kept per uid and the latest wins. A pending removal stays, because the old box
    // still has to be erased.
    appendDict.insert_or_assign(uid, TileChangeCommand{box, type});
}

void TileThemeControl::_RemoveTiles(int32_t uid, const BoundsInt& box) {
    // The first removal since the flush is the box the tiles were really written over.
    if (!removeDict.contains(uid))
        removeDict.insert_or_assign(uid, TileChangeCommand{box, UnitType::None});
    appendDict.erase(uid);
}

void TileThemeControl::_UpdateGridRect(const GridRect& rect) {
    LdToolControl* tool = ldTool.Get();
    LayerGridManager* layers = tool ? tool->layerManager.Get() : nullptr;
    if (!layers)
        return;
    layers->ProcessAllUnits(rect, [this](Unit& unit) {
        // Keyed by instance id, so a unit touched by several changed rects is refreshed once per
        // flush.
        if (unit.inTileMode)
            updateUnits.insert_or_assign(unit.GetInstanceID(), engine::Ref<Unit>(&unit));
    });
}

void TileThemeControl::UpdateByCommands() {
    // The refresh runs first, so that changes it records in the other two maps join this same
    // flush. Taking the units out beforehand means any collected during the loop wait for the next
    // flush instead of altering the map being walked.
    auto refresh = std::move(updateUnits);
    updateUnits.clear();
    for (const auto& [id, ref] : refresh) {
        // A unit may have left tile mode since it was collected; its tiles must not come back.
        if (Unit* unit = ref.Get(); unit && unit->inTileMode)
            unit->RefreshTiles();
    }
    TileThemeManager* target = manager.Get();
    // Both maps are emptied before the manager is checked, so without a manager the pending
    // changes are dropped, not kept.
    auto removals = std::move(removeDict);
    removeDict.clear();
    auto writes = std::move(appendDict);
    appendDict.clear();
    if (!target)
        return;
    // All removals precede all writes. If one unit leaves cells 0 to 1 while another takes cells 1
    // to 2, the opposite order would erase cell 1 just after it was filled.
    for (const auto& [uid, command] : removals)
        target->RemoveTiles(command.bounds);
    for (const auto& [uid, command] : writes)
        target->SetTiles(command.unitType, command.bounds);
}

void TileThemeControl::Update() {
    if (shouldCheckUpdate && engine::Time::time() > updateTileTime) {
        // The next flush is timed from now, not from the missed due time, so a long frame leads to
        // one flush and no backlog.
        updateTileTime = engine::Time::time() + upadateGap;
        UpdateByCommands();
    }
}

void TileThemeControl::SetEditMode(bool on) {
    shouldCheckUpdate = on;
    // Leaving edit mode wipes the tile map as well as the queues.
    if (!on)
        Clear();
}

void TileThemeControl::SetPlayMode(bool on) {
    shouldCheckUpdate = !on;
    if (on) {
        // Periodic flushing has just been switched off, so the pending changes are written here,
        // before the colliders are rebuilt from the tiles.
        UpdateByCommands();
        ReGenerateColliders();
    }
}

void TileThemeControl::Clear() {
    if (TileThemeManager* target = manager.Get())
        target->ClearAll();
    removeDict.clear();
    appendDict.clear();
    updateUnits.clear();
}

engine::Task<void> TileThemeControl::UpdateNow() {
    removeDict.clear();
    // Taken out at the start: writes recorded during the waits stay pending for the next flush.
    std::vector<TileChangeCommand> writes;
    writes.reserve(appendDict.size());
    for (const auto& entry : appendDict)
        writes.push_back(entry.second);
    appendDict.clear();
    const int total = static_cast<int>(writes.size());
    if (total == 0)
        co_return;
    // Held as a reference and looked up again after each wait, since the notice may be gone by
    // then; without a notice service the writes still go on.
    engine::Ref<DrawTextObject> notice = TextNotification::Show(fmt::format(LOAD_TILE, 0, total));
    for (int i = 0; i < total; ++i) {
        if (TileThemeManager* target = manager.Get())
            target->SetTiles(writes[static_cast<std::size_t>(i)].unitType,
                             writes[static_cast<std::size_t>(i)].bounds);
        if (DrawTextObject* shown = notice.Get())
            shown->SetText(fmt::format(LOAD_TILE, i + 1, total));
        // Ten writes go out as indexes 0 to 4, 5 to 8 and 9, with a wait after index 4 and another
        // after index 8.
        if (i > 0 && i % static_cast<int>(LOAD_TILE_PER_FRAME) == 0)
            co_await GameUtil::WaitForNextFrame(this);
    }
    if (DrawTextObject* shown = notice.Get())
        shown->SetText(fmt::format(LOAD_TILE_END, total));
}

void TileThemeControl::OnThemeChanged() {
    LdToolControl* tool = ldTool.Get();
    LayerGridManager* layers = tool ? tool->layerManager.Get() : nullptr;
    if (!layers)
        return;
    layers->ProcessAllUnits([](Unit& unit) { unit.OnThemeChanged(); });
}

void TileThemeControl::ReGenerateColliders() {
    for (engine::phys2d::CompositeCollider2D* composite :
         GetComponentsInChildren<engine::phys2d::CompositeCollider2D>(true))
        composite->GenerateGeometry();
}

void TileThemeControl::Awake() {
    (void)kReset;
    if (TileThemeControl* older = instance.Get(); older && older != this)
        engine::Destroy(older);
    instance = this;
}

const engine::ListenerTable& TileThemeControl::Listeners() const {
    // Built on the first call and shared by all instances, so it must hold nothing that belongs to
    // one object.
    static const engine::ListenerTable table{
        engine::On<&TileThemeControl::OnThemeChanged>("OnThemeChanged", {LDEvent::ThemeChanged}),
    };
    return table;
}
