// The tool bar and its palettes over the shipped catalogue: the bar's motions, the tab strip and
// tab switching on a change of index only, the expanded bar's Quick tab, the Quick history (front,
// at most 15), pooled buttons, empty slots for types without a tool entry, clicks told from right
// clicks, and drags that begin only for draggable types.

#include "LdScreensFixture.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/ui/LdFixUnitToolView.h"
#include "Vesk.LD.Runtime/editor/ui/LdRecentUnitToolView.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolBarUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolTabUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolTabUiButton.h"
#include "Vesk.LD.Runtime/editor/ui/LdUnitToolRowEntry.h"
#include "Vesk.LD.Runtime/editor/ui/LdUnitUiButton.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Drives the tool bar, its tabs, the fixed and Quick palettes and the catalogue rows by direct
// calls, by editor events and by mouse input. Expected contents come from the catalogue through
// Group, so most checks follow the shipped lists instead of repeating them. Replies to events are
// read straight after sending, while slides need time stepped before positions are compared.
// TakeLdEvents hands out each event once, so a call with its result ignored drops what came before
// the action under test.
class LdToolBarUiTest : public LdScreensTestBase {
public:
    // Sends with no sender. The tests check state right after it without stepping a frame, so they
    // rely on the handlers running inside the call.
    template <class... Args>
    void Send(LDEvent event, Args&&... args) {
        GameUtil::Dispatch(nullptr, event, std::forward<Args>(args)...);
    }

protected:
    LdToolBarUi& bar() { return *screens.toolBar; }
    float BarY() { return bar().thisRectTF->anchoredPosition.y; }
    float PlayScale() { return bar().playButton->localScale().x; }
    float TabScaleY() { return bar().tabUiTF->localScale().y; }
    float MaskAlpha() { return bar().exitMask->color.a; }
    // The first row stands for all of them, and only its own flag is read, not whether its parents
    // are active.
    bool RowsShown() { return bar().toolRowEntries.front()->gameObject()->activeSelf(); }
    // The types of the palette's shown buttons, in order.
    static std::vector<UnitType> Shown(const LdUnitToolView& view) {
        // activeSelf is the button's own flag, so a palette hidden as a whole still reports what
        // it was filled with, while pooled buttons switched off are left out.
        std::vector<UnitType> types;
        for (const auto& ref : view.buttonList)
            if (ref && ref->gameObject()->activeSelf())
                types.push_back(ref->type);
        return types;
    }
    // The index counts pooled buttons, hidden ones included. at() throws when it is out of range,
    // so a missing button fails the test instead of reading past the list.
    LdUnitUiButton& Button(LdUnitToolView& view, int index) { return *view.buttonList.at(index); }
    // Waits until the slide is over, so that clicks which follow meet controls at rest.
    void ShowBar() {
        Send(LDEvent::SetLdToolVisible, true);
        StepSeconds(0.7);
    }
    // Borrows the first button of the first row and overwrites its type, because the event carries
    // a button and not a type. That row therefore no longer matches its catalogue group until it
    // is filled again.
    void Pick(UnitType type) {
        LdUnitToolRowEntry& row = *bar().toolRowEntries.front();
        LdUnitUiButton& button = Button(row, 0);
        button.type = type;
        Send(LDEvent::PickUnitTypeToBox, &button);
    }
    // Gives the types in catalogue order. An unknown title gives an empty list, which an empty
    // palette would match, so titles must be spelled as in the catalogue.
    static std::vector<UnitType> Group(const std::string& title) {
        for (const ToolCatalogueEntry& entry : UnitSettings::ToolCatalogueList())
            if (entry.title == title) {
                std::vector<UnitType> types;
                for (const ToolOrderEntry& order : entry.data)
                    types.push_back(order.type);
                return types;
            }
        return {};
    }
};

