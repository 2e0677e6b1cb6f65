// The editor's screen manager and its side bar over the screens the scene builds: the side bar's
// slide on one handle, the unit menus (and their fallback without a menu), the browse panels, the
// side bar's tool buttons, the history display's delayed updates, the modifier label, the theme
// switch and the play-test buttons.

#include "LdScreensFixture.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/menu/LdActionMenus.h"
#include "Vesk.LD.Runtime/editor/menu/LdQuickActionMenu.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"
#include "Vesk.LD.Runtime/editor/ui/LdBigEditButton.h"
#include "Vesk.LD.Runtime/editor/ui/LdFixUnitToolView.h"
#include "Vesk.LD.Runtime/editor/ui/LdPlayButton.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolBarUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolModifierLabel.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolSideBarUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolUiButton.h"
#include "Vesk.LD.Runtime/editor/ui/LdUndoUiManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdUnitUiButton.h"
#include "Vesk.LD.Runtime/editor/ui/ThemeSwitchButton.h"
#include "Vesk.LD.Runtime/library/browse/LevelCartridgePanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderPanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/library/map/MdToolBarUi.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/PlayTrace.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/services/LogConsole.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

using namespace engine;
using engine::testing::UiDriver;

namespace {

// Drives the screen manager from outside, by sending editor events, clicking buttons and scripting
// keys, then steps the clock and reads what the screens show. Positions, button states and the
// events taken from the log are the evidence. Slides and the history display need time to pass, so
// the number of frames or seconds stepped before a check is part of that check. Several flags used
// here are static, and the tests that depend on them set them first.
class LdUiManagerTest : public LdScreensTestBase {
public:
    // Public because the lambdas in the menu test call it through an LdUiManagerTest reference.
    // Each TEST_F body belongs to a derived class, and C++ does not let a derived class reach a
    // protected member through a plain base reference.
    template <class... Args>
    void Send(LDEvent event, Args&&... args) {
        GameUtil::Dispatch(nullptr, event, std::forward<Args>(args)...);
    }

protected:
    LdUiManager& manager() { return *screens.uiManager; }
    // Zero means the side bar is hidden, and a value equal to its own width means it is fully out.
    float SideBarX() { return manager().sideBar->anchoredPosition.x; }
    float SideBarWidth() { return manager().sideBar->rect().width; }
    float ToolBarY() { return screens.toolBar->thisRectTF->anchoredPosition.y; }
    // Gives the manager the single menu object that serves the unit menu, the group menu and the
    // pick list. It is switched off before it is handed over, so finding it active later means
    // that an event opened it.
    UnitEditMenu* AddEditMenu() {
        GameObject* object = GameObject::Create("Edit Menu", screens.canvas->transform());
        object->AddComponent<ui::RectTransform>();
        auto* menu = object->AddComponent<UnitEditMenu>();
        object->SetActive(false);
        manager().editMenu = menu;
        return menu;
    }
    bool UndoInteractable() { return screens.undoDisplay->undoButton->interactable; }
    bool RedoInteractable() { return screens.undoDisplay->redoButton->interactable; }
    // The flag on the save button stands for unsaved changes.
    bool SaveFlagShown() { return screens.undoDisplay->saveButtonFlag->activeSelf(); }
};

TEST_F(LdUiManagerTest, TheSideBarSlidesToItsOwnWidthAndBackOnOneHandle) {
    // Start hid both bars at once.
    EXPECT_FLOAT_EQ(SideBarX(), 0);
    EXPECT_FLOAT_EQ(ToolBarY(), 0);
    const float width = SideBarWidth();
    // With a width of zero the hidden and the shown position would be the same, and the checks
    // below would prove nothing.
    ASSERT_GT(width, 0);

    Send(LDEvent::SetLdToolVisible, true);
    StepFrames(8);
    // Ease-out cubic runs ahead of a straight slide and is not there yet.
    const float linear = width * 8.0f / 64.0f / LdUiManager::barTweenTime;
    EXPECT_GT(SideBarX(), linear);
    EXPECT_LT(SideBarX(), width);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(SideBarX(), width);
    EXPECT_FLOAT_EQ(ToolBarY(), LdToolBarUi::kOneRowY);

    // A slide out started half-way through a slide in takes over: the bar ends out, not in.
    Send(LDEvent::SetLdToolVisible, false);
    StepFrames(4);
    Send(LDEvent::SetLdToolVisible, true);
    StepFrames(4);
    Send(LDEvent::SetLdToolVisible, false);
    // Long enough for an earlier slide to finish too, if one were still running beside the last.
    // Such a leftover would leave the bar at the wrong end.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(SideBarX(), 0);
    EXPECT_FLOAT_EQ(ToolBarY(), 0);
}

// AddEditMenu is not called here, so the manager has no menu to open. Hiding the tools at that
// point would leave the user with neither menu nor tools.
TEST_F(LdUiManagerTest, WithoutAUnitMenuItsEventsOnlyBringTheToolsBack) {
    Unit* wall = PlaceWall(GridRect({0, 0}, {3, 0}));
    const float width = SideBarWidth();
    using Open = void (*)(LdUiManagerTest&, Unit*);
    // None of the lambdas captures anything, so they convert to plain function pointers; the
    // fixture and the unit come in as arguments instead.
    const std::pair<const char*, Open> opens[] = {
        {"unit", [](LdUiManagerTest& t, Unit* u) { t.Send(LDEvent::EnterEditUnit, u); }},
        {"group", [](LdUiManagerTest& t, Unit*) { t.Send(LDEvent::EnterEditGroup); }},
        {"pick list",
         [](LdUiManagerTest& t, Unit* u) {
             t.Send(LDEvent::ShowSelectUnitMenu, std::vector<Ref<Unit>>{u, u});
         }},
    };
    for (const auto& [name, open] : opens) {
        SCOPED_TRACE(name);
        // Each case starts from a hidden bar, and the assert confirms it, so a bar left out by the
        // case before cannot pass for one brought back.
        Send(LDEvent::SetLdToolVisible, false);
        StepSeconds(0.3);
        ASSERT_FLOAT_EQ(SideBarX(), 0);
        open(*this, wall);
        StepSeconds(0.3);
        EXPECT_FLOAT_EQ(SideBarX(), width);
        EXPECT_FALSE(manager().selectUnit);
    }
}

TEST_F(LdUiManagerTest, UnitMenusReplaceEachOtherAndOnlyTheUnitMenuForgetsItsUnit) {
    UnitEditMenu* menu = AddEditMenu();
    Unit* first = PlaceWall(GridRect({0, 0}, {3, 0}));
    Unit* second = PlaceWall(GridRect({0, 2}, {3, 2}));
    Send(LDEvent::SetLdToolVisible, true);
    StepSeconds(0.3);

    // The trace starts after the tools are out, so it holds only what the menu events below write.
    PlayTrace::OpenMemory();
    // Reads the whole trace again on each call, so the number is a running total since OpenMemory:
    // 0 after the first menu opens, 1 after the second replaces it.
    auto closes = [] {
        const std::vector<std::string> lines = PlayTrace::Lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find(" editor menu close") != std::string::npos;
        });
    };
    Send(LDEvent::EnterEditUnit, first);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(manager().selectUnit.Get(), first);
    EXPECT_EQ(closes(), 0);
    // Opening another while one is open closes the first (its exit runs), so the menu holds the
    // second alone.
    Send(LDEvent::EnterEditUnit, second);
    EXPECT_EQ(closes(), 1);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(manager().selectUnit.Get(), second);
    EXPECT_EQ(menu->selectUnit.Get(), second);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(SideBarX(), 0) << "an open menu hides the tools";

    // Closing the pick list keeps the unit; closing the unit menu forgets it. Both bring the tools.
    Send(LDEvent::HideSelectUnitMenu);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(manager().selectUnit.Get(), second);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(SideBarX(), SideBarWidth());
    // Opened again with the other unit, so there is a menu to close and a unit to forget when the
    // exit event comes.
    Send(LDEvent::EnterEditUnit, first);
    Send(LDEvent::ExitEditUnit);
    EXPECT_FALSE(manager().selectUnit);
    EXPECT_FALSE(menu->gameObject()->activeSelf());

    // A pick list without units opens nothing.
    Send(LDEvent::ShowSelectUnitMenu, std::vector<Ref<Unit>>{});
    Send(LDEvent::ShowSelectUnitMenu);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    Send(LDEvent::EnterEditGroup);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    Send(LDEvent::ExitEditGroup);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    PlayTrace::Close();
}

