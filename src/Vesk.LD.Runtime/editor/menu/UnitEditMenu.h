#pragma once
// The editor's one context menu: a vertical list of small entries popped up at the pointer. It serves
// a unit of the edited level (delete, clone, its toggles and text properties, its parent and trigger
// link nodes), a group selection (delete, clone), a pick list of the units stacked in one cell, and
// the map designer's node, board and tag menus.
//
// Callers show it (`ShowAtMousePos`), call one builder, then `ScaleUpEditMenu`; every builder but the
// pick list replaces all entries, so at most one menu's entries exist at a time. `Exit(false)` keeps
// the held unit, so `Refresh` (on `LDEvent::RefreshUnitEditMenu`) rebuilds the same menu after an undo
// or a link change; `Exit(true)` forgets it. Hiding the menu object is the caller's. The menu records
// nothing itself: its entries send the history's record events before they change a unit.
//
// Trace lines: "editor menu unit UID "TYPE" ENTRIES", "editor menu group N", "editor menu pick N"
// when built, and "editor menu close" when a shown menu is left.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Template;
}
namespace engine::ui {
class RectTransform;
class VerticalLayoutGroup;
} // namespace engine::ui

class ITriggerSourceUnit;
class ITriggerTargetUnit;
class LdUiManager;
class MdUnit;
class MenuGeneralButton;
class MenuPropertyButton;
class MenuRefNode;
class MenuToggleButton;
class ParentRefNode;
class Unit;
struct ToggleButtonData;
enum class MdNodeType : int32_t;
enum class MdExtraType : int32_t;

class UnitEditMenu : public engine::EventListener {
public:
    static constexpr const char* deleteButtonString = "DELETE";
    static constexpr const char* cloneButtonString = "CLONE";
    // Seconds of the pop-up.
    static constexpr float scaleUpTime = 0.2f;

    // ---- Set in the scene: the entry templates and the layout objects.
    std::shared_ptr<engine::Template> generalButtonPrefabYellow;
    std::shared_ptr<engine::Template> generalButtonPrefabRed;
    std::shared_ptr<engine::Template> propertyButtonPrefabYellow;
    std::shared_ptr<engine::Template> toggleButtonPrefab;
    std::shared_ptr<engine::Template> refNodePrefab;
    std::shared_ptr<engine::Template> parentRefNodePrefab;
    // Holds the entries, top to bottom in creation order; its spacing counts in the menu's height.
    engine::Ref<engine::ui::RectTransform> layoutGroup;
    engine::Ref<engine::ui::VerticalLayoutGroup> layoutGroupCom;
    // Copies the layout group's rectangle once the entries are laid out.
    engine::Ref<engine::ui::RectTransform> menuBG;

    // ---- Runtime state.
    // Found among the menu's parents when it wakes, unless set.
    engine::Ref<LdUiManager> manager;
    engine::Ref<Unit> selectUnit;
    bool groupMode = false;
    engine::Ref<ParentRefNode> parentRefNode;
    std::vector<engine::Ref<MenuRefNode>> refNodes;
    std::vector<engine::Ref<engine::ui::RectTransform>> layoutButtonList;
    bool hasInit = false;
    engine::Vector3 layoutGroupLocalPosition;
    TweenID scaleTween;

    void Awake() override;
    void OnDestroy() override;

    // ---- Opening and closing
    // Activates the menu and moves it to the pointer (screen pixels, bottom-left origin).
    void ShowAtMousePos();
    // Pops the menu up from nothing; with `delayDrawRefLine` the link lines are drawn once it stands.
    void ScaleUpEditMenu(bool delayDrawRefLine);
    // Disposes every link node and destroys every entry; with `clearSelected` forgets the held unit
    // (and what the map designer's menus hold).
    void Exit(bool clearSelected);
    // The pointer lies inside the entries' rectangle.
    bool IsMouseOnMenu() const;
    // Rebuilds the held unit's menu, or empties the menu when it holds none.
    void Refresh();

