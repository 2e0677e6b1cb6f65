/*
 * Builds the browse screen in two steps: BuildLevelListPanel makes the level list and returns it
 * hidden, and Build later fills the folder column and the shelf that LdScreens already holds.
 * Small helpers create and place nodes, and the larger builders hand the finished parts to the
 * panel components through their fields. Some of those fields are callbacks for rows, chips and
 * carts, so that more of them can be made later with the same look. Click handlers that need a
 * component hold a Ref to it and test it at each call.
 */
#include "Vesk.LD.Runtime/library/browse/LdBrowseScreen.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/LdEditorScene.h"
#include "Vesk.LD.Runtime/editor/menu/LdActionMenuStyle.h"
#include "Vesk.LD.Runtime/editor/menu/LdGeneralActionMenu.h"
#include "Vesk.LD.Runtime/editor/ui/LdScreens.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/library/CartPlayer.h"
#include "Vesk.LD.Runtime/library/LdLevelMerger.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/browse/LevelCartridgeCell.h"
#include "Vesk.LD.Runtime/library/browse/LevelCartridgePanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderListEntry.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderListView.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderPanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelInfoCell.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanelSortNode.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanelTagItem.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/events/EventBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridScroller.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <memory>

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

const Color kPanelColor(0.1f, 0.11f, 0.14f, 1);
const Color kBarColor(0.14f, 0.15f, 0.2f, 1);
const Color kCellColor(0.2f, 0.22f, 0.28f, 1);
const Color kChipColor(0.3f, 0.32f, 0.4f, 1);
const Color kChipOnColor(0.25f, 0.45f, 0.85f, 1);
const Color kLabelColor(0.94f, 0.95f, 0.97f, 1);
// Black at 45 percent, so that what lies behind the open folder column stays visible but dimmed.
const Color kDimColor(0, 0, 0, 0.45f);

// RegisterCellTemplate and BuildGrid share this key; a grid that loads another key would not get
// the cell registered here.
constexpr const char* kCellTemplate = "Ld/Level Info Cell";
// A row takes 5 * 216 + 4 * 14 = 1136 units. BuildGrid derives the view's width from these values,
// so a change here moves the grid's edges too.
constexpr int kCellsPerRow = 5;
const Vector2 kCellSize{216, 160};
const Vector2 kCellSpacing{14, 14};
// The column, its rows (280 - 24 = 256) and its hint (280 - 20 = 260) all follow this width.
constexpr float kColumnWidth = 280;

// Pins the object to one point of its parent. Reuses a RectTransform that is already there, so it
// works both on bare objects and on those made by Node.
RectTransform* Place(GameObject* object, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect)
        rect = object->AddComponent<RectTransform>();
    // With both anchors on the same point the parent's size has no part in the result, and
    // sizeDelta is the size itself.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// Spreads the object between two anchors of its parent, less the inset on each side. Where min and
// max agree on an axis, the size on that axis comes from sizeDelta alone, so such callers set it
// afterwards.
RectTransform* Stretch(GameObject* object, Vector2 min, Vector2 max, Vector2 inset = {0, 0}) {
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect)
        rect = object->AddComponent<RectTransform>();
    rect->anchorMin = min;
    rect->anchorMax = max;
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0, 0};
    // The inset counts twice because it is taken from both sides: Label's {4, 2} makes the text 8
    // narrower and 4 lower than its parent.
    rect->sizeDelta = {-2 * inset.x, -2 * inset.y};
    return rect;
}

GameObject* Node(GameObject* parent, const char* name) {
    GameObject* object = GameObject::Create(name, parent->transform());
    object->AddComponent<RectTransform>();
    return object;
}

