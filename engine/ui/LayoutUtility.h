#pragma once
// What the layout pass knows of an object's size on one axis (0 horizontal, 1 vertical): from its
// layout group, else its label, overridden by its LayoutElement.

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform;

struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

class LayoutUtility {
public:
    static LayoutSizes GetSizes(RectTransform& rect, int axis);
    // False for objects whose LayoutElement says to leave them out.
    static bool TakesPart(const GameObject& object);
    static bool TakesPart(const RectTransform& rect);
    // Sets the size on the axis whatever the anchors' stretch.
    static void SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size);
    // Lays out the active subtree: sizes leaves up, positions parents down, horizontal then vertical.
    static void LayoutTree(GameObject& root);
    // The same, given the root's rect (null when it has none).
    static void LayoutTree(GameObject& root, RectTransform* rect);
};

} // namespace engine::ui
