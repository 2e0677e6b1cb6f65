/*
 * Turns presses, drags, moves and direct calls into one clamped value and moves the fill and
 * handle to match. Each route ends in Set, which drops unchanged values, updates the visuals and
 * then notifies if asked. The pointer goes through UpdateDrag as a fraction of the area's width,
 * while a move steps the value only when there is no control to go to.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace engine::ui {

float Slider::ClampValue(float value) const {
    // The limits are sorted first, so a minimum above the maximum still makes a valid range.
    float v = Mathf::Clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers)
        v = std::nearbyint(v);
    return v;
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide zero by zero.
    if (maxValue == minValue)
        return 0;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float value) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(value));
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value))
        return;
    float v = ClampValue(value);
    // Compared after clamping and rounding, so pushing past an end raises nothing.
    if (v == value_)
        return;
    value_ = v;
    // Done before the signal, so listeners find the value and the visuals already up to date.
    UpdateVisuals();
    if (notify)
        onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = n;
    }
    if (RectTransform* handle = handleRect.Get())
        handle->anchorMin.x = handle->anchorMax.x = n;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The limits may have been set while the slider was off; the value is brought within them
    // without notifying.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::UpdateDrag(const PointerEventData& data) {
    // The fill's parent is the fill area; without a fill, the handle's parent, else the slider.
    RectTransform* area = nullptr;
    if (RectTransform* fill = fillRect.Get())
        area = fill->parentRect();
    else if (RectTransform* handle = handleRect.Get())
        area = handle->parentRect();
    if (!area)
        area = rectTransform();
    if (!area)
        return;
    glm::vec4 local = glm::inverse(area->localToWorld()) * glm::vec4(data.position.x, data.position.y, 0, 1);
    Rect r = area->rect();
    if (r.width <= 0)
        return;
    // With a left edge of -100 and a width of 200, a local x of 50 gives 0.75. Beyond the ends the
    // fraction is clamped.
    SetNormalizedValue((local.x - r.xMin()) / r.width);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable())
        UpdateDrag(data);
}

void Slider::OnBeginDrag(PointerEventData& /*data*/) {}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable() && isActiveAndEnabled())
        UpdateDrag(data);
}

Selectable* Slider::FindSelectableOnLeft() {
    // Null tells OnMove to step the value; the automatic search would carry the selection away
    // instead.
    if (navigation.mode == Navigation::Mode::Automatic)
        return nullptr;
    return Selectable::FindSelectableOnLeft();
}

Selectable* Slider::FindSelectableOnRight() {
    if (navigation.mode == Navigation::Mode::Automatic)
        return nullptr;
    return Selectable::FindSelectableOnRight();
}

void Slider::OnMove(AxisEventData& data) {
    if (!IsInteractable() || !isActiveAndEnabled()) {
        Selectable::OnMove(data);
        return;
    }
    // For a range of 0 to 1 a step is 0.1.
    if (data.moveDir == MoveDirection::Left && !FindSelectableOnLeft())
        SetValue(value_ - stepSize());
    else if (data.moveDir == MoveDirection::Right && !FindSelectableOnRight())
        SetValue(value_ + stepSize());
    else
        Selectable::OnMove(data);
}

} // namespace engine::ui
