/*
 * Runs a repeating task while a level is being edited; each pulse looks for the room that holds
 * the centre of the view and hands it to SetNewBoundsUnit, which moves the highlight. The result,
 * currentBoundsUnit, is what the single safe rectangle, the check point query and the wall builder
 * work from, so they answer for the last pulse and not for the view at this instant. The display
 * mode is separate, static state: changing it touches no room until UpdateSafeRectVisible runs.
 * Without a tool control or its layer manager there are no rooms, and the room methods do nothing.
 */
#include "game/flow/editor/LdCameraBoundsControl.h"

#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/CameraBoundsUnit.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGrid.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPointUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitData.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/Transform.h"
#include "game/services/VeskSave.h"

#include <memory>

// The two lists mirror each other: the ways into play stop the pulse, and loading or creating a
// level or leaving play starts it.
const engine::ListenerTable& LdCameraBoundsControl::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LdCameraBoundsControl::OnActivate>(
            "OnActivate", {LDEvent::LoadLevel, LDEvent::CreateLevel, LDEvent::ExitPlayLevel,
                           MDEvent::ActiveCameraBoundsControl}),
        engine::On<&LdCameraBoundsControl::OnDeActivate>(
            "OnDeActivate", {LDEvent::ExitEditLevel, LDEvent::PlayLevel, LDEvent::CartPlay,
                             LDEvent::CartPlayWithFilter, LDEvent::PlayCartLevel, LDEvent::PlayLastCartLevel,
                             LDEvent::PlayNextCartLevel, MDEvent::DeActiveCameraBoundsControl}),
        engine::On<&LdCameraBoundsControl::OnCreateUnit>("OnCreateUnit", {LDEvent::CreateUnit}),
        engine::On<&LdCameraBoundsControl::OnPreProcessOnSnapshot>("OnPreProcessOnSnapshot",
                                                                   {LDEvent::PreProcessOnSnapshot}),
        engine::On<&LdCameraBoundsControl::OnPostProcessOnSnapshot>("OnPostProcessOnSnapshot",
                                                                    {LDEvent::PostProcessOnSnapshot}),
        engine::On<&LdCameraBoundsControl::UpdateSafeRectVisible>("UpdateSafeRectVisible",
                                                                  {LDEvent::UpdateSafeRectVisible}),
        engine::On<&LdCameraBoundsControl::OnFireLdQuickAction>("OnFireLdQuickAction",
                                                                {LDEvent::FireLdQuickAction}),
    };
    return table;
}

void LdCameraBoundsControl::LoadSetting() {
    // ONE is the value for a store that holds no mode yet.
    showType = VeskSave::Load<int>(SAFE_RECT_VISIBLE, ONE);
}

void LdCameraBoundsControl::SaveSetting() {
    VeskSave::Save<int>(SAFE_RECT_VISIBLE, showType);
}

void LdCameraBoundsControl::NextSetting() {
    showType = showType == NONE ? ONE : showType == ONE ? ALL : NONE;
    SaveSetting();
}

void LdCameraBoundsControl::Start() {
    LoadSetting();
}

// Collects the rooms first, so that callers change them after the walk over the layer has ended.
// The pointers are meant for immediate use, not for keeping.
std::vector<CameraBoundsUnit*> LdCameraBoundsControl::Rooms() const {
    std::vector<CameraBoundsUnit*> rooms;
    const LdToolControl* control = toolControl.Get();
    LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    if (!layers)
        return rooms;
    layers->ProcessUnits<CameraBoundsUnit>(UnitType::CameraBounds,
                                           [&](CameraBoundsUnit& room) { rooms.push_back(&room); });
    return rooms;
}

void LdCameraBoundsControl::OnActivate() {
    // In other game modes the event is ignored, and a loop that is already running is left as it
    // is.
    if (GameLauncher::GameMode != GameMode::LdEditLevel && GameLauncher::GameMode != GameMode::LdPlayLevel)
        return;
    // The old token is cancelled before a new one is taken, so repeated load events leave one loop
    // running and not several.
    GameUtil::CancelToken(this, periodTask);
    const engine::CancellationToken token = GameUtil::GetToken(this, periodTask);
    // Drops the room of the level edited before; the next pulse picks one afresh.
    Clear();
    GameUtil::Run(PulseLoop(token));
}