// Adds a new Image without looking for an existing one, so it is meant for objects that have none.
// The raycast flag decides whether the area catches the pointer or lets it through to what is
// behind.
Image* Fill(GameObject* object, Color color, bool raycast) {
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

// The text sits on a child of its own that fills the parent, which leaves the parent free to carry
// an Image. The Text is returned so that callers can recolour it or keep it for later updates.
Text* Label(GameObject* parent, const std::string& text, float size, engine::TextAnchor anchor) {
    GameObject* object = GameObject::Create("Label", parent->transform());
    Stretch(object, {0, 0}, {1, 1}, {4, 2});
    auto* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = anchor;
    label->color = kLabelColor;
    // Without this the text would catch the pointer in front of the button or cell it labels.
    label->raycastTarget = false;
    return label;
}

// Each key doubles as the entry's shown text. The order given is the menu's order, and a click
// reports an index into it, which LevelCartridgePanel turns back into the key.
std::shared_ptr<LdActionMenuStyle> MenuStyle(std::initializer_list<const char*> keys) {
    auto style = std::make_shared<LdActionMenuStyle>();
    for (const char* key : keys)
        style->entries.push_back({key, key, nullptr});
    return style;
}

// The callback describes how one grid cell is built and wires its parts into LevelInfoCell. It
// captures nothing, so it can run long after this function has returned.
void RegisterCellTemplate() {
    engine::Template::Register(kCellTemplate, "Level Info Cell", [](GameObject& root) {
        Place(&root, {0, 1}, {0.5f, 0.5f}, {0, 0}, kCellSize);
        Image* background = Fill(&root, kCellColor, true);
        auto* cell = root.AddComponent<LevelInfoCell>();
        cell->targetGraphic = background;
        cell->colors.selectedColor = Color(1.6f, 1.5f, 1.0f, 1);
        cell->colors.highlightedColor = Color(1.25f, 1.25f, 1.3f, 1);
        GameObject* picture = GameObject::Create("Thumbnail", root.transform());
        Place(picture, {0.5f, 1}, {0.5f, 1}, {0, -8}, {200, 112});
        // The picture lets the pointer through, so that presses land on the cell's background.
        cell->rawImage = Fill(picture, Color::white(), false);
        GameObject* title = GameObject::Create("Title", root.transform());
        Place(title, {0.5f, 0}, {0.5f, 0}, {0, 4}, {208, 34});
        auto* label = title->AddComponent<Text>();
        label->fontSize = 15;
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->color = kLabelColor;
        label->raycastTarget = false;
        cell->titleLabel = label;
        auto* grid = root.AddComponent<engine::ui::GridScrollerCell>();
        // The cell is held through a Ref, because a raw pointer captured here would dangle once
        // the cell is destroyed.
        const engine::Ref<LevelInfoCell> self(cell);
        grid->onGenerated.Add([self](int index) {
            if (LevelInfoCell* live = self.Get())
                live->OnGenerated(index);
        });
    });
}

// Makes one tag chip; count is its place in the strip, starting at 0. The text starts empty and is
// reached later through tagLabel.
LevelListPanelTagItem* BuildChip(engine::Transform* parent, int count) {
    GameObject* object = GameObject::Create("Tag", parent);
    // A step of 62 is the 56 wide chip and a gap of 6: chip 0 starts at 0, chip 2 at 124. Ten
    // chips end at 9 * 62 + 56 = 614, within the strip's 620.
    Place(object, {0, 0.5f}, {0, 0.5f}, {count * 62.0f, 0}, {56, 30});
    // Folder rows carry this same tag, so chips and rows count alike as places to drop a level.
    object->tag = LevelInfoCell::DROP_TARGET_TAG;
    Fill(object, kChipColor, true);
    auto* chip = object->AddComponent<LevelListPanelTagItem>();
    // Covers the whole chip in the on colour. It is created before the label so that the text is
    // drawn above it.
    GameObject* on = Node(object, "Selected");
    Stretch(on, {0, 0}, {1, 1});
    Fill(on, kChipOnColor, false);
    chip->selectedVisual = on;
    chip->tagLabel = Label(object, "", 14, engine::TextAnchor::MiddleCenter);
    auto* button = object->AddComponent<engine::ui::Button>();
    const engine::Ref<LevelListPanelTagItem> self(chip);
    button->onClick.Add([self] {
        if (LevelListPanelTagItem* live = self.Get())
            live->OnSubmmit();
    });
    return chip;
}

// Builds the bar under the folder title, fills in the node's references and callbacks, and
// attaches the finished node to the panel at the end.
void BuildSortNode(GameObject* panelObject, LevelListPanel* panel) {
    GameObject* bar = Node(panelObject, "Sort Node");
    Stretch(bar, {0, 1}, {1, 1});
    auto* barRect = bar->GetComponent<RectTransform>();
    // Hung by its top edge, the bar covers 56 to 104 below the panel's top: under the title, which
    // ends at 50, and above the grid, which starts at 112.
    barRect->pivot = {0.5f, 1};
    barRect->anchoredPosition = {0, -56};
    barRect->sizeDelta = {0, 48};
    auto* node = bar->AddComponent<LevelListPanelSortNode>();
    // Each name carries its own number, which is not its place in the list, so entries can be
    // reordered only as whole pairs.
    node->displaySortData = {{"Name", 1}, {"Modified", 3}, {"Created", 2}, {"None", 0}};
    const engine::Ref<LevelListPanelSortNode> self(node);

    GameObject* sort = BuildLdButton(bar, "Sort", "", [self] {
        if (LevelListPanelSortNode* live = self.Get())
            live->SortTypeButtonSubmmit();
    });
    Place(sort, {0, 0.5f}, {0, 0.5f}, {20, 0}, {130, 36});
    // The button's text is made inside BuildLdButton, so it is looked up among the children. It
    // starts empty and is kept for the node to fill.
    node->sortLabel = sort->GetComponentInChildren<Text>();
    GameObject* mode = BuildLdButton(bar, "Tag Mode", "", [self] {
        if (LevelListPanelSortNode* live = self.Get())
            live->FolderTagFilterChanged();
    });
    Place(mode, {0, 0.5f}, {0, 0.5f}, {160, 0}, {70, 36});
    node->tagFilterLabel = mode->GetComponentInChildren<Text>();

    GameObject* chips = Node(bar, "Tags");
    // Pivot on the left, so that the enlarged chips of a drag grow to the right, away from the buttons.
    Place(chips, {0, 0.5f}, {0, 0.5f}, {244, 0}, {620, 36});
    node->tagParent = chips->transform();
    // The node gets a builder, not finished chips, since the number of tags is not known here.
    node->buildChip = [](engine::Transform* parent, int index) { return BuildChip(parent, index); };

    GameObject* desc = Node(bar, "Tag Description");
    // Anchored to the right edge, unlike the buttons and chips. The strip ends at 244 + 620 = 864
    // and this field starts 380 before the right end, so the two stay apart on bars at least 1244
    // wide.
    Place(desc, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {360, 36});
    Fill(desc, kChipColor, true);
    auto* field = desc->AddComponent<engine::ui::InputField>();
    field->textComponent = Label(desc, "", 14, engine::TextAnchor::MiddleLeft);
    // Lies over the same area as the typed text, in a paler colour to tell the hint from real
    // input.
    Text* placeholder = Label(desc, "Tag description", 14, engine::TextAnchor::MiddleLeft);
    placeholder->color = Color(0.7f, 0.72f, 0.78f, 0.8f);
    field->placeholder = placeholder;
    field->onEndEdit.Add([self](const std::string& text) {
        if (LevelListPanelSortNode* live = self.Get())
            live->ChangeTagDesc(text);
    });
    node->tagDescInputField = field;
    // Hidden only after the field is fully wired; the node holds the field and can reach its
    // object from there.
    desc->SetActive(false);
    panel->sortNode = node;
}

// Builds the scrolling view and links three parts that depend on each other: the masked viewport,
// the content that moves in it, and the scroller that fills the content from the cell template.
void BuildGrid(GameObject* panelObject, LevelListPanel* panel) {
    GameObject* view = Node(panelObject, "Grid View");
    const float width = kCellsPerRow * kCellSize.x + (kCellsPerRow - 1) * kCellSpacing.x;
    // Centred across and stretched from bottom to top, so the view has a fixed width and follows
    // the screen's height.
    auto* viewRect = Stretch(view, {0.5f, 0}, {0.5f, 1});
    // Leaves 112 at the top for title and sort bar and 84 at the bottom for the buttons. A panel
    // 720 high gives a view of 720 - 196 = 524.
    viewRect->sizeDelta = {width, -(112 + 84)};
    // The two margins differ, so the centre moves down by 14. At 720 high the view then runs from
    // 84 to 608, exactly 112 short of the top.
    viewRect->anchoredPosition = {0, (84 - 112) / 2.0f};
    // Clips cells that are scrolled partly out, which would otherwise show over the sort bar and
    // the buttons.
    view->AddComponent<engine::ui::RectMask2D>();
    // The empty space between cells still takes the wheel and drags.
    Fill(view, Color(0, 0, 0, 0.001f), true);
    auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
    GameObject* content = Node(view, "Cells");
    // Starts at the view's top left with the full width and no height.
    auto* contentRect = Place(content, {0, 1}, {0, 1}, {0, 0}, {width, 0});
    scroll->content = contentRect;
    scroll->viewport = viewRect;
    auto* grid = view->AddComponent<engine::ui::GridScroller>();
    grid->scrollRect = scroll;
    // Works only after RegisterCellTemplate, which BuildLevelListPanel calls first.
    grid->cellTemplate = engine::Template::Load(kCellTemplate);
    grid->cellsPerRow = kCellsPerRow;
    grid->cellSize = kCellSize;
    grid->spacing = kCellSpacing;
    panel->scrollRect = scroll;
    panel->gridScroller = grid;
}

// The list/carts switch, the same button in the same place on both panels.
GameObject* BuildSwitch(GameObject* parent, const char* label) {
    // The handler captures nothing and looks the manager up at each click, so one function serves
    // both panels.
    return BuildLdButton(parent, "Switch", label, [] {
        if (GameLauncher::InLoadingState)
            return;
        // The search includes inactive objects, so a manager whose object is switched off is still
        // found.
        auto* ui = GameObject::FindObjectOfType<LdUiManager>(true);
        if (!ui)
            return;
        if (LdDataManager::InCartsMode)
            ui->ShowListPanel();
        else
            ui->ShowCartPanel();
        // Sent after the panel change, so that listeners reload their data with the chosen panel
        // already in place.
        engine::Dispatch(ui, LDEvent::DiskDataLoaded);
    });
}

// Lays out the bottom bar. Centres are 172 apart and buttons 150 wide, which leaves gaps of 22;
// the outermost edges lie at 419 from the centre, inside the bar's 500.
void BuildButtons(GameObject* panelObject, LevelListPanel* panel) {
    GameObject* bar = Node(panelObject, "Buttons");
    Place(bar, {0.5f, 0}, {0.5f, 0}, {0, 16}, {1000, 48});
    const engine::Ref<LevelListPanel> self(panel);
    // Captures by reference, since it is used only within this function. The inner click handler
    // outlives it and therefore copies both the Ref and the member pointer.
    const auto button = [&](const char* name, const char* text, float x, auto action) {
        GameObject* object = BuildLdButton(bar, name, text, [self, action] {
            if (LevelListPanel* live = self.Get())
                (live->*action)();
        });
        Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {150, 44});
        return object;
    };
    button("New Level", "New level", -344, &LevelListPanel::CreateNewLevel);
    button("Show Folder", "Show folder", -172, &LevelListPanel::OpenPersistantPath);
    button("Import", "Import", 0, &LevelListPanel::ImportLevels);
    GameObject* map = BuildLdButton(bar, "Map", "Map", nullptr);
    Place(map, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 44});
    // Map has the same place as Import, so it stays hidden and leaves Import reachable.
    map->SetActive(false);
    panel->mapEditButton = map;
    Place(BuildSwitch(bar, "Carts"), {0.5f, 0.5f}, {0.5f, 0.5f}, {172, 0}, {150, 44});
    button("Back To Title", "Back to title", 344, &LevelListPanel::GotoMainMenu);
}

