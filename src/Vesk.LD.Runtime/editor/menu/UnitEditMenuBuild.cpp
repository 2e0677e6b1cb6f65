// The unit edit menu's part of the "Level Design" scene: the menu over the editing screen's canvas,
// its entry templates in the menu kit's look, and the grid's deafness to presses on its entries.

#include "Vesk.LD.Runtime/editor/menu/UnitEditMenuBuild.h"

#include "Vesk.LD.Runtime/editor/LdEditorScene.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/editor/menu/CopyRectTransform.h"
#include "Vesk.LD.Runtime/editor/menu/MenuGeneralButton.h"
#include "Vesk.LD.Runtime/editor/menu/MenuPropertyButton.h"
#include "Vesk.LD.Runtime/editor/menu/MenuRefNode.h"
#include "Vesk.LD.Runtime/editor/menu/MenuToggleButton.h"
#include "Vesk.LD.Runtime/editor/menu/ParentRefNode.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"
#include "Vesk.LD.Runtime/editor/ui/LdScreens.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/ui/settings/MenuBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <memory>

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

// Builds a hidden menu object with a background and an entries list as siblings, and gives its
// UnitEditMenu component six entry templates. A template here is a name and a closure: when run on
// an empty object, the closure adds images, labels and an entry component, then points that
// component's fields at the parts. Bar lays out the button entries and NodeLook the two link
// nodes, so their sizes and colours are shared. The scene overload at the end picks the canvas and
// forwards to the overload that does the building, which also links the menu to the manager and
// the update loop.
constexpr float kWidth = 200;
constexpr float kPlainHeight = 40;
constexpr float kValueHeight = 52;
constexpr float kSpacing = 4;
// The pointer's point and the list: a gap, so that the list does not cover the unit clicked.
constexpr float kGap = 12;
const Color kYellow = MenuBuilder::kAccent;
const Color kRed(0.86f, 0.27f, 0.24f, 1);
const Color kDark(0.1f, 0.1f, 0.12f, 1);
const Color kLight(1, 1, 1, 1);

// Non-owning pointers to the components Bar has just added, for the templates to wire into their
// entry component. The field sub stays null for a bar built without a value line.
struct EntryParts {
    engine::ui::RectTransform* rect = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Text* main = nullptr;
    engine::ui::Text* sub = nullptr;
};

// A bar of the colour with its label (and a value line under it when `withValue`).
EntryParts Bar(GameObject& object, Color color, Color ink, bool withValue) {
    EntryParts parts;
    const float height = withValue ? kValueHeight : kPlainHeight;
    parts.rect = MenuBuilder::Place(&object, {0.5f, 0.5f}, {0, 0}, {kWidth, height});
    object.AddComponent<engine::ui::Image>()->color = color;
    parts.button = object.AddComponent<engine::ui::Button>();
    // With a value line the label moves up 9: it spans -3 to 21 around the bar's centre and the
    // value spans -23 to -3, so the two meet without overlapping inside the 52 high bar, which
    // reaches 26 each way.
    parts.main = MenuBuilder::Label(&object, "Label", {0, withValue ? 9.0f : 0.0f}, {kWidth - 12, 24},
                                    TextAnchor::MiddleCenter, 18);
    parts.main->color = ink;
    // A long label stays on one line; wrapped, it would run into the value line or out of the bar.
    parts.main->enableWordWrapping = false;
    if (withValue) {
        parts.sub =
            MenuBuilder::Label(&object, "Value", {0, -13}, {kWidth - 12, 20}, TextAnchor::MiddleCenter, 14);
        parts.sub->color = ink;
        parts.sub->enableWordWrapping = false;
        // A unit's text is shown as written, never read as markup.
        parts.sub->richText = false;
    }
    return parts;
}

std::shared_ptr<engine::Template> GeneralTemplate(const char* name, Color color, Color ink) {
    // The colours are captured by copy because the closure runs after this function has returned.
    // It adds no click listener, since AddGeneralEntry takes the action for each entry.
    auto build = [color, ink](GameObject& object) {
        EntryParts parts = Bar(object, color, ink, false);
        auto* entry = object.AddComponent<MenuGeneralButton>();
        entry->rectTransform = parts.rect;
        entry->mainButton = parts.button;
        entry->mainLabel = parts.main;
    };
    return std::make_shared<engine::Template>(engine::Template{name, build});
}

