/*
 * Builds the editor's screens on one canvas: the side bar, the tool bar with its tabs, palettes
 * and rows, the level name, the modifier label and the nodes of the browsing panels.
 * BuildLdScreens runs the whole build and hands one LdScreens record to BuildSideBar and
 * BuildToolBar, which write parts they make into it. The manager component has to exist before the
 * tool bar, whose Play button calls it, but its fields are filled after both bars. Small helpers
 * place rects, add texts and fills, and wrap methods as click callbacks.
 */
#include "Vesk.LD.Runtime/editor/ui/LdScreens.h"

#include "Vesk.LD.Runtime/editor/LdEditorScene.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdFixUnitToolView.h"
#include "Vesk.LD.Runtime/editor/ui/LdRecentUnitToolView.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolBarUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolModifierLabel.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolSideBarUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolTabUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolTabUiButton.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolUiButton.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdUndoUiManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdUnitToolRowEntry.h"
#include "Vesk.LD.Runtime/editor/ui/ThemeSwitchButton.h"
#include "Vesk.LD.Runtime/library/browse/LevelCartridgePanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderPanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/library/map/MdToolBarUi.h"
#include "Vesk.LD.Runtime/model/LdEnums.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/editor/CameraBoundsSwitchButton.h"

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

const Color kBarColor(0.12f, 0.13f, 0.18f, 0.94f);
const Color kButtonColor(0.26f, 0.28f, 0.36f, 1);
const Color kLabelColor(0.94f, 0.95f, 0.97f, 1);
const Color kCaptionColor(0.7f, 0.72f, 0.78f, 1);
const Color kFlagColor(0.95f, 0.35f, 0.3f, 1);
const Color kHighlightColor(0.95f, 0.7f, 0.2f, 1);

constexpr float kSideBarWidth = 72;
constexpr float kSideButton = 48;
constexpr float kSidePitch = 52;
// Below the level name and the modifier label, above the tool bar's tab strip.
constexpr float kSideBarTop = -88;
// Holds the 100 units above the first tool row plus four rows at a pitch of 75, 400 in all, with
// 20 to spare.
constexpr float kBarHeight = 420;
constexpr float kRowPitch = 75;
constexpr float kRowLabelWidth = 110;
constexpr float kTabWidth = 110;
constexpr float kTabHeight = 32;

// Reuses the object's rect or adds one, so it works on nodes and on bare objects. Both anchors go
// to the same point, which makes `size` the real size; a caller that wants a stretched rect moves
// anchorMax afterwards, as the tool bar and its mask do.
RectTransform* Place(GameObject* object, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect)
        rect = object->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

GameObject* Node(GameObject* parent, const char* name) {
    GameObject* object = GameObject::Create(name, parent->transform());
    object->AddComponent<RectTransform>();
    return object;
}

