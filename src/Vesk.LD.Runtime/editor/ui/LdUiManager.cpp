/*
 * Reacts to editor events by showing and hiding panels, bars and menus. The browse panels share
 * LdDataManager::InCartsMode, which ShowListPanel and ShowCartPanel write and SetLastPanel reads,
 * so the panel last in use can come back after an edit. The unit edit menu and the tools take
 * turns: the handlers that open the menu go through OpenEditMenu, fill it and then hide the tools,
 * and those that close it bring the tools back. Scene references are checked before use, so a
 * scene may lack some of them.
 */
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"

#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/LdSwitchButton.h"
#include "Vesk.LD.Runtime/editor/menu/LdQuickActionMenu.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolBarUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdUndoUiManager.h"
#include "Vesk.LD.Runtime/library/browse/LevelCartridgePanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderPanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/library/map/MdToolBarUi.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/services/LogConsole.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/LdInputManager.h"
#include "tween/TweenExt.h"

bool LdUiManager::IsSelectingUnit = false;

namespace {

// Gives the engine's static reset a way to put the flag back to false, as a static member is not
// renewed with a new manager.
const bool kReset = engine::StaticReset::Register([] { LdUiManager::IsSelectingUnit = false; });

} // namespace

const engine::ListenerTable& LdUiManager::Listeners() const {
    (void)kReset;
    // ExitEditLevel has two handlers: one takes no argument and hides the bars, the other reads
    // the bool the event carries. The five level events bound to OnLevelShare have the same effect
    // here, closing the level cell menu.
    static const engine::ListenerTable table{
        engine::On<&LdUiManager::OnDiskDataLoaded>("OnDiskDataLoaded", {LDEvent::DiskDataLoaded}),
        engine::On<&LdUiManager::SetLdToolVisible>("SetLdToolVisible", {LDEvent::SetLdToolVisible}),
        engine::On<&LdUiManager::OnShowSelectUnitMenu>("OnShowSelectUnitMenu", {LDEvent::ShowSelectUnitMenu}),
        engine::On<&LdUiManager::OnHideSelectUnitMenu>("OnHideSelectUnitMenu", {LDEvent::HideSelectUnitMenu}),
        engine::On<&LdUiManager::OnEnterEditUnit>("OnEnterEditUnit", {LDEvent::EnterEditUnit}),
        engine::On<&LdUiManager::OnExitEditUnit>("OnExitEditUnit", {LDEvent::ExitEditUnit}),
        engine::On<&LdUiManager::OnEnterEditGroup>("OnEnterEditGroup", {LDEvent::EnterEditGroup}),
        engine::On<&LdUiManager::OnExitEditGroup>("OnExitEditGroup", {LDEvent::ExitEditGroup}),
        engine::On<&LdUiManager::OnSaveLevel>("OnSaveLevel", {LDEvent::SaveLevel}),
        engine::On<&LdUiManager::OnExitEditLevel>("OnExitEditLevel", {LDEvent::ExitEditLevel}),
        engine::On<&LdUiManager::OnExitEditLevelShouldSave>("OnExitEditLevelShouldSave",
                                                            {LDEvent::ExitEditLevel}),
        engine::On<&LdUiManager::OnLevelShare>("OnLevelShare", {LDEvent::LevelShare, LDEvent::LevelDelete,
                                                                LDEvent::LevelClone, LDEvent::LevelRename,
                                                                LDEvent::LevelMerge}),
        engine::On<&LdUiManager::OnDragLevelCellBegin>("OnDragLevelCellBegin", {LDEvent::DragLevelCellBegin}),
        engine::On<&LdUiManager::OnDragLevelCellEnd>("OnDragLevelCellEnd", {LDEvent::DragLevelCellEnd}),
        engine::On<&LdUiManager::OnLevelFolderSelect>("OnLevelFolderSelect", {LDEvent::LevelFolderSelect}),
        engine::On<&LdUiManager::OnSelectUnitType>("OnSelectUnitType", {LDEvent::SelectUnitType}),
        engine::On<&LdUiManager::OnShowLdQuickAction>("OnShowLdQuickAction", {LDEvent::ShowLdQuickAction}),
    };
    return table;
}

