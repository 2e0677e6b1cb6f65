#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

namespace {

// The enabled component a rect keeps, or null.
template <class T>
T* Enabled(T* component) {
    return component && component->isActiveAndEnabled() ? component : nullptr;
}

template <class T>
T* Enabled(const GameObject& object) {
    return Enabled(object.GetComponent<T>());
}

// The walks carry each object's rect (null for an object without one): the rects keep their
// children's rects and their own layout components, so a still tree costs no component search.
RectTransform* ChildRect(const RectTransform* rect, size_t index, const GameObject& child) {
    return rect ? rect->ChildRect(index, child) : child.GetComponent<RectTransform>();
}

void CalculateInputs(GameObject& object, RectTransform* rect, int axis) {
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i)
        if (GameObject& child = *children[i]; child.activeInHierarchy())
            CalculateInputs(child, ChildRect(rect, i, child), axis);
    if (!rect)
        return;
    const RectTransform::Parts& parts = rect->parts();
    if (auto* group = Enabled(parts.layoutGroup))
        group->CalculateLayoutInput(axis);
    // A fitted object takes its size before its parent reads it.
    if (auto* fitter = Enabled(rect->parts().fitter)) {
        auto mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
            LayoutSizes sizes = LayoutUtility::GetSizes(*rect, axis);
            LayoutUtility::SetSizeWithCurrentAnchors(
                *rect, axis, mode == ContentSizeFitter::FitMode::MinSize ? sizes.min : sizes.preferred);
        }
    }
}

void SetLayouts(GameObject& object, RectTransform* rect, int axis) {
    if (rect)
        if (auto* group = Enabled(rect->parts().layoutGroup))
            group->SetLayout(axis);
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i)
        if (GameObject& child = *children[i]; child.activeInHierarchy())
            SetLayouts(child, ChildRect(rect, i, child), axis);
}

bool HasLayout(const GameObject& object, const RectTransform* rect) {
    if (rect) {
        const RectTransform::Parts& parts = rect->parts();
        if (Enabled(parts.layoutGroup) || Enabled(parts.fitter))
            return true;
    } else if (Enabled<LayoutGroup>(object) || Enabled<ContentSizeFitter>(object)) {
        return true;
    }
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i)
        if (const GameObject& child = *children[i];
            child.activeInHierarchy() && HasLayout(child, ChildRect(rect, i, child)))
            return true;
    return false;
}

} // namespace

bool LayoutUtility::TakesPart(const GameObject& object) {
    auto* element = Enabled<LayoutElement>(object);
    return !element || !element->ignoreLayout;
}

bool LayoutUtility::TakesPart(const RectTransform& rect) {
    auto* element = Enabled(rect.parts().element);
    return !element || !element->ignoreLayout;
}

LayoutSizes LayoutUtility::GetSizes(RectTransform& rect, int axis) {
    const RectTransform::Parts& parts = rect.parts();
    LayoutSizes sizes;
    if (auto* group = Enabled(parts.layoutGroup)) {
        sizes = group->sizes(axis);
    } else if (auto* text = Enabled(parts.text)) {
        sizes.preferred = axis == 0 ? text->preferredWidth() : text->preferredHeight();
    }
    if (auto* element = Enabled(rect.parts().element)) {
        float min = axis == 0 ? element->minWidth : element->minHeight;
        float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
        float flexible = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
        if (min >= 0)
            sizes.min = min;
        if (preferred >= 0)
            sizes.preferred = preferred;
        if (flexible >= 0)
            sizes.flexible = flexible;
    }
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

void LayoutUtility::SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size) {
    float parentSize = 0;
    if (RectTransform* parent = rect.parentRect())
        parentSize = axis == 0 ? parent->rect().width : parent->rect().height;
    if (axis == 0)
        rect.sizeDelta.x = size - parentSize * (rect.anchorMax.x - rect.anchorMin.x);
    else
        rect.sizeDelta.y = size - parentSize * (rect.anchorMax.y - rect.anchorMin.y);
}

void LayoutUtility::LayoutTree(GameObject& root) {
    LayoutTree(root, root.GetComponent<RectTransform>());
}

void LayoutUtility::LayoutTree(GameObject& root, RectTransform* rect) {
    // Most canvases hold no layout component at all: one walk tells.
    if (!HasLayout(root, rect))
        return;
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, rect, axis);
        SetLayouts(root, rect, axis);
    }
}

} // namespace engine::ui
