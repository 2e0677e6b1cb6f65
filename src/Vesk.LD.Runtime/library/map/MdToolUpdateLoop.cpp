/*
 * Turns each frame's mouse and keyboard input on the map board into pans, zooms, selections, node
 * moves and links. Update refreshes the pointer and drops dead units, then reads keys, then mouse
 * buttons, which switch mode flags, and then runs the step of the mode that is on. Positions,
 * links and selection marks change here directly, while playing, editing, saving and deleting go
 * out as MDEvents. A single selection and a marked group exist side by side, both as refs whose
 * units can die between frames. Nothing runs before Enter or after Exit.
 */
#include "Vesk.LD.Runtime/library/map/MdToolUpdateLoop.h"

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/LdCameraManager.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/MapRenderer.h"
#include "Vesk.LD.Runtime/library/map/MdToolControl.h"
#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/ShapeLine.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collider.h"
#include "game/services/LdInputManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool MdToolUpdateLoop::HaveChanges = false;

namespace {
// A static keeps its value until something resets it, so the flag is registered to go back to
// false. The bool exists only to make the registration run during static initialization.
[[maybe_unused]] const bool kReset =
    engine::StaticReset::Register([] { MdToolUpdateLoop::HaveChanges = false; });
}

// With resume the zoom and camera offset stay as they were; otherwise the view starts afresh. The
// selection is not touched in either case.
void MdToolUpdateLoop::Enter(bool resume) {
    running_ = true;
    gameObject()->SetActive(true);
    if (WorldGrid* grid = worldGrid.Get())
        grid->DisableLevelBounds();
    if (LdInputManager* keys = input.Get())
        keys->SetEnable(true);
    if (LdCursor* pointer = cursor.Get()) {
        pointer->gameObject()->SetActive(true);
        pointer->SetSize({1, 1});
    }
    LdCursor::ResetBorderColor();
    LdCursor::SetDash(false);
    if (!resume)
        if (LdCameraManager* camera = ldCameraManager.Get()) {
            camera->SetZoomByLerp(1.0f);
            camera->ResetLdCamOffsetToCenter();
        }
    // Exit can cut a drag off before its button is released, and it leaves these flags alone.
    // Clearing them here keeps the old drag from going on when the board comes back.
    inCanvasMoveMode_ = inUnitMoveMode_ = inUnitDragConnectMode_ = inGroupSelectMode_ = inGroupMoveMode_ =
        false;
}

void MdToolUpdateLoop::Exit() {
    running_ = false;
    if (LdCursor* pointer = cursor.Get())
        pointer->gameObject()->SetActive(false);
    // Exit may fall in the middle of a link drag, whose line is otherwise removed only on release
    // of the middle button.
    ShapeLine::Remove(kDragLineId);
    gameObject()->SetActive(false);
}

// A group starts at two live members. A single marked unit left over from a larger group counts as
// an ordinary unit, and its menu opens as such.
bool MdToolUpdateLoop::InGroup(const MdUnit* unit) const {
    return LiveGroupCount() >= 2 && IsGroupSelectUnit(unit);
}

// Counts refs that still resolve, not the size of the list: three marks with one unit destroyed
// give 2.
size_t MdToolUpdateLoop::LiveGroupCount() const {
    return size_t(std::count_if(groupSelectUnits.begin(), groupSelectUnits.end(),
                                [](const engine::Ref<MdUnit>& ref) { return ref.Get() != nullptr; }));
}

bool MdToolUpdateLoop::IsGroupSelectUnit(const MdUnit* unit) const {
    // Without the null check a dead ref, which also reads as null, would match a null unit and
    // answer true.
    return unit && std::any_of(groupSelectUnits.begin(), groupSelectUnits.end(),
                               [&](const engine::Ref<MdUnit>& ref) { return ref.Get() == unit; });
}

