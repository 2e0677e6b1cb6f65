/*
 * Keeps an editor unit in step with its data record, which holds the rectangle, toggles, strings,
 * points and parent uid. New, loaded and copied records all pass through SetUnitData, which
 * applies them in a fixed order and moves the object last. A toggle change is written to the
 * record before the hooks run. The plain rectangle methods change only the record, and
 * UpdateVisual brings the transform after it. Trigger links live in the TriggerSource and return
 * to the record as uids when it is saved.
 */
#include "Vesk.LD.Runtime/model/Unit.h"

#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/IMaterialThemeChanger.h"
#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGrid.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/TileThemeControl.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/UnitUtil.h"
#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

#include <algorithm>

// Draws uids until no grid manager knows the candidate. Zero is passed over because records use it
// for "no parent" and GetChildren reads it as no uid.
int32_t Unit::NewUid() {
    const auto managers = engine::GameObject::FindObjectsOfType<LayerGridManager>(true);
    for (;;) {
        const int32_t candidate = GameUtil::GenerateUID();
        if (candidate == 0)
            continue;
        Unit* holder = nullptr;
        const bool taken = std::any_of(managers.begin(), managers.end(), [&](LayerGridManager* manager) {
            return manager->TryGetUnit(candidate, holder);
        });
        if (!taken)
            return candidate;
    }
}

// False without an engine and also once it is shutting down; DestroyObject then destroys at once
// instead of through the running engine.
bool Unit::EngineIsPlaying() {
    const engine::Engine* current = engine::Engine::TryCurrent();
    return current && !current->shutDown();
}

// For example, 3 by 2 cells give (-1, -1), and a single cell gives (0, 0).
engine::Vector2Int Unit::centerOffset() const {
    // Integer division truncates toward zero, which is the rule here.
    return {-(gridRect().width() / 2), -(gridRect().height() / 2)};
}

engine::Transform* Unit::parentNode() const {
    return transform();
}

engine::Transform* Unit::lineRefNode() const {
    return transform();
}

// ---- Records ------------------------------------------------------------------------------------

void Unit::InitUnitData() {
    // The end cell belongs to the rectangle, so a size of (2, 3) runs from (0, 0) to (1, 2).
    InitUnitData(GridRect{{0, 0}, size - engine::Vector2Int{1, 1}});
}

void Unit::InitUnitData(const GridRect& rect) {
    UnitData record;
    record.uid = NewUid();
    record.parentUid = 0;
    record.type = type;
    record.gridRect = rect;
    InitIntegerData(record);
    InitVector3Data(record);
    InitStringsData(record);
    SetUnitData(record);
}

void Unit::InitIntegerData(UnitData& record) {
    record.intDict = defaultData ? defaultData->GetIntDict() : std::make_shared<UnitIntDict>();
    if (!menuData)
        return;
    // Gives each menu toggle an entry. try_emplace leaves a value from defaultData as it is, so 0
    // goes only to keys that are not there yet.
    for (const ToggleButtonData& toggle : menuData->toggleButtonData)
        record.intDict->try_emplace(toggle.key, 0);
}

// The order matters: the record is checked first, defaultData gets the toggle dictionary before
// its values reach the hooks, and tile mode and theme are settled before the visual is placed. An
// override of a load step can rely on unitData being the new record already.
void Unit::SetUnitData(const UnitData& record) {
    unitData = record;
    ValidateRawData();
    if (unitData.vector3s && !unitData.vector3s->empty())
        LoadVector3Data();
    if (defaultData)
        defaultData->GetModIntDict(unitData.intDict);
    if (unitData.intDict)
        LoadIntegerData();
    if (unitData.stringDict)
        LoadStringsData();
    // LoadIntegerData does this only when the record has the TOGGLE_VISUAL key; this call covers
    // records without it.
    DeterminedInTileMode();
    if (haveThemeVisual)
        MaterialThemeUpdate();
    UpdateVisual();
}

Unit* Unit::CopyUnitData(const UnitData& newData) {
    unitData.uid = NewUid();
    // Calibrating works on a copy, so the caller's record stays as it was.
    UnitData source = newData;
    source.gridRect.Calibrate();
    unitData.Copy(source);
    // The record is assigned to itself here; the call is made for the load steps that follow the
    // assignment.
    SetUnitData(unitData);
    return this;
}

