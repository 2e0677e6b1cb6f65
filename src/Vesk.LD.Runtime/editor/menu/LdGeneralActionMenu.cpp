/*
 * Keeps a reusable set of entries filled from a style, and places the box that holds them beside a
 * point on the screen. SetStyle matches the entries to the style and writes their icons and
 * labels; Show moves the root to the point, works out the box's place and turns the parts on; Hide
 * turns them off. A click comes back as the entry's index and goes to the callback. Set the style
 * before showing, because Show measures the entries present at that moment and a later style
 * change does not measure again.
 */
#include "Vesk.LD.Runtime/editor/menu/LdGeneralActionMenu.h"

#include "Vesk.LD.Runtime/editor/menu/LdActionMenuEntry.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(active);
}

// The screen the pointer and the canvas measure in: the main camera of the editor draws into a
// smaller picture, and its size would push the box off the pointer.
engine::Vector2 ScreenSize() {
    if (engine::RenderSystem* render = engine::RenderSystem::TryGet())
        return {float(render->screenWidth()), float(render->screenHeight())};
    const engine::Resolution screen = engine::Screen::resolution();
    return {float(screen.width), float(screen.height)};
}

} // namespace

void LdGeneralActionMenu::Awake() {
    // This keeps the box's resting offset from the root. CalculateMenuSize overwrites the box's
    // position, so each showing must start from this value and not from where the last one ended.
    if (const engine::ui::RectTransform* content = contentNode.Get())
        contentNodeLocalPosition = {content->anchoredPosition.x, content->anchoredPosition.y, 0};
}

void LdGeneralActionMenu::SetStyle(std::shared_ptr<const LdActionMenuStyle> style) {
    menuStyle = std::move(style);
    // A null style is stored too, but the entries keep their former texts, icons and visibility.
    if (!menuStyle)
        return;
    SetEntryCount(static_cast<int>(menuStyle->entries.size()));
    for (size_t i = 0; i < menuStyle->entries.size(); ++i) {
        LdActionMenuEntry* entry = (*entries)[i].Get();
        if (!entry)
            continue;
        const LdActionMenuEntryStyle& look = menuStyle->entries[i];
        if (engine::ui::Image* icon = entry->mainSprite.Get()) {
            icon->gameObject()->SetActive(menuStyle->showIcon);
            icon->sprite = look.mainIcon;
        }
        if (engine::ui::Text* label = entry->mainLabel.Get())
            label->text = look.showText;
    }
}

void LdGeneralActionMenu::SetEntryCount(int count) {
    if (!entries)
        entries.emplace();
    engine::ui::RectTransform* content = contentNode.Get();
    // Only the shortfall is built: with three entries and a count of five, two are added with
    // indexes 3 and 4. An entry's index is its place in the list and never changes, so it stays
    // right when another style reuses the entry.
    while (static_cast<int>(entries->size()) < count && entryTemplate && content) {
        engine::GameObject* copy = engine::Instantiate(*entryTemplate, content->transform());
        auto* entry = copy->GetComponent<LdActionMenuEntry>();
        if (!entry)
            entry = copy->AddComponent<LdActionMenuEntry>();
        entry->menu = this;
        entry->index = static_cast<int>(entries->size());
        entries->push_back(entry);
    }
    for (size_t i = 0; i < entries->size(); ++i)
        if (LdActionMenuEntry* entry = (*entries)[i].Get())
            entry->gameObject()->SetActive(static_cast<int>(i) < count);
}

void LdGeneralActionMenu::Show(engine::Vector2 position) {
    if (engine::ui::RectTransform* root = rootNode.Get())
        root->anchoredPosition = position;
    // The size and place depend on the root's corners, so this comes after the root has moved and
    // before the parts are shown.
    CalculateMenuSize();
    if (engine::ui::RectTransform* content = contentNode.Get())
        content->gameObject()->SetActive(true);
    SetActive(bgGo, true);
    SetActive(shadowGo, true);
    engine::PlayTrace::Write("menu", "action open");
}

void LdGeneralActionMenu::Hide() {
    engine::ui::RectTransform* content = contentNode.Get();
    // Read before the box is switched off, so that hiding a menu that is already hidden writes no
    // trace line.
    const bool wasShown = content && content->gameObject()->activeSelf();
    if (content)
        content->gameObject()->SetActive(false);
    SetActive(bgGo, false);
    SetActive(shadowGo, false);
    if (wasShown)
        engine::PlayTrace::Write("menu", "action close");
}

void LdGeneralActionMenu::OnMenuEntryClicked(int index) {
    if (clickAction)
        clickAction(index);
}

void LdGeneralActionMenu::CalculateMenuSize() {
    engine::ui::RectTransform* content = contentNode.Get();
    const engine::ui::RectTransform* root = rootNode.Get();
    if (!content || !root)
        return;
    // 1.
    const engine::Vector2 screen = ScreenSize();
    // 2. Every child counts, shown or not: the box keeps one size for a style however short.
    float w = 0;
    // Each child adds its height and one spacing, the last one included: three entries of 40 with
    // spacing 4 give 132, not 128.
    float h = 0;
    const float spacing = layoutGroupCom ? layoutGroupCom->spacing : 0.0f;
    engine::Transform* box = content->transform();
    for (int i = 0; i < box->childCount(); ++i) {
        const auto* child = box->GetChild(i)->GetComponent<engine::ui::RectTransform>();
        if (!child)
            continue;
        w = std::max(w, child->rect().width);
        h += child->rect().height + spacing;
    }
    // 3.
    float x = contentNodeLocalPosition.x;
    float y = contentNodeLocalPosition.y;
    engine::Vector2 corners[4];
    root->GetWorldCorners(corners);
    // The box's pivot is at its left middle, so it spans x to x + w and y - h / 2 to y + h / 2
    // from here. On a screen 1920 wide, a point at 1800 with offset 8 and width 260 would reach
    // 2068, so x becomes -268 and the box ends 8 left of the point. Vertically it moves by just
    // the overshoot: at height 132 and y 0, a point at 40 puts the bottom at -26, so y becomes 26.
    // Only one edge is corrected, the top first.
    const engine::Vector2 r = corners[0];
    // 4.
    if (r.x + x + w >= screen.x)
        x = -contentNodeLocalPosition.x - w;
    // 5.
    if (r.y + y + h / 2 >= screen.y)
        y -= r.y + y + h / 2 - screen.y;
    else if (r.y + y - h / 2 <= 0)
        y -= r.y + y - h / 2;
    // 6.
    content->anchoredPosition = {x, y};
    content->sizeDelta = {w, h};
    // Both layers take the box's place and size; comparing addresses picks out the shadow, which
    // alone is shifted 6 right and 6 down.
    for (const engine::Ref<engine::GameObject>* layer : {&bgGo, &shadowGo}) {
        engine::GameObject* object = layer->Get();
        auto* rect = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect)
            continue;
        rect->anchoredPosition =
            engine::Vector2(x, y) + (layer == &shadowGo ? kShadowOffset : engine::Vector2());
        rect->sizeDelta = {w, h};
    }
}