    // ---- Builders of the level editor
    void UpdateByUnit(Unit* unit);
    void ShowGroupMenu();
    // Adds to the entries present (the caller has closed the menu first); nothing for an empty list.
    void ShowSelectUnitMenu(const std::vector<engine::Ref<Unit>>& units);

    // ---- Entries, for every builder. Each is made from its template under `layoutGroup` as its last
    // child and counted in `layoutButtonList`; none is made without its template.
    // "Yellow" entries are ordinary, "red" ones destructive.
    MenuGeneralButton* AddGeneralEntry(bool red, const std::string& label, bool bold,
                                       std::function<void()> onClick);
    // A label over a value line (rich text in the label, plain in the value); a click hands `index`
    // (as it is at click time) to `onClick`.
    MenuPropertyButton* AddPropertyEntry(const std::string& label, const std::string& subLabel, int index,
                                         std::function<void(int)> onClick);
    // A unit's toggle: a click steps it through `data`'s values and records the step.
    MenuToggleButton* AddToggleEntry(const ToggleButtonData& data, int objectIndex, int toggleIndex);
    // A toggle entry with fixed labels whose click calls `onClick` (the map designer's kind).
    MenuToggleButton* AddToggleEntry(const std::string& label, const std::string& subLabel,
                                     std::function<void()> onClick);
    // A link node of a trigger source's slot `index`; `target` none for an empty slot.
    MenuRefNode* AddRefNode(Unit* unit, ITriggerSourceUnit* source, ITriggerTargetUnit* target, int index);
    ParentRefNode* AddParentRefNode(Unit* unit);
    // Keeps the entries on screen around the pointer; the background follows at the end of the frame.
    void UpdateMenuPos();

    // ---- Entry actions of the level editor
    // Records the step of the held unit's toggle `key` to `toggleIndex`, then takes it; false without
    // a held unit.
    bool OnClickToggle(const std::string& key, int toggleIndex);
    // The text dialog for the held unit's property `inputDataIndex`, and the menu closes.
    void PropertyInputClick(int inputDataIndex);
    void SelectUnitClick(int32_t unitUid);
    void DeleteButton();
    void CloneButton();

    // The pick list's sub-label of a uid: the first three digits of its magnitude, taken in 64 bits.
    static std::string UidDigits(int32_t uid);
    // A property's text as one line of an entry: control characters escaped, cut to `maxChars`.
    static std::string OneLine(const std::string& text, size_t maxChars);