engine::Task<void> LdCameraBoundsControl::PulseLoop(engine::CancellationToken token) {
    // Ends when the token is cancelled: its waits then end the task.
    for (;;) {
        // Waiting a frame first puts the first pulse after the activating event. The period is
        // thus pulseGap plus the wait for a frame, a little over 0.5 s with the default.
        co_await GameUtil::WaitForNextFrame(this, token);
        Pulse();
        co_await GameUtil::TaskDelay(pulseGap, token);
    }
}

// Stops the pulse but keeps currentBoundsUnit, so GetCurrentBoundsCheckPoint can still answer
// during the play test.
void LdCameraBoundsControl::OnDeActivate() {
    ResetTask();
}

void LdCameraBoundsControl::ResetTask() {
    GameUtil::CancelToken(this, periodTask);
    GameUtil::GetToken(this, periodTask);
}

void LdCameraBoundsControl::Clear() {
    if (CameraBoundsUnit* room = currentBoundsUnit.Get())
        room->SetBoundsHighlight(false);
    currentBoundsUnit = nullptr;
}

void LdCameraBoundsControl::Pulse() {
    const engine::Vector3 centre = WorldGrid::ScreenMidPointToWorldPos();
    CameraBoundsUnit* candidate = nullptr;
    pulseRooms_.clear();
    const LdToolControl* control = toolControl.Get();
    if (LayerGridManager* layers = control ? control->layerManager.Get() : nullptr)
        layers->GetLayerGrid(UnitType::CameraBounds).ProcessAllUnits([this](Unit& unit) {
            // The type test spares other units the cast, and the cast must still succeed before a
            // unit counts as a room.
            if (unit.type == UnitType::CameraBounds)
                if (auto* room = dynamic_cast<CameraBoundsUnit*>(&unit))
                    pulseRooms_.push_back(room);
        });
    for (CameraBoundsUnit* room : pulseRooms_) {
        const CameraBounds* bounds = room->cameraBounds.Get();
        // Where rooms overlap, the first one in the grid's order wins, so the choice stays the
        // same from pulse to pulse while that order and the view do.
        if (bounds && bounds->IsInBounds(centre)) {
            candidate = room;
            break;
        }
    }
    // With the centre outside every room this passes null, which takes the highlight off the old
    // room.
    SetNewBoundsUnit(candidate);
}

void LdCameraBoundsControl::SetNewBoundsUnit(CameraBoundsUnit* room) {
    CameraBoundsUnit* old = currentBoundsUnit.Get();
    // Most pulses of a resting view end here. A change of display mode is therefore not picked up
    // by the pulse but by UpdateSafeRectVisible.
    if (room == old)
        return;
    if (old)
        old->SetBoundsHighlight(false);
    if (room)
        room->SetBoundsHighlight(true);
    // Only in this mode does a safe rectangle depend on which room is current; in the others a
    // change of room leaves them alone.
    if (ShouldShowOneSafeRect()) {
        if (old)
            old->SetSafeRectEditorVisible(false);
        if (room)
            room->SetSafeRectEditorVisible(true);
    }
    currentBoundsUnit = room;
}

// Only ALL needs this step: in ONE a new room gets its rectangle when a pulse makes it current,
// and in NONE it gets none.
void LdCameraBoundsControl::OnCreateUnit(Unit* unit) {
    if (auto* room = dynamic_cast<CameraBoundsUnit*>(unit); room && ShouldShowAllSafeRect())
        room->SetSafeRectEditorVisible(true);
}

void LdCameraBoundsControl::OnPreProcessOnSnapshot() {
    for (CameraBoundsUnit* room : Rooms())
        room->SetSafeRectEditorVisible(false);
    // Only the highlight goes; currentBoundsUnit stays, so that the step after the snapshot can
    // light the same room again.
    if (CameraBoundsUnit* room = currentBoundsUnit.Get())
        room->SetBoundsHighlight(false);
}

void LdCameraBoundsControl::OnPostProcessOnSnapshot() {
    for (CameraBoundsUnit* room : Rooms())
        room->SetSafeRectEditorVisible(true);
    if (CameraBoundsUnit* room = currentBoundsUnit.Get())
        room->SetBoundsHighlight(true);
}

// A mode beyond ALL matches no branch and leaves the rooms as they are.
void LdCameraBoundsControl::UpdateSafeRectVisible() {
    if (ShouldHideAllSafeRect())
        HideAllSafeRect();
    else if (ShouldShowOneSafeRect())
        ShowOneSafeRect();
    else if (ShouldShowAllSafeRect())
        ShowAllSafeRect();
}

