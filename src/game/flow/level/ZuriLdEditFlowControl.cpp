/*
 * Keeps the two player units and the rooms in step as the editor moves between browsing, loading,
 * creating and play testing. Lookups ask the player manager when there is one and otherwise use
 * the unit references held here. Entering edit mode turns player input off and starting a play
 * test turns it on again, after which the rooms are linked and then initialised. Units that
 * receive new data or start cells go through one placing step, which registers them in the grid
 * before resetting their state.
 */
#include "game/flow/level/ZuriLdEditFlowControl.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/library/map/MdDataManager.h"
#include "Vesk.LD.Runtime/model/CameraBoundsUnit.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriAbilitySettingManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/flow/editor/LdCameraBoundsControl.h"
#include "game/gadgets/CameraBoundsManager.h"
#include "game/gadgets/players/PlayerUnit.h"

// A manager's answer is final, even when it is null: the unit held here is used just when there is
// no manager. The cast gives null if that unit is of another class.
PlayerZuriUnit* ZuriLdEditFlowControl::mainPlayerUnit() const {
    const ZuriPlayerManager* players = playerManager.Get();
    return players ? players->mainPlayerUnit.Get() : dynamic_cast<PlayerZuriUnit*>(kittyUnit.Get());
}

PlayerToastUnit* ZuriLdEditFlowControl::toastPlayerUnit() const {
    const ZuriPlayerManager* players = playerManager.Get();
    return players ? players->toastPlayerUnit.Get() : dynamic_cast<PlayerToastUnit*>(toastUnit.Get());
}

PlayerZuri* ZuriLdEditFlowControl::playerZuri() const {
    const PlayerZuriUnit* unit = mainPlayerUnit();
    return unit ? unit->playerZuri.Get() : nullptr;
}

PlayerToast* ZuriLdEditFlowControl::playerToast() const {
    const PlayerToastUnit* unit = toastPlayerUnit();
    return unit ? unit->playerToast.Get() : nullptr;
}

// May return null. The grid set on this object wins over the tool's, which serves scenes where
// none was set.
LayerGridManager* ZuriLdEditFlowControl::Layers() const {
    if (LayerGridManager* layers = layerGridManager.Get())
        return layers;
    const LdToolControl* control = tool.Get();
    return control ? control->layerManager.Get() : nullptr;
}

void ZuriLdEditFlowControl::Start() {
    // Start returns at the first wait in StartUp, so nothing that runs after it may count on the
    // units being initialised yet.
    GameUtil::Run(StartUp());
}

engine::Task<void> ZuriLdEditFlowControl::StartUp() {
    // Every component of the editor scene has woken and started by then.
    co_await GameUtil::WaitForNextFrame(this);
    // The mode is read after the wait, so a mode set during the first frame still counts.
    if (GameLauncher::GameMode != GameMode::LdBrowse)
        co_return;
    for (Unit* unit : {kittyUnit.Get(), toastUnit.Get()}) {
        if (!unit)
            continue;
        // Data first, then the mode: the unit needs its data in place before it is switched to its
        // editing state.
        unit->InitUnitData();
        unit->SetPlayMode(false);
    }
    OnEnterEditMode();
    if (const ZuriPlayerManager* players = playerManager.Get())
        if (ZuriAbilitySettingManager* abilities = players->abilityManager.Get())
            abilities->ApplyDataToCharacter();
}

void ZuriLdEditFlowControl::OnEnterEditMode() {
    if (ZuriPlayerManager* players = playerManager.Get())
        players->SetInputActive(false);
}

// Chooses the start of a play test. If several points of one kind are found, the last in the list
// wins: with toast points A and B, the toast gets B. A kind with no point leaves that player's
// present check point as it was.
void ZuriLdEditFlowControl::OnPlayLevelPreProcess() {
    const LdCameraBoundsControl* control = boundsControl.Get();
    if (!control)
        return;
    PlayerCheckPoint* toastPoint = nullptr;
    PlayerCheckPoint* catPoint = nullptr;
    for (PlayerCheckPoint* point : control->GetCurrentBoundsCheckPoint()) {
        if (point->IsToast())
            toastPoint = point;
        else if (point->IsKitty() || point->IsZuri())
            catPoint = point;
    }
    if (toastPoint)
        if (PlayerToast* toast = playerToast())
            toast->CheckPoint = toastPoint;
    if (catPoint)
        if (PlayerZuri* cat = playerZuri())
            cat->CheckPoint = catPoint;
}