std::vector<MdUnit*> MdToolUpdateLoop::GroupUnits() const {
    std::vector<MdUnit*> units;
    for (const auto& ref : groupSelectUnits)
        if (MdUnit* unit = ref.Get())
            units.push_back(unit);
    return units;
}

void MdToolUpdateLoop::DropDeadUnits() {
    std::erase_if(groupSelectUnits, [](const engine::Ref<MdUnit>& unit) { return !unit.Get(); });
    if (!selectedUnit.Get())
        selectedUnit = nullptr;
}

// Drops the refs only. Unlike Deselect and EnterGroupSelectMode it leaves isSelected on the units
// as it is.
void MdToolUpdateLoop::ClearSelection() {
    groupSelectUnits.clear();
    selectedUnit = nullptr;
}

void MdToolUpdateLoop::ConfirmDeletGroupUnit() {
    const auto units = GroupUnits();
    if (units.empty())
        return;
    // One dispatch deletes the whole group; the rest of the members would be gone by then.
    GameUtil::Dispatch(this, MDEvent::DeleteUnit, units.front());
    // Cleared after the dispatch, so the group is still in place when the event goes out.
    ClearSelection();
}

// ---- The frame

void MdToolUpdateLoop::Update() {
    if (!running_)
        return;
    // 1. Pointer, axes and the cursor.
    if (WorldGrid* grid = worldGrid.Get())
        grid->ManualUpdate();
    // The axes must be pulled before ShortcutUpdate pans and before the zoom step below, which
    // both read them.
    if (LdInputManager* keys = input.Get())
        keys->PullAxis();
    if (LdCursor* pointer = cursor.Get())
        pointer->transform()->SetPosition(WorldGrid::CursorWorldPos);
    // Stands before the pause check, so dead refs are dropped even while a dialog is up.
    DropDeadUnits();
    // 2. Paused while a dialog is up, and while a level opens or closes.
    if (!isToolUpdating || GameLauncher::InLoadingState)
        return;
    // 3. to 6.
    ShortcutUpdate();
    // Buttons come before the operation step: a press starts its mode in the same frame, and a
    // release ends it before another move is applied.
    MouseUpdate();
    OperationUpdate();
    if (LdInputManager* keys = input.Get(); keys && keys->ZoomAxis() != 0.0f)
        if (LdCameraManager* camera = ldCameraManager.Get()) {
            camera->ResetLdCamOffsetToCenter();
            camera->SetZoomByLerp(camera->zoomLerp +
                                  keys->ZoomAxis() * zoomSpeed * engine::Time::deltaTime());
        }
}

engine::Vector3 MdToolUpdateLoop::Pointer() const {
    return WorldGrid::CursorWorldPosRaw;
}

