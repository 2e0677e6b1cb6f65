/*
 * Keeps a growing pool of unit buttons and lays them out in a grid. SetButtonCount makes the
 * buttons still missing and switches the pool on or off by index; SetButtonData then gives a slot
 * its type and icon, so the count has to come first. Buttons report pointer events through their
 * toolView to the OnUnit handlers, which do nothing here until a subclass overrides them, with
 * SelectOnClick, BeginDrag and EndDrag as shared bodies. Between calls, selectType decides the
 * highlight and isDragging pairs a drag's start with its end.
 */
#include "Vesk.LD.Runtime/editor/ui/LdUnitToolView.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/ui/LdUnitIcon.h"
#include "Vesk.LD.Runtime/editor/ui/LdUnitUiButton.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace {

// A coloured square with the type's name over it and a frame behind it for the highlight.
LdUnitUiButton* BuildPlainButton(engine::Transform* parent) {
    using engine::GameObject;
    constexpr float size = LdUnitToolView::kButtonSize;
    GameObject* object = GameObject::Create("Unit Button", parent);
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    // Anchor and pivot sit at the parent's left edge, halfway up, so the offsets MakeButton
    // assigns run right and down from that point.
    rect->anchorMin = rect->anchorMax = {0, 0.5f};
    rect->pivot = {0, 0.5f};
    rect->sizeDelta = {size, size};
    GameObject* highlight = GameObject::Create("Selected", object->transform());
    auto* frame = highlight->AddComponent<engine::ui::RectTransform>();
    frame->anchorMin = {0, 0};
    frame->anchorMax = {1, 1};
    // The anchors stretch over the button, so this is added to its size: 48 + 8 makes a frame of
    // 56, which shows 4 units on each side of the face.
    frame->sizeDelta = {8, 8};
    auto* frameImage = highlight->AddComponent<engine::ui::Image>();
    frameImage->color = engine::Color(1, 0.85f, 0.2f, 1);
    // Neither the frame nor the name below takes pointer hits, so they do not get in the way of
    // the icon image.
    frameImage->raycastTarget = false;
    highlight->SetActive(false);
    GameObject* face = GameObject::Create("Icon", object->transform());
    auto* faceRect = face->AddComponent<engine::ui::RectTransform>();
    faceRect->anchorMin = {0, 0};
    faceRect->anchorMax = {1, 1};
    faceRect->sizeDelta = {0, 0};
    auto* image = face->AddComponent<engine::ui::Image>();
    GameObject* name = GameObject::Create("Name", face->transform());
    auto* nameRect = name->AddComponent<engine::ui::RectTransform>();
    nameRect->anchorMin = {0, 0};
    nameRect->anchorMax = {1, 1};
    // Negative, so the name is inset: 48 - 4 leaves 44 for the text, a margin of 2 on each side.
    nameRect->sizeDelta = {-4, -4};
    auto* label = name->AddComponent<engine::ui::Text>();
    label->fontSize = 10;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = engine::Color(0.08f, 0.08f, 0.1f, 1);
    label->raycastTarget = false;
    auto* button = object->AddComponent<LdUnitUiButton>();
    button->selectedBG = highlight;
    button->mainImage = image;
    button->nameLabel = label;
    return button;
}

} // namespace

// A subclass that overrides Listeners has to build its table through this function, or it loses
// the shared highlight and theme handlers.
engine::ListenerTable LdUnitToolView::PaletteListeners(std::vector<engine::Listen> own) {
    engine::ListenerTable table{
        engine::On<&LdUnitToolView::DisabledSelected>("DisabledSelected", {LDEvent::SelectSideBarTool}),
        engine::On<&LdUnitToolView::OnThemeChanged>("OnThemeChanged", {LDEvent::ThemeChanged}),
    };
    for (engine::Listen& listen : own)
        table.push_back(std::move(listen));
    return table;
}

const engine::ListenerTable& LdUnitToolView::Listeners() const {
    static const engine::ListenerTable table = PaletteListeners({});
    return table;
}

void LdUnitToolView::Init() {
    if (inited)
        return;
    inited = true;
    // A scroll rect assigned before the first Init is kept; the lookup only fills an unset one.
    if (!scrollRect)
        scrollRect = GetComponent<engine::ui::ScrollRect>();
}

void LdUnitToolView::OnUnitDraging(LdUnitUiButton* /*button*/) {}
void LdUnitToolView::OnUnitDragBegin(LdUnitUiButton* /*button*/) {}
void LdUnitToolView::OnUnitDragEnd(LdUnitUiButton* /*button*/) {}
void LdUnitToolView::OnUnitClicked(LdUnitUiButton* /*button*/) {}
void LdUnitToolView::OnUnitRightClicked(LdUnitUiButton* /*button*/) {}