    // ======== The map designer's menus (declared here, built in UnitEditMenuMap.cpp) ========
    // Their builders start with `Init()` and `Clear(true)` as the level editor's do, and `Clear(true)`
    // is where the node they hold is forgotten.
    // A node's menu (or its group's), the board's and a node's special-tag menu. Each entry sends
    // its map designer event with the held node and closes the menu; the two type toggles send the
    // next value and rebuild the menu on the same node instead, and the entries that act on a level
    // do nothing without a held node. Trace lines: "editor menu node "LEVEL" TYPE N" (or "editor
    // menu node group N"), "editor menu board N", "editor menu tag N".
    static constexpr const char* MD_UNIT_DELETE = "删除";
    static constexpr const char* MD_UNIT_DELETE_LINE = "删除连线";
    static constexpr const char* MD_UNIT_MERGE_LEVELS = "合并关卡";
    static constexpr const char* MD_UNIT_COPY = "复制";
    static constexpr const char* MD_UNIT_SNAPSHOT = "Snapshot";
    static constexpr const char* MD_UNIT_RENAME = "重命名";
    static constexpr const char* MD_UNIT_PLAY = "Play";
    static constexpr const char* MD_UNIT_EDIT = "编辑";
    static constexpr const char* MD_UNIT_TYPE = "类型";
    static constexpr const char* MD_UNIT_NOTE_TYPE = "类型";
    static constexpr const char* MD_UNIT_NOTE_TYPE_NOTE = "笔记";
    static constexpr const char* MD_UNIT_NOTE_TYPE_PLOT = "剧情";
    static constexpr const char* MD_UNIT_BLANK = "空节点";
    static constexpr const char* MD_UNIT_START = "起始点";
    static constexpr const char* MD_UNIT_TARGET_SCENE = "Scene";
    static constexpr const char* MD_UNIT_TYPE_MAIN = "主线";
    static constexpr const char* MD_UNIT_TYPE_BRANCH = "支线";
    static constexpr const char* MD_UNIT_EXTRA = "额外内容";
    static constexpr const char* MD_UNIT_EXTRA_NONE = "无";
    static constexpr const char* MD_UNIT_EXTRA_HIDDEN_UNLOCKABLE = "隐藏物品";
    static constexpr const char* MD_UNIT_EXTRA_HIDDEN_BRANCH = "隐藏路口";
    static constexpr const char* MD_UNIT_NEW_BLANK_UNIT = "新建空节点";
    static constexpr const char* MD_UNIT_NEW_NOTE_UNIT = "新建笔记";
    static constexpr const char* MD_UNIT_NEW_LEVEL = "新建关卡";
    static constexpr const char* MD_UNIT_FLAT_X = "对齐 X";
    static constexpr const char* MD_UNIT_FLAT_Y = "对齐 Y";
    static constexpr const char* MD_UNIT_SNAP_GRID = "对齐网格";
    static constexpr const char* MD_UNIT_SP_TAG = "标签";
    static constexpr const char* TAG_SHOW_FORMAT = "<sprite={0}>";
    static constexpr const char* TAG_WRITE_FORMAT = "#{0}";
    static constexpr int specialTagsFigureList[] = {0, 51, 52, 53, 54, 55};

    engine::Ref<MdUnit> selectedMdUnit;
    bool inGroupMode = false;

    void ShowMdUnitMenu(MdUnit* mdUnit, bool inGroup);
    void ShowMdBoardMenu();
    void ShowTagMenu();
    // `Exit(true)`, and the menu object hides until the next menu.
    void CloseMdMenu();

    void OnMdDeleteUnit();
    void OnMdCopyUnit();
    void OnMdDeleteLines();
    void OnMdCreateBlank();
    void OnMdCreateNote();
    void OnMdCreateNewLevel();
    void OnMdMerge();
    void OnMdFlatX();
    void OnMdFlatY();
    void OnMdSnapGrid();
    void OnMdPlay();
    void OnMdEdit();
    void OnMdSnapshot();
    void OnMdRenameLevel();
    void OnMdEditScene();
    void OnMdEditNote();
    void OnMdEditNoteType();
    void OnMdAssignSpTag(const std::string& tag);
    void OnMdToggleExtraType();
    void OnMdToggleNodeType();

    // Blank → start → scene → blank; main level ⇄ branch level; any other type → blank.
    static MdNodeType NextNodeType(MdNodeType type);
    // None → unlockable → hidden branch → none.
    static MdExtraType NextExtraType(MdExtraType extra);
    // "<sprite=51>" and "#51" for the figure 51.
    static std::string SpecialTagShow(int figure);
    static std::string SpecialTagWrite(int figure);
    // ======== end of the map designer's block ========

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void Init();
    // `Exit` without its trace line: the builders' and `Refresh`'s clearing before a rebuild.
    void Clear(bool clearSelected);
    engine::GameObject* NewEntry(const std::shared_ptr<engine::Template>& prefab);
    engine::Task<void> PlaceAtEndOfFrame(int generation);
    engine::Task<void> DelayDrawRefLine(int generation);
    void DrawRefLines();
    void TraceBuilt(const std::string& line);
    // What the map designer's menus hold goes with `Clear(true)`.
    void ForgetMdUnit();

    // Counts rebuilds, so that a wait begun for an earlier menu does nothing to a later one.
    int generation_ = 0;
    bool traced_ = false;
};
