/*
 * Builds the object trees of both action menus in code and wires them to their components. Each
 * builder creates a root under the canvas, adds images and a vertical layout, then hands the parts
 * and an entry template to the menu component it returns. The templates carry a build function
 * that gives an entry its look and ties its button's click to the entry's own component. Both
 * kinds of entry share one size, one spacing and one look.
 */
#include "Vesk.LD.Runtime/editor/menu/LdActionMenus.h"

#include "Vesk.LD.Runtime/editor/menu/LdActionMenuEntry.h"
#include "Vesk.LD.Runtime/editor/menu/LdGeneralActionMenu.h"
#include "Vesk.LD.Runtime/editor/menu/LdQuickActionMenu.h"
#include "Vesk.LD.Runtime/editor/menu/LdQuickActionMenuButton.h"

#include "game/ui/settings/MenuBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

// Besides the entries, this sets the width of the quick list and the size of the labels.
constexpr Vector2 kEntrySize{260, 40};
// The general menu reads this back from its layout group when it adds up its height, so the two
// agree.
constexpr float kSpacing = 4;
// The quick list's frame around its entries, inside the rectangle that keeps the menu open.
constexpr float kMargin = 8;
const Color kShadow(0, 0, 0, 0.35f);

// The layout only positions the children: with control and expansion off, each entry keeps the
// size it was built with.
engine::ui::VerticalLayoutGroup* Column(GameObject* object) {
    auto* layout = object->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = kSpacing;
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    return layout;
}

// A bar with a centred label that calls `clicked` on its object's component C.
template <class C>
void EntryLook(GameObject& object, engine::Ref<engine::ui::Text>& label) {
    MenuBuilder::Place(&object, {0.5f, 0.5f}, {0, 0}, kEntrySize);
    object.AddComponent<engine::ui::Image>()->color = MenuBuilder::kRow;
    object.AddComponent<engine::ui::LayoutElement>()->preferredHeight = kEntrySize.y;
    // The label is 12 narrower and 4 lower than the bar, so 248 by 36, which keeps the text off
    // the edges.
    label = MenuBuilder::Label(&object, "Label", {0, 0}, kEntrySize - Vector2(12, 4),
                               TextAnchor::MiddleCenter, 18);
}

std::shared_ptr<engine::Template> QuickButtonTemplate() {
    auto prefab = std::make_shared<engine::Template>();
    prefab->name = "Quick Action";
    prefab->build = [](GameObject& object) {
        auto* button = object.AddComponent<LdQuickActionMenuButton>();
        EntryLook<LdQuickActionMenuButton>(object, button->mainLabel);
        // The click handler holds a reference and not the bare pointer, and looks the component up
        // at each click, so a click without the component does nothing.
        engine::Ref<LdQuickActionMenuButton> ref(button);
        object.AddComponent<engine::ui::Button>()->onClick.Add([ref] {
            if (LdQuickActionMenuButton* b = ref.Get())
                b->OnClicked();
        });
    };
    return prefab;
}

std::shared_ptr<engine::Template> GeneralEntryTemplate() {
    auto prefab = std::make_shared<engine::Template>();
    prefab->name = "Menu Entry";
    prefab->build = [](GameObject& object) {
        auto* entry = object.AddComponent<LdActionMenuEntry>();
        EntryLook<LdActionMenuEntry>(object, entry->mainLabel);
        GameObject* icon = GameObject::Create("Icon", object.transform());
        MenuBuilder::Place(icon, {0, 0.5f}, {20, 0}, {28, 28});
        entry->mainSprite = icon->AddComponent<engine::ui::Image>();
        // The icon starts hidden; the menu's SetStyle switches it by the style's showIcon, so a
        // style without icons shows the label alone.
        icon->SetActive(false);
        engine::Ref<LdActionMenuEntry> ref(entry);
        object.AddComponent<engine::ui::Button>()->onClick.Add([ref] {
            if (LdActionMenuEntry* e = ref.Get())
                e->OnClicked();
        });
    };
    return prefab;
}

