#include "Vesk.LD.Runtime/model/CameraBoundsUnit.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/HintUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGrid.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPointUnit.h"
#include "Vesk.LD.Runtime/model/ToastCloneCheckPointUnit.h"
#include "Vesk.LD.Runtime/model/UnitUtil.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Rectangle.h"

#include <algorithm>

// The order of the entries is what the camera toggle's index selects, and the first one is also
// the fallback for a bad index. Each row gives the tag, five safe sizes in cells and the camera
// distance.
CameraBoundsSettings CameraBoundsSettings::Default() {
    CameraBoundsSettings settings;
    settings.entries = {
        {"Small", {16, 9}, {18, 10}, {22, 9}, {16, 12}, {12, 12}, 12.0f},
        {"Medium", {24, 13}, {26, 14}, {32, 13}, {24, 18}, {18, 18}, 17.0f},
        {"Large", {32, 18}, {34, 19}, {42, 18}, {32, 24}, {24, 24}, 23.0f},
    };
    return settings;
}

namespace {

// Accepts null, so callers can pass a reference's Get() unchecked.
void Show(engine::Component* component, bool shown) {
    if (component)
        component->gameObject()->SetActive(shown);
}

} // namespace

engine::phys2d::BoxCollider2D* CameraBoundsUnit::boxCollider2D() const {
    CameraBounds* bounds = cameraBounds.Get();
    return bounds ? bounds->boxCollider2D.Get() : nullptr;
}

// Returns null only when there are no settings at all. An index outside the list, such as 3 with
// three entries, gives entry 0 and a warning. The pointer leads into the settings' own list, so it
// must not be kept across a change to that list.
const CameraBoundsSettingEntry* CameraBoundsUnit::CurrentEntry() {
    if (!boundsSettings || boundsSettings->entries.empty())
        return nullptr;
    const int state = GetToggleState(std::string(TOGGLE_CAMERA_SETTING));
    if (state < 0 || static_cast<std::size_t>(state) >= boundsSettings->entries.size()) {
        engine::Log::Warning("Room {} asks for camera setting {}, which does not exist; it uses setting 0",
                             uid(), state);
        return &boundsSettings->entries.front();
    }
    return &boundsSettings->entries[static_cast<std::size_t>(state)];
}

void CameraBoundsUnit::UpdateVisual() {
    if (CameraBounds* bounds = cameraBounds.Get())
        bounds->gridRect = gridRect();
    SetVisualSize(gridRect().size());
    Unit::UpdateVisual();
}

void CameraBoundsUnit::SetVisualSize(engine::Vector2Int cells) {
    const engine::Vector2 world = WorldGrid::GetWorldVector(engine::Vector2(cells));
    if (engine::Rectangle* outline = camBound.Get()) {
        // The outline is 0.5 world units smaller than the room each way, while the collider below
        // keeps the full size, because IsInBounds tests against it.
        outline->width = world.x - 0.5f;
        outline->height = world.y - 0.5f;
    }
    if (engine::phys2d::BoxCollider2D* collider = boxCollider2D())
        collider->SetSize(world);
}

// Hiding turns every safe frame off outright. Showing goes through UpdateSafeBoundVisible instead,
// because the toggle or the editor flag may still keep the frames hidden.
void CameraBoundsUnit::SetBoundsVisualEnabled(bool shown) {
    Show(camBound.Get(), shown);
    if (centerTF)
        centerTF->gameObject()->SetActive(shown);
    if (shown) {
        UpdateSafeBoundVisible();
        return;
    }
    for (const auto& safe : safeBounds)
        Show(safe.Get(), false);
}

void CameraBoundsUnit::UpdateSafeBoundVisible() {
    const bool visible = GetToggleState(std::string(TOGGLE_SAFE_BOUND_VISIBLE)) == 1 && editorVisibleState;
    // Frames 0 and 1 need only the toggle and the editor flag; the later ones also need the extra
    // bounds switched on.
    for (std::size_t n = 0; n < safeBounds.size(); ++n)
        Show(safeBounds[n].Get(), visible && (n < 2 || LdDataManager::IsExtraCamBoundsOn));
}