// The copy is made from the template and then given this unit's record, so state kept outside the
// record is not carried over, apart from the object's name. Gives none without a template or when
// the new object has no Unit.
Unit* Unit::CloneUnit() {
    if (!sourceTemplate)
        return nullptr;
    engine::GameObject* copyObject = engine::Instantiate(*sourceTemplate, transform()->parent());
    copyObject->name = gameObject()->name;
    Unit* copy = copyObject->GetComponent<Unit>();
    if (!copy)
        return nullptr;
    // Passed on so that the copy can be cloned in turn.
    copy->sourceTemplate = sourceTemplate;
    copy->CopyUnitData(unitData);
    // Childable units that came with the template are destroyed, so the copy starts without them.
    copy->ProcessChildren([](Unit& child) { child.DestroyObject(); });
    return copy;
}

void Unit::LoadStringsData() {
    // Walks a copy, because a handler may write to the dictionary, and an insertion could
    // invalidate the loop.
    const UnitStringDict snapshot = *unitData.stringDict;
    for (const auto& [key, value] : snapshot)
        UpdateStringData(key, value);
}

// Runs the Set hooks but not the On hooks that ToggleState adds, so loading a direction turns the
// visual without starting the rotate or flip action. The loop walks a copy, as a hook may change
// the dictionary.
void Unit::LoadIntegerData() {
    const UnitIntDict snapshot = *unitData.intDict;
    for (const auto& [key, index] : snapshot) {
        SetToggleStateDataInternal(key, index);
        SetToggleStateData(key, index);
    }
}

// Links are edited in the TriggerSource, so the record's uids are brought up to date just before
// it is handed out.
UnitData Unit::CreateUnitDataForSaving() {
    if (auto* sourceUnit = GetComponent<ITriggerSourceUnit>())
        SaveRefs(sourceUnit->TriggerSource());
    return unitData;
}

void Unit::SaveRefs(TriggerSource* source) {
    // A source that has no list at all leaves the uids in the record untouched; this differs from
    // an empty list, which clears them.
    if (!source || !source->targets)
        return;
    // A list emptied by the editor is stored as none, as a source never linked is: an undo of its
    // first link gives back the bytes from before it.
    if (source->targets->empty()) {
        unitData.refUIDs = nullptr;
        return;
    }
    // Each slot keeps its position, with 0 where the target is gone or has no unit: A, a missing
    // target and C give A's uid, 0 and C's uid.
    auto refs = std::make_shared<std::vector<int32_t>>(source->targets->size(), 0);
    for (std::size_t i = 0; i < source->targets->size(); ++i) {
        TriggerTarget* target = (*source->targets)[i].Get();
        if (!target || !target->GetComponentInParent<ITriggerTargetUnit>(true))
            continue;
        if (Unit* unit = target->GetComponentInParent<Unit>(true))
            (*refs)[i] = unit->uid();
    }
    unitData.refUIDs = std::move(refs);
}

// ---- Toggles and properties ---------------------------------------------------------------------

int Unit::GetToggleState(const std::string& key) const {
    // A missing dictionary or key reads as 0, the same index that InitIntegerData gives a new
    // toggle.
    if (!unitData.intDict)
        return 0;
    auto it = unitData.intDict->find(key);
    return it == unitData.intDict->end() ? 0 : it->second;
}

int Unit::GetToggleState(int index) const {
    if (!menuData || index < 0 || index >= menuData->toggleCount())
        return 0;
    return GetToggleState(menuData->toggleButtonData[static_cast<std::size_t>(index)].key);
}

int Unit::FindToggleCount(const std::string& key) const {
    if (!menuData)
        return 0;
    for (const ToggleButtonData& toggle : menuData->toggleButtonData)
        if (toggle.key == key)
            return toggle.GetToggleCount();
    return 0;
}

// Steps to the next option and wraps: with four options 2 gives 3 and 3 gives 0. A key that is not
// in the menu has a count of 0, so the result is 0.
int Unit::GetNewToggleIndex(const std::string& key) const {
    const int next = GetToggleState(key) + 1;
    return next < FindToggleCount(key) ? next : 0;
}

