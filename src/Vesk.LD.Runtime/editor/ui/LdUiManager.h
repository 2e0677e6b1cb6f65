#pragma once
// The editor scene's screen manager: it switches between the browse screen's two panels (level list
// and cartridge shelf), the editing screen (side bar, tool bar, unit edit menu) and the map
// designer's tool bar, keeps the play-test's level-name label, and sends the play-test events of
// the screen's buttons.
//
// The side bar slides in to its own width and out to 0 in 0.2 s on one handle, so a new slide takes
// over from a running one. Without a unit edit menu in the scene, the menu's events only bring the
// tools back. `IsSelectingUnit` is set by any unit-type choice and by any side-bar tool and is never
// cleared.

#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/tween/Easing.h"
#include "tween/TweenID.h"

#include <string>
#include <vector>

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

class LdInputManager;
class LdQuickActionMenu;
class LdSwitchButton;
class LdToolBarUi;
class LdToolControl;
class LdUndoUiManager;
class LevelCartridgePanel;
class LevelFolderPanel;
class LevelListPanel;
class MdToolBarUi;
class Unit;
class UnitEditMenu;

class LdUiManager : public engine::EventListener {
public:
    static constexpr float barTweenTime = 0.2f;
    static bool IsSelectingUnit;

    // The session; its input manager and level title are read through it.
    engine::Ref<LdToolControl> tool;
    engine::Ref<engine::ui::RectTransform> sideBar;
    engine::Ref<LdToolBarUi> toolBarUi;
    engine::Ref<LevelFolderPanel> folderPanel;
    engine::Ref<engine::ui::Text> playLevelNameLabel;
    engine::Ref<MdToolBarUi> mdToolBarUi;
    engine::Ref<LdUndoUiManager> undoUiManager;
    engine::Ref<LevelListPanel> listPanel;
    engine::Ref<LevelCartridgePanel> cartPanel;
    // May be none: the unit, group and pick-list menus then only show the tools again.
    engine::Ref<UnitEditMenu> editMenu;
    // Found in the scene at start when unset.
    engine::Ref<LdQuickActionMenu> quickActionMenu;
    engine::Ref<LdSwitchButton> themeSwitchButton;
    engine::Ref<LdSwitchButton> camBoundsSwitchButton;

    engine::Ref<LdInputManager> input;
    // The unit whose menu is open.
    engine::Ref<Unit> selectUnit;
    TweenID sideBarTween;
    engine::Easing barTweenType = engine::Easing::OutCubic;

    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- Browse panels
    void ShowListPanel();
    void ShowCartPanel();
    void SetListPanel(bool state);
    void SetCartPanel(bool state);
    // True: the panel carts mode names; false: neither.
    void SetLastPanel(bool state);

    // ---- Modes
    void EnterLevelEditMode();
    void EnterMapEditMode();
    void ExitMapEditMode();

    // ---- Bars
    void ResetToolBarPos();
    void InstantHideSideBar();
    void ShowSideBar();
    void HideSideBar();
    void SetLdToolVisible(bool state);
    // The session's title for the level while visible, else the empty text.
    void SetLevelNameVisible(bool state);

    // ---- Buttons of the play-test
    void PlayLevel();
    void PlayMirrorLevel();
    void ExitPlayLevel();

    // ---- Event handlers
    void OnDiskDataLoaded(bool keepScrolling);
    void OnShowSelectUnitMenu(std::vector<engine::Ref<Unit>> units);
    void OnHideSelectUnitMenu();
    void OnEnterEditUnit(Unit* unit);
    void OnExitEditUnit();
    void OnEnterEditGroup();
    void OnExitEditGroup();
    void OnSaveLevel();
    void OnExitEditLevel();
    void OnExitEditLevelShouldSave(bool shouldSave);
    void OnLevelShare();
    void OnDragLevelCellBegin(engine::Object* cell);
    void OnDragLevelCellEnd();
    void OnLevelFolderSelect(std::string path);
    void OnSelectUnitType();
    void OnShowLdQuickAction(bool state);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    bool EditMenuActive() const;
    // The menu at the pointer, the one open closed first; none (with the tools shown) without a menu.
    UnitEditMenu* OpenEditMenu();
    void SlideSideBar(float x);
};
