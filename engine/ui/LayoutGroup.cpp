/*
 * Measures and places the children of horizontal and vertical list groups, one axis at a time.
 * CalcAlongAxis gathers the children's sizes, stores them in childSizes_ and leaves the group's
 * own totals in sizes_ for its parent to read. SetChildrenAlongAxis then turns the group's real
 * size and those totals into a position and size per child, so it must run after CalcAlongAxis for
 * the same axis. Both walk the list from RectChildren, which keeps cached sizes and children
 * matched by index.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

// Searches for the component again only when the structure version has moved on; a null result is
// kept in the same way.
RectTransform* LayoutGroup::Own() {
    if (const uint64_t version = GameObject::structureVersion(); ownVersion_ != version) {
        own_ = GetComponent<RectTransform>();
        ownVersion_ = version;
    }
    return own_;
}

// Returns the member list that the next call clears and refills, so a caller must not hold the
// reference across another call.
const std::vector<RectTransform*>& LayoutGroup::RectChildren() {
    children_.clear();
    RectTransform* own = Own();
    const auto& children = gameObject()->children();
    for (size_t i = 0; i < children.size(); ++i) {
        const GameObject& child = *children[i];
        if (!child.activeInHierarchy())
            continue;
        // The index passed is the one in the full child list, inactive children included, so it
        // must not be replaced by a count of the children kept.
        RectTransform* rt = own ? own->ChildRect(i, child) : child.GetComponent<RectTransform>();
        if (rt && LayoutUtility::TakesPart(*rt))
            children_.push_back(rt);
    }
    return children_;
}

// False makes the tree's stamp 0, which LayoutIfChanged never accepts as settled.
bool LayoutGroup::AddToStamp(LayoutStamp&) const {
    return false;
}

// A field that the calculation or placing reads must be added here, or a change to it alone would
// leave the stamp equal and the tree would not be laid out again.
bool HorizontalOrVerticalLayoutGroup::AddToStamp(LayoutStamp& stamp) const {
    stamp.Add(padding.left), stamp.Add(padding.right), stamp.Add(padding.top), stamp.Add(padding.bottom);
    stamp.Add(int(childAlignment));
    stamp.Add(spacing);
    stamp.Add(childControlWidth), stamp.Add(childControlHeight);
    stamp.Add(childForceExpandWidth), stamp.Add(childForceExpandHeight);
    return true;
}

// Reads the anchor as a cell of a grid three wide: value 5 is column 2, row 1, giving 1
// horizontally and 0.5 vertically. The division by 3 must stay an integer one.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = int(childAlignment);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// With a width of 200, padding of 10 on each side and content of 100, the surplus is 80, so
// centred content starts at 10 + 40 = 50. A negative surplus moves the start the other way, and
// the overflow is split by the same alignment.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = axis == 0 ? Own()->rect().width : Own()->rect().height;
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // The child hangs from the group's top-left corner.
    if (axis == 0) {
        // With both anchors on one edge the parent's size adds nothing, so sizeDelta is the
        // child's size itself.
        child.anchorMin.x = child.anchorMax.x = 0;
        if (size >= 0)
            child.sizeDelta.x = size;
        float width = child.sizeDelta.x;
        // The anchored position is that of the pivot: a child 40 wide with pivot 0.5 placed at 10
        // gets 30.
        child.anchoredPosition.x = pos + width * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1;
        if (size >= 0)
            child.sizeDelta.y = size;
        float height = child.sizeDelta.y;
        // Positions grow downwards in `pos` but upwards in the rect, hence the signs: pos 10,
        // height 40 and pivot 0.5 give -30.
        child.anchoredPosition.y = -pos - height * (1 - child.pivot.y);
    }
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, LayoutSizes& out) {
    // A child whose size is not controlled reports its present size as both minimum and preferred,
    // so it neither shrinks nor asks for more.
    if (!controlSize) {
        float size = axis == 0 ? child.size().x : child.size().y;
        out = {size, size, 0};
    } else {
        out = LayoutUtility::GetSizes(child, axis);
    }
    // Raises flexible to at least 1 so the child shares the surplus; a larger value of its own
    // stays.
    if (forceExpand)
        out.flexible = std::max(out.flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True for the axis across the list: axis 0 of a vertical group, axis 1 of a horizontal one.
    // There the largest child decides, while along the list the children add up.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = RectChildren();
    std::vector<LayoutSizes>& cache = childSizes_[axis];
    cache.clear();
    for (RectTransform* child : children) {
        LayoutSizes s;
        GetChildSizes(*child, axis, controlSize, forceExpand, s);
        cache.push_back(s);
        if (alongOtherAxis) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop added one spacing per child, but n children have n - 1 gaps. Padding of 20, two
    // children of 50 and spacing 10 give 20 + 60 + 60 - 10 = 130. Without children the total is
    // the padding alone.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    sizes_[axis] = {totalMin, std::max(totalMin, totalPreferred), totalFlexible};
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Rect own = Own()->rect();
    float size = axis == 0 ? own.width : own.height;
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = RectChildren();
    const std::vector<LayoutSizes>& cache = childSizes_[axis];
    // The pass computed the children's sizes just before; a group placed without that (a call of its
    // own) asks again.
    auto sizesOf = [&](size_t i, RectTransform& child) {
        if (cache.size() == children.size())
            return cache[i];
        LayoutSizes s;
        GetChildSizes(child, axis, controlSize, forceExpand, s);
        return s;
    };
    if (alongOtherAxis) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (size_t i = 0; i < children.size(); ++i) {
            RectTransform* child = children[i];
            LayoutSizes s = sizesOf(i, *child);
            // A child without flexible size stops at its preferred size, and a flexible one fills
            // the inner space: with inner 180 and preferred 100 it gets 100 or 180. A minimum
            // above the inner space wins, so the child overflows.
            float required = Mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float childSize = axis == 0 ? child->size().x : child->size().y;
                // The child keeps its size and is aligned inside its slot: 60 in a slot of 100,
                // centred, moves by 20.
                SetChildAlongAxis(*child, axis, start + (required - childSize) * alignment);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    const LayoutSizes& total = sizes_[axis];
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // With nobody to take the surplus the whole row is aligned as a block. GetStartOffset adds
        // the padding itself, so it is taken out of the total first.
        if (total.flexible == 0)
            pos = GetStartOffset(axis,
                                 total.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexibleMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0;
    // Between minimum and preferred the children grow in step: totals of 100 and 200 in a size of
    // 150 give 0.5. Equal totals skip the division and leave 0, which is right because each
    // child's two sizes then agree.
    if (total.min != total.preferred)
        minMaxLerp = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* child = children[i];
        LayoutSizes s = sizesOf(i, *child);
        // A surplus of 100 over a flexible total of 4 gives 25 per unit, so a child with flexible
        // 3 gets its preferred size plus 75.
        float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float actual = axis == 0 ? child->size().x : child->size().y;
            SetChildAlongAxis(*child, axis, pos + (childSize - actual) * alignment);
        }
        // Advances by the slot and not by the child's actual size, so an uncontrolled child does
        // not shift those after it.
        pos += childSize + spacing;
    }
}

} // namespace engine::ui
