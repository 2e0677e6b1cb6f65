#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/text/SpriteSheet.h"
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

void AddRect(LayoutStamp& stamp, const RectTransform& rect) {
    for (const Vector2& v :
         {rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta})
        stamp.Add(v.x), stamp.Add(v.y);
}

// Everything below the object that the layout reads: the objects and their order, active states,
// the rects' fields and the layout components' and labels' fields. False when a group in it does
// not tell its fields.
bool StampTree(const GameObject& object, const RectTransform* rect, LayoutStamp& stamp) {
    bool known = true;
    stamp.Add(uint64_t(object.GetInstanceID()));
    if (rect) {
        AddRect(stamp, *rect);
        const RectTransform::Parts& parts = rect->parts();
        if (const LayoutGroup* group = parts.layoutGroup) {
            stamp.Add(group), stamp.Add(group->isActiveAndEnabled());
            known = group->AddToStamp(stamp);
        }
        if (const ContentSizeFitter* fitter = parts.fitter) {
            stamp.Add(fitter), stamp.Add(fitter->isActiveAndEnabled());
            stamp.Add(int(fitter->horizontalFit)), stamp.Add(int(fitter->verticalFit));
        }
        if (const LayoutElement* element = parts.element) {
            stamp.Add(element), stamp.Add(element->isActiveAndEnabled()), stamp.Add(element->ignoreLayout);
            for (float v : {element->minWidth, element->minHeight, element->preferredWidth,
                            element->preferredHeight, element->flexibleWidth, element->flexibleHeight})
                stamp.Add(v);
        }
        if (const Text* text = parts.text) {
            stamp.Add(text), stamp.Add(text->isActiveAndEnabled());
            stamp.Add(std::string_view(text->text));
            stamp.Add(text->fontSize), stamp.Add(text->bold), stamp.Add(int(text->alignment));
            stamp.Add(text->enableWordWrapping), stamp.Add(text->richText);
            stamp.Add(text->margins.left), stamp.Add(text->margins.top);
            stamp.Add(text->margins.right), stamp.Add(text->margins.bottom);
            stamp.Add(text->metrics.get()), stamp.Add(text->spriteSheet.get());
            stamp.Add(uint64_t(text->spriteSheet ? text->spriteSheet->sprites().size() : 0));
        }
    } else if (object.GetComponent<LayoutGroup>() || object.GetComponent<ContentSizeFitter>() ||
               object.GetComponent<LayoutElement>() || object.GetComponent<Text>()) {
        // Layout parts on an object without a rect are not kept anywhere to be read cheaply.
        known = false;
    }
    const auto& children = object.children();
    stamp.Add(uint64_t(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
        const GameObject& child = *children[i];
        const bool active = child.activeInHierarchy();
        stamp.Add(active);
        if (active && !StampTree(child, ChildRect(rect, i, child), stamp))
            known = false;
    }
    return known;
}

// The stamp of the layout tree headed by `rect`'s object; 0 when it cannot be told.
uint64_t TreeStamp(const GameObject& object, const RectTransform& rect) {
    LayoutStamp stamp;
    // The head's own size and its parent's size come from above the tree (the screen, the parents).
    const Vector2 size = rect.size();
    stamp.Add(size.x), stamp.Add(size.y);
    if (const RectTransform* parent = rect.parentRect()) {
        const Vector2 parentSize = parent->size();
        stamp.Add(parentSize.x), stamp.Add(parentSize.y);
    }
    if (!StampTree(object, &rect, stamp))
        return 0;
    return stamp.value() | 1;
}

int LayoutIfChanged(GameObject& object, RectTransform& rect) {
    const uint64_t before = TreeStamp(object, rect);
    if (before != 0 && rect.layoutSettled && rect.layoutStamp == before)
        return 0;
    LayoutUtility::LayoutTree(object, &rect);
    // A pass that moved something is checked by one more pass at the stamp it left, so that a tree
    // whose layout needs two passes to rest gets them, as it would laid out every frame.
    const uint64_t after = TreeStamp(object, rect);
    rect.layoutStamp = after;
    rect.layoutSettled = before != 0 && after == before;
    return 1;
}

int LayoutChanged(GameObject& object, RectTransform* rect) {
    if (rect) {
        const RectTransform::Parts& parts = rect->parts();
        if (Enabled(parts.layoutGroup) || Enabled(parts.fitter))
            return LayoutIfChanged(object, *rect);
    } else if (Enabled<LayoutGroup>(object) || Enabled<ContentSizeFitter>(object)) {
        LayoutUtility::LayoutTree(object, nullptr);
        return 1;
    }
    int laid = 0;
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i)
        if (GameObject& child = *children[i]; child.activeInHierarchy())
            laid += LayoutChanged(child, ChildRect(rect, i, child));
    return laid;
}

} // namespace

int LayoutUtility::LayoutChangedTrees(GameObject& root, RectTransform* rect) {
    return LayoutChanged(root, rect);
}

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
