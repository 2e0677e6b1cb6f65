/*
 * Lets a slider act as a settings row. OnInit stores the theme, the panel and the look parts that
 * later events use; selecting scrolls the panel and lights the looks, deselecting turns them back.
 * A press is sorted once, in OnPointerDown: on an arrow it steps the value, elsewhere it goes to
 * the base slider, and OnDrag follows the same decision.
 */
#include "game/ui/settings/rows/SESlider.h"

#include "game/ui/settings/looks/SwappaleGui.h"
#include "game/ui/settings/looks/ThemeGui.h"

#include "DrumelRunTime/GameUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

IGameGUIPanel* SESlider::guiPanel() const {
    // The panel is held as a component and cast back to its interface here; the result is null
    // without a panel, so callers must check it.
    return dynamic_cast<IGameGUIPanel*>(guiPanel_.Get());
}

void SESlider::OnInit(bool darkMode, IGameGUIPanel* panel) {
    isDarkMode = darkMode;
    guiPanel_ = dynamic_cast<engine::Component*>(panel);
    thisRect = rectTransform();
    // Emptied first, or a second OnInit would list each part twice.
    swappaleGuis.clear();
    for (SwappaleGui* look : GetComponentsInChildren<SwappaleGui>())
        swappaleGuis.emplace_back(look);
    // ValueChanged compares against this, so initialising again makes the present value the new
    // baseline.
    initValue = value();
    for (auto& look : swappaleGuis)
        if (SwappaleGui* part = look.Get())
            part->SetSelected(false, isDarkMode);
    for (ThemeGui* theme : GetComponentsInChildren<ThemeGui>())
        theme->SetTheme(isDarkMode);
}

void SESlider::ShowArrows(bool shown) {
    for (auto& arrow : arrowGos)
        if (auto* object = arrow.Get())
            object->SetActive(shown);
}

void SESlider::OnSelect(engine::ui::BaseEventData& data) {
    Slider::OnSelect(data);
    // Selection by a moving pointer does not scroll, or rows would slide under the pointer and be
    // selected in turn.
    bool movingPointer =
        data.isPointer && static_cast<const engine::ui::PointerEventData&>(data).IsPointerMoving();
    if (IGameGUIPanel* panel = guiPanel(); panel && !movingPointer) {
        engine::Transform* own = transform();
        engine::Transform* parent = own->parent();
        int index = own->GetSiblingIndex();
        if (index == 0)
            panel->OnScrollToStart();
        else if (parent && index == parent->childCount() - 1)
            panel->OnScrollToEnd();
        else if (auto* rect = rectTransform())
            panel->OnScrollTo(rect->anchoredPosition.y, GameUtil::GetHeight(rect));
    }
    for (auto& look : swappaleGuis)
        if (SwappaleGui* part = look.Get())
            part->SetSelected(true, isDarkMode);
    ShowArrows(true);
}

void SESlider::OnDeselect(engine::ui::BaseEventData& data) {
    Slider::OnDeselect(data);
    for (auto& look : swappaleGuis)
        if (SwappaleGui* part = look.Get())
            part->SetSelected(false, isDarkMode);
    ShowArrows(false);
}

void SESlider::OnPointerEnter(engine::ui::PointerEventData& data) {
    Slider::OnPointerEnter(data);
    // A slider that comes under a resting pointer does not take the selection.
    if (data.IsPointerMoving() && IsInteractable())
        engine::ui::EventSystem::Get().SetSelectedGameObject(gameObject(), data);
}

bool SESlider::IsClickOnArrows(const engine::ui::PointerEventData& data) const {
    for (const auto& arrow : arrowGos) {
        auto* object = arrow.Get();
        auto* rect = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (rect && engine::ui::UiSystem::RectangleContainsScreenPoint(*rect, data.position))
            return true;
    }
    return false;
}

void SESlider::HandleArrowClick(const engine::ui::PointerEventData& data) {
    auto* rect = rectTransform();
    if (!rect)
        return;
    // Brings the press into the slider's own space, where the sign of x tells the side: -150 steps
    // left, while 0 and 150 step right.
    glm::vec4 local = glm::inverse(rect->localToWorld()) * glm::vec4(data.position.x, data.position.y, 0, 1);
    if (local.x < 0)
        OnLeft();
    else
        OnRight();
}

void SESlider::OnPointerDown(engine::ui::PointerEventData& data) {
    // Kept until the next press, so a drag that began on an arrow cannot move the handle as well.
    pressOnArrows_ = IsClickOnArrows(data);
    if (pressOnArrows_)
        HandleArrowClick(data);
    else
        Slider::OnPointerDown(data);
}

void SESlider::OnDrag(engine::ui::PointerEventData& data) {
    if (pressOnArrows_)
        return;
    Slider::OnDrag(data);
}

void SESlider::OnLeft() {
    Select();
    // A step is a tenth of the normalised range whatever the slider's limits are; the clamp makes
    // 0.05 stop at 0.
    SetNormalizedValue(engine::Mathf::Clamp01(normalizedValue() - 0.1f));
}

void SESlider::OnRight() {
    Select();
    SetNormalizedValue(engine::Mathf::Clamp01(normalizedValue() + 0.1f));
}