// The label stretches with its parent and stays 4 units smaller each way: 92 by 60 in the 96 by 64
// Play button. It takes no raycasts, so a press on the text reaches the button. The object name
// "Label" is what the later Find("Label") calls look for.
Text* AddLabel(GameObject* parent, const std::string& text, float fontSize) {
    GameObject* object = GameObject::Create("Label", parent->transform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {-4, -4};
    auto* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = kLabelColor;
    label->raycastTarget = false;
    return label;
}

// A small title along the top of a switch, whose own label shows the state.
void AddCaption(GameObject* button, const char* text) {
    GameObject* object = GameObject::Create("Caption", button->transform());
    Place(object, {0.5f, 1}, {0.5f, 1}, {0, -1}, {kSideButton + 4, 13});
    auto* caption = object->AddComponent<Text>();
    caption->text = text;
    caption->fontSize = 9;
    caption->alignment = engine::TextAnchor::MiddleCenter;
    caption->color = kCaptionColor;
    caption->raycastTarget = false;
}

// `raycast` is true for surfaces that must catch the pointer, such as bars and button faces, and
// false for mere decoration, which would otherwise take presses meant for what lies under it.
Image* AddFill(GameObject* object, Color color, bool raycast) {
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

// A highlight frame behind the button's face, off at first.
GameObject* AddHighlight(GameObject* button) {
    GameObject* frame = GameObject::Create("Selected", button->transform());
    auto* rect = frame->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // On stretched anchors this reaches 4 units past the button on each side: 64 by 56 around a 56
    // by 48 side button.
    rect->sizeDelta = {8, 8};
    AddFill(frame, kHighlightColor, false);
    frame->transform()->SetAsFirstSibling();
    frame->SetActive(false);
    return frame;
}

// The callback keeps a Ref and looks the target up at each press, so a press after the target is
// gone does nothing.
template <class T>
std::function<void()> Bound(T* target, void (T::*method)()) {
    Ref<T> ref(target);
    return [ref, method] {
        if (T* object = ref.Get())
            (object->*method)();
    };
}

// Slots count from 0 at the top. Slot 8 starts 6 + 8 * 52 = 422 below the bar's top and ends at
// 470, which leaves the same margin of 6 at the bottom of the 476 high bar as at its top.
GameObject* SideButton(GameObject* bar, int slot, const std::string& name, const std::string& label,
                       std::function<void()> onClick) {
    GameObject* button = BuildLdButton(bar, name, label, std::move(onClick));
    Place(button, {0.5f, 1}, {0.5f, 1}, {0, -6 - slot * kSidePitch}, {kSideButton + 8, kSideButton});
    return button;
}

// Expects a button from BuildLdButton, whose face Image becomes the tool's main image.
LdToolUiButton* ToolButton(GameObject* button) {
    auto* tool = button->AddComponent<LdToolUiButton>();
    tool->selectedBG = AddHighlight(button);
    tool->mainImage = button->GetComponent<Image>();
    return tool;
}

LdToolSideBarUi* BuildSideBar(GameObject* canvas, LdScreens& screens, LdEditCommandManager* history) {
    GameObject* bar = Node(canvas, "Side Bar");
    // The pivot puts the bar's right edge on the canvas's left edge, so it is built just off
    // screen; an x of 72 would bring it fully in. The height allows for nine slots, so a tenth
    // button needs a larger factor here.
    Place(bar, {0, 1}, {1, 1}, {0, kSideBarTop}, {kSideBarWidth, 8 + 9 * kSidePitch});
    AddFill(bar, kBarColor, true);
    auto* sideBar = bar->AddComponent<LdToolSideBarUi>();
    auto* undo = bar->AddComponent<LdUndoUiManager>();
    undo->commandManager = history;

    SideButton(bar, 0, "Exit", "Exit", Bound(sideBar, &LdToolSideBarUi::ExitLevel));
    SideButton(bar, 1, "Quick", "Quick", Bound(sideBar, &LdToolSideBarUi::ShowQuickAction));
    GameObject* save = SideButton(bar, 2, "Save", "Save", Bound(sideBar, &LdToolSideBarUi::SaveLevel));
    GameObject* flag = Node(save, "Unsaved");
    Place(flag, {1, 1}, {1, 1}, {-3, -3}, {12, 12});
    AddFill(flag, kFlagColor, false);
    flag->SetActive(false);
    GameObject* undoButton = SideButton(bar, 3, "Undo", "Undo", Bound(sideBar, &LdToolSideBarUi::Undo));
    GameObject* redoButton = SideButton(bar, 4, "Redo", "Redo", Bound(sideBar, &LdToolSideBarUi::Redo));
    GameObject* eraser = SideButton(bar, 5, "Eraser", "Erase", Bound(sideBar, &LdToolSideBarUi::UseEraser));
    GameObject* select =
        SideButton(bar, 6, "Select", "Select", Bound(sideBar, &LdToolSideBarUi::UseSelectCursor));
    // These two buttons stand for tools that stay selected, so they get a highlight frame and an
    // entry under their tool type; the others just run an action.
    sideBar->toolButtonEntries = {{ToolType::UnitDelete, ToolButton(eraser)},
                                  {ToolType::GroupSelect, ToolButton(select)}};

    // Built without a callback, because the switch that handles the click can be added only once
    // the button exists.
    GameObject* theme = SideButton(bar, 7, "Theme", "0", {});
    AddCaption(theme, "Theme");
    auto* themeSwitch = theme->AddComponent<ThemeSwitchButton>();
    themeSwitch->indexLabel = theme->transform()->Find("Label")->GetComponent<Text>();
    // The base class is named explicitly: OnClicked is a member of LdSwitchButton while the
    // pointer is to a derived type, and the compiler could not deduce one T from both.
    theme->GetComponent<engine::ui::Button>()->onClick.Add(
        Bound<LdSwitchButton>(themeSwitch, &LdSwitchButton::OnClicked));
    screens.themeSwitch = themeSwitch;
    GameObject* rooms = SideButton(bar, 8, "Camera Bounds", "", {});
    AddCaption(rooms, "Rooms");
    auto* roomsSwitch = rooms->AddComponent<CameraBoundsSwitchButton>();
    roomsSwitch->mainLabel = rooms->transform()->Find("Label")->GetComponent<Text>();
    rooms->GetComponent<engine::ui::Button>()->onClick.Add(
        Bound<LdSwitchButton>(roomsSwitch, &LdSwitchButton::OnClicked));
    screens.camBoundsSwitch = roomsSwitch;

    undo->undoButton = undoButton->GetComponent<engine::ui::Button>();
    undo->redoButton = redoButton->GetComponent<engine::ui::Button>();
    undo->saveButtonFlag = flag;
    screens.undoDisplay = undo;
    return sideBar;
}

LdUnitToolRowEntry* BuildRow(GameObject* bar, int index) {
    GameObject* row = Node(bar, ("Row " + std::to_string(index)).c_str());
    // Row centres lie 137.5, 212.5, 287.5 and so on below the bar's top, each in the middle of its
    // 75 unit band. The title takes the first 100 units and the buttons start at 110.
    Place(row, {0, 1}, {0, 0.5f}, {20, -100 - kRowPitch * 0.5f - index * kRowPitch}, {1240, 60});
    GameObject* title = Node(row, "Title");
    Place(title, {0, 0.5f}, {0, 0.5f}, {0, 0}, {kRowLabelWidth - 10, 40});
    Text* label = AddLabel(title, "", 16);
    label->alignment = engine::TextAnchor::MiddleLeft;
    GameObject* buttons = Node(row, "Buttons");
    Place(buttons, {0, 0.5f}, {0, 0.5f}, {kRowLabelWidth, 0}, {1120, 52});
    auto* entry = row->AddComponent<LdUnitToolRowEntry>();
    entry->mainLabel = label;
    entry->contentNode = buttons->transform();
    entry->buttonsPerLine = 21;
    return entry;
}

// Anchor and pivot are both at the left edge, so an x of 0 means flush with the palette's start.
engine::Transform* PaletteContent(GameObject* palette) {
    GameObject* content = Node(palette, "Buttons");
    Place(content, {0, 0.5f}, {0, 0.5f}, {0, 0}, {1100, 52});
    return content->transform();
}

LdToolBarUi* BuildToolBar(GameObject* canvas, LdScreens& screens, LdUiManager* manager, int rows) {
    GameObject* mask = Node(canvas, "Tool Bar Mask");
    auto* maskRect = Place(mask, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Moving anchorMax to the far corner with a zero sizeDelta makes the mask cover the whole
    // canvas. It starts fully transparent and without raycasts, so it neither shows nor blocks
    // anything until that is changed.
    maskRect->anchorMax = {1, 1};
    Image* maskImage = AddFill(mask, Color(0, 0, 0, 0), false);

    GameObject* barObject = Node(canvas, "Tool Bar");
    // The bar hangs by its top edge from the canvas's bottom edge, so at y = 0 it is entirely
    // below the screen and only the tab strip above it shows. Raising y uncovers that many units:
    // at 100 the palette line is visible and the tool rows are still hidden.
    auto* barRect = Place(barObject, {0, 0}, {0.5f, 1}, {0, 0}, {0, kBarHeight});
    barRect->anchorMax = {1, 0};
    AddFill(barObject, kBarColor, true);

    // The tab strip stands on the bar's top edge; its rect holds the expand button at its end too,
    // so that a press there is the strip's and not the grid's.
    GameObject* strip = Node(barObject, "Tabs");
    // Five tabs of 110 plus 56 for the expand button make 606. The 5 here and in that button's
    // position are fixed while the loop follows TABS, so a change in the number of tabs must be
    // made in both places.
    Place(strip, {0, 1}, {0, 0}, {20, 0}, {kTabWidth * 5 + 56, kTabHeight});
    auto* tabs = strip->AddComponent<LdToolTabUi>();
    for (int i = 0; i < static_cast<int>(LdToolTabUi::TABS.size()); ++i) {
        GameObject* tab = BuildLdButton(strip, LdToolTabUi::TABS[i], LdToolTabUi::TABS[i], {});
        Place(tab, {0, 0}, {0, 0}, {i * kTabWidth, 0}, {kTabWidth - 4, kTabHeight});
        auto* tabButton = tab->AddComponent<LdToolTabUiButton>();
        tabButton->main = tabs;
        tabButton->index = i;
        tabButton->buttonFace = tab->GetComponent<Image>();
        tabButton->mainLabel = tab->transform()->Find("Label")->GetComponent<Text>();
        tab->GetComponent<engine::ui::Button>()->onClick.Add(Bound(tabButton, &LdToolTabUiButton::OnClick));
        tabs->tabUiButtons.emplace_back(tabButton);
    }

    GameObject* quick = Node(barObject, "Quick");
    Place(quick, {0, 1}, {0, 0.5f}, {20, -50}, {1100, 52});
    auto* recent = quick->AddComponent<LdRecentUnitToolView>();
    // The buttons sit on a content node of their own: scrolling back to the start moves it to the
    // row's left edge, where moving the row itself would push the first button off the screen.
    recent->contentNode = PaletteContent(quick);
    GameObject* fixedObject = Node(barObject, "Palette");
    Place(fixedObject, {0, 1}, {0, 0.5f}, {20, -50}, {1100, 52});
    auto* fixed = fixedObject->AddComponent<LdFixUnitToolView>();
    fixed->contentNode = PaletteContent(fixedObject);
    // Clear of the expand and play buttons at the row's right end.
    fixed->buttonsPerLine = 20;

    auto* bar = barObject->AddComponent<LdToolBarUi>();
    bar->thisRectTF = barRect;
    bar->recentToolBox = recent;
    bar->fixToolBox = fixed;
    bar->exitMask = maskImage;
    bar->tabUiTF = strip->transform();
    for (int i = 0; i < rows; ++i)
        bar->toolRowEntries.emplace_back(BuildRow(barObject, i));

    GameObject* play = BuildLdButton(barObject, "Play", "Play", Bound(manager, &LdUiManager::PlayLevel));
    Place(play, {1, 1}, {0.5f, 0.5f}, {-60, -50}, {96, 64});
    bar->playButton = play->transform();
    // Measured from the bar's right edge, Play covers 12 to 108, Expand 118 to 182, Reverse 200 to
    // 280 and Clear 290 to 370, so a wider button here has to push the others along.
    GameObject* expand1 =
        BuildLdButton(barObject, "Expand", LdToolBarUi::kExpandText, Bound(bar, &LdToolBarUi::ToggleExpand));
    Place(expand1, {1, 1}, {0.5f, 0.5f}, {-150, -50}, {64, 40});
    GameObject* expand2 =
        BuildLdButton(strip, "Expand", LdToolBarUi::kExpandText, Bound(bar, &LdToolBarUi::ToggleExpand));
    Place(expand2, {0, 0}, {0, 0}, {5 * kTabWidth, 0}, {56, kTabHeight});
    bar->expandBarButton1 = expand1->GetComponent<Image>();
    bar->expandBarButton2 = expand2->GetComponent<Image>();

    // The Quick palette's own buttons, shown only on the full bar.
    GameObject* reverse =
        BuildLdButton(barObject, "Reverse", "Reverse", Bound(recent, &LdRecentUnitToolView::ReverseList));
    Place(reverse, {1, 1}, {0.5f, 0.5f}, {-240, -50}, {80, 40});
    GameObject* clear =
        BuildLdButton(barObject, "Clear", "Clear", Bound(recent, &LdRecentUnitToolView::ClearList));
    Place(clear, {1, 1}, {0.5f, 0.5f}, {-330, -50}, {80, 40});
    bar->showOnExpand = {reverse, clear};
    // The palettes start listening when they wake, then the tab choice shows one of them.
    screens.tabs = tabs;
    screens.quickPalette = recent;
    screens.fixedPalette = fixed;
    return bar;
}

} // namespace

// Makes the face, the button and its label, but leaves the position to the caller. An empty
// `onClick` adds no handler, for callers that attach one later. The label child is made even for
// an empty text, so it can be found and filled afterwards.
GameObject* BuildLdButton(GameObject* parent, const std::string& name, const std::string& label,
                          std::function<void()> onClick) {
    GameObject* object = GameObject::Create(name, parent->transform());
    object->AddComponent<RectTransform>();
    AddFill(object, kButtonColor, true);
    auto* button = object->AddComponent<engine::ui::Button>();
    if (onClick)
        button->onClick.Add(std::move(onClick));
    AddLabel(object, label, 13);
    return object;
}

// Gives null without a canvas, for a path that is not found and for an object without a rect. The
// node names used in the builders are therefore part of what callers rely on.
RectTransform* LdScreens::Find(const std::string& path) const {
    const GameObject* root = canvas.Get();
    if (!root)
        return nullptr;
    engine::Transform* found = root->transform()->Find(path);
    return found ? found->GetComponent<RectTransform>() : nullptr;
}

LdScreens BuildLdScreens(LdEditorScene& editor, const LdScreensOptions& options) {
    LdScreens screens;
    GameObject* canvas = editor.canvas.Get();
    if (!canvas) {
        canvas = GameObject::Create("Ld Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        // Stored back in the editor, so that whatever uses its canvas later gets this one and not
        // a second.
        editor.canvas = canvas;
    }
    screens.canvas = canvas;
    LdToolControl* tool = editor.tool.Get();
    LdEditCommandManager* history = editor.commander.Get();

    GameObject* managerObject = Node(canvas, "Screen Manager");
    auto* stretch = managerObject->GetComponent<RectTransform>();
    stretch->anchorMin = {0, 0};
    stretch->anchorMax = {1, 1};
    stretch->sizeDelta = {0, 0};

    GameObject* browse = Node(managerObject, "Browse");
    GameObject* cart = Node(browse, "Cartridge Panel");
    screens.cartPanel = cart->AddComponent<LevelCartridgePanel>();
    GameObject* folder = Node(browse, "Folder Panel");
    Place(folder, {0, 0.5f}, {0, 0.5f}, {0, 0}, {260, 600});
    AddFill(folder, kBarColor, true);
    GameObject* hint = Node(folder, "Operation");
    Place(hint, {0.5f, 1}, {0.5f, 1}, {0, -8}, {240, 30});
    auto* folderPanel = folder->AddComponent<LevelFolderPanel>();
    folderPanel->operationLabel = AddLabel(hint, "Drop on a folder to move the level", 13);
    hint->SetActive(false);
    folder->SetActive(false);
    screens.folderPanel = folderPanel;
    GameObject* mapBar = Node(managerObject, "Map Tool Bar");
    screens.mdToolBar = mapBar->AddComponent<MdToolBarUi>();
    mapBar->SetActive(false);

    GameObject* nameObject = Node(canvas, "Level Name");
    Place(nameObject, {0.5f, 1}, {0.5f, 1}, {0, -10}, {600, 32});
    Text* levelName = AddLabel(nameObject, "", 22);

    // The manager comes first so the bars' buttons can call it; its Awake looks for nothing yet.
    auto* manager = managerObject->AddComponent<LdUiManager>();
    LdToolSideBarUi* sideBar = BuildSideBar(canvas, screens, history);
    LdToolBarUi* toolBar = BuildToolBar(canvas, screens, manager, options.toolRows);

    GameObject* modifier = Node(canvas, "Modifier");
    // The level name covers 10 to 42 below the top edge and this label 48 to 78, which keeps both
    // clear of the side bar's start at 88.
    Place(modifier, {0.5f, 1}, {0.5f, 1}, {0, -48}, {140, 30});
    Image* modifierBg = AddFill(modifier, kButtonColor, false);
    auto* modifierLabel = modifier->AddComponent<LdToolModifierLabel>();
    modifierLabel->ldTool = tool;
    modifierLabel->input = editor.input;
    modifierLabel->bgImg = modifierBg;
    modifierLabel->mainLabel = AddLabel(modifier, "", 16);
    screens.modifierLabel = modifierLabel;

    // The manager is filled only here because the undo display and the two switches come out of
    // BuildSideBar; copied from the record any earlier, they would not be set yet. The list panel
    // comes from the options, as it is not built here.
    manager->tool = tool;
    manager->input = editor.input;
    manager->sideBar = sideBar->GetComponent<RectTransform>();
    manager->toolBarUi = toolBar;
    manager->folderPanel = folderPanel;
    manager->playLevelNameLabel = levelName;
    manager->mdToolBarUi = screens.mdToolBar;
    manager->undoUiManager = screens.undoDisplay;
    manager->listPanel = options.listPanel;
    manager->cartPanel = screens.cartPanel;
    manager->themeSwitchButton = screens.themeSwitch;
    manager->camBoundsSwitchButton = screens.camBoundsSwitch;
    screens.uiManager = manager;
    // The link goes both ways, but an editor without a tool control still gets its screens.
    if (tool)
        tool->uiManager = manager;
    screens.sideBar = sideBar;
    screens.toolBar = toolBar;
    return screens;
}