// The record is written first because hooks read it back, as DeterminedInTileMode does through
// GetToggleState. The Set pair then applies the value and the On pair runs what belongs to a live
// change, each with the internal step before the overridable one.
void Unit::ToggleState(const std::string& key, int toggleIndex) {
    if (!unitData.intDict)
        unitData.intDict = std::make_shared<UnitIntDict>();
    unitData.intDict->insert_or_assign(key, toggleIndex);
    SetToggleStateDataInternal(key, toggleIndex);
    SetToggleStateData(key, toggleIndex);
    OnToggleStateInternal(key, toggleIndex);
    OnToggleState(key, toggleIndex);
}

void Unit::SetToggleStateDataInternal(const std::string& key, int toggleIndex) {
    if (key == TOGGLE_DIRECTION_4 || key == TOGGLE_DIRECTION_2) {
        // Kept in a local because SetParent(nullptr) clears parentUnit; without it the unit could
        // not be linked again after the turn.
        Unit* parent = parentUnit.Get();
        if (parent)
            SetParent(nullptr);
        if (auto* rotation = GetComponentInChildren<UnitVisualRotation>())
            rotation->transform()->SetLocalEulerAngles((*rotation)[toggleIndex]);
        if (parent)
            SetParent(parent);
    } else if (key == TOGGLE_VISUAL) {
        DeterminedInTileMode();
    }
}

// The Set step has already turned the visual or chosen the tile mode when this runs.
void Unit::OnToggleStateInternal(const std::string& key, int /*toggleIndex*/) {
    if (key == TOGGLE_DIRECTION_4)
        UnitUtil::DoRotateClockwise90Action(*this);
    else if (key == TOGGLE_DIRECTION_2)
        UnitUtil::DoFlipHVAction(*this);
    else if (key == TOGGLE_VISUAL)
        UpdateVisual();
}

// Advances a direction without the actions in UnitUtil or the SetToggleStateData and OnToggleState
// hooks, and turns the stored rectangle itself. For another key only the index and the internal
// Set step apply, and the method returns before the rectangle is checked or the object moved.
void Unit::QuickToggleDirection(const std::string& key) {
    int index = GetToggleState(key) + 1;
    if (index >= FindToggleCount(key))
        index = 0;
    // Records read from files may come without the dictionary.
    if (!unitData.intDict)
        unitData.intDict = std::make_shared<UnitIntDict>();
    unitData.intDict->insert_or_assign(key, index);
    SetToggleStateDataInternal(key, index);
    if (key == TOGGLE_DIRECTION_4)
        unitData.gridRect = unitData.gridRect.GetRotateClockwise90().Calibrate();
    else if (key == TOGGLE_DIRECTION_2)
        unitData.gridRect = unitData.gridRect.GetFlipHV().Calibrate();
    else
        return;
    ValidateGridRect();
    UpdateVisual();
}

std::string Unit::GetStringData(const std::string& key) const {
    if (!unitData.stringDict)
        return {};
    auto it = unitData.stringDict->find(key);
    return it == unitData.stringDict->end() ? std::string() : it->second;
}

// Stores the value only; UpdateStringData is not called, so a caller who needs the effect at once
// must see to it.
void Unit::SetStringData(const std::string& key, const std::string& value) {
    if (!unitData.stringDict)
        unitData.stringDict = std::make_shared<UnitStringDict>();
    unitData.stringDict->insert_or_assign(key, value);
}

// ---- Rectangle, visual and grid -----------------------------------------------------------------

void Unit::UpdateVisual() {
    const engine::Vector3 centre = gridRect().GetWorldPos();
    engine::Transform* own = transform();
    // Only x and y follow the rectangle; the object keeps its own depth.
    own->SetPosition({centre.x, centre.y, own->position().z});
}

// Changes the record alone. The object stays where it is until UpdateVisual, which
// MoveAndUpdate_GridRectTo calls for its callers.
void Unit::MoveGridRectBy(engine::Vector2Int offset) {
    unitData.gridRect.MoveByOffset(offset);
}

void Unit::OnPreSizeChange() {
    unitData.gridRect.Calibrate();
}

void Unit::AddToGrid(LayerGrid& grid) {
    grid.SetValue(*this);
}

void Unit::RemoveFromGrid(LayerGrid& grid) {
    grid.Remove(*this);
    // Tiles are drawn outside this object, so leaving the grid does not take them away by itself.
    if (inTileMode)
        RemoveOldTiles();
}

// The check comes before the visual update, so the object is placed by the rectangle as
// ValidateGridRect leaves it.
void Unit::SetAndUpdate_GridRect(const GridRect& rect) {
    SetGridRect(rect);
    ValidateGridRect();
    UpdateVisual();
}