// Makes one folder row at position count, from 0. The image and label are assigned before
// SetIsTitle is called on the entry.
LevelFolderListEntry* BuildRow(engine::Transform* parent, int count) {
    GameObject* object = GameObject::Create("Folder Row", parent);
    // A step of 42 is the 36 high row and a gap of 6, going down: row 3 lies at -126. Thirteen
    // rows use 540 of the 560 units that the rows node offers.
    Place(object, {0.5f, 1}, {0.5f, 1}, {0, -count * 42.0f}, {kColumnWidth - 24, 36});
    object->tag = LevelInfoCell::DROP_TARGET_TAG;
    Image* image = Fill(object, Color::white(), true);
    auto* entry = object->AddComponent<LevelFolderListEntry>();
    entry->mainImage = image;
    // Turns off the state tints of Selectable, so that they do not compete with the colour set on
    // mainImage.
    entry->transition = engine::ui::Selectable::Transition::None;
    entry->mainLabel = Label(object, "", 15, engine::TextAnchor::MiddleLeft);
    entry->SetIsTitle(false);
    return entry;
}

// Works on the column that the screens already made and does nothing when it is missing. It adds
// the backdrop, the hint and the list view, then gives the panel what it needs to slide in and
// out.
void BuildFolderColumn(GameObject* canvas, LdScreens& screens) {
    LevelFolderPanel* panel = screens.folderPanel.Get();
    if (!panel)
        return;
    GameObject* column = panel->gameObject();
    // The screens' browse node holds the column, its backdrop and the shelf over the whole screen.
    Stretch(column->transform()->parent()->gameObject(), {0, 0}, {1, 1});
    // Hidden off the left edge at x 0, shown at its own width.
    Place(column, {0, 0.5f}, {1, 0.5f}, {0, 0}, {kColumnWidth, 640});
    if (auto* image = column->GetComponent<Image>())
        image->color = kBarColor;
    GameObject* backdrop = GameObject::Create("Folder Backdrop", column->transform()->parent());
    Stretch(backdrop, {0, 0}, {1, 1});
    // Takes the column's own place and so pushes the column one further. With the column at 1 the
    // backdrop becomes 1 and the column 2, which draws the dimming behind the column but over
    // earlier siblings.
    backdrop->transform()->SetSiblingIndex(column->transform()->GetSiblingIndex());
    Fill(backdrop, kDimColor, true);
    // The whole backdrop is a button, so that a click anywhere beside the column closes it.
    // Without a transition the dimming keeps its colour under the pointer.
    auto* close = backdrop->AddComponent<engine::ui::Button>();
    close->transition = engine::ui::Selectable::Transition::None;
    const engine::Ref<LevelFolderPanel> self(panel);
    close->onClick.Add([self] {
        if (LevelFolderPanel* live = self.Get())
            live->Hide();
    });
    backdrop->SetActive(false);
    panel->bgImage = backdrop;
    GameObject* hint = Node(column, "Folders Hint");
    Place(hint, {0.5f, 0}, {0.5f, 0}, {0, 8}, {kColumnWidth - 20, 26});
    Label(hint, "Tab closes · right click for the folder menu", 11, engine::TextAnchor::MiddleCenter)->color =
        Color(0.7f, 0.72f, 0.78f, 1);
    GameObject* rows = Node(column, "Rows");
    // The rows cover 44 to 604 of the column's 640, which leaves the bottom 36 for the hint,
    // itself reaching up to 34.
    Place(rows, {0.5f, 1}, {0.5f, 1}, {0, -44}, {kColumnWidth, 560});
    auto* view = column->AddComponent<LevelFolderListView>();
    view->folderPanel = panel;
    view->entriesParent = rows->transform();
    view->buildRow = [](engine::Transform* parent, int index) { return BuildRow(parent, index); };
    // The menu must exist by now, as this lookup is done once and its result is kept.
    view->actionMenu = GameObject::FindObjectOfType<LdGeneralActionMenu>(true);
    view->folderMenuStyle =
        MenuStyle({LevelFolderListView::MENU_KEY_DELETE, LevelFolderListView::MENU_KEY_RENAME,
                   LevelFolderListView::MENU_KEY_CART, LevelFolderListView::MENU_KEY_SHOW_FOLDER});
    panel->listView = view;
    panel->mainListRect = column->GetComponent<RectTransform>();
    // Active until the panel starts, so that it wakes and answers its dialogs while hidden.
    column->SetActive(true);
    (void)canvas;
}