TEST_F(LdUiManagerTest, TheBrowseScreenComesBackWithThePanelLastShown) {
    // The list panel is made here and handed to the manager, which already has its cart panel.
    auto* list = GameObject::Create("List", screens.canvas->transform())->AddComponent<LevelListPanel>();
    manager().listPanel = list;
    GameObject* cart = manager().cartPanel->gameObject();
    struct Case {
        bool carts;
        bool listShown;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carts ? "carts" : "list");
        if (c.carts)
            manager().ShowCartPanel();
        else
            manager().ShowListPanel();
        // Entering the level editor hides both panels, so whichever is active after the next event
        // was brought back by it. The manager must remember the choice, since the event does not
        // carry it.
        manager().EnterLevelEditMode();
        EXPECT_FALSE(list->gameObject()->activeSelf());
        EXPECT_FALSE(cart->activeSelf());
        Send(LDEvent::DiskDataLoaded);
        EXPECT_EQ(LdDataManager::InCartsMode, c.carts);
        EXPECT_EQ(list->gameObject()->activeSelf(), c.listShown);
        EXPECT_EQ(cart->activeSelf(), !c.listShown);
    }
    // The map designer hides both panels and the level tool bar, and gives them back.
    manager().EnterMapEditMode();
    EXPECT_TRUE(manager().mdToolBarUi->gameObject()->activeSelf());
    EXPECT_FALSE(screens.toolBar->gameObject()->activeSelf());
    EXPECT_FALSE(list->gameObject()->activeSelf());
    manager().ExitMapEditMode();
    EXPECT_FALSE(manager().mdToolBarUi->gameObject()->activeSelf());
    EXPECT_TRUE(screens.toolBar->gameObject()->activeSelf());
    EXPECT_TRUE(list->gameObject()->activeSelf());
}