void ZuriLdEditFlowControl::OnPlayLevel() {
    // Without a loaded level the dialogs take their keys unprefixed; the map that names the level is
    // the browsed folder's.
    const LdToolControl* control = tool.Get();
    const LdDataControl* data = control ? control->dataControl.Get() : nullptr;
    const LevelData* level = data ? data->loadedLevelData.get() : nullptr;
    LevelKey = level ? MdDataManager::GetLevelDialogPrefix(LdDataManager::ReadingFolderPath, level->uid)
                     : std::string();
    if (ZuriPlayerManager* players = playerManager.Get())
        players->SetInputActive(true);
    // Rooms get their check points and hints before the bounds manager's Init, so that Init meets
    // rooms that are already linked.
    if (LayerGridManager* layers = Layers())
        OnPlayLevelPostProcess(*layers);
    if (CameraBoundsManager* rooms = boundsManager.Get())
        rooms->Init();
}

void ZuriLdEditFlowControl::PlayerEnterPlayMode() {
    // This guard must match the one in PlayerExitPlayMode, or the manager would be told to leave a
    // play mode it was not told to enter, or the reverse.
    if (GameLauncher::GameMode == GameMode::UeLoadLevel)
        return;
    if (ZuriPlayerManager* players = playerManager.Get())
        players->EnterPlayMode(false);
}

void ZuriLdEditFlowControl::PlayerExitPlayMode() {
    if (GameLauncher::GameMode == GameMode::UeLoadLevel)
        return;
    if (ZuriPlayerManager* players = playerManager.Get())
        players->ExitPlayMode();
}

void ZuriLdEditFlowControl::PostLoadLevelProcess() {
    // Sends the state the cat has now, so listeners are brought into line after a load without the
    // cat itself changing.
    if (const PlayerZuri* cat = playerZuri())
        GameUtil::Dispatch(this, GameEvent::PlayerSetAssembleState, cat->IsAssembled);
}

void ZuriLdEditFlowControl::UpdateToastPlayerState() {
    if (PlayerToastUnit* unit = toastPlayerUnit())
        unit->UpdateCrossMarkVisible();
}

void ZuriLdEditFlowControl::UpdateByUnitData(UnitData record) {
    // Records of other unit types end at the null check below, as does a record whose player unit
    // is missing.
    Unit* unit = nullptr;
    if (record.type == UnitType::PlayerKitty)
        unit = kittyUnit.Get();
    else if (record.type == UnitType::PlayerToast)
        unit = toastUnit.Get();
    if (!unit)
        return;
    // The record goes in before placing, so the grid registers the unit with its new data and not
    // the old.
    unit->SetUnitData(record);
    Place(*unit);
}

void ZuriLdEditFlowControl::OnCreateLevel() {
    if (Unit* kitty = kittyUnit.Get()) {
        kitty->InitUnitData();
        // The cells are (46,50) for the cat and (54,50) for the toast: the same row, eight columns
        // apart. The move has to precede placing for the same reason as a loaded record.
        kitty->MoveAndUpdate_GridRectTo(KITTY_START_CELL);
        Place(*kitty);
    }
    if (Unit* toast = toastUnit.Get()) {
        toast->InitUnitData();
        toast->MoveAndUpdate_GridRectTo(TOAST_START_CELL);
        Place(*toast);
    }
}

// Uses this object's own grid alone, without the fallback in Layers. Without that grid the unit is
// still reset.
void ZuriLdEditFlowControl::Place(Unit& unit) {
    if (LayerGridManager* grid = layerGridManager.Get())
        grid->SetUnit(&unit);
    unit.ResetState();
}

void ZuriLdEditFlowControl::OnPlayLevelPostProcess(LayerGridManager& layers) {
    std::vector<Unit*> checkPoints = layers.GetUnits(UnitType::PlayerCheckPoint);
    const std::vector<Unit*> clonePoints = layers.GetUnits(UnitType::ToastCloneCheckPoint);
    // Two check points and one clone point make a list of three with the clone last, and each room
    // then searches that one list.
    checkPoints.insert(checkPoints.end(), clonePoints.begin(), clonePoints.end());
    std::vector<Unit*> hints = layers.GetUnits(UnitType::HintSprite);
    layers.ProcessUnits<CameraBoundsUnit>(UnitType::CameraBounds, [&](CameraBoundsUnit& room) {
        room.SearchAndAssignCheckPoint(checkPoints);
        room.SearchAndAssignHint(hints);
    });
}