void Unit::MoveGridRectTo(engine::Vector2Int start) {
    // Turned into an offset: from (2, 3) to (5, 1) the rectangle moves by (3, -2).
    MoveGridRectBy(start - gridRect().start);
}

void Unit::MoveAndUpdate_GridRectTo(engine::Vector2Int start) {
    MoveGridRectTo(start);
    UpdateVisual();
}

// With mirror the opposite edge gets the negated offset: when one edge moves by (1, 0), the other
// moves by (-1, 0), and the centre stays in place.
void Unit::ResizeByEdge(GridRectEdge edge, engine::Vector2Int offset, bool mirror) {
    unitData.gridRect.ResizeByEdge(edge, offset);
    if (mirror)
        unitData.gridRect.ResizeByEdge(GridRectEdgeExt::GetOpposite(edge), engine::Vector2Int{0, 0} - offset);
}

bool Unit::IsTooSmall() const {
    if (!checkMinSize)
        return false;
    // Short side is compared with short side and long with long, so a turned unit passes: for a
    // size of 2 by 3, 3 by 2 is enough, but 2 by 2 is too small because its long side is under 3.
    const int shortSide = std::min(gridRect().width(), gridRect().height());
    const int longSide = std::max(gridRect().width(), gridRect().height());
    return shortSide < std::min(size.x, size.y) || longSide < std::max(size.x, size.y);
}

void Unit::SetVisualSize(engine::Transform* visual, engine::Vector2Int cells) {
    visual->SetLocalScale({static_cast<float>(cells.x), static_cast<float>(cells.y), visual->localScale().z});
}

// Gives a separate list, so editing it doesn't touch the record until it is handed to SetVec3s.
std::shared_ptr<std::vector<engine::Vector3>> Unit::GetVec3sClone() const {
    if (!unitData.vector3s)
        return nullptr;
    return std::make_shared<std::vector<engine::Vector3>>(*unitData.vector3s);
}

// Takes over the given list without copying the points. LoadVector3Data runs even for a null or
// empty list, which SetUnitData skips, so it has to cope with both.
void Unit::SetVec3s(std::shared_ptr<std::vector<engine::Vector3>> points) {
    unitData.vector3s = std::move(points);
    LoadVector3Data();
}

// ---- Editor -------------------------------------------------------------------------------------

void Unit::DeleteEvent() {
    // Only announces the deletion; the object itself is removed by DestroyObject.
    GameUtil::Dispatch(this, LDEvent::DeleteUnit, this);
}

void Unit::DestroyObject() {
    // The tiles go first, while the uid and the remembered bounds can still be read.
    if (inTileMode)
        RemoveOldTiles();
    if (EngineIsPlaying())
        engine::Destroy(gameObject());
    else
        engine::DestroyImmediate(gameObject());
}

void Unit::SetHoverHighLight(bool on) {
    // Switching off does nothing here, so the cursor keeps its last selection until something else
    // changes it.
    if (!on)
        return;
    LdCursor::Select(gridRect());
    LdCursor::SetBorderValid(true);
}

// The drawn shape is keyed by uid, which is how switching off finds it. Draw may give none, and
// then there is no fade to set.
void Unit::SetHighLight(bool on) {
    if (!on) {
        ShapeRect::Remove(uid());
        return;
    }
    if (ShapeRectDesc* desc = ShapeRect::Draw(uid(), gridRect()))
        desc->SetFadeInOut(true);
}

void Unit::MarkDirty() {
    GameUtil::MarkDirty(this);
}

void Unit::Start() {
    if (GameLauncher::GameMode == GameMode::PlayLevel)
        OnStartContainer();
}

// The flag dontResetOnRespawn excludes a unit from both respawn steps, here and in
// EnterRespawnState. SetPlayMode ignores the flag, so entering or leaving play mode still reaches
// such a unit.
void Unit::ResetRespawnState() {
    if (!dontResetOnRespawn)
        ResetState();
}

void Unit::EnterRespawnState() {
    if (!dontResetOnRespawn)
        EnterPlayState();
}

void Unit::SetPlayMode(bool state) {
    if (state)
        EnterPlayState();
    else
        ResetState();
}

// ---- Parent and children ------------------------------------------------------------------------