TEST_F(LdUiManagerTest, TheFolderPanelTogglesWithTheTabKeyOnlyWhileBrowsingAndNoConsoleIsShown) {
    LevelFolderPanel* folder = manager().folderPanel.Get();
    ASSERT_NE(folder, nullptr);
    // Schedules the press for the next frame and the release for the one after, then steps through
    // both. The key is up again when the helper returns, so the next call is a fresh press.
    auto pressTab = [&] {
        driver->script().Key(Time::frameCount() + 1, "Tab", true);
        driver->script().Key(Time::frameCount() + 2, "Tab", false);
        StepFrames(2);
    };
    struct Case {
        const char* name;
        GameMode mode;
        bool console;
        bool toggles;
    } cases[] = {
        {"browsing", GameMode::LdBrowse, false, true},
        {"editing", GameMode::LdEditLevel, false, false},
        {"console shown", GameMode::LdBrowse, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set directly, without going through the manager, so that only the mode and
        // the console differ between the cases.
        GameLauncher::GameMode = c.mode;
        if (c.console)
            LogConsole::NotifyShown();
        // The panel is not reset between cases. The first case flips it and the others must leave
        // it as they find it, so each compares with the state it started from.
        const bool before = folder->IsShown();
        pressTab();
        EXPECT_EQ(folder->IsShown(), c.toggles ? !before : before);
        // The console state is shared, so it is put back before the next case or test.
        if (c.console)
            LogConsole::NotifyHidden();
    }
}

TEST_F(LdUiManagerTest, TheSideBarLightsTheChosenToolAndAnyUnitTypeClearsIt) {
    LdToolSideBarUi& bar = *screens.sideBar;
    ASSERT_EQ(bar.toolButtonEntries.size(), 2u);
    LdToolUiButton& eraser = *bar.toolButtonEntries[0].button;
    LdToolUiButton& select = *bar.toolButtonEntries[1].button;
    // The flag is static and may still be set from an earlier test; without this the check after
    // the eraser click could pass by itself.
    LdUiManager::IsSelectingUnit = false;
    TakeLdEvents();

    Send(LDEvent::SetLdToolVisible, true);
    StepSeconds(0.7);
    LdFixUnitToolView& palette = *screens.fixedPalette;
    // A unit is chosen first so that a palette button is lit. Only then does the eraser click have
    // a highlight to drop.
    Send(LDEvent::SelectUnitType, palette.buttonList.front()->type);
    ASSERT_TRUE(palette.buttonList.front()->IsSelected());
    TakeLdEvents();
    Click("Side Bar/Eraser");
    EXPECT_EQ(LastNotice(), LdToolSideBarUi::kEraserNotice);
    EXPECT_FALSE(palette.buttonList.front()->IsSelected()) << "the palettes drop their highlight";
    EXPECT_TRUE(eraser.IsSelected());
    EXPECT_FALSE(select.IsSelected());
    EXPECT_TRUE(LdUiManager::IsSelectingUnit);
    Click("Side Bar/Select");
    EXPECT_EQ(LastNotice(), LdToolSideBarUi::kSelectCursorNotice);
    EXPECT_FALSE(eraser.IsSelected());
    EXPECT_TRUE(select.IsSelected());
    // Each click sends two events in this order: the tool switch, then the side bar's own notice
    // that the palettes listen to. The eraser carries tool number 2 and the select cursor 13.
    EXPECT_EQ(TakeLdEvents(), (std::vector<std::string>{"SwitchTool 2", "SelectSideBarTool 2",
                                                        "SwitchTool 13", "SelectSideBarTool 13"}));

    // A tool no entry carries lights nothing and tells no palette.
    Send(LDEvent::SwitchTool, ToolType::UnitMove);
    EXPECT_FALSE(select.IsSelected());
    EXPECT_EQ(TakeLdEvents(), (std::vector<std::string>{"SwitchTool 3"}));
    // The tool is switched by event this time, without a click on its button, before a unit type
    // is chosen.
    Send(LDEvent::SwitchTool, ToolType::UnitDelete);
    Send(LDEvent::SelectUnitType, UnitType::Wall);
    EXPECT_FALSE(eraser.IsSelected());
    // Nothing ever clears the flag again.
    EXPECT_TRUE(LdUiManager::IsSelectingUnit);

    // The other buttons only ask.
    TakeLdEvents();
    for (const char* name : {"Exit", "Quick", "Save", "Undo", "Redo"})
        Click(std::string("Side Bar/") + name);
    // The names passed in keep just these requests and drop other events the clicks may cause.
    // What is left must come in click order, and only the quick action carries an argument.
    EXPECT_EQ(
        TakeLdEvents({"TryExitEditLevel", "ShowLdQuickAction", "SaveLevel", "UndoCommand", "RedoCommand"}),
        (std::vector<std::string>{"TryExitEditLevel", "ShowLdQuickAction true", "SaveLevel", "UndoCommand",
                                  "RedoCommand"}));
}

TEST_F(LdUiManagerTest, TheHistoryDisplayFollowsTheHistoryATenthOfASecondAfterEachEvent) {
    Unit* wall = PlaceWall(GridRect({0, 0}, {3, 0}));
    manager().EnterLevelEditMode();
    EXPECT_FALSE(UndoInteractable());
    EXPECT_FALSE(RedoInteractable());
    EXPECT_FALSE(SaveFlagShown());

    // A new command: the display waits 0.1 s.
    history->RecordInstantiate(wall->unitData);
    // At 64 frames a second 6 frames are about 0.094 s and 8 are 0.125 s, so the two checks stand
    // on either side of the 0.1 s wait.
    StepFrames(6);
    EXPECT_FALSE(UndoInteractable());
    StepFrames(2);
    EXPECT_TRUE(UndoInteractable());
    EXPECT_FALSE(RedoInteractable());
    EXPECT_TRUE(SaveFlagShown());

    // The steps build on one another and cannot be reordered. Undo takes back the one command and
    // with it the unsaved state, redo restores both, and saving clears the flag but keeps the
    // command undoable. The theme change marks the level edited without adding a command, so undo
    // stays available and redo does not appear.
    struct Step {
        const char* name;
        std::function<void()> act;
        bool undo;
        bool redo;
        bool edited;
    } steps[] = {
        {"undo", [&] { Send(LDEvent::UndoCommand); }, false, true, false},
        {"redo", [&] { Send(LDEvent::RedoCommand); }, true, false, true},
        {"save",
         [&] {
             // The test marks the history as saved itself, because the display takes its state
             // from the history and the event only tells it to look.
             history->SetSaveFlag();
             Send(LDEvent::SaveLevel);
         },
         true, false, false},
        {"theme change", [&] { Send(LDEvent::ThemeChanged); }, true, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Each step turns the flag over, from true to false or back, so comparing with the old
        // value after 6 frames really does catch an update that comes too early.
        const bool edited = SaveFlagShown();
        step.act();
        StepFrames(6);
        EXPECT_EQ(SaveFlagShown(), edited) << "not before 0.1 s";
        StepFrames(2);
        EXPECT_EQ(UndoInteractable(), step.undo);
        EXPECT_EQ(RedoInteractable(), step.redo);
        EXPECT_EQ(SaveFlagShown(), step.edited);
    }

    // A second event inside the wait does not push the first update back.
    history->SetSaveFlag();
    Send(LDEvent::SaveLevel);
    StepSeconds(0.2);
    ASSERT_FALSE(SaveFlagShown());
    // The first event starts the wait and the second arrives 4 frames later. After 4 more frames
    // 0.125 s have passed since the first but only 0.0625 s since the second, so a wait started
    // afresh would not be over yet.
    Send(LDEvent::ThemeChanged);
    StepFrames(4);
    Send(LDEvent::AddUndoCommand);
    StepFrames(4);
    EXPECT_TRUE(SaveFlagShown());
}

TEST_F(LdUiManagerTest, TheModifierLabelReadsReleasesFirstThenTheFirstPress) {
    LdToolModifierLabel& label = *screens.modifierLabel;
    input::ScriptedInputBackend& script = driver->script();
    auto text = [&] { return label.mainLabel->text; };
    EXPECT_FALSE(label.IsShown());

    // Read once, and every key below is set relative to it. The StepFrames calls must therefore
    // add up to match: the checks fall on frames f+1, f+3, f+4, f+5, f+7 and f+8. Changing one
    // step count shifts all the later checks.
    int64_t f = Time::frameCount();
    script.Key(f + 1, "X", true);
    StepFrames(1);
    EXPECT_TRUE(label.IsShown());
    EXPECT_EQ(text(), LdToolModifierLabel::MOD_DELETE);
    // The delete modifier's release and the clone modifier's press in one frame: "Clone" stays.
    script.Key(f + 3, "X", false);
    script.Key(f + 3, "C", true);
    StepFrames(2);
    EXPECT_TRUE(label.IsShown());
    EXPECT_EQ(text(), LdToolModifierLabel::MOD_CLONE);
    script.Key(f + 4, "C", false);
    StepFrames(1);
    EXPECT_FALSE(label.IsShown());

    // Of presses in one frame the picker comes first; the move modifier reads "Pick".
    script.Key(f + 5, "Left Shift", true);
    script.Key(f + 5, "Space", true);
    StepFrames(1);
    EXPECT_EQ(text(), LdToolModifierLabel::MOD_SUB_SELECT);
    // Both keys go up one frame before Space goes down alone, so Space counts as a new press with
    // no picker beside it.
    script.Key(f + 6, "Left Shift", false);
    script.Key(f + 6, "Space", false);
    script.Key(f + 7, "Space", true);
    StepFrames(2);
    EXPECT_EQ(text(), LdToolModifierLabel::MOD_PICK);
    // Space is still held here. A later press replaces the text even though the earlier modifier
    // has not been released.
    script.Key(f + 8, "Left Alt", true);
    StepFrames(1);
    EXPECT_EQ(text(), LdToolModifierLabel::MOD_ALIGN);
}

TEST_F(LdUiManagerTest, TheThemeSwitchStepsTheThemeAndMarksTheLevelChanged) {
    // With a single theme a step would lead back to the same theme, and the index could not
    // change.
    ASSERT_GE(TilesThemeSetting::ThemeCount, 2);
    // The theme is static state, so a known one is loaded before the label and the index are read.
    TileThemeManager::LoadThemeKey(TileThemeManager::DefaultTheme);
    manager().EnterLevelEditMode();
    ThemeSwitchButton& theme = *screens.themeSwitch;
    EXPECT_EQ(theme.indexLabel->text, std::to_string(TileThemeManager::ThemeNumber));
    // The level must start unchanged, or the edited check after the click would say nothing about
    // the theme switch.
    ASSERT_FALSE(history->isEdited());
    Send(LDEvent::SetLdToolVisible, true);
    StepSeconds(0.3);
    TakeLdEvents();

    const int32_t before = TileThemeManager::ThemeIndex;
    Click("Side Bar/Theme");
    EXPECT_EQ(TileThemeManager::ThemeIndex, before + 1);
    EXPECT_EQ(theme.indexLabel->text, std::to_string(TileThemeManager::ThemeNumber));
    // A click sends this one event and nothing else; the queue was emptied just before it.
    EXPECT_EQ(TakeLdEvents(), (std::vector<std::string>{"ThemeChanged"}));
    EXPECT_TRUE(history->isEdited());
    // Leaves time for the history display, which follows a theme change only after 0.1 s.
    StepSeconds(0.2);
    EXPECT_TRUE(SaveFlagShown());

    // Past the last theme it wraps to the first.
    for (int i = 1; i < TilesThemeSetting::ThemeCount; ++i)
        Click("Side Bar/Theme");
    EXPECT_EQ(TileThemeManager::ThemeIndex, 0);
}

TEST_F(LdUiManagerTest, ThePlayButtonsAskForAPlayTestAndTheNameLabelShowsTheSessionsTitle) {
    tool()->ShowTitleName = "Room of Crates";
    Send(LDEvent::SetLdToolVisible, true);
    StepSeconds(0.7);
    TakeLdEvents();
    Click("Tool Bar/Play");
    // Asks for the mirrored play-test with the same event as the play button, told apart by the
    // argument 1 where the button sends none.
    manager().PlayMirrorLevel();
    manager().SetLevelNameVisible(true);
    // The text comes from the session's title when the label is shown, and leaving the play-test
    // empties it again, so no old name stays behind.
    EXPECT_EQ(manager().playLevelNameLabel->text, "Room of Crates");
    manager().ExitPlayLevel();
    EXPECT_EQ(manager().playLevelNameLabel->text, "");
    EXPECT_EQ(TakeLdEvents({"PlayLevel", "ExitPlayLevel"}),
              (std::vector<std::string>{"PlayLevel", "PlayLevel 1", "ExitPlayLevel"}));
}

TEST_F(LdUiManagerTest, TheQuickActionMenuOpensFromTheSideBarAndClosesOnItsEvent) {
    // The builder makes a set of menus; only the quick action menu is used, and the manager must
    // be given it before the click.
    LdQuickActionMenu* menu = BuildLdActionMenus(screens.canvas.Get()).quick;
    ASSERT_NE(menu, nullptr);
    manager().quickActionMenu = menu;
    Send(LDEvent::SetLdToolVisible, true);
    StepSeconds(0.3);
    // The button only sends the event. The manager opens the menu it holds, so this covers the
    // whole way from the click to the menu.
    Click("Side Bar/Quick");
    EXPECT_TRUE(menu->isMenuActived());
    EXPECT_TRUE(menu->hasInit);
    Send(LDEvent::ShowLdQuickAction, false);
    EXPECT_FALSE(menu->isMenuActived());
    // Without a menu in the scene the event changes nothing.
    manager().quickActionMenu = nullptr;
    Send(LDEvent::ShowLdQuickAction, true);
    EXPECT_FALSE(menu->isMenuActived());
}

TEST_F(LdUiManagerTest, TheColouredButtonsShowTheirState) {
    GameObject* editObject = UiDriver::MakeImage("Edit", screens.canvas.Get(), {640, 360}, {60, 60});
    auto* edit = editObject->AddComponent<LdBigEditButton>();
    edit->mainImage = editObject->GetComponent<ui::Image>();
    // The copy needs no place or size on the screen, because the test calls the first button's
    // handler directly and never clicks this one.
    GameObject* copyObject = GameObject::Create("Edit Copy", screens.canvas->transform());
    auto* copy = copyObject->AddComponent<LdBigEditButton>();
    copy->mainImage = copyObject->AddComponent<ui::Image>();
    // One frame runs before the starting colour is read.
    StepFrames(1);
    EXPECT_EQ(edit->mainImage->color, edit->offColor);
    // A click asks for the other state; every copy hears it.
    edit->OnClickButton();
    EXPECT_TRUE(edit->state);
    EXPECT_TRUE(copy->state);
    EXPECT_EQ(copy->mainImage->color, copy->onColor);
    // A second click asks for the opposite state again, so the buttons toggle together and cannot
    // drift apart.
    edit->OnClickButton();
    EXPECT_FALSE(copy->state);

    GameObject* playObject = GameObject::Create("Play Face", screens.canvas->transform());
    auto* play = playObject->AddComponent<LdPlayButton>();
    play->mainImage = playObject->AddComponent<ui::Image>();
    play->SetState(true);
    EXPECT_EQ(play->mainImage->color, play->onColor);
    EXPECT_FLOAT_EQ(playObject->transform()->localScale().x, 1.1f);
    // Four frames are 0.0625 s, still inside the wait, so the scale must not have moved from 1.1.
    StepFrames(4);
    EXPECT_FLOAT_EQ(playObject->transform()->localScale().x, 1.1f) << "the pop waits 0.1 s";
    StepSeconds(0.8);
    EXPECT_FLOAT_EQ(playObject->transform()->localScale().x, 1);
    play->SetState(true);
    // Ten frames are about 0.156 s, past the 0.1 s wait. Switching off then must bring the scale
    // to 1 at once, with no frame stepped in between.
    StepFrames(10);
    play->SetState(false);
    EXPECT_EQ(play->mainImage->color, play->offColor);
    EXPECT_FLOAT_EQ(playObject->transform()->localScale().x, 1) << "off jumps the pop to its end";
}

} // namespace