void MdToolUpdateLoop::ShortcutUpdate() {
    LdInputManager* keys = input.Get();
    if (!keys)
        return;
    // The held state is built from the press and release edges; MouseUpdate reads it later in the
    // frame to extend a group instead of replacing it.
    if (keys->PickerModButtonDown())
        shiftHeld_ = true;
    if (keys->PickerModButtonUp())
        shiftHeld_ = false;
    // 1. The tool bar's three switches.
    if (const int digit = keys->GetNumInput(); digit >= 1 && digit <= 3)
        GameUtil::Dispatch(this, MDEvent::KeyShortcut, int32_t('0' + digit));
    // 2. Keyboard pan, faster when zoomed out.
    engine::Vector3 offset = (engine::Vector3(0, 1, 0) * keys->VerticalAxis() +
                              engine::Vector3(-1, 0, 0) * -keys->HorizontalAxis()) *
                             WorldGrid::CellSize;
    const float zoom = ldCameraManager ? ldCameraManager->zoomLerp : 0.0f;
    // The factor grows evenly from 1 at zoomLerp 0 to 1 + zoomToMoveSpeedModMax at zoomLerp 1.
    // With a maximum of 3, a zoomLerp of 0.5 pans 2.5 times as fast.
    offset = offset * ((zoom * zoomToMoveSpeedModMax + 1) * (engine::Time::deltaTime() * canvasMoveSpeed));
    // Compares the squared length, so the limit is a move of 0.00001; without keyboard input the
    // camera is not set at all.
    if (offset.sqrMagnitude() >= 1e-10f)
        CameraManager::SafeHardLookAt(CameraManager::CamAgentPos() + offset);
    // 3. to 7.
    if (keys->SaveButtonDown())
        GameUtil::Dispatch(this, MDEvent::SaveMap);
    if (keys->EnterPlayButtonDown()) {
        if (MdUnit* unit = UnitOfCommand())
            GameUtil::Dispatch(this, MDEvent::PlayLevel, unit);
    } else if (keys->EnterEditButtonDown()) {
        if (MdUnit* unit = UnitOfCommand())
            GameUtil::Dispatch(this, MDEvent::EditLevel, unit);
    }
    // Acts on the single selection only; marked units of a group are not considered.
    if (keys->DeleteButtonDown())
        if (MdUnit* unit = selectedUnit.Get())
            GameUtil::Dispatch(this, MDEvent::DeleteLines, unit);
    // The four checks are independent, so two arrows in one frame make two steps, the second from
    // the newly selected node.
    if (keys->CursorMoveUp())
        UpdateSelection({0, 1, 0});
    if (keys->CursorMoveDown())
        UpdateSelection({0, -1, 0});
    if (keys->CursorMoveLeft())
        UpdateSelection({-1, 0, 0});
    if (keys->CursorMoveRight())
        UpdateSelection({1, 0, 0});
}

// The single selection goes first, then a group with exactly one live member. Two or more marked
// units give none, so play and edit do nothing then.
MdUnit* MdToolUpdateLoop::UnitOfCommand() const {
    if (MdUnit* unit = selectedUnit.Get())
        return unit;
    if (LiveGroupCount() != 1)
        return nullptr;
    for (const auto& ref : groupSelectUnits)
        if (MdUnit* unit = ref.Get())
            return unit;
    return nullptr;
}