void LdCameraBoundsControl::HideAllSafeRect() {
    for (CameraBoundsUnit* room : Rooms())
        room->SetSafeRectEditorVisible(false);
}

void LdCameraBoundsControl::ShowOneSafeRect() {
    const CameraBoundsUnit* current = currentBoundsUnit.Get();
    // With no current room the comparison fails for each room, so all rectangles are hidden.
    for (CameraBoundsUnit* room : Rooms())
        room->SetSafeRectEditorVisible(room == current);
}

void LdCameraBoundsControl::ShowAllSafeRect() {
    for (CameraBoundsUnit* room : Rooms())
        room->SetSafeRectEditorVisible(true);
}

std::vector<PlayerCheckPoint*> LdCameraBoundsControl::GetCurrentBoundsCheckPoint() const {
    std::vector<PlayerCheckPoint*> points;
    const CameraBoundsUnit* room = currentBoundsUnit.Get();
    const CameraBounds* bounds = room ? room->cameraBounds.Get() : nullptr;
    const LdToolControl* control = toolControl.Get();
    LayerGridManager* layers = control ? control->layerManager.Get() : nullptr;
    if (!bounds || !layers)
        return points;
    for (Unit* unit : layers->GetUnits(UnitType::PlayerCheckPoint)) {
        auto* pointUnit = dynamic_cast<PlayerCheckPointUnit*>(unit);
        PlayerCheckPoint* point = pointUnit ? pointUnit->checkPoint.Get() : nullptr;
        // A check point belongs to the room if its unit's position lies within the bounds; units
        // without a check point are passed over.
        if (point && bounds->IsInBounds(unit->transform()->position()))
            points.push_back(point);
    }
    return points;
}

void LdCameraBoundsControl::OnFireLdQuickAction(std::string key) {
    // The event carries the actions of the whole editor, so other keys are ignored.
    if (key == BUILD_WALL_ACTION)
        BuildWallOnCurrentBounds();
}

// For a rect from (0, 0) to (19, 9), with walls of 10 and padding 2, the left wall spans (-10,
// -10) to (2, 19), the right (17, -10) to (29, 19), the top (3, 7) to (16, 19) and the bottom (3,
// -10) to (16, 2). The padding makes the walls reach into the room.
void LdCameraBoundsControl::BuildWallOnCurrentBounds() {
    const CameraBoundsUnit* room = currentBoundsUnit.Get();
    if (!room)
        return;
    const GridRect rect = room->gridRect();
    const int W = vertialWallWdith, H = horizonWallHeight, P = wallPadding;
    const int minX = rect.minX(), minY = rect.minY(), maxX = rect.maxX(), maxY = rect.maxY();
    LdToolControl* control = toolControl.Get();
    LdEditCommandManager* commander = control ? control->commander.Get() : nullptr;
    // Open and close must stay paired, so no return may come between them. Without a command
    // manager the walls are built but not recorded.
    if (commander)
        commander->RecordBatchOpen();
    BuildWall({minX - W, minY - H}, {minX + P, maxY + H});
    BuildWall({maxX - P, minY - H}, {maxX + W, maxY + H});
    // The side walls take the corners. The +1 and -1 start and end this wall next to them, at 3
    // and 16 in the example, so the pieces do not overlap. Start stays at or before end only while
    // maxX - minX is at least 2P + 2, which is 6 with padding 2.
    BuildWall({minX + P + 1, maxY - P}, {maxX - P - 1, maxY + H});
    BuildWall({minX + P + 1, minY - H}, {maxX - P - 1, minY + P});
    if (commander)
        commander->RecordBatchClose();
}

void LdCameraBoundsControl::BuildWall(engine::Vector2Int start, engine::Vector2Int end) {
    LdToolControl* control = toolControl.Get();
    LdDataControl* data = control ? control->dataControl.Get() : nullptr;
    if (!data)
        return;
    UnitData record;
    // Never 0 and never a uid the level holds: the links and the next save stay whole.
    record.uid = Unit::NewUid();
    record.parentUid = 0;
    record.type = UnitType::Wall;
    record.gridRect = GridRect(start, end);
    // Made anew for each wall, because copies of a record share the dictionary through this
    // pointer.
    record.intDict = std::make_shared<UnitIntDict>();
    (*record.intDict)[Unit::TOGGLE_VISUAL] = 1;
    // The level and the history get the same record, so both know the wall by the same uid.
    data->LoadFromUnitData(record);
    if (LdEditCommandManager* commander = control->commander.Get())
        commander->RecordInstantiate(record);
}