// Leaves the root without a size or place: the caller sets the size and the shelf's layout group
// sets the position.
LevelCartridgeCell* BuildCartCell(engine::Transform* parent) {
    GameObject* object = GameObject::Create("Cart", parent);
    object->AddComponent<RectTransform>();
    Image* background = Fill(object, kCellColor, true);
    auto* cell = object->AddComponent<LevelCartridgeCell>();
    cell->targetGraphic = background;
    cell->colors.selectedColor = Color(1.6f, 1.5f, 1.0f, 1);
    GameObject* picture = Node(object, "Thumbnail");
    // The picture ends at 10 + 192 = 202 and the texts begin at 214. Title and info together reach
    // down to 126, which fits the height of 128 set in BuildShelf.
    Place(picture, {0, 0.5f}, {0, 0.5f}, {10, 0}, {192, 108});
    cell->rawImage = Fill(picture, Color::white(), false);
    GameObject* title = Node(object, "Title");
    Place(title, {0, 1}, {0, 1}, {214, -6}, {520, 30});
    cell->titleLabel = Label(title, "", 20, engine::TextAnchor::MiddleLeft);
    GameObject* info = Node(object, "Info");
    Place(info, {0, 1}, {0, 1}, {214, -36}, {520, 90});
    cell->infoLabel = Label(info, "", 13, engine::TextAnchor::UpperLeft);
    return cell;
}