// One chain handles all buttons, so a frame acts on one branch at most, and the left button goes
// before the right and the middle.
void MdToolUpdateLoop::MouseUpdate() {
    using engine::Input;
    if (Input::GetMouseButtonDown(0)) {
        // A click on the open unit menu must not reach the board, where it would deselect the unit
        // and hide the menu.
        if (const UnitEditMenu* menu = editMenu.Get(); menu && menu->gameObject()->activeInHierarchy() &&
                                                       !menu->layoutButtonList.empty() &&
                                                       menu->IsMouseOnMenu())
            return;
        Deselect();
        MdUnit* unit = CheckClickOnUnit();
        const bool haveGroup = LiveGroupCount() > 0;
        if (!unit) {
            // Shift with an existing group keeps the old marks while the new rectangle is drawn;
            // otherwise they are cleared.
            EnterGroupSelectMode(!(haveGroup && shiftHeld_));
        } else if (haveGroup && shiftHeld_) {
            SetGroupMark(unit, !IsGroupSelectUnit(unit));
        } else if (IsGroupSelectUnit(unit)) {
            // Pressing a marked unit drags the whole group; selectedUnit stays empty meanwhile.
            inGroupMoveMode_ = true;
            lastGroupMovePos_ = Pointer();
        } else {
            Select(unit);
            // Keeps the grabbed spot under the pointer. A unit at (2, 3) pressed at (2.5, 3) gives
            // an offset of 0.5, so a pointer at x 4 puts it at x 3.5 without a jump.
            clickOnUnitOffset_ = Pointer() - unit->Position();
            enterMovePos_ = unit->Position();
            inUnitMoveMode_ = true;
        }
        GameUtil::Dispatch(this, MDEvent::HideMenu);
    } else if (Input::GetMouseButtonUp(0)) {
        if (inUnitMoveMode_)
            inUnitMoveMode_ = false;
        else if (inGroupSelectMode_)
            ExitGroupSelectMode();
        else if (inGroupMoveMode_)
            inGroupMoveMode_ = false;
    } else if (Input::GetMouseButtonDown(1)) {
        Deselect();
    } else if (Input::GetMouseButton(1) && !Input::GetMouseButtonUp(1)) {
        // Panning starts only once the cursor moves with the button held. A right click without
        // movement therefore reaches the release branch and opens a menu.
        if (WorldGrid::CursorMoved && !inCanvasMoveMode_) {
            inCanvasMoveMode_ = true;
            if (LdCameraManager* camera = ldCameraManager.Get())
                camera->SetLdCamOffsetBy(Input::mousePosition());
            GameUtil::Dispatch(this, MDEvent::HideMenu);
        }
    } else if (Input::GetMouseButtonUp(1)) {
        if (!inCanvasMoveMode_) {
            selectedUnit = nullptr;
            if (MdUnit* unit = CheckClickOnUnit()) {
                Select(unit);
                GameUtil::Dispatch(this, MDEvent::ShowMPUnitMenu, unit, InGroup(unit));
            } else {
                GameUtil::Dispatch(this, MDEvent::ShowBoardMenu);
            }
            if (MdToolControl* control = toolControl.Get())
                control->RecordLastMenuPos();
        }
        inCanvasMoveMode_ = false;
    } else if (Input::GetMouseButtonDown(2)) {
        Deselect();
        if (MdUnit* unit = CheckClickOnUnit()) {
            // Set directly rather than through Select, so the source of a link is not drawn as
            // selected.
            selectedUnit = unit;
            inUnitDragConnectMode_ = true;
            dragStart_ = Pointer();
        }
    } else if (Input::GetMouseButtonUp(2) && inUnitDragConnectMode_) {
        CheckDragConnectUnit();
    }
}

// The order of the branches ranks the modes: one step runs per frame, and panning goes before the
// others.
void MdToolUpdateLoop::OperationUpdate() {
    if (inCanvasMoveMode_) {
        if (LdCameraManager* camera = ldCameraManager.Get())
            camera->SetLdCamScreenOffsetBy(engine::Input::mousePosition());
    } else if (inUnitMoveMode_) {
        MdUnit* unit = selectedUnit.Get();
        // The unit can be destroyed while it is being dragged; the move then ends.
        if (!unit) {
            inUnitMoveMode_ = false;
            return;
        }
        engine::Vector3 p = Pointer() - clickOnUnitOffset_;
        if (input && input->MoveAlignButton()) {
            // Keeps the unit on the horizontal or vertical line through its starting place,
            // whichever is nearer to the drag. From (2, 3) a drag to (5, 4) becomes (5, 3); on a
            // tie x is held.
            if (std::abs(p.x - enterMovePos_.x) > std::abs(p.y - enterMovePos_.y))
                p.y = enterMovePos_.y;
            else
                p.x = enterMovePos_.x;
        }
        if (p != unit->Position()) {
            unit->SetPosition(p);
            MarkChange();
        }
    } else if (inUnitDragConnectMode_) {
        ShapeLine::Draw(kDragLineId, dragStart_, Pointer());
    } else if (inGroupSelectMode_) {
        groupSelectRect_.end = WorldGrid::CurrentPos;
        LdCursor::Select(groupSelectRect_);
    } else if (inGroupMoveMode_) {
        const engine::Vector3 delta = Pointer() - lastGroupMovePos_;
        // Moved on each frame, so each delta covers one frame only: a pointer going from x 1 to 3
        // to 4 shifts the group by 2, then by 1.
        lastGroupMovePos_ = Pointer();
        if (delta.sqrMagnitude() > 0) {
            for (const auto& ref : groupSelectUnits)
                if (MdUnit* unit = ref.Get())
                    unit->SetPositionOffSet(delta);
            MarkChange();
        }
    }
}