void LdUiManager::Awake() {
    // Also sets InCartsMode to false, so the scene begins on the level list whatever mode was left
    // over.
    ShowListPanel();
    if (!input && tool)
        input = tool->input;
    if (!input)
        input = engine::GameObject::FindObjectOfType<LdInputManager>(true);
}

void LdUiManager::Start() {
    // The scene builds the menu after the screens.
    if (!quickActionMenu)
        quickActionMenu = engine::GameObject::FindObjectOfType<LdQuickActionMenu>(true);
    // Puts both bars away at once, without a slide, so the scene does not open with them moving.
    ResetToolBarPos();
}

void LdUiManager::Update() {
    // The folder panel can be toggled by key only on the browse screen, and not while the log
    // console's window is open.
    if (GameLauncher::GameMode != GameMode::LdBrowse)
        return;
    const LdInputManager* keys = input.Get();
    if (!keys || !keys->UITabButtonDown() || engine::LogConsole::IsWindowShown())
        return;
    if (LevelFolderPanel* panel = folderPanel.Get())
        panel->Toggle();
}

// ---- Browse panels

void LdUiManager::SetListPanel(bool state) {
    if (LevelListPanel* panel = listPanel.Get())
        panel->gameObject()->SetActive(state);
}

void LdUiManager::SetCartPanel(bool state) {
    if (LevelCartridgePanel* panel = cartPanel.Get())
        panel->gameObject()->SetActive(state);
}

void LdUiManager::ShowListPanel() {
    LdDataManager::InCartsMode = false;
    SetListPanel(true);
    SetCartPanel(false);
}

void LdUiManager::ShowCartPanel() {
    LdDataManager::InCartsMode = true;
    SetListPanel(false);
    SetCartPanel(true);
}

// False leaves InCartsMode untouched, which lets a later true restore the same panel: with the
// cartridges up, EnterMapEditMode passes false, ExitMapEditMode passes true, and the cartridges
// are back.
void LdUiManager::SetLastPanel(bool state) {
    if (!state) {
        // The plain setters are used because ShowListPanel and ShowCartPanel would also change the
        // mode.
        SetListPanel(false);
        SetCartPanel(false);
    } else if (LdDataManager::InCartsMode) {
        ShowCartPanel();
    } else {
        ShowListPanel();
    }
}

void LdUiManager::OnDiskDataLoaded(bool keepScrolling) {
    // Comes first so that the panel is active when its update starts. Only that panel is
    // refreshed, and keepScrolling matters to the level list alone.
    SetLastPanel(true);
    if (LdDataManager::InCartsMode) {
        if (LevelCartridgePanel* panel = cartPanel.Get())
            panel->UpdatePanelAsync().Forget();
    } else if (LevelListPanel* panel = listPanel.Get()) {
        // Forget drops the task's handle, so this handler returns without waiting for the panel to
        // finish.
        panel->UpdatePanelAsync(keepScrolling).Forget();
    }
}

void LdUiManager::OnLevelFolderSelect(std::string path) {
    // The folder is read before the event that announces its data.
    LdDataManager::ReadFolder(path);
    // Leaves carts mode before DiskDataLoaded goes out; otherwise OnDiskDataLoaded would bring up
    // and refresh the cartridges instead of the chosen folder's levels.
    ShowListPanel();
    GameUtil::Dispatch(this, LDEvent::DiskDataLoaded);
}

void LdUiManager::OnSaveLevel() {
    if (LevelListPanel* panel = listPanel.Get())
        panel->ClearRecoverCellSelection();
}

void LdUiManager::OnExitEditLevel() {
    HideSideBar();
    if (LdToolBarUi* bar = toolBarUi.Get())
        bar->Hide();
}

// Leaving with a save clears the recover selection just as the SaveLevel event does; leaving
// without one keeps it.
void LdUiManager::OnExitEditLevelShouldSave(bool shouldSave) {
    if (shouldSave)
        OnSaveLevel();
}

void LdUiManager::OnLevelShare() {
    if (LevelListPanel* panel = listPanel.Get())
        panel->HideLevelCellMenu();
}