void CameraBoundsUnit::UpdateSafeBoundSize() {
    const CameraBoundsSettingEntry* entry = CurrentEntry();
    const int state = GetToggleState(std::string(TOGGLE_CAMERA_SETTING));
    // An entry equal to the first one may come from the fallback, where the raw toggle value is
    // out of range, so the room stores 0 for it. With three entries, toggle 2 stores 2 and toggle
    // 7 stores 0.
    if (CameraBounds* bounds = cameraBounds.Get())
        bounds->camSettingIndex = entry && entry != &boundsSettings->entries.front() ? state : 0;
    if (!entry)
        return;
    for (std::size_t n = 0; n < safeBounds.size(); ++n) {
        if (engine::Rectangle* safe = safeBounds[n].Get()) {
            const engine::Vector2 world =
                WorldGrid::GetWorldVector(engine::Vector2(entry->SafeRect(static_cast<int>(n))));
            safe->width = world.x - 0.5f;
            safe->height = world.y - 0.5f;
        }
    }
}

// Pushes one toggle's value to what it drives. The camera and safe frame branches read the value
// back through GetToggleState, so it must already be stored when this runs; only the player reset
// branch uses toggleIndex itself.
void CameraBoundsUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == TOGGLE_CAMERA_SETTING)
        UpdateSafeBoundSize();
    else if (key == TOGGLE_SAFE_BOUND_VISIBLE)
        UpdateSafeBoundVisible();
    else if (key == TOGGLE_ALLOW_PLAYER_RESET)
        if (CameraBounds* bounds = cameraBounds.Get())
            bounds->allowPlayerReset = toggleIndex == 1;
}

// The preset toggle acts as a button, whatever its index: it sets the origin offset to zero, saves
// that, and scales the room to the first safe size of the current camera entry. With Medium chosen
// the size asked for is 24 by 13 cells.
void CameraBoundsUnit::ToggleState(const std::string& key, int toggleIndex) {
    Unit::ToggleState(key, toggleIndex);
    if (key != TOGGLE_PRESET)
        return;
    // Has to be read before ScaleUnit, since the record sent at the end needs both the old and the
    // new rectangle.
    const GridRect before = gridRect();
    const CameraBoundsSettingEntry* entry = CurrentEntry();
    if (!entry)
        return;
    if (CameraBounds* bounds = cameraBounds.Get())
        bounds->originOffset = {};
    SaveCamOriginOffsetToUnitData();
    UnitUtil::ScaleUnit(*this, entry->safeRect0);
    GameUtil::Dispatch(this, LDEvent::CommandRecordRecordGridRectChange, uid(), before, gridRect());
}

void CameraBoundsUnit::MoveOriginMarker() {
    CameraBounds* bounds = cameraBounds.Get();
    if (!centerTF || !bounds)
        return;
    const engine::Vector3 local = centerTF->localPosition();
    // Only x and y follow the offset; the marker keeps its own z.
    centerTF->SetLocalPosition({bounds->originOffset.x, bounds->originOffset.y, local.z});
}

// The offset lives in slot 0 of the record's vector list. A missing or empty list first gets one
// slot, and further slots are left alone. The list is written in place, so another holder of the
// same pointer sees the new value too.
void CameraBoundsUnit::SaveCamOriginOffsetToUnitData() {
    if (!unitData.vector3s)
        unitData.vector3s = std::make_shared<std::vector<engine::Vector3>>(1);
    if (unitData.vector3s->empty())
        unitData.vector3s->resize(1);
    CameraBounds* bounds = cameraBounds.Get();
    (*unitData.vector3s)[0] = bounds ? bounds->originOffset : engine::Vector3{};
    MoveOriginMarker();
}

void CameraBoundsUnit::InitVector3Data(UnitData& record) {
    CameraBounds* bounds = cameraBounds.Get();
    // A new list rather than a shared one, so an in-place save to another record's list can't
    // reach this record.
    record.vector3s =
        std::make_shared<std::vector<engine::Vector3>>(1, bounds ? bounds->originOffset : engine::Vector3{});
}

// A record without the list leaves the offset and the marker as they are.
void CameraBoundsUnit::LoadVector3Data() {
    CameraBounds* bounds = cameraBounds.Get();
    if (!bounds || !unitData.vector3s || unitData.vector3s->empty())
        return;
    bounds->originOffset = (*unitData.vector3s)[0];
    MoveOriginMarker();
}