void Unit::SetParent(Unit* parent) {
    if (parent) {
        // A record naming the unit itself or one of its own children as parent (a hand-made or
        // damaged file) is left unlinked, as the object tree could not hold it; the record keeps it.
        if (engine::Transform* node = parent->parentNode(); !node || node->IsChildOf(transform()))
            return;
        // The link is kept in three places that must agree: the reference, the uid in the record
        // and the object tree.
        parentUnit = parent;
        unitData.parentUid = parent->uid();
        transform()->SetParent(parent->parentNode(), true);
        return;
    }
    // Clears the reference and the record only. The transform is not moved here; that is left to
    // whoever handles the event.
    parentUnit = nullptr;
    unitData.parentUid = 0;
    GameUtil::Dispatch(this, LDEvent::SetUnitBackToLayer, this);
}

// The unit itself, a found unit with the same non-zero uid and units that are not childable become
// empty slots, so the length is not the number of children and callers must skip the empties.
std::vector<engine::Ref<Unit>> Unit::GetChildren() const {
    std::vector<engine::Ref<Unit>> result;
    for (Unit* found : GetComponentsInChildren<Unit>()) {
        const bool self = found == this || (uid() != 0 && found->uid() == uid());
        result.emplace_back(self || !found->childable ? nullptr : found);
    }
    return result;
}

// GetChildren returns its own list of references, so the callback may destroy or move children
// during the walk, as CloneUnit and SetChildrenToParent do.
void Unit::ProcessChildren(const std::function<void(Unit&)>& callback) const {
    for (const auto& child : GetChildren())
        if (Unit* unit = child.Get())
            callback(*unit);
}

bool Unit::HaveChild() const {
    for (const auto& child : GetChildren())
        if (child)
            return true;
    return false;
}

void Unit::SetChildrenToParent(engine::Transform* parent) {
    ProcessChildren([parent](Unit& child) { child.transform()->SetParent(parent, true); });
}

// ---- Themes and tiles ---------------------------------------------------------------------------

void Unit::DeterminedInTileMode() {
    // The default theme has no palette, so tile mode is off there whatever the toggle says; under
    // another theme the toggle must be at THEME.
    inTileMode =
        TileThemeManager::IsDefaultTheme() ? false : GetToggleState(std::string(TOGGLE_VISUAL)) == THEME;
}

void Unit::OnThemeChanged() {
    if (!haveThemeVisual)
        return;
    MaterialThemeUpdate();
    UpdateVisual();
}

void Unit::MaterialThemeUpdate() {
    // The children are searched on the first call only, so a changer added later is not switched.
    // They are held as component references, and one that is gone fails the cast below and is
    // skipped.
    if (!themeChangers_) {
        themeChangers_.emplace();
        for (IMaterialThemeChanger* changer : GetComponentsInChildren<IMaterialThemeChanger>())
            if (auto* component = dynamic_cast<engine::Component*>(changer))
                themeChangers_->emplace_back(component);
    }
    for (const auto& changer : *themeChangers_)
        if (auto* live = dynamic_cast<IMaterialThemeChanger*>(changer.Get()))
            live->SwitchToTheme();
}

// The old tiles are removed before new ones are set. The bounds and rectangle used are remembered,
// so a later removal clears the cells that were filled even when gridRect has changed by then.
void Unit::UpdateTiles() {
    RemoveOldTiles();
    const BoundsInt box = gridRect().GetBoundsInt();
    tileBoundsInt = box;
    oldGridRect = gridRect();
    TileThemeControl::SetTiles(uid(), type, box);
    TileThemeControl::UpdateGridRect(gridRect());
}

// Both remembered values are emptied after use, so a second call does nothing, as when
// RemoveFromGrid is followed by DestroyObject. The old rectangle is updated only after its tiles
// are gone, so that the update sees the cells without them.
void Unit::RemoveOldTiles() {
    if (tileBoundsInt) {
        TileThemeControl::RemoveTiles(uid(), *tileBoundsInt);
        tileBoundsInt.reset();
    }
    if (oldGridRect) {
        TileThemeControl::UpdateGridRect(*oldGridRect);
        oldGridRect.reset();
    }
}

// Sets the tiles again without removing or remembering anything. This fits a rectangle that has
// not changed since UpdateTiles; after a move, the remembered bounds would not cover the new
// cells.
void Unit::RefreshTiles() {
    TileThemeControl::SetTiles(uid(), type, gridRect().GetBoundsInt());
}