// Fills the cart panel that the screens already made, or does nothing without one. Carts are not
// created here; the panel calls buildCell when it knows how many it needs.
void BuildShelf(LdScreens& screens) {
    LevelCartridgePanel* panel = screens.cartPanel.Get();
    if (!panel)
        return;
    GameObject* shelf = panel->gameObject();
    Stretch(shelf, {0, 0}, {1, 1});
    Fill(shelf, kPanelColor, true);
    GameObject* title = Node(shelf, "Title");
    Place(title, {0.5f, 1}, {0.5f, 1}, {0, -12}, {600, 40});
    Label(title, "Cartridges", 26, engine::TextAnchor::MiddleCenter);
    GameObject* cells = Node(shelf, "Cells");
    auto* cellsRect = Place(cells, {0.5f, 1}, {0.5f, 1}, {0, -64}, {760, 560});
    auto* layout = cells->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 10;
    // The group leaves each cell's height alone, so the 128 set in buildCell holds. Four carts
    // take 4 * 128 + 3 * 10 = 542 of the 560 available.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    (void)cellsRect;
    panel->cellRoot = cells->transform();
    panel->buildCell = [](engine::Transform* parent) {
        LevelCartridgeCell* cell = BuildCartCell(parent);
        cell->GetComponent<RectTransform>()->sizeDelta = {760, 128};
        return cell;
    };
    panel->actionMenu = GameObject::FindObjectOfType<LdGeneralActionMenu>(true);
    panel->cartMenuStyle =
        MenuStyle({LevelCartridgePanel::EDIT_LEVEL, LevelCartridgePanel::SHOW_IN_FOLDER,
                   LevelCartridgePanel::CANCEL_CART, LevelCartridgePanel::EDIT_CART_NAME,
                   LevelCartridgePanel::EDIT_CARR_AUTHOR, LevelCartridgePanel::EDIT_CART_NOTE});
    GameObject* bar = Node(shelf, "Buttons");
    // Same size and offsets as the bar in BuildButtons. Change both together, or the switch jumps
    // away from under the pointer when the panels change.
    Place(bar, {0.5f, 0}, {0.5f, 0}, {0, 16}, {1000, 48});
    Place(BuildSwitch(bar, "Levels"), {0.5f, 0.5f}, {0.5f, 0.5f}, {172, 0}, {150, 44});
    GameObject* back = BuildLdButton(bar, "Back To Title", "Back to title", [] {
        if (!GameLauncher::InLoadingState)
            GameLauncher::LoadMainMenu();
    });
    Place(back, {0.5f, 0.5f}, {0.5f, 0.5f}, {344, 0}, {150, 44});
    // Hidden last, after all children and references are in place.
    shelf->SetActive(false);
}

} // namespace

