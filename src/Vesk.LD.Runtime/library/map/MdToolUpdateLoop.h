#pragma once
// The map designer's per-frame input: panning and zooming the board, picking, moving and linking
// nodes, the group selection and the menus. It also holds the map's changed flag, which every edit
// sets and every save clears.

#include "Vesk.LD.Runtime/library/map/MdLevelData.h"
#include "Vesk.LD.Runtime/model/GridRect.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/Physics.h"

#include <array>
#include <vector>

class LdCameraManager;
class LdCursor;
class LdInputManager;
class MdUnit;
class MdToolControl;
class UnitEditMenu;
class WorldGrid;

class MdToolUpdateLoop : public engine::EventListener {
public:
    static constexpr float zoomSpeed = 1.0f;
    static constexpr float canvasMoveSpeed = 18.0f;
    static constexpr float zoomToMoveSpeedModMax = 5.0f;
    static constexpr int32_t kDragLineId = 99;

    engine::Ref<MdToolControl> toolControl;
    engine::Ref<LdCameraManager> ldCameraManager;
    engine::Ref<WorldGrid> worldGrid;
    engine::Ref<LdInputManager> input;
    engine::Ref<LdCursor> cursor;
    // A left press over its entries is the menu's, not the board's.
    engine::Ref<UnitEditMenu> editMenu;
    // Half the box the arrow keys look for the next node in.
    engine::Vector2 inputOverlapSize{30.0f, 30.0f};
    bool isToolUpdating = true;
    std::vector<engine::Ref<MdUnit>> groupSelectUnits;
    engine::Ref<MdUnit> selectedUnit;
    static bool HaveChanges;

    static void MarkChange() { HaveChanges = true; }
    // A fresh entry resets the view; a resume keeps it.
    void Enter(bool resume);
    void Exit();
    bool Running() const { return running_; }

    // Whether the object is one of a group selection of two or more.
    bool InGroup(const MdUnit* unit) const;
    // The live members, in selection order.
    std::vector<MdUnit*> GroupUnits() const;
    // These two look at the members without building a list, so a frame allocates nothing.
    size_t LiveGroupCount() const;
    bool IsGroupSelectUnit(const MdUnit* unit) const;
    // Forgets destroyed members and a destroyed selection.
    void DropDeadUnits();
    void ClearSelection();
    // The group delete, once for the whole group.
    void ConfirmDeletGroupUnit();

    void Update() override;
    // The node under the pointer: a note wins at once; else the last node hit.
    MdUnit* CheckClickOnUnit() const;
    // Toggles one link between the two nodes: an existing link either way goes, else one is made.
    void DragConnectUnitOnto(MdUnit& from, MdUnit& to);
    void UpdateSelection(engine::Vector3 direction);
    void OnSetToolUpdateState(bool state) { isToolUpdating = state; }
    void OnTextInputDialogEnable(bool state) { isToolUpdating = !state; }

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void ShortcutUpdate();
    void MouseUpdate();
    void OperationUpdate();
    void Select(MdUnit* unit);
    void Deselect();
    void SetGroupMark(MdUnit* unit, bool on);
    void EnterGroupSelectMode(bool clearLast);
    void ExitGroupSelectMode();
    void CheckDragConnectUnit();
    MdUnit* UnitOfCommand() const;
    engine::Vector3 Pointer() const;

    bool running_ = false;
    bool inCanvasMoveMode_ = false;
    bool inUnitMoveMode_ = false;
    bool inUnitDragConnectMode_ = false;
    bool inGroupSelectMode_ = false;
    bool inGroupMoveMode_ = false;
    bool shiftHeld_ = false;
    GridRect groupSelectRect_;
    engine::Vector3 clickOnUnitOffset_;
    engine::Vector3 enterMovePos_;
    engine::Vector3 lastGroupMovePos_;
    engine::Vector3 dragStart_;
    mutable std::array<engine::phys3d::RaycastHit, 6> hits_{};
    // Room for a rectangle over every node a map file may hold.
    std::array<engine::phys3d::Collider*, MapLimits::kMaxNodes> overlaps_{};
};
