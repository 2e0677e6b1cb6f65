/*
 * Carries what the settings rows share: a value index that wraps, the look parts below the row,
 * and scrolling the panel to the selected row. OnInit stores the theme and the panel and collects
 * the looks; selection and pointer events then walk that collected list, so a part added later is
 * not reached until CollectLooks runs again. A step moves the index, wraps it, and then calls
 * OnIndexChanged, where a row type can act on the new value.
 */
#include "game/ui/settings/rows/SettingEntry.h"

#include "game/ui/settings/looks/SwappaleGui.h"
#include "game/ui/settings/looks/ThemeGui.h"
#include "game/ui/settings/rows/SettingEntryArrow.h"
#include "game/ui/settings/rows/SettingEntryStateHandler.h"

#include "DrumelRunTime/GameUtil.h"
#include "game/services/VeskSFXUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

using engine::ui::BaseEventData;
using engine::ui::PointerEventData;

IGameGUIPanel* SettingEntry::guiPanel() const {
    return dynamic_cast<IGameGUIPanel*>(guiPanel_.Get());
}

void SettingEntry::OnInit(bool darkMode, IGameGUIPanel* panel) {
    isDarkMode = darkMode;
    // Casts across from the interface to the component side; a null panel stays null, and
    // ScrollFocus then does nothing.
    guiPanel_ = dynamic_cast<engine::Component*>(panel);
    thisRect = rectTransform();
    stateHandler = GetComponent<SettingEntryStateHandler>();
    CollectLooks();
    if (auto* handler = stateHandler.Get())
        handler->mainSettingPanel = guiPanel_;
    for (ThemeGui* theme : GetComponentsInChildren<ThemeGui>())
        theme->SetTheme(isDarkMode);
}

void SettingEntry::CollectLooks() {
    // Rebuilt from empty, so a row initialised twice does not notify a part twice.
    swappaleGuis.clear();
    // A row initialised again while selected (a language change) keeps showing that it is.
    const bool selected = hasSelection();
    for (SwappaleGui* look : GetComponentsInChildren<SwappaleGui>(true)) {
        swappaleGuis.emplace_back(look);
        look->SetSelected(selected, isDarkMode);
    }
}

void SettingEntry::ClampIndex() {
    // Wraps one step past either end: with 3 values, 3 becomes 0 and -1 becomes 2. It is not a
    // modulo, so 5 would also become 0.
    if (currentSelectdIndex >= indexMax())
        currentSelectdIndex = 0;
    else if (currentSelectdIndex < 0)
        currentSelectdIndex = indexMax() - 1;
}

void SettingEntry::InitIndex(int index) {
    // Sets the index without calling OnIndexChanged, so opening a row does not write its setting
    // back.
    currentSelectdIndex = initSelectdIndex = index;
    UpdateLabel();
}

void SettingEntry::OnLeft() {
    --currentSelectdIndex;
    ClampIndex();
    // Called after the wrap, so an override can use the index on its list directly.
    OnIndexChanged();
    VeskSFXUtil::PlayUISelect(this);
}

void SettingEntry::OnRight() {
    ++currentSelectdIndex;
    ClampIndex();
    OnIndexChanged();
    VeskSFXUtil::PlayUISelect(this);
}

void SettingEntry::OnPointerClick(PointerEventData& /*data*/) {
    // A click goes forward, and the wrap brings it round to the earlier values.
    OnRight();
}

void SettingEntry::TriggerByDirection(bool isLeft) {
    if (isLeft)
        OnLeft();
    else
        OnRight();
}

void SettingEntry::UpdateSwappaleGui(bool isPressed, bool darkMode) {
    for (auto& look : swappaleGuis)
        if (SwappaleGui* part = look.Get())
            part->SetPressed(isPressed, darkMode);
}

void SettingEntry::DisableSwappaleGui(bool isDisabled) {
    for (auto& look : swappaleGuis)
        if (SwappaleGui* part = look.Get())
            part->SetDisabled(isDisabled, false);
    // A look part may ignore SetDisabled, so the two labels are tinted here as well.
    engine::Color color = isDisabled ? kDisabledLabelColor : engine::Color::white();
    if (auto* title = titleLabel.Get())
        title->color = color;
    if (auto* value = valueLabel.Get())
        value->color = color;
    SetEnabled(!isDisabled);
}

std::string SettingEntry::GetToggleString(int index) {
    return engine::Localization::TranslateOrTerm(index != 0 ? TOGGLE_ON : TOGGLE_OFF);
}