// Creates the panel with all its parts and returns it inactive, so the caller decides when it
// appears. The creator field is left for Build, which runs later.
LevelListPanel* BuildLevelListPanel(GameObject* canvas) {
    // Must come before BuildGrid, which loads the template by its key.
    RegisterCellTemplate();
    GameObject* object = GameObject::Create("Level List", canvas->transform());
    Stretch(object, {0, 0}, {1, 1});
    // Opaque: the browse screen shows no level behind it.
    Fill(object, kPanelColor, true);
    auto* panel = object->AddComponent<LevelListPanel>();
    GameObject* title = Node(object, "Folder Title");
    Place(title, {0, 1}, {0, 1}, {20, -10}, {900, 40});
    panel->folderTitle = Label(title, "", 24, engine::TextAnchor::MiddleLeft);
    GameObject* caption = Node(object, "Caption");
    Place(caption, {1, 1}, {1, 1}, {-20, -10}, {400, 40});
    Label(caption, "Level Design · Tab: folders", 14, engine::TextAnchor::MiddleRight)->color =
        Color(0.7f, 0.72f, 0.78f, 1);
    BuildSortNode(object, panel);
    BuildGrid(object, panel);
    BuildButtons(object, panel);
    panel->cellMenuStyle = MenuStyle({LevelListPanel::MENU_KEY_SHARE, LevelListPanel::MENU_KEY_DELETE,
                                      LevelListPanel::MENU_KEY_CLONE, LevelListPanel::MENU_KEY_RENAME,
                                      LevelListPanel::MENU_KEY_MERGE});
    object->SetActive(false);
    return panel;
}

namespace LdBrowseScreen {

// Meant to run once: a second call would add another backdrop, list view and Library object. The
// tool and the manager must already be set in editor and screens, because they are read here a
// single time.
void Build(LdEditorScene& editor, LdScreens& screens, LevelListPanel* list) {
    BuildFolderColumn(editor.canvas.Get(), screens);
    BuildShelf(screens);
    // Both the list and the creator may be absent; the list's creator then stays as it was.
    if (list)
        if (auto* creator = GameObject::FindObjectOfType<LevelCreator>(true))
            list->creator = creator;
    // Has no parent, so hiding a panel does not switch off the player or the merger.
    GameObject* library = GameObject::Create("Library");
    auto* carts = library->AddComponent<CartPlayer>();
    carts->ldTool = editor.tool;
    carts->uiManager = screens.uiManager;
    library->AddComponent<LdLevelMerger>();
}

} // namespace LdBrowseScreen