std::shared_ptr<engine::Template> PropertyTemplate() {
    auto build = [](GameObject& object) {
        EntryParts parts = Bar(object, kYellow, kDark, true);
        auto* entry = object.AddComponent<MenuPropertyButton>();
        entry->rectTransform = parts.rect;
        entry->mainButton = parts.button;
        entry->mainLabel = parts.main;
        entry->subLabel = parts.sub;
    };
    return std::make_shared<engine::Template>(engine::Template{"Property Entry", build});
}

std::shared_ptr<engine::Template> ToggleTemplate() {
    auto build = [](GameObject& object) {
        EntryParts parts = Bar(object, MenuBuilder::kRow, kLight, true);
        // Overrides the ink Bar gave both lines, so the current value stands out from the toggle's
        // light label.
        parts.sub->color = kYellow;
        auto* entry = object.AddComponent<MenuToggleButton>();
        entry->rectTransform = parts.rect;
        entry->mainButton = parts.button;
        entry->mainLabel = parts.main;
        entry->subLabel = parts.sub;
        // The listener keeps a Ref and tests it at every click, so a toggle that no longer exists
        // is skipped instead of dereferenced. Unlike the other button entries, a toggle gets its
        // listener in the template, because the click goes to the entry's own OnClick.
        const engine::Ref<MenuToggleButton> ref(entry);
        parts.button->onClick.Add([ref] {
            if (MenuToggleButton* toggle = ref.Get())
                toggle->OnClick();
        });
    };
    return std::make_shared<engine::Template>(engine::Template{"Toggle Entry", build});
}

// A link node: a ring at the left with its filled centre and its delete cross, and a label.
template <class Node>
void NodeLook(GameObject& object, const char* label) {
    // The marks are squares sharing one centre, each laid over the one before: ring 26, hole 18,
    // fill 12. That leaves a ring band 4 wide and a gap of 3 around the fill. The hole has to
    // match the bar's panel colour to look like an opening.
    MenuBuilder::Place(&object, {0.5f, 0.5f}, {0, 0}, {kWidth, kPlainHeight});
    object.AddComponent<engine::ui::Image>()->color = MenuBuilder::kPanel;
    GameObject* ring = GameObject::Create("Ring", object.transform());
    auto* ringRect = MenuBuilder::Place(ring, {0, 0.5f}, {22, 0}, {26, 26});
    auto* ringImage = ring->AddComponent<engine::ui::Image>();
    ringImage->color = kYellow;
    // The ring, hole, fill and cross images all ignore raycasts, so a pointer over them reaches
    // the node's own image behind.
    ringImage->raycastTarget = false;
    GameObject* hole = GameObject::Create("Hole", ring->transform());
    MenuBuilder::Place(hole, {0.5f, 0.5f}, {0, 0}, {18, 18});
    auto* holeImage = hole->AddComponent<engine::ui::Image>();
    holeImage->color = MenuBuilder::kPanel;
    holeImage->raycastTarget = false;
    GameObject* fill = GameObject::Create("Fill Center", object.transform());
    MenuBuilder::Place(fill, {0, 0.5f}, {22, 0}, {12, 12});
    auto* fillImage = fill->AddComponent<engine::ui::Image>();
    fillImage->color = kYellow;
    fillImage->raycastTarget = false;
    GameObject* cross = GameObject::Create("Cross", object.transform());
    MenuBuilder::Place(cross, {0, 0.5f}, {22, 0}, {26, 26});
    auto* crossImage = cross->AddComponent<engine::ui::Image>();
    crossImage->color = kRed;
    crossImage->raycastTarget = false;
    // The cross covers the ring exactly wherever the template puts the ring.
    cross->AddComponent<CopyRectTransform>()->targetTF = ringRect;
    auto* crossLabel = MenuBuilder::Label(cross, "X", {0, 0}, {26, 26}, TextAnchor::MiddleCenter, 18);
    crossLabel->text = "X";
    crossLabel->color = kLight;
    // Shifted 14 right of the bar's centre and 140 wide, the label runs from 44 to 184 across the
    // 200 wide bar, clear of the ring, which ends at 35.
    auto* text = MenuBuilder::Label(&object, "Label", {14, 0}, {kWidth - 60, 24}, TextAnchor::MiddleLeft, 16);
    text->text = label;
    text->color = kLight;
    // Node must have fillCenter and crossSp fields that accept a GameObject pointer. Both marks
    // start inactive, so a new node shows an empty ring until one of them is switched on.
    auto* node = object.AddComponent<Node>();
    node->fillCenter = fill;
    node->crossSp = cross;
    fill->SetActive(false);
    cross->SetActive(false);
}