// Lists the room's border as single cells: left side, right side, top row, bottom row. The cell at
// minX, minY comes from both the left side and the bottom row, so the list holds duplicates. A 16
// by 9 room gives 2 * (16 + 9) = 50 entries. Calibrate works on a copy and leaves the unit's own
// rectangle alone.
std::vector<GridRect> CameraBoundsUnit::GenerateBoundsGridRects() const {
    GridRect rect = gridRect();
    rect.Calibrate();
    const int minX = rect.minX(), minY = rect.minY(), maxX = rect.maxX(), maxY = rect.maxY();
    const int width = rect.width(), height = rect.height();
    std::vector<GridRect> cells;
    cells.reserve(static_cast<std::size_t>(2 * (width + height)));
    for (int i = 0; i < height; ++i)
        cells.emplace_back(minX, minY + i);
    for (int i = 0; i < height; ++i)
        cells.emplace_back(maxX, minY + i);
    for (int i = 0; i < width; ++i)
        cells.emplace_back(minX + i, maxY);
    for (int i = 0; i < width; ++i)
        cells.emplace_back(minX + i, minY);
    return cells;
}

// Only the border is entered, so the room doesn't claim the cells inside it.
void CameraBoundsUnit::AddToGrid(LayerGrid& grid) {
    const auto cells = GenerateBoundsGridRects();
    grid.SetValue(*this, cells);
}

// The cells are worked out again from the current rectangle, so the room has to be removed before
// that rectangle changes; otherwise the old cells would stay behind.
void CameraBoundsUnit::RemoveFromGrid(LayerGrid& grid) {
    const auto cells = GenerateBoundsGridRects();
    grid.Remove(*this, cells);
    if (inTileMode)
        RemoveOldTiles();
}

void CameraBoundsUnit::ResetState() {
    if (CameraBounds* bounds = cameraBounds.Get()) {
        bounds->checkPoints.clear();
        bounds->SetState(false);
    }
    SetBoundsVisualEnabled(true);
}

void CameraBoundsUnit::EnterPlayState() {
    SetBoundsVisualEnabled(false);
}

void CameraBoundsUnit::ResetRespawnState() {
    Unit::ResetRespawnState();
    if (CameraBounds* bounds = cameraBounds.Get())
        bounds->ResetRespawnState();
}

// Swaps the live outlines for gizmo data: the first four safe sizes are stored in world units and
// the room's own shapes are hidden. Without a settings entry the shapes are still hidden, but no
// gizmo is switched on.
void CameraBoundsUnit::EnterContainerMode() {
    if (const CameraBoundsSettingEntry* entry = CurrentEntry()) {
        for (int n = 0; n < 4; ++n) {
            const engine::Vector2 world = WorldGrid::GetWorldVector(engine::Vector2(entry->SafeRect(n)));
            safeBoundsGizmo[static_cast<std::size_t>(n)] = {world.x, world.y, 1.0f};
        }
        drawGizmo = true;
    }
    Show(camBound.Get(), false);
    for (const auto& safe : safeBounds)
        Show(safe.Get(), false);
    if (centerTF)
        centerTF->gameObject()->SetActive(false);
}

void CameraBoundsUnit::SetBoundsHighlight(bool on) {
    if (engine::Rectangle* outline = camBound.Get())
        outline->color = on ? highlightColor : unselectColor;
}

void CameraBoundsUnit::SetSafeRectEditorVisible(bool shown) {
    editorVisibleState = shown;
    UpdateSafeBoundVisible();
}

Unit* CameraBoundsUnit::CloneUnit() {
    Unit* copy = Unit::CloneUnit();
    // The copy starts unhighlighted even when the room it was made from is highlighted.
    if (auto* room = dynamic_cast<CameraBoundsUnit*>(copy))
        room->SetBoundsHighlight(false);
    return copy;
}

// Shrinks the room by the same amount on opposite sides, so the small rectangle keeps the room's
// centre before the offset is added. An even side always ends at 2 cells and an odd one at 5. For
// 16 by 9, kx is 8 - 1 = 7 and ky is 4 - 2 = 2, which leaves 2 by 5. A side of 3 gives -1 and so
// grows to 5.
GridRect CameraBoundsUnit::GetPreviewGridRect(engine::Vector2Int offset) const {
    GridRect rect = gridRect();
    rect.Calibrate();
    auto shrink = [](int side) { return side % 2 == 1 ? side / 2 - 2 : side / 2 - 1; };
    const int kx = shrink(rect.width()), ky = shrink(rect.height());
    GridRect preview({rect.minX() + kx, rect.minY() + ky}, {rect.maxX() - kx, rect.maxY() - ky});
    preview.MoveByOffset(offset);
    return preview;
}

