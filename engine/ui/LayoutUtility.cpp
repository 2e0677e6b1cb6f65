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

template <class T>
T* Enabled(const GameObject& object) {
    T* component = object.GetComponent<T>();
    return component && component->isActiveAndEnabled() ? component : nullptr;
}

void CalculateInputs(GameObject& object, int axis) {
    for (const auto& child : object.children())
        if (child->activeInHierarchy())
            CalculateInputs(*child, axis);
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect)
        return;
    if (auto* group = Enabled<LayoutGroup>(object))
        group->CalculateLayoutInput(axis);
    // A fitted object takes its size before its parent reads it.
    if (auto* fitter = Enabled<ContentSizeFitter>(object)) {
        auto mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
            LayoutSizes sizes = LayoutUtility::GetSizes(*rect, axis);
            LayoutUtility::SetSizeWithCurrentAnchors(
                *rect, axis, mode == ContentSizeFitter::FitMode::MinSize ? sizes.min : sizes.preferred);
        }
    }
}

void SetLayouts(GameObject& object, int axis) {
    if (auto* group = Enabled<LayoutGroup>(object); group && object.GetComponent<RectTransform>())
        group->SetLayout(axis);
    for (const auto& child : object.children())
        if (child->activeInHierarchy())
            SetLayouts(*child, axis);
}

bool HasLayout(const GameObject& object) {
    if (Enabled<LayoutGroup>(object) || Enabled<ContentSizeFitter>(object))
        return true;
    for (const auto& child : object.children())
        if (child->activeInHierarchy() && HasLayout(*child))
            return true;
    return false;
}

} // namespace

bool LayoutUtility::TakesPart(const GameObject& object) {
    auto* element = Enabled<LayoutElement>(object);
    return !element || !element->ignoreLayout;
}

LayoutSizes LayoutUtility::GetSizes(RectTransform& rect, int axis) {
    GameObject& object = *rect.gameObject();
    LayoutSizes sizes;
    if (auto* group = Enabled<LayoutGroup>(object)) {
        sizes = group->sizes(axis);
    } else if (auto* text = Enabled<Text>(object)) {
        sizes.preferred = axis == 0 ? text->preferredWidth() : text->preferredHeight();
    }
    if (auto* element = Enabled<LayoutElement>(object)) {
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
    // Most canvases hold no layout component at all: one walk tells.
    if (!HasLayout(root))
        return;
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        SetLayouts(root, axis);
    }
}

} // namespace engine::ui