std::shared_ptr<engine::Template> RefNodeTemplate() {
    return std::make_shared<engine::Template>(
        engine::Template{"Link Node", [](GameObject& object) { NodeLook<MenuRefNode>(object, "LINK"); }});
}

std::shared_ptr<engine::Template> ParentNodeTemplate() {
    return std::make_shared<engine::Template>(engine::Template{
        "Parent Node", [](GameObject& object) { NodeLook<ParentRefNode>(object, "PARENT"); }});
}

} // namespace

// Returns null without a canvas and creates nothing. The manager and the loop are optional: when
// either is null, only its link to the menu is left out.
UnitEditMenu* BuildUnitEditMenu(engine::GameObject* canvas, LdUiManager* manager, LdToolUpdateLoop* loop) {
    if (!canvas)
        return nullptr;
    GameObject* root = GameObject::Create("Unit Edit Menu", canvas->transform());
    engine::ui::RectTransform* rootRect = MenuBuilder::Place(root, {0, 0}, {0, 0}, {0, 0});
    // The root is a sizeless point anchored at the canvas's bottom-left, the origin ShowAtMousePos
    // measures the pointer from. Its children's centre anchors therefore fall on that same point.
    rootRect->pivot = {0, 0};
    // Created before the entries so that it lies beneath them.
    GameObject* bg = GameObject::Create("Background", root->transform());
    engine::ui::RectTransform* bgRect = MenuBuilder::Place(bg, {0.5f, 0.5f}, {kGap, 0}, {0, 0});
    bgRect->pivot = {0, 0.5f};
    bg->AddComponent<engine::ui::Image>()->color = MenuBuilder::kPanel;
    GameObject* entries = GameObject::Create("Entries", root->transform());
    engine::ui::RectTransform* entriesRect = MenuBuilder::Place(entries, {0.5f, 0.5f}, {kGap, 0}, {0, 0});
    // With the pivot at the left middle, the list grows rightwards and equally up and down. Three
    // plain entries take 3 * 40 + 2 * 4 = 128, so they reach 64 above and below the root's point,
    // starting 12 to its right. The background uses the same anchor, offset and pivot.
    entriesRect->pivot = {0, 0.5f};
    auto* layout = entries->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = kSpacing;
    // The group only positions the entries; they keep the 200 by 40 or 200 by 52 their templates
    // set.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;

    auto* menu = root->AddComponent<UnitEditMenu>();
    menu->manager = manager;
    menu->layoutGroup = entriesRect;
    menu->layoutGroupCom = layout;
    menu->menuBG = bgRect;
    menu->generalButtonPrefabYellow = GeneralTemplate("Entry", kYellow, kDark);
    menu->generalButtonPrefabRed = GeneralTemplate("Red Entry", kRed, kLight);
    menu->propertyButtonPrefabYellow = PropertyTemplate();
    menu->toggleButtonPrefab = ToggleTemplate();
    menu->refNodePrefab = RefNodeTemplate();
    menu->parentRefNodePrefab = ParentNodeTemplate();
    if (manager)
        manager->editMenu = menu;
    // A press on an entry is the entry's, not the grid's.
    if (loop)
        loop->ignoreRects.emplace_back(entriesRect);
    // Hidden once everything is wired; ShowAtMousePos activates it.
    root->SetActive(false);
    return menu;
}

// Prefers the canvas of the screens and falls back to the editor's own. If neither exists, no menu
// is built.
void BuildUnitEditMenu(LdEditorScene& editor, const LdScreens& screens) {
    BuildUnitEditMenu(screens.canvas.Get() ? screens.canvas.Get() : editor.canvas.Get(),
                      screens.uiManager.Get(), editor.updateLoop.Get());
}