// Wires the row by the names of its children. A child that is missing or renamed is skipped
// without a message, and the field or link it would have set keeps its earlier value.
void SettingEntry::FindComponents() {
    engine::Log::Info("FindComponents");
    engine::Transform* own = transform();
    if (engine::Transform* title = own->Find("Title"))
        titleLabel = title->gameObject()->GetComponent<engine::ui::Text>();
    if (engine::Transform* value = own->Find("Value")) {
        valueLabel = value->gameObject()->GetComponent<engine::ui::Text>();
        if (auto* label = valueLabel.Get())
            targetGraphic = label;
    }
    // Starting from a copy of the present navigation keeps its other links; just the sides whose
    // arrow is found are replaced.
    engine::ui::Navigation nav = navigation;
    nav.mode = engine::ui::Navigation::Mode::Explicit;
    for (bool left : {true, false}) {
        engine::Transform* child = own->Find(left ? "Arrow L" : "Arrow R");
        if (!child)
            continue;
        auto* arrow = child->gameObject()->GetComponent<SettingEntryArrow>();
        if (!arrow)
            continue;
        arrow->mainEntry = this;
        (left ? nav.selectOnLeft : nav.selectOnRight) = arrow;
    }
    navigation = nav;
    // Controls that no panel initialises (the title's corner row) still show their selection.
    CollectLooks();
}

void SettingEntry::ScrollFocus() {
    IGameGUIPanel* panel = guiPanel();
    if (!panel)
        return;
    // A control inside a row of the list (a follow-us link) scrolls to that row: the list is the
    // nearest column of rows above it.
    engine::Transform* own = transform();
    engine::Transform* item = own;
    // Climbs until the parent holds the vertical layout group: with column, row and link nested in
    // that order, a link stops at its row.
    while (item->parent() && !item->parent()->gameObject()->GetComponent<engine::ui::VerticalLayoutGroup>())
        item = item->parent();
    // Reaching the root means there is no such column, so the control's own place among its
    // siblings is used.
    if (!item->parent())
        item = own;
    engine::Transform* parent = item->parent();
    int index = item->GetSiblingIndex();
    if (index == 0)
        panel->OnScrollToStart();
    else if (parent && index == parent->childCount() - 1)
        panel->OnScrollToEnd();
    else if (auto* rect = item->gameObject()->GetComponent<engine::ui::RectTransform>()) {
        // The panel takes the row's centre; a row's pivot may sit anywhere on it.
        const float height = GameUtil::GetHeight(rect);
        // Shifts the pivot's y to the centre: at y -100 with height 40 and pivot 1 (the top edge),
        // it gives -100 + (0.5 - 1) * 40 = -120. A pivot of 0.5 shifts nothing.
        panel->OnScrollTo(rect->anchoredPosition.y + (0.5f - rect->pivot.y) * height, height);
    }
}

// `data` may be null; that counts as no moving pointer, so the panel still scrolls.
void SettingEntry::SelectLooks(const BaseEventData* data) {
    if (auto* handler = stateHandler.Get())
        handler->OnSelectLook();
    // A pointer moving over the rows selects them as it passes: scrolling then would run away.
    bool movingPointer =
        data && data->isPointer && static_cast<const PointerEventData*>(data)->IsPointerMoving();
    if (shouldFocusInScroll && !movingPointer)
        ScrollFocus();
    for (auto& look : swappaleGuis)
        if (SwappaleGui* part = look.Get())
            part->SetSelected(true, isDarkMode);
}

void SettingEntry::OnSelect(BaseEventData& data) {
    SelectLooks(&data);
}

void SettingEntry::OnDeselect(BaseEventData& /*data*/) {
    // Stamped so that a reader can tell a deselection in the current frame from an older one.
    DeselectFrame = engine::Time::frameCount();
    if (auto* handler = stateHandler.Get())
        handler->OnDeselectLook();
    for (auto& look : swappaleGuis)
        if (SwappaleGui* part = look.Get())
            part->SetSelected(false, isDarkMode);
}

void SettingEntry::OnPointerDown(PointerEventData& data) {
    // The base class goes first because it settles the state tested next; a press it does not take
    // leaves the looks unpressed.
    Selectable::OnPointerDown(data);
    if (currentSelectionState() == SelectionState::Pressed)
        UpdateSwappaleGui(true, isDarkMode);
}

void SettingEntry::OnPointerUp(PointerEventData& data) {
    Selectable::OnPointerUp(data);
    if (currentSelectionState() != SelectionState::Pressed)
        UpdateSwappaleGui(false, isDarkMode);
}

void SettingEntry::OnPointerEnter(PointerEventData& data) {
    Selectable::OnPointerEnter(data);
    // Scrolling can bring a row under a resting pointer; without the movement test that row would
    // take the selection from the one just reached by keys or pad.
    if (data.IsPointerMoving() && IsInteractable())
        engine::ui::EventSystem::Get().SetSelectedGameObject(gameObject(), data);
}