// ---- Picking and selection

MdUnit* MdToolUpdateLoop::CheckClickOnUnit() const {
    // Straight into the board through the pointer's point on it: the view looks along +z, and the
    // grid already answers where the pointer meets the board.
    const engine::Vector3 at = Pointer();
    // Starts at z -100 and runs 200 units, so colliders between z -100 and 100 can be hit.
    const int count = engine::phys3d::Physics::RaycastAll({at.x, at.y, -100.0f}, {0, 0, 1}, 200.0f,
                                                          engine::LayerMask::Everything(), hits_);
    MdUnit* candidate = nullptr;
    for (int i = 0; i < count; ++i) {
        engine::phys3d::Collider* collider = hits_[static_cast<size_t>(i)].collider;
        MdUnit* unit = collider ? collider->gameObject()->GetComponent<MdUnit>() : nullptr;
        if (!unit || !unit->data())
            continue;
        candidate = unit;
        // A note wins over other nodes wherever it stands in the hits. Without a note, the last
        // unit in the list is taken.
        if (unit->data()->nodeType == MdNodeType::Note)
            return unit;
    }
    return candidate;
}

// Does not unmark the unit selected before; the caller has to do that first.
void MdToolUpdateLoop::Select(MdUnit* unit) {
    selectedUnit = unit;
    if (unit)
        unit->isSelected = true;
}

void MdToolUpdateLoop::Deselect() {
    // A unit that belongs to the group keeps its mark when the single selection moves on.
    if (MdUnit* unit = selectedUnit.Get())
        unit->isSelected = IsGroupSelectUnit(unit);
    selectedUnit = nullptr;
}

void MdToolUpdateLoop::SetGroupMark(MdUnit* unit, bool on) {
    // Removing first keeps the list free of duplicates; marking a unit again only moves it to the
    // end.
    std::erase_if(groupSelectUnits, [&](const auto& ref) { return ref.Get() == unit; });
    if (on)
        groupSelectUnits.emplace_back(unit);
    unit->isSelected = on;
}

void MdToolUpdateLoop::EnterGroupSelectMode(bool clearLast) {
    inGroupSelectMode_ = true;
    groupSelectRect_ = GridRect(WorldGrid::CurrentPos);
    if (!clearLast)
        return;
    for (const auto& ref : groupSelectUnits)
        if (MdUnit* unit = ref.Get())
            unit->isSelected = false;
    groupSelectUnits.clear();
}

void MdToolUpdateLoop::ExitGroupSelectMode() {
    inGroupSelectMode_ = false;
    const engine::Vector3 low =
        WorldGrid::GetWorldPosByGridPos({groupSelectRect_.minX(), groupSelectRect_.minY()});
    const engine::Vector3 high =
        WorldGrid::GetWorldPosByGridPos({groupSelectRect_.maxX(), groupSelectRect_.maxY()});
    const engine::Vector3 center = (low + high) * 0.5f;
    // Adds half a cell on each side, so a rectangle of one cell still has an area. With cell size
    // 1 and corners (0, 0) and (3, 1), the half size is (2, 1) around (1.5, 0.5).
    const engine::Vector3 half{(high.x - low.x + WorldGrid::CellSize) * 0.5f,
                               (high.y - low.y + WorldGrid::CellSize) * 0.5f, 0.0f};
    const int count = engine::phys3d::Physics::OverlapBox(center, half, engine::Quaternion::identity(),
                                                          engine::LayerMask::Everything(), overlaps_);
    const MapRenderer* renderer =
        toolControl && toolControl->mapRenderer ? toolControl->mapRenderer.Get() : nullptr;
    // Notes join a group only while the renderer draws them; without a renderer they count as
    // shown.
    const bool notesShown = !renderer || (renderer->drawThumbnail && renderer->drawNote);
    for (int i = 0; i < count; ++i) {
        MdUnit* unit = overlaps_[static_cast<size_t>(i)]->gameObject()->GetComponent<MdUnit>();
        if (!unit || !unit->data())
            continue;
        // The rectangle toggles: when the old marks were kept, units already in the group drop out
        // of it.
        if (IsGroupSelectUnit(unit))
            SetGroupMark(unit, false);
        else if (unit->data()->nodeType != MdNodeType::Note || notesShown)
            SetGroupMark(unit, true);
    }
    if (LdCursor* pointer = cursor.Get())
        pointer->SetSize({1, 1});
}

