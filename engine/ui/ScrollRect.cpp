/*
 * Scrolls content vertically by moving its anchored position. Everything is expressed as an
 * offset, the distance from the viewport's top edge up to the content's top edge in viewport
 * units, which is measured from the live rects rather than stored. Dragging, the wheel and the
 * normalised position all end in SetOffset, which clamps it, and LateUpdate pulls the content back
 * when a layout change has left it out of range.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace engine::ui {

namespace {

// The y of the rect's top edge in the space of `into`.
float TopIn(const RectTransform& rect, const RectTransform& into) {
    Rect r = rect.rect();
    glm::vec4 world = rect.localToWorld() * glm::vec4(r.xMin(), r.yMax(), 0, 1);
    glm::vec4 local = glm::inverse(into.localToWorld()) * world;
    return local.y;
}

float HeightIn(const RectTransform& rect, const RectTransform& into) {
    Rect r = rect.rect();
    glm::mat4 m = glm::inverse(into.localToWorld()) * rect.localToWorld();
    glm::vec4 top = m * glm::vec4(r.xMin(), r.yMax(), 0, 1);
    glm::vec4 bottom = m * glm::vec4(r.xMin(), r.yMin(), 0, 1);
    return top.y - bottom.y;
}

} // namespace

// Without a viewport set, the object's own rect serves as one.
RectTransform* ScrollRect::View() {
    if (RectTransform* v = viewport.Get())
        return v;
    return GetComponent<RectTransform>();
}

// Content 500 high in a viewport of 200 can scroll 300; content that fits gives 0, never a
// negative range.
float ScrollRect::ScrollableHeight() {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v)
        return 0;
    return std::max(0.0f, HeightIn(*c, *v) - v->rect().height);
}

float ScrollRect::Offset() {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v)
        return 0;
    return TopIn(*c, *v) - v->rect().yMax();
}

// Moves the content by the difference to its measured offset, so the result does not depend on its
// anchors or pivot.
void ScrollRect::SetOffset(float offset) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    float scrollable = ScrollableHeight();
    offset = Mathf::Clamp(offset, 0.0f, scrollable);
    float shift = offset - Offset();
    if (shift == 0)
        return;
    // The shift is in viewport units; the content's parent may scale differently.
    RectTransform* v = View();
    RectTransform* parent = c->parentRect();
    float scale = 1;
    if (parent && v && parent != v) {
        // How many viewport units one unit of the parent covers. A parent 100 high that measures
        // 200 in the viewport gives 2, so a shift of 30 becomes 15 in anchoredPosition; the lower
        // bound avoids a division by zero.
        float parentUnit = HeightIn(*parent, *v) / std::max(1e-6f, parent->rect().height);
        if (parentUnit > 0)
            scale = 1 / parentUnit;
    }
    c->anchoredPosition.y += shift * scale;
}

float ScrollRect::verticalNormalizedPosition() {
    float scrollable = ScrollableHeight();
    // Content that fits counts as being at the top.
    if (scrollable <= 0)
        return 1;
    return Mathf::Clamp01(1 - Offset() / scrollable);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (std::isnan(value)) {
        Log::Warning("ScrollRect {}: a normalised position of NaN is ignored", gameObject()->name);
        return;
    }
    float scrollable = ScrollableHeight();
    if (scrollable <= 0) {
        SetOffset(0);
        return;
    }
    // 1 is the top and 0 the bottom: with 300 to scroll, 0.25 becomes an offset of 225.
    SetOffset((1 - Mathf::Clamp01(value)) * scrollable);
}

void ScrollRect::LateUpdate() {
    // If the range shrinks from 300 to 100 while the offset is 300, this brings it to 100.
    float offset = Offset();
    if (offset < 0 || offset > ScrollableHeight())
        SetOffset(offset);
}

void ScrollRect::OnBeginDrag(PointerEventData& /*data*/) {}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!vertical || !isActiveAndEnabled())
        return;
    RectTransform* v = View();
    if (!v)
        return;
    // The pointer's travel in viewport units.
    glm::mat4 inverse = glm::inverse(v->localToWorld());
    // A w of 0 makes this a direction, so the viewport's position drops out and only its scale and
    // rotation count.
    float dy = (inverse * glm::vec4(0, data.delta.y, 0, 0)).y;
    SetOffset(Offset() + dy);
}

void ScrollRect::OnEndDrag(PointerEventData& /*data*/) {}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!vertical || !isActiveAndEnabled())
        return;
    // Turning the wheel away from the user goes towards the top.
    SetOffset(Offset() - data.scrollDelta.y * scrollSensitivity);
}

} // namespace engine::ui