void LdUiManager::OnDragLevelCellBegin(engine::Object* cell) {
    // The folder panel opens for the length of the drag, with its operation text;
    // OnDragLevelCellEnd undoes both.
    if (LevelFolderPanel* panel = folderPanel.Get()) {
        panel->Show();
        panel->SetOperationTextVisible(true);
    }
    // Last under the manager, so the dragged cell is drawn above every panel.
    if (auto* component = dynamic_cast<engine::Component*>(cell)) {
        component->transform()->SetParent(transform());
        component->transform()->SetAsLastSibling();
    }
}

void LdUiManager::OnDragLevelCellEnd() {
    if (LevelFolderPanel* panel = folderPanel.Get()) {
        panel->Hide();
        panel->SetOperationTextVisible(false);
    }
}

// ---- Modes

void LdUiManager::EnterLevelEditMode() {
    // Hides both browse panels but keeps the mode for the return.
    SetLastPanel(false);
    // The switches and history buttons may still show an earlier level's state, so they are
    // brought up to date on entry.
    if (LdSwitchButton* button = themeSwitchButton.Get())
        button->UpdateByLevelData();
    if (LdSwitchButton* button = camBoundsSwitchButton.Get())
        button->UpdateByLevelData();
    if (LdUndoUiManager* undo = undoUiManager.Get())
        undo->UpdateButtonVisual();
    if (LdToolBarUi* bar = toolBarUi.Get())
        bar->EnterEditMode();
}

// The level tool bar's whole object is switched off here, not just slid away, so ExitMapEditMode
// must switch it on again before the bar can be seen.
void LdUiManager::EnterMapEditMode() {
    SetLastPanel(false);
    if (MdToolBarUi* bar = mdToolBarUi.Get())
        bar->EnterEdit();
    if (LdToolBarUi* bar = toolBarUi.Get())
        bar->gameObject()->SetActive(false);
}

void LdUiManager::ExitMapEditMode() {
    SetLastPanel(true);
    if (MdToolBarUi* bar = mdToolBarUi.Get())
        bar->ExitEdit();
    if (LdToolBarUi* bar = toolBarUi.Get())
        bar->gameObject()->SetActive(true);
}

// ---- Bars

void LdUiManager::ResetToolBarPos() {
    InstantHideSideBar();
    if (LdToolBarUi* bar = toolBarUi.Get())
        bar->InstantHide();
}

void LdUiManager::InstantHideSideBar() {
    // A slide still running would overwrite the position set below on its next step.
    sideBarTween.Cancel();
    if (engine::ui::RectTransform* rect = sideBar.Get())
        rect->anchoredPosition.x = 0;
}

// Starts from wherever the bar is now and changes only x; y is passed through as it stands.
// Storing the tween in sideBarTween is what lets InstantHideSideBar cancel it.
void LdUiManager::SlideSideBar(float x) {
    engine::ui::RectTransform* rect = sideBar.Get();
    if (!rect)
        return;
    TweenExt::setTweenId(
        TweenExt::TweenPos(rect, {x, rect->anchoredPosition.y, 0}, barTweenTime).SetEase(barTweenType),
        sideBarTween);
}

void LdUiManager::ShowSideBar() {
    // The width is read at each call, so the slide follows the bar's current size: a bar 120 wide
    // goes to x 120 here and back to 0 in HideSideBar.
    if (engine::ui::RectTransform* rect = sideBar.Get())
        SlideSideBar(rect->rect().width);
}

void LdUiManager::HideSideBar() {
    SlideSideBar(0);
}

// Moves the side bar and the tool bar together; a missing tool bar does not stop the side bar.
void LdUiManager::SetLdToolVisible(bool state) {
    LdToolBarUi* bar = toolBarUi.Get();
    if (state) {
        ShowSideBar();
        if (bar)
            bar->ShowOne();
    } else {
        HideSideBar();
        if (bar)
            bar->Hide();
    }
}