LdUnitUiButton* LdUnitToolView::MakeButton() {
    engine::Transform* parent = contentNode ? contentNode.Get() : transform();
    LdUnitUiButton* button = nullptr;
    if (unitButtonPrefab) {
        engine::GameObject* object = engine::Instantiate(*unitButtonPrefab, parent);
        button = object->GetComponent<LdUnitUiButton>();
        if (!button) {
            engine::Log::Error("The palette's button template \"{}\" holds no unit button",
                               unitButtonPrefab->name);
            // The copy is already under the parent, so it is removed at once; the null result
            // tells SetButtonCount to stop.
            engine::DestroyImmediate(object);
            return nullptr;
        }
    } else {
        button = BuildPlainButton(parent);
    }
    button->toolView = this;
    const int index = static_cast<int>(buttonList.size());
    // Zero or a negative setting counts as one per line, which keeps the division and remainder
    // below defined.
    const int perLine = buttonsPerLine > 0 ? buttonsPerLine : 1;
    if (auto* rect = button->GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition = {static_cast<float>(index % perLine) * kButtonSpacing,
                                  -static_cast<float>(index / perLine) * kButtonSpacing};
    buttonList.emplace_back(button);
    return button;
}

void LdUnitToolView::SetButtonCount(int count) {
    // A failed MakeButton adds nothing to the list, so without the break this loop would not end.
    // The slots made so far stay usable.
    while (static_cast<int>(buttonList.size()) < count)
        if (!MakeButton())
            break;
    // Runs over the whole pool, not just the first `count` slots, so that buttons left from a
    // longer list are hidden and earlier hidden ones come back. A count of zero hides them all.
    for (int i = 0; i < static_cast<int>(buttonList.size()); ++i)
        if (LdUnitUiButton* button = buttonList[i].Get())
            button->gameObject()->SetActive(i < count);
}

void LdUnitToolView::SetButtonData(int index, UnitType type) {
    if (index < 0 || index >= static_cast<int>(buttonList.size()))
        return;
    LdUnitUiButton* button = buttonList[index].Get();
    if (!button)
        return;
    // The type stored is the one in the looked-up tool entry, not the argument, so later clicks
    // and drags act on what the lookup returned.
    button->type = UnitSettings::GetToolEntry(type).type;
    button->RefreshMainSprite(TileThemeManager::ThemeNumber);
}

// Counts by each button's own active flag, so the result stays the same while the palette itself
// is hidden.
int LdUnitToolView::ActiveButtonCount() const {
    int count = 0;
    for (const auto& ref : buttonList)
        if (const LdUnitUiButton* button = ref.Get(); button && button->gameObject()->activeSelf())
            ++count;
    return count;
}

// Compares by type, not by slot: if two slots hold the selected type, both light up.
void LdUnitToolView::UpdateSelected() {
    for (const auto& ref : buttonList)
        if (LdUnitUiButton* button = ref.Get())
            button->SetSelected(button->type == selectType);
}

void LdUnitToolView::DisabledSelected() {
    for (const auto& ref : buttonList)
        if (LdUnitUiButton* button = ref.Get())
            button->SetSelected(false);
}

void LdUnitToolView::OnThemeChanged() {
    if (gameObject()->activeInHierarchy())
        RefreshMainSprite();
}

void LdUnitToolView::RefreshMainSprite() {
    for (const auto& ref : buttonList)
        if (LdUnitUiButton* button = ref.Get())
            button->RefreshMainSprite(TileThemeManager::ThemeNumber);
}

void LdUnitToolView::ScrollToStart() {
    // Unlike MakeButton, this does not fall back to the palette's own transform: without a content
    // node nothing moves. The vertical position is left alone.
    engine::Transform* content = contentNode ? contentNode.Get() : nullptr;
    if (auto* rect = content ? content->GetComponent<engine::ui::RectTransform>() : nullptr)
        rect->anchoredPosition.x = 0;
}

void LdUnitToolView::SelectOnClick(LdUnitUiButton* button) {
    if (!button || button->type == UnitType::None)
        return;
    TextNotification::Show(fmt::format("Select Unit: {}", UnitTypeExtensions::GetName(button->type)));
    // Only the event goes out; neither selectType nor the highlight changes here, so a palette
    // that wants them updated has to do it when it handles the selection.
    GameUtil::Dispatch(this, LDEvent::SelectUnitType, button->type);
}

// One drag at a time per palette: while isDragging is set, a start from another button is ignored.
void LdUnitToolView::BeginDrag(LdUnitUiButton* button) {
    if (!button || button->type == UnitType::None || !UnitSettings::IsToolDraggable(button->type) ||
        isDragging)
        return;
    isDragging = true;
    TextNotification::Show(fmt::format("Drag Unit: {}", UnitTypeExtensions::GetName(button->type)));
    GameUtil::Dispatch(this, LDEvent::DragUnitType, button->type);
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
    // The scroll rect is off for the length of the drag, so that pulling a unit out does not
    // scroll the list as well. EndDrag switches it on again.
    if (engine::ui::ScrollRect* scroll = scrollRect.Get())
        scroll->SetEnabled(false);
}

// A drag that BeginDrag refused also reaches this point when released; the isDragging test keeps
// it from sending a drop.
void LdUnitToolView::EndDrag(LdUnitUiButton* button) {
    if (!button || button->type == UnitType::None || !isDragging)
        return;
    // Cleared before the events go out, so a handler that looks at the palette sees the drag as
    // over. The drop carries the type the button holds now.
    isDragging = false;
    if (engine::ui::ScrollRect* scroll = scrollRect.Get())
        scroll->SetEnabled(true);
    GameUtil::Dispatch(this, LDEvent::DropUnitType, button->type);
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, true);
}