TEST_F(LdToolBarUiTest, TheBarMovesAsItsMotionTableSays) {
    // The instant hide at start: down, play button gone, tab strip flat, mask clear, rows hidden.
    EXPECT_FLOAT_EQ(BarY(), 0);
    EXPECT_FLOAT_EQ(PlayScale(), 0);
    EXPECT_FLOAT_EQ(TabScaleY(), 0);
    EXPECT_FLOAT_EQ(bar().tabUiTF->localScale().x, 1);
    EXPECT_FLOAT_EQ(MaskAlpha(), 0);
    EXPECT_FALSE(RowsShown());

    // The motions run in table order, each from where the last one ended: the second ShowOne is
    // thus the collapse from the full bar, and Hide starts from one row. The numbers are the
    // values at rest; play and tabs are scales, mask is an alpha.
    struct Motion {
        const char* name;
        void (LdToolBarUi::*run)();
        float y;
        float play;
        float tabs;
        float mask;
        bool rows;
    } motions[] = {
        {"ShowOne", &LdToolBarUi::ShowOne, LdToolBarUi::kOneRowY, 1, 1, 0, false},
        {"ShowFull", &LdToolBarUi::ShowFull, 0, 0, 1, LdToolBarUi::kMaskAlpha, true},
        {"ShowOne after full", &LdToolBarUi::ShowOne, LdToolBarUi::kOneRowY, 1, 1, 0, false},
        {"Hide", &LdToolBarUi::Hide, 0, 0, 0, 0, false},
    };
    // The full bar rises by its own height, which is known only once it is built, so the check
    // below uses this value for ShowFull and does not read the table's y.
    const float height = bar().thisRectTF->rect().height;
    for (const Motion& m : motions) {
        SCOPED_TRACE(m.name);
        (bar().*m.run)();
        if (m.rows) {
            EXPECT_TRUE(RowsShown()) << "shown at once";
        }
        StepSeconds(0.7);
        EXPECT_FLOAT_EQ(BarY(), m.run == &LdToolBarUi::ShowFull ? height : m.y);
        EXPECT_NEAR(PlayScale(), m.play, 1e-4);
        EXPECT_NEAR(TabScaleY(), m.tabs, 1e-4);
        EXPECT_NEAR(MaskAlpha(), m.mask, 1e-4);
        EXPECT_EQ(RowsShown(), m.rows);
    }

    // Rows go only when the collapsing slide ends; the full bar's extras with them.
    bar().ShowFull();
    StepSeconds(0.3);
    bar().ShowOne();
    // Four frames into the collapse the rows and the extras must still be there; 0.2 s later both
    // are gone. A look at the end state alone would not notice rows vanishing while the bar is
    // still sliding.
    StepFrames(4);
    EXPECT_TRUE(RowsShown());
    EXPECT_TRUE(bar().showOnExpand.front()->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(RowsShown());
    EXPECT_FALSE(bar().showOnExpand.front()->activeSelf());

    // A jump cancels what runs, so nothing carries the bar on afterwards.
    bar().ShowFull();
    // Three frames leave the slide under way when the jump comes. The 0.7 s afterwards is as long
    // as the motions above were given, so a tween that survived would have moved the bar off 0.
    StepFrames(3);
    bar().InstantHide();
    StepSeconds(0.7);
    EXPECT_FLOAT_EQ(BarY(), 0);
    EXPECT_FLOAT_EQ(TabScaleY(), 0);
    EXPECT_FLOAT_EQ(MaskAlpha(), 0);
}

TEST_F(LdToolBarUiTest, TabsSwitchOnlyOnAChangeOfIndexAndShowTheirGroup) {
    LdToolTabUi& tabs = *screens.tabs;
    // The tab constants index both lists below, so their sizes have to agree first.
    ASSERT_EQ(tabs.tabUiButtons.size(), LdToolTabUi::TABS.size());
    // Collects every highlighted tab instead of one index, so that two at once, or none, fails the
    // comparison.
    auto selected = [&] {
        std::vector<int> on;
        for (const auto& ref : tabs.tabUiButtons)
            if (ref->IsSelected())
                on.push_back(ref->index);
        return on;
    };
    // Start showed "Main": its button in front, the fixed palette with the group.
    EXPECT_EQ(bar().selectedTab, LdToolTabUi::TAB_MAIN);
    EXPECT_EQ(selected(), std::vector<int>{0});
    EXPECT_EQ(tabs.tabUiButtons[0]->transform()->GetSiblingIndex(), tabs.transform()->childCount() - 1);
    EXPECT_EQ(Shown(*screens.fixedPalette), Group("Main"));
    EXPECT_FALSE(screens.quickPalette->gameObject()->activeSelf());

    // At start the strip is scaled flat, so the bar has to come up before its tabs can be clicked.
    ShowBar();
    // Each index differs from the one before, beginning from Main, so every click is a real
    // change. Old comes last because the next step sends that same index again.
    for (int index : {LdToolTabUi::TAB_NEW, LdToolTabUi::TAB_MISC, LdToolTabUi::TAB_OLD}) {
        SCOPED_TRACE(index);
        Click(std::string("Tool Bar/Tabs/") + LdToolTabUi::TABS[index]);
        EXPECT_EQ(bar().selectedTab, index);
        EXPECT_EQ(selected(), std::vector<int>{index});
        EXPECT_EQ(Shown(*screens.fixedPalette), Group(LdToolTabUi::TABS[index]));
        EXPECT_EQ(tabs.tabUiButtons[index]->buttonFace->color, tabs.tabUiButtons[index]->onColor);
    }

    // The same index again changes nothing: a palette the test emptied stays empty.
    screens.fixedPalette->SetButtonCount(0);
    Send(LDEvent::SelectToolTab, LdToolTabUi::TAB_OLD);
    EXPECT_TRUE(Shown(*screens.fixedPalette).empty());
    // An index outside the tabs names no palette.
    Send(LDEvent::SelectToolTab, 9);
    EXPECT_EQ(bar().selectedTab, LdToolTabUi::TAB_OLD);

    EXPECT_EQ(LdToolTabUi::GetTabIndex("Quick"), LdToolTabUi::TAB_RECENT);
    // Titles match by exact case, and an unknown one gives -1.
    EXPECT_EQ(LdToolTabUi::GetTabIndex("quick"), -1);
    // Quick is index 4, so 5 is the first index past the tabs and -1 the one before them; both
    // give no string.
    EXPECT_FALSE(LdToolTabUi::GetTabString(5));
    EXPECT_FALSE(LdToolTabUi::GetTabString(-1));
}

TEST_F(LdToolBarUiTest, ExpandingAlwaysShowsQuickAndCollapsingKeepsIt) {
    ShowBar();
    // Starting from Misc makes the move to Quick a change of index, which the event list at the
    // end expects to see.
    Click("Tool Bar/Tabs/Misc");
    TakeLdEvents();
    Click("Tool Bar/Expand");
    EXPECT_TRUE(bar().isExpanded);
    EXPECT_EQ(bar().selectedTab, LdToolTabUi::TAB_RECENT);
    EXPECT_TRUE(screens.quickPalette->gameObject()->activeSelf());
    EXPECT_FALSE(screens.fixedPalette->gameObject()->activeSelf());
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(BarY(), bar().thisRectTF->rect().height);
    // Row i belongs to catalogue entry i, for the title as well as for the types.
    for (std::size_t i = 0; i < UnitSettings::ToolCatalogueList().size(); ++i) {
        const LdUnitToolRowEntry& row = *bar().toolRowEntries[i];
        EXPECT_EQ(row.mainLabel->text, UnitSettings::ToolCatalogueList()[i].title);
        EXPECT_EQ(Shown(row), Group(UnitSettings::ToolCatalogueList()[i].title));
    }

    EXPECT_EQ(bar().expandBarButton1->GetComponentInChildren<ui::Text>()->text, LdToolBarUi::kCollapseText);
    // The bar has two expand buttons. The one outside the tab strip opened it and the one inside
    // closes it, and both act on the same isExpanded.
    Click("Tool Bar/Tabs/Expand");
    EXPECT_FALSE(bar().isExpanded);
    EXPECT_EQ(bar().expandBarButton2->GetComponentInChildren<ui::Text>()->text, LdToolBarUi::kExpandText);
    EXPECT_EQ(bar().selectedTab, LdToolTabUi::TAB_RECENT);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(BarY(), LdToolBarUi::kOneRowY);
    // Expanding announces itself first and then selects Quick, index 4. Collapsing sends no tab
    // selection, which is why Quick stays.
    EXPECT_EQ(TakeLdEvents({"ToolViewExpand", "SelectToolTab"}),
              (std::vector<std::string>{"ToolViewExpand true", "SelectToolTab 4", "ToolViewExpand false"}));
}

TEST_F(LdToolBarUiTest, TheQuickHistoryMovesAPickToTheFrontAndKeepsFifteen) {
    ShowBar();
    Click("Tool Bar/Expand");
    LdRecentUnitToolView& quick = *screens.quickPalette;
    EXPECT_TRUE(Shown(quick).empty());

    Pick(UnitType::Wall);
    Pick(UnitType::Crate);
    Pick(UnitType::Button);
    EXPECT_EQ(Shown(quick), (std::vector<UnitType>{UnitType::Button, UnitType::Crate, UnitType::Wall}));
    // A type already listed moves to the front, once.
    Pick(UnitType::Wall);
    // The list was Button, Crate, Wall. Picking Wall takes it from the end and puts it in front,
    // giving Wall, Button, Crate, still three entries.
    EXPECT_EQ(Shown(quick), (std::vector<UnitType>{UnitType::Wall, UnitType::Button, UnitType::Crate}));
    EXPECT_EQ(LdDataManager::ToolSelectionHistory, Shown(quick));

    // Sixteen distinct types: the oldest goes, the list stays at fifteen.
    const std::vector<UnitType> main = Group("Main");
    // The loop reads main[0] to main[15], so the group must hold at least sixteen types.
    ASSERT_GE(main.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i)
        Pick(main[i]);
    ASSERT_EQ(LdDataManager::ToolSelectionHistory.size(), 15u);
    // Each pick goes in front, so after the loop main[15] leads and main[0] would be sixteenth. It
    // drops out, and main[1] is left as the last of fifteen.
    EXPECT_EQ(LdDataManager::ToolSelectionHistory.front(), main[15]);
    EXPECT_EQ(LdDataManager::ToolSelectionHistory.back(), main[1]);
    EXPECT_EQ(Shown(quick), LdDataManager::ToolSelectionHistory);
    // The pick pulses the front button.
    EXPECT_TRUE(Button(quick, 0).scaleTween.isTweening());

    // An empty slot is no type: it never enters the history.
    Pick(UnitType::None);
    EXPECT_EQ(LdDataManager::ToolSelectionHistory.size(), 15u);
    EXPECT_EQ(LdDataManager::ToolSelectionHistory.front(), main[15]);

    // The picks step no frames, so the slide begun by Expand may still be running; this lets it
    // end before Reverse is clicked.
    StepSeconds(0.3);
    Click("Tool Bar/Reverse");
    // Reversing changes the stored history and not just the view: main[1], last until now, comes
    // first.
    EXPECT_EQ(LdDataManager::ToolSelectionHistory.front(), main[1]);
    Click("Tool Bar/Clear");
    EXPECT_TRUE(LdDataManager::ToolSelectionHistory.empty());
    EXPECT_TRUE(Shown(quick).empty());
    // Buttons are kept for the next fill.
    EXPECT_EQ(quick.buttonList.size(), 15u);
}

TEST_F(LdToolBarUiTest, PalettesGrowTheirButtonsAndHideTheRestAndEmptySlotsAreInert) {
    LdFixUnitToolView& fixed = *screens.fixedPalette;
    // A copy of the references, taken before the list grows, so that the old buttons can be
    // compared with those in the same places afterwards.
    std::vector<Ref<LdUnitUiButton>> before = fixed.buttonList;
    ASSERT_FALSE(before.empty());
    // Three more entries than there are buttons, so the palette has to grow whatever the size of
    // the shipped group.
    const std::vector<ToolOrderEntry> longer(before.size() + 3, ToolOrderEntry{UnitType::Crate});
    fixed.SetData("Test", longer);
    EXPECT_EQ(fixed.buttonList.size(), longer.size());
    EXPECT_EQ(fixed.ActiveButtonCount(), static_cast<int>(longer.size()));
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(fixed.buttonList[i].Get(), before[i].Get()) << "the same buttons, reused";

    // A shorter list hides the rest; none is destroyed.
    const std::vector<ToolOrderEntry> two{{UnitType::Wall}, {UnitType::LevelData}};
    fixed.SetData("Test", two);
    // The empty slot counts as an active button, so it keeps its place in the palette although it
    // has no type.
    EXPECT_EQ(fixed.ActiveButtonCount(), 2);
    for (const auto& ref : fixed.buttonList)
        EXPECT_TRUE(ref) << "kept";
    // LevelData has no tool entry: an empty slot, no image, ignoring clicks and drags.
    LdUnitUiButton& empty = Button(fixed, 1);
    // The slot takes the type None and not LevelData, so code that reads a button's type sees an
    // empty slot and not a type it cannot select.
    EXPECT_EQ(empty.type, UnitType::None);
    EXPECT_FALSE(empty.mainImage->enabled());
    // A type without an icon shows its name on a coloured square.
    LdUnitUiButton& wall = Button(fixed, 0);
    EXPECT_TRUE(wall.mainImage->enabled());
    EXPECT_EQ(wall.nameLabel->text, "Wall");

    ShowBar();
    TakeLdEvents();
    driver->Click(*empty.GetComponent<ui::RectTransform>());
    EXPECT_TRUE(TakeLdEvents({"SelectUnitType", "DragUnitType"}).empty());
}

TEST_F(LdToolBarUiTest, AClickSelectsTheTypeAndARightClickInARowSelectsAndCollapses) {
    ShowBar();
    LdFixUnitToolView& fixed = *screens.fixedPalette;
    LdUnitUiButton& wall = Button(fixed, 0);
    // The notice text and the number below hold for Wall only, so the palette must begin with it.
    ASSERT_EQ(wall.type, UnitType::Wall);
    TakeLdEvents();
    driver->Click(*wall.GetComponent<ui::RectTransform>());
    EXPECT_EQ(LastNotice(), "Select Unit: Wall");
    // Events record a type as its integer value, which for Wall is 256.
    EXPECT_EQ(TakeLdEvents({"SelectUnitType"}), (std::vector<std::string>{"SelectUnitType 256"}));
    EXPECT_TRUE(wall.IsSelected());
    EXPECT_TRUE(LdUiManager::IsSelectingUnit);

    // A right click in the fixed palette does nothing.
    const Vector2 at = [&] {
        // Corners 0 and 2 lie opposite each other, so their average is the centre: (10, 20) and
        // (50, 60) give (30, 40).
        Vector2 corners[4];
        wall.GetComponent<ui::RectTransform>()->GetWorldCorners(corners);
        return Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }();
    // Mouse button 1 is the right one. Moving, pressing and releasing get a frame each, so that
    // the press and the release are seen as separate changes at the new position.
    auto rightClick = [&](Vector2 point) {
        Input::SetMousePosition(point);
        StepFrames(1);
        Input::SetMouseButton(1, true);
        StepFrames(1);
        Input::SetMouseButton(1, false);
        StepFrames(1);
    };
    rightClick(at);
    EXPECT_TRUE(TakeLdEvents({"SelectUnitType", "PickUnitTypeToBox"}).empty());

    // In a row of the full bar: a click picks into Quick, a right click selects and collapses.
    Click("Tool Bar/Expand");
    StepSeconds(0.3);
    LdUnitToolRowEntry& row = *bar().toolRowEntries[1];
    LdUnitUiButton& first = Button(row, 0);
    const UnitType type = first.type;
    driver->Click(*first.GetComponent<ui::RectTransform>());
    // This pick also prepares the last check: it makes the type the first button of the Quick
    // palette, which the right click then selects.
    EXPECT_EQ(LdDataManager::ToolSelectionHistory, std::vector<UnitType>{type});
    // Drops the events of the left click, so the list below holds the right click's alone.
    TakeLdEvents();
    Vector2 corners[4];
    first.GetComponent<ui::RectTransform>()->GetWorldCorners(corners);
    rightClick({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    // The selection is sent before the collapse, and both come from the one click.
    EXPECT_EQ(TakeLdEvents({"SelectUnitType", "ToolViewExpand"}),
              (std::vector<std::string>{"SelectUnitType " + std::to_string(static_cast<int>(type)),
                                        "ToolViewExpand false"}));
    EXPECT_FALSE(bar().isExpanded);
    // The Quick palette, shown again, highlights the selection.
    EXPECT_TRUE(Button(*screens.quickPalette, 0).IsSelected());
}

TEST_F(LdToolBarUiTest, ADragBeginsOnlyForADraggableTypeAndMovesTheBarsAway) {
    ShowBar();
    LdFixUnitToolView& fixed = *screens.fixedPalette;
    fixed.SetData("Test", {{UnitType::Wall}, {UnitType::Crate}});
    // The test needs one type of each kind, so both are checked before any dragging.
    ASSERT_FALSE(UnitSettings::IsToolDraggable(UnitType::Wall));
    ASSERT_TRUE(UnitSettings::IsToolDraggable(UnitType::Crate));
    // Presses at the button's centre, moves with the button held and releases away from the bar,
    // with a frame after each change.
    auto drag = [&](LdUnitUiButton& button) {
        Vector2 corners[4];
        button.GetComponent<ui::RectTransform>()->GetWorldCorners(corners);
        const Vector2 start{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        Input::SetMousePosition(start);
        StepFrames(1);
        Input::SetMouseButton(0, true);
        StepFrames(1);
        // Four steps of 10 across and 40 up: from (100, 50) the pointer passes (110, 90) and ends
        // at (140, 210).
        for (int i = 1; i <= 4; ++i) {
            Input::SetMousePosition({start.x + 10.0f * i, start.y + 40.0f * i});
            StepFrames(1);
        }
        Input::SetMouseButton(0, false);
        StepFrames(1);
    };
    TakeLdEvents();
    drag(Button(fixed, 0));
    // The bars must stay too: a press and move on Wall sends no visibility event.
    EXPECT_TRUE(TakeLdEvents({"DragUnitType", "DropUnitType", "SetLdToolVisible"}).empty());

    drag(Button(fixed, 1));
    // The order matters: the drag is announced, the bars leave, the drop is sent where the mouse
    // was released, and the bars return last. 4103 is the integer value of Crate.
    EXPECT_EQ(TakeLdEvents({"DragUnitType", "DropUnitType", "SetLdToolVisible"}),
              (std::vector<std::string>{"DragUnitType 4103", "SetLdToolVisible false", "DropUnitType 4103",
                                        "SetLdToolVisible true"}));
    // With the flag down again, the direct OnUnitDragEnd below has no drag to finish.
    EXPECT_FALSE(fixed.isDragging);
    // A drag end without its begin sends nothing.
    fixed.OnUnitDragEnd(&Button(fixed, 1));
    EXPECT_TRUE(TakeLdEvents({"DropUnitType"}).empty());
}

TEST_F(LdToolBarUiTest, ANewThemeReachesTheActivePalettesAndTheHiddenOnesKeepTheirIcons) {
    // Icons for Wall in theme 0 and in the first palette theme.
    ASSERT_FALSE(TilesThemeSetting::paletteArray.empty());
    const int number = TilesThemeSetting::paletteArray.front().number;
    // Registers a sprite under the icon folder and returns it. The loader captures the same
    // pointer, so the tests can tell icons apart by identity. The name is the type, an underscore
    // and the theme's number, as in Wall_0.
    auto icon = [](const std::string& name) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        Resources::Register<Sprite>(std::string(UnitSettings::kIconAtlasPath) + "/" + name,
                                    [sprite] { return sprite; });
        return sprite;
    };
    // The icons go again with the test, so that later tests see the shipped state (no atlas).
    struct DropIcons {
        // A destructor runs on each way out of the test, a failed ASSERT included. The icons are
        // unregistered first, so that the settings are then set up again without them.
        ~DropIcons() {
            Resources::UnregisterFolder(UnitSettings::kIconAtlasPath);
            UnitSettings::InitSingleton();
        }
    } dropIcons;
    const auto plain = icon("Wall_0");
    const auto themed = icon("Wall_" + std::to_string(number));
    // The icons were registered only now, so the settings are set up again with them in place.
    UnitSettings::InitSingleton();
    // The theme is static and may be left over from another test. From the default one, the next
    // theme is the first of the palette array, as asserted below.
    TileThemeManager::LoadThemeKey(TileThemeManager::DefaultTheme);

    Pick(UnitType::Wall);
    LdFixUnitToolView& fixed = *screens.fixedPalette;
    fixed.SetData("Test", {{UnitType::Wall}});
    EXPECT_EQ(Button(fixed, 0).mainImage->sprite, plain);
    EXPECT_TRUE(Button(fixed, 0).nameLabel->text.empty()) << "an icon needs no name";
    ASSERT_FALSE(screens.quickPalette->gameObject()->activeSelf());
    // The pick filled the Quick palette although it is hidden, so it holds an icon that can go
    // stale.
    EXPECT_EQ(Button(*screens.quickPalette, 0).mainImage->sprite, plain);

    TileThemeManager::GotoNextTheme();
    ASSERT_EQ(TileThemeManager::ThemeNumber, number);
    Send(LDEvent::ThemeChanged);
    EXPECT_EQ(Button(fixed, 0).mainImage->sprite, themed);
    EXPECT_EQ(Button(*screens.quickPalette, 0).mainImage->sprite, plain) << "hidden: kept until shown";
    // Entering a level refreshes what is shown.
    Send(LDEvent::SelectToolTab, LdToolTabUi::TAB_RECENT);
    // Quick has to be the active palette by now, since hidden ones are passed over. Its Wall
    // button changes from the plain sprite to the themed one.
    bar().EnterEditMode();
    EXPECT_EQ(Button(*screens.quickPalette, 0).mainImage->sprite, themed);
}

} // namespace