// Hides the room's marker and returns a clone in its preview look, shrunk and placed at the
// current origin. The world offset is turned into cells first, because the preview rectangle moves
// on the grid.
Unit* CameraBoundsUnit::GetDummyUnit() {
    if (centerTF)
        centerTF->gameObject()->SetActive(false);
    CameraBounds* bounds = cameraBounds.Get();
    const engine::Vector3 offset = bounds ? bounds->originOffset : engine::Vector3{};
    const GridRect preview = GetPreviewGridRect(WorldGrid::GetGridVector({offset.x, offset.y}));
    Unit* dummy = CloneUnit();
    if (!dummy)
        return nullptr;
    dummy->SetAndUpdate_GridRect(preview);
    dummy->EnterPreviewState();
    return dummy;
}

void CameraBoundsUnit::SetDummyUnit(Unit* dummy) {
    CameraBounds* bounds = cameraBounds.Get();
    if (!dummy || !bounds)
        return;
    // The offset is the dummy's world position less the room's, so it stays relative and holds
    // when the room itself moves.
    bounds->originOffset = dummy->gridRect().GetWorldPos() - gridRect().GetWorldPos();
    SaveCamOriginOffsetToUnitData();
}

void CameraBoundsUnit::PostExitDummy() {
    if (centerTF)
        centerTF->gameObject()->SetActive(true);
}

// The marker goes to the middle because a dummy already stands at the origin; keeping the offset
// as well would count it twice.
void CameraBoundsUnit::EnterPreviewState() {
    if (centerTF) {
        const engine::Vector3 local = centerTF->localPosition();
        centerTF->SetLocalPosition({0, 0, local.z});
        centerTF->gameObject()->SetActive(true);
    }
    Show(camBound.Get(), false);
    // Unlike UpdateSafeBoundVisible, this ignores the toggle and the editor flag.
    for (std::size_t n = 0; n < safeBounds.size(); ++n)
        Show(safeBounds[n].Get(), n < 2 || LdDataManager::IsExtraCamBoundsOn);
    if (previewGO)
        previewGO->SetActive(true);
}

void CameraBoundsUnit::ExitPreviewState() {
    SetBoundsVisualEnabled(true);
}

void CameraBoundsUnit::MarkDirty() {
    Unit::MarkDirty();
    GameUtil::MarkDirty(cameraBounds.Get());
}

namespace {

// Pool units inside the room join it and leave the pool, last to first; then the room's targets of
// the kind join it wherever they stand.
template <class FromPool, class FromTarget>
void Gather(CameraBounds& room, std::vector<Unit*>& pool, UnitType targetType, FromPool&& fromPool,
            FromTarget&& fromTarget) {
    // Going backwards keeps the indexes still to be visited valid after an erase. Null entries and
    // units outside the room stay in the pool.
    for (std::size_t i = pool.size(); i-- > 0;) {
        Unit* unit = pool[i];
        if (!unit || !room.IsInBounds(unit->transform()->position()))
            continue;
        // The unit leaves the pool even if the callback declines it, as happens with a player
        // checkpoint that has a trigger source.
        fromPool(*unit);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!room.targets)
        return;
    const auto targets = *room.targets;
    for (const auto& target : targets) {
        TriggerTarget* live = target.Get();
        ITriggerTargetUnit* role = live ? live->GetUnit() : nullptr;
        // A target may be destroyed or have no unit behind it; either way the chain ends in null
        // and it is skipped.
        Unit* unit = role ? role->unit() : nullptr;
        if (unit && unit->type == targetType)
            fromTarget(*unit);
    }
}

// One unit can turn up twice, in the pool and again among the room's targets; the second find is
// dropped, as is null.
template <class T>
void AddOnce(std::vector<engine::Ref<T>>& list, T* item) {
    if (!item)
        return;
    if (std::none_of(list.begin(), list.end(), [&](const auto& held) { return held.Get() == item; }))
        list.emplace_back(item);
}

} // namespace

