#pragma once
// Base of the components that place their children: padding and child alignment, the sizes the
// group asks of its parent (computed leaves up), and the placing of its children (parents down).
// The layout pass of the UI system drives both halves.

#include "engine/core/Component.h"
#include "engine/text/RichText.h"
#include "engine/ui/LayoutUtility.h"

#include <vector>

namespace engine::ui {

class RectTransform;

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Axis 0 is horizontal, 1 vertical. Children's sizes are known when this runs.
    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;
    const LayoutSizes& sizes(int axis) const { return sizes_[axis]; }
    // Adds every field the group's layout reads to the stamp. False for a group that does not tell
    // (its tree is laid out every frame).
    virtual bool AddToStamp(LayoutStamp& stamp) const;

protected:
    // The active children that take part, in child order (refilled by each call).
    const std::vector<RectTransform*>& RectChildren();
    RectTransform* Own();
    // Where content of the size (padding excluded) starts on the axis, after alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding);
    // 0 at the left or top, 1 at the right or bottom.
    float GetAlignmentOnAxis(int axis) const;
    // Places the child's top-left corner at `pos` from the group's top-left, optionally sizing it.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

    LayoutSizes sizes_[2];

private:
    std::vector<RectTransform*> children_;
    // The own rect, kept until the hierarchy's structure changes.
    uint64_t ownVersion_ = 0;
    RectTransform* own_ = nullptr;
};

// The list groups: children one after another along one axis.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    bool AddToStamp(LayoutStamp& stamp) const override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, LayoutSizes& out);
    // Each child's sizes per axis as CalcAlongAxis found them, for SetChildrenAlongAxis of the same pass.
    std::vector<LayoutSizes> childSizes_[2];
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

} // namespace engine::ui
