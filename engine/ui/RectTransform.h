#pragma once
// The layout rectangle of a UI object, relative to its parent's rectangle: anchors, pivot, anchored
// position and size delta. It sits beside the object's Transform, whose rotation and scale it uses.
// Reads are exact right after a write: the computed rect and matrix are kept only while everything
// they are computed from (the public fields, the transform's rotation and scale, the parent rect's
// result, the screen size and scale) reads the same.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"

#include <glm/mat4x4.hpp>

#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class Text;

// Components that want to hear when their object's rect size changed (told by the canvas pass).
class RectSizeListener {
public:
    virtual ~RectSizeListener() = default;
    virtual void OnRectSizeChanged() = 0;
};

class RectTransform final : public Component {
public:
    // Its links (parent rect, canvas, parts) are kept until the hierarchy's structure changes.
    static constexpr bool kWatchesStructure = true;
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // (−pivot × size, size) in the object's own space.
    Rect rect() const;
    Vector2 size() const;
    // The pivot's place in the parent rect's space.
    Vector2 localPivotPosition() const;
    // Own space to the canvas's screen pixels (or, outside any canvas, to the world).
    glm::mat4 localToWorld() const;
    // The same without a copy, valid until this rect is read again.
    const glm::mat4& localToWorldRef() const;
    // rect() and localToWorld() in one read.
    void GetRectAndMatrix(Rect& rect, glm::mat4& localToWorld) const;
    // The same for a walk down the hierarchy that has just read the parent rect: the parent is not
    // checked again (nothing may change it between the two reads).
    void GetRectAndMatrixUnderReadParent(Rect& rect, glm::mat4& localToWorld) const;

    // The nearest RectTransform above, or null.
    RectTransform* parentRect() const;
    // The canvas this rect lays out under, or null.
    Canvas* canvas() const;
    // The world corners, counter-clockwise from bottom-left.
    void GetWorldCorners(Vector2 (&corners)[4]) const;

    // The canvas pass's memory of the last size seen (kept for rects with a RectSizeListener).
    bool hasRecordedSize = false;
    Vector2 recordedSize;
    // The layout pass's stamp of the layout tree this rect heads, and whether a pass at that stamp
    // left it as it was (only then is the tree skipped while the stamp holds).
    uint64_t layoutStamp = 0;
    bool layoutSettled = false;

    // What the canvas walks (drawing, hit tests, layout, fades) ask of this object every frame,
    // found once per change of the hierarchy's structure. Enabled states are not part of it.
    struct Parts {
        Canvas* ownCanvas = nullptr;
        RectMask2D* mask = nullptr;
        LayoutGroup* layoutGroup = nullptr;
        ContentSizeFitter* fitter = nullptr;
        LayoutElement* element = nullptr;
        Text* text = nullptr;
        bool hasCanvasGroup = false;
        // A component that hears of size changes: only such rects have their size recorded.
        bool hasSizeListener = false;
        // In component order.
        std::vector<Graphic*> graphics;
        std::vector<CanvasGroup*> groups;
    };
    const Parts& parts() const;
    // The RectTransform of `child`, the object's `index`-th child; one compare while the hierarchy
    // holds still.
    RectTransform* ChildRect(size_t index, const GameObject& child) const {
        if (linksVersion_ == GameObject::structureVersion() && index < children_.size() &&
            children_[index].object == &child) [[likely]]
            return children_[index].rect;
        return FindChildRect(index, child);
    }
    // Grows whenever the computed rect or matrix may have changed.
    uint64_t revision() const;
    // The same for a walk that has just read the parent rect (see GetRectAndMatrixUnderReadParent).
    uint64_t RevisionUnderReadParent() const {
        Resolve(true);
        return revision_;
    }

    // The canvas draw's memory of the subtree this rect heads: what its check saw last, and the draws
    // kept from the first frame the subtree stood still (UiSystem reads and writes it).
    struct KeptDraw {
        uint64_t rectRevision = 0;
        uint64_t contextEpoch = 0;
        uint64_t atlasChanges = 0;
        // The structure version the identities below were taken at.
        uint64_t structure = 0;
        float alpha = -1;
        Rect clip;
        bool clipped = false;
        bool masked = false;
        // Whether the walk drew this object last time its parent was checked.
        bool drawn = false;
        // The frame's check found nothing changed since the check before (valid for `checkPass`).
        bool still = false;
        bool hasRun = false;
        uint64_t checkPass = 0;
        // Which of the object's graphics drew, one bit each.
        uint64_t graphicsOn = 0;
        std::vector<const GameObject*> children;
        std::vector<const Graphic*> graphics;
        DrawRun run;
    };
    mutable KeptDraw kept;
    // Whether the screen point lies in the rect, through the inverse of its world matrix.
    bool ContainsScreenPoint(Vector2 screenPoint) const;

private:
    void RefreshLinks() const {
        if (linksVersion_ != GameObject::structureVersion()) [[unlikely]]
            Relink();
    }
    void Relink() const;
    RectTransform* FindChildRect(size_t index, const GameObject& child) const;
    // Brings the computed values up to date; the parent too unless it was just brought up to date.
    void Resolve(bool parentRead = false) const;

    mutable uint64_t linksVersion_ = 0;
    mutable RectTransform* parentRect_ = nullptr;
    mutable const Transform* transform_ = nullptr;
    mutable Canvas* canvas_ = nullptr;
    mutable Parts parts_;
    struct ChildLink {
        const GameObject* object;
        RectTransform* rect;
    };
    mutable std::vector<ChildLink> children_;

    // Everything the computed values are made of, compared bitwise.
    struct Inputs {
        uint64_t links = 0;
        uint64_t parentRevision = 0;
        // The five public fields, the transform's local rotation and scale, and for a canvas's own
        // rect the screen's width and height and the canvas's scale.
        float values[20] = {};
    };
    mutable Inputs inputs_;
    mutable bool resolved_ = false;
    mutable uint64_t revision_ = 0;
    mutable Vector2 size_;
    mutable Vector2 pivotPosition_;
    mutable glm::mat4 localToWorld_{1.0f};
    // Hit tests invert the matrix; the inverse is kept for the revision it was made at.
    mutable uint64_t inverseRevision_ = 0;
    mutable glm::mat4 worldToLocal_{1.0f};
};

} // namespace engine::ui