void CameraBoundsUnit::SearchAndAssignCheckPoint(std::vector<Unit*>& pool) {
    CameraBounds* room = cameraBounds.Get();
    if (!room)
        return;
    // Emptied first, so a repeated search rebuilds the list instead of adding to it.
    room->checkPoints.clear();
    Gather(
        *room, pool, UnitType::PlayerCheckPoint,
        [&](Unit& unit) {
            // A clone checkpoint joins with or without a source. A player checkpoint found by
            // place joins only if nothing triggers it.
            if (auto* clone = dynamic_cast<ToastCloneCheckPointUnit*>(&unit))
                AddOnce<PlayerCheckPoint>(room->checkPoints, clone->checkPoint.Get());
            else if (auto* player = dynamic_cast<PlayerCheckPointUnit*>(&unit);
                     player && !ITriggerUtil::HaveSource(*player))
                AddOnce(room->checkPoints, player->checkPoint.Get());
        },
        [&](Unit& unit) {
            // Here the checkpoint is one of the room's own targets, so the source test is left
            // out: that link is the reason it joins.
            if (auto* player = dynamic_cast<PlayerCheckPointUnit*>(&unit))
                AddOnce(room->checkPoints, player->checkPoint.Get());
        });
}

void CameraBoundsUnit::SearchAndAssignHint(std::vector<Unit*>& pool) {
    CameraBounds* room = cameraBounds.Get();
    if (!room)
        return;
    room->hintObjects.clear();
    // Hints have no source test, so the same step serves both the pool and the targets.
    auto take = [&](Unit& unit) {
        if (auto* hint = dynamic_cast<HintUnit*>(&unit))
            AddOnce(room->hintObjects, hint->hintObject.Get());
    };
    Gather(*room, pool, UnitType::HintSprite, take, take);
}

// Registers the builder for a room: the unit, its CameraBounds and the collider share one object,
// while the outline, safe frames, origin marker and preview are children. The references are wired
// here, and most methods skip quietly over one that is unset.
void CameraBoundsUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Camera Bounds", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<CameraBoundsUnit>();
        unit->type = UnitType::CameraBounds;
        unit->size = {16, 9};
        unit->reSizeable = true;
        unit->dontResetOnRespawn = false;
        auto* bounds = object.AddComponent<CameraBounds>();
        unit->cameraBounds = bounds;
        auto* collider = object.AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetIsTrigger(true);
        bounds->boxCollider2D = collider;
        auto rectangle = [&](const char* name, engine::Color color) {
            engine::GameObject* child = engine::GameObject::Create(name, object.transform());
            auto* shape = child->AddComponent<engine::Rectangle>();
            shape->hollow = true;
            shape->color = color;
            return shape;
        };
        unit->camBound = rectangle("Outline", unit->unselectColor);
        for (std::size_t n = 0; n < unit->safeBounds.size(); ++n)
            unit->safeBounds[n] =
                rectangle(("Safe Bound " + std::to_string(n)).c_str(), {0.4f, 1, 0.6f, 0.6f});
        unit->centerTF = engine::GameObject::Create("Origin", object.transform())->transform();
        engine::GameObject* preview = engine::GameObject::Create("Preview", object.transform());
        preview->SetActive(false);
        unit->previewGO = preview;
        unit->boundsSettings = std::make_shared<CameraBoundsSettings>(CameraBoundsSettings::Default());
        unit->menuData = std::make_shared<UnitMenuData>();
        // A toggle's index is the position in its label list. The camera labels must therefore
        // keep the order of CameraBoundsSettings::Default, and Show and On must stay second,
        // because the code tests for 1.
        unit->menuData->toggleButtonData = {{TOGGLE_PRESET, "Preset", {"Apply"}},
                                            {TOGGLE_CAMERA_SETTING, "Camera", {"Small", "Medium", "Large"}},
                                            {TOGGLE_SAFE_BOUND_VISIBLE, "Safe Bounds", {"Hide", "Show"}},
                                            {TOGGLE_ALLOW_PLAYER_RESET, "Player Reset", {"Off", "On"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        unit->defaultData->dataEntries = {{TOGGLE_SAFE_BOUND_VISIBLE, 1}, {TOGGLE_ALLOW_PLAYER_RESET, 1}};
    });
}