LdQuickActionMenu* BuildQuick(GameObject* canvas) {
    GameObject* root = GameObject::Create("Ld Quick Action Menu", canvas->transform());
    // Nothing further down activates the root again, so the menu is handed back closed, with its
    // fields already filled in.
    root->SetActive(false);
    MenuBuilder::Stretch(root);
    GameObject* list = GameObject::Create("Actions", root->transform());
    // The width is the entry plus a margin on both sides, 260 + 2 * 8 = 276. The height starts at
    // 0 because the fitter below supplies it.
    engine::ui::RectTransform* rect =
        MenuBuilder::Place(list, {0, 0.5f}, {140, 0}, {kEntrySize.x + 2 * kMargin, 0});
    // With the pivot at the left middle, the list's left edge stays 140 from the root's left edge
    // and the list grows evenly up and down as buttons are added.
    rect->pivot = {0, 0.5f};
    list->AddComponent<engine::ui::Image>()->color = MenuBuilder::kPanel;
    Column(list)->padding = {kMargin, kMargin, kMargin, kMargin};
    // Only the height follows the content. Three buttons give 3 * 40 for the entries, 2 * 4 for
    // the gaps and 2 * 8 for the padding, 144 in all.
    list->AddComponent<engine::ui::ContentSizeFitter>()->verticalFit =
        engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    auto* menu = root->AddComponent<LdQuickActionMenu>();
    menu->menuButtonPrefab = QuickButtonTemplate();
    menu->menuButtonRoot = list->transform();
    return menu;
}

// The box, its background and its shadow share the box's anchor and pivot, so one place fits all.
engine::ui::RectTransform* AtPoint(GameObject* object) {
    engine::ui::RectTransform* rect = MenuBuilder::Place(object, {0.5f, 0.5f}, {8, 0}, {0, 0});
    rect->pivot = {0, 0.5f};
    return rect;
}

LdGeneralActionMenu* BuildGeneral(GameObject* canvas) {
    GameObject* root = GameObject::Create("Ld Action Menu", canvas->transform());
    // The root has no size, so its corners all lie on the point it is moved to; CalculateMenuSize
    // relies on this when it takes a corner as that point.
    engine::ui::RectTransform* rootRect = MenuBuilder::Place(root, {0, 0}, {0, 0}, {0, 0});
    GameObject* shadow = GameObject::Create("Shadow", root->transform());
    AtPoint(shadow);
    shadow->AddComponent<engine::ui::Image>()->color = kShadow;
    GameObject* bg = GameObject::Create("Background", root->transform());
    AtPoint(bg);
    bg->AddComponent<engine::ui::Image>()->color = MenuBuilder::kPanel;
    GameObject* content = GameObject::Create("Entries", root->transform());
    engine::ui::RectTransform* contentRect = AtPoint(content);
    auto* layout = Column(content);
    // The component sits on the root, which stays active, while showing and hiding switch just the
    // three parts under it. Deactivating the root instead would leave Show without effect, since
    // it never activates the root.
    auto* menu = root->AddComponent<LdGeneralActionMenu>();
    menu->rootNode = rootRect;
    menu->entryTemplate = GeneralEntryTemplate();
    menu->contentNode = contentRect;
    menu->bgGo = bg;
    menu->shadowGo = shadow;
    menu->layoutGroupCom = layout;
    // Hidden from the start, which is no closing of a shown menu.
    for (GameObject* part : {content, bg, shadow})
        part->SetActive(false);
    return menu;
}

} // namespace

// The canvas must not be null: its transform is read at once as the parent of both roots.
LdActionMenus BuildLdActionMenus(GameObject* canvas) {
    LdActionMenus menus;
    menus.quick = BuildQuick(canvas);
    menus.general = BuildGeneral(canvas);
    return menus;
}
