#pragma once
// What the layout pass knows of an object's size on one axis (0 horizontal, 1 vertical): from its
// layout group, else its label, overridden by its LayoutElement.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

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

// A hash of what a layout tree is computed from. Two equal stamps mean the pass would place
// everything where it already is.
class LayoutStamp {
public:
    void Add(uint64_t value) {
        hash_ = (hash_ ^ value) * 0x9E3779B97F4A7C15ull;
        hash_ ^= hash_ >> 31;
    }
    void Add(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        Add(uint64_t(bits));
    }
    void Add(bool value) { Add(uint64_t(value ? 0xB5 : 0x4A)); }
    void Add(int value) { Add(uint64_t(uint32_t(value))); }
    void Add(const void* pointer) { Add(uint64_t(reinterpret_cast<uintptr_t>(pointer))); }
    void Add(std::string_view text) {
        Add(uint64_t(text.size()));
        Add(uint64_t(std::hash<std::string_view>{}(text)));
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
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
    // Lays out, below `root`, only the layout trees (each topmost object with a layout group or a
    // content fitter, with everything under it) whose inputs changed since their last pass: a still
    // menu costs one read of its inputs. Returns how many trees were laid out.
    static int LayoutChangedTrees(GameObject& root, RectTransform* rect);
};

} // namespace engine::ui