void LdUiManager::SetLevelNameVisible(bool state) {
    engine::ui::Text* label = playLevelNameLabel.Get();
    if (!label)
        return;
    const LdToolControl* session = tool.Get();
    // The title is read at the moment of the call, so a later change to it needs another call to
    // be seen.
    label->text = state && session ? session->ShowTitleName : std::string();
}

// ---- Unit edit menu

bool LdUiManager::EditMenuActive() const {
    const UnitEditMenu* menu = editMenu.Get();
    return menu && menu->gameObject()->activeSelf();
}

// Callers must check for null, fill the menu and only then hide the tools, because both the
// missing-menu path and the closing of an open menu show them.
UnitEditMenu* LdUiManager::OpenEditMenu() {
    UnitEditMenu* menu = editMenu.Get();
    if (!menu) {
        SetLdToolVisible(true);
        return nullptr;
    }
    // Runs the old menu's Exit before new content is put in. It also clears selectUnit, so a
    // caller must store its unit after this call.
    if (EditMenuActive())
        OnExitEditUnit();
    menu->ShowAtMousePos();
    return menu;
}

void LdUiManager::OnEnterEditUnit(Unit* unit) {
    UnitEditMenu* menu = OpenEditMenu();
    if (!menu)
        return;
    // Set after OpenEditMenu: when unit B is opened over unit A, closing A's menu sets this to
    // null, and an earlier assignment would be lost.
    selectUnit = unit;
    menu->UpdateByUnit(unit);
    menu->ScaleUpEditMenu(true);
    // Comes last because closing an earlier menu has just started sliding the tools in; this slide
    // takes over and the bar ends hidden.
    SetLdToolVisible(false);
}

void LdUiManager::OnShowSelectUnitMenu(std::vector<engine::Ref<Unit>> units) {
    // An empty list changes nothing: a menu already open stays open and the tools stay as they
    // are.
    if (units.empty())
        return;
    UnitEditMenu* menu = OpenEditMenu();
    if (!menu)
        return;
    menu->ShowSelectUnitMenu(units);
    menu->ScaleUpEditMenu(false);
    SetLdToolVisible(false);
}

void LdUiManager::OnEnterEditGroup() {
    UnitEditMenu* menu = OpenEditMenu();
    if (!menu)
        return;
    menu->ShowGroupMenu();
    menu->ScaleUpEditMenu(false);
    SetLdToolVisible(false);
}

// Ends unit and group editing alike, and OpenEditMenu uses it to close one menu before the next.
// With no menu in the scene it still clears the unit and shows the tools.
void LdUiManager::OnExitEditUnit() {
    selectUnit = nullptr;
    if (UnitEditMenu* menu = editMenu.Get()) {
        menu->gameObject()->SetActive(false);
        menu->Exit(true);
    }
    SetLdToolVisible(true);
}

void LdUiManager::OnExitEditGroup() {
    OnExitEditUnit();
}

// Unlike OnExitEditUnit, this leaves selectUnit as it is.
void LdUiManager::OnHideSelectUnitMenu() {
    if (UnitEditMenu* menu = editMenu.Get()) {
        menu->gameObject()->SetActive(false);
        menu->Exit(true);
    }
    SetLdToolVisible(true);
}

void LdUiManager::OnSelectUnitType() {
    IsSelectingUnit = true;
}

void LdUiManager::OnShowLdQuickAction(bool state) {
    // The menu may be found only in Start, so a request that comes before it is set is dropped.
    LdQuickActionMenu* menu = quickActionMenu.Get();
    if (!menu)
        return;
    if (state)
        menu->Enter();
    else
        menu->Exit();
}

// ---- Buttons of the play-test

void LdUiManager::PlayLevel() {
    GameUtil::Dispatch(this, LDEvent::PlayLevel);
}

void LdUiManager::PlayMirrorLevel() {
    // The argument 1 is the only difference from PlayLevel, which sends the same event without
    // one.
    GameUtil::Dispatch(this, LDEvent::PlayLevel, 1);
}

void LdUiManager::ExitPlayLevel() {
    GameUtil::Dispatch(this, LDEvent::ExitPlayLevel);
    // The title belongs to the play-test, so it is emptied on the way out.
    SetLevelNameVisible(false);
}