void MdToolUpdateLoop::CheckDragConnectUnit() {
    MdUnit* from = selectedUnit.Get();
    MdUnit* to = CheckClickOnUnit();
    if (from && to && from != to)
        DragConnectUnitOnto(*from, *to);
    // Runs for every release, also over the empty board or the source itself, where no link
    // changes.
    selectedUnit = nullptr;
    inUnitDragConnectMode_ = false;
    ShapeLine::Remove(kDragLineId);
    if (MdToolControl* control = toolControl.Get())
        control->UpdateLevelDisplayTitle(false);
}

// Toggles the link between two nodes, whichever way it runs. If B links to A, dragging A onto B
// removes that link, and a second drag links A to B.
void MdToolUpdateLoop::DragConnectUnitOnto(MdUnit& from, MdUnit& to) {
    MdLevelData* a = from.data();
    MdLevelData* b = to.data();
    if (!a || !b)
        return;
    bool on = false;
    if (a->IsConnectedToLevel(b->uid))
        a->DisConnectLevel(*b);
    else if (b->IsConnectedToLevel(a->uid))
        b->DisConnectLevel(*a);
    else {
        a->ConnectLevel(to.Data());
        on = true;
    }
    MarkChange();
    if (MdToolControl* control = toolControl.Get())
        control->TraceLink(*a, *b, on);
}

void MdToolUpdateLoop::UpdateSelection(engine::Vector3 direction) {
    MdUnit* current = selectedUnit.Get();
    if (LiveGroupCount() > 0 || !current)
        return;
    const engine::Vector3 from = current->Position();
    // The size is passed as half extents, so a value of 10 searches 10 to each side of the current
    // node.
    const int count = engine::phys3d::Physics::OverlapBox(
        from, {inputOverlapSize.x, inputOverlapSize.y, 0.0f}, engine::Quaternion::identity(),
        engine::LayerMask::Everything(), overlaps_);
    MdUnit* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        MdUnit* unit = overlaps_[static_cast<size_t>(i)]->gameObject()->GetComponent<MdUnit>();
        if (!unit || unit == current || !unit->data() || !unit->data()->IsLevelNode())
            continue;
        const engine::Vector3 to = unit->Position() - from;
        const float distance = to.magnitude();
        // A node on the same spot gets a zero vector, which avoids dividing by zero and fails the
        // direction test below.
        const engine::Vector3 unitVector = distance <= 0.00001f ? engine::Vector3() : to / distance;
        // Accepts nodes within about 78 degrees of the arrow and keeps the nearest. For the right
        // arrow, a node at (3, 4) gives 0.6 and passes, while one at (1, 6) gives about 0.16 and
        // fails.
        if (engine::Vector3::Dot(direction, unitVector) > 0.2f && distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    if (!best)
        return;
    // Select does not unmark the previous unit, so it is done here.
    current->isSelected = false;
    Select(best);
}

const engine::ListenerTable& MdToolUpdateLoop::Listeners() const {
    using M = MdToolUpdateLoop;
    // Built once on the first call and shared by all instances.
    static const engine::ListenerTable table{
        engine::On<&M::OnSetToolUpdateState>("OnSetToolUpdateState", {MDEvent::SetToolUpdateState}),
        engine::On<&M::OnTextInputDialogEnable>("OnTextInputDialogEnable", {LDEvent::TextInputDialogEnable}),
    };
    return table;
}
