/*
 * Computes a UI object's size, pivot position and matrix on demand and keeps them until an input
 * changes. Each getter goes through Resolve, which first refreshes the links to the parent rect,
 * canvas and sibling components, then brings the parent up to date, then compares its inputs with
 * those of the last computation. A revision counter carries changes downwards: a child stores the
 * parent revision it was computed from and recomputes when that number moves. The caches are
 * mutable, so even const reads write to them.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstring>

namespace engine::ui {

namespace {
// The first of that kind wins, as GetComponent's answer would.
template <class T>
void Keep(T*& slot, Component* component) {
    if (!slot)
        if (auto* match = dynamic_cast<T*>(component))
            slot = match;
}
} // namespace

// Rebuilds what depends on the hierarchy and stamps it with the structure version read at the
// start. The parent rect is the nearest ancestor that has a RectTransform, so plain objects in
// between are stepped over and their own transforms play no part in the layout.
void RectTransform::Relink() const {
    const uint64_t version = GameObject::structureVersion();
    GameObject* object = gameObject();
    transform_ = object->transform();
    parentRect_ = nullptr;
    for (GameObject* o = object->parentObject(); o; o = o->parentObject())
        if (auto* rt = o->GetComponent<RectTransform>()) {
            parentRect_ = rt;
            break;
        }
    // One walk over the components answers every kind; the lists keep their storage.
    Parts& parts = parts_;
    parts.ownCanvas = nullptr;
    parts.mask = nullptr;
    parts.layoutGroup = nullptr;
    parts.fitter = nullptr;
    parts.element = nullptr;
    parts.text = nullptr;
    parts.hasCanvasGroup = false;
    parts.hasSizeListener = false;
    parts.graphics.clear();
    parts.groups.clear();
    const Component* own = transform_;
    for (const auto& entry : object->components()) {
        Component* component = entry.get();
        if (component == this || component == own || component->removed())
            continue;
        // Text is looked for only among the graphics and the other kinds only among the rest,
        // which spares each component the casts that cannot match.
        if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            parts.graphics.push_back(graphic);
            Keep(parts.text, component);
        } else {
            Keep(parts.ownCanvas, component);
            Keep(parts.mask, component);
            Keep(parts.layoutGroup, component);
            Keep(parts.fitter, component);
            Keep(parts.element, component);
            if (auto* group = dynamic_cast<CanvasGroup*>(component))
                parts.groups.push_back(group);
        }
        if (dynamic_cast<RectSizeListener*>(component))
            parts.hasSizeListener = true;
    }
    parts.hasCanvasGroup = !parts.groups.empty();
    // A canvas on the object itself wins over one on an ancestor; the climb runs only while none
    // is found.
    canvas_ = parts.ownCanvas;
    for (const GameObject* o = object->parentObject(); o && !canvas_; o = o->parentObject())
        canvas_ = o->GetComponent<Canvas>();
    // Child links belong to the old structure too; FindChildRect fills them again as children are
    // asked for.
    children_.clear();
    linksVersion_ = version;
}

const RectTransform::Parts& RectTransform::parts() const {
    RefreshLinks();
    return parts_;
}

// The slow path of ChildRect. A known slot is overwritten and the next free one appended, but an
// index further out is answered without being kept: with two slots filled, index 2 is stored and
// index 5 is not. A child without a RectTransform is remembered as null, so it is not searched
// again.
RectTransform* RectTransform::FindChildRect(size_t index, const GameObject& child) const {
    RefreshLinks();
    if (index < children_.size() && children_[index].object == &child)
        return children_[index].rect;
    RectTransform* rect = child.GetComponent<RectTransform>();
    if (index < children_.size())
        children_[index] = {&child, rect};
    else if (index == children_.size())
        children_.push_back({&child, rect});
    return rect;
}

RectTransform* RectTransform::parentRect() const {
    RefreshLinks();
    return parentRect_;
}

Canvas* RectTransform::canvas() const {
    RefreshLinks();
    return canvas_;
}

namespace {
// Bitwise, so that the kept values stand exactly for what they were made from.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
} // namespace

// Recomputes only on a change. The parent is resolved first, and so on up to the topmost rect,
// because its size, matrix and revision are read below. With parentRead the caller vouches that
// this has just happened, which saves a walk down the tree from climbing back up at every object.
void RectTransform::Resolve(bool parentRead) const {
    RefreshLinks();
    CheckAlive();
    const Transform* t = transform_;
    const Quaternion rotation = t->localRotation();
    const Vector3 scale = t->localScale();
    RectTransform* parent = parentRect_;
    // Screen size and scale factor matter only to a canvas at the top; a canvas below another rect
    // is laid out like any other child.
    Canvas* own = parent ? nullptr : parts_.ownCanvas;
    uint64_t parentRevision = 0;
    float screen[3] = {0, 0, 0};
    if (parent) {
        if (!parentRead)
            parent->Resolve();
        parentRevision = parent->revision_;
    } else if (own) {
        const RenderSystem& render = RenderSystem::Get();
        screen[0] = float(render.screenWidth());
        screen[1] = float(render.screenHeight());
        screen[2] = own->scaleFactor();
    }
    // Compared where they live, without branches, rather than gathered first: reading back a record
    // just written costs more than the whole compare.
    Inputs& kept = inputs_;
    const float now[20] = {
        anchorMin.x,        anchorMin.y,        anchorMax.x, anchorMax.y, pivot.x,    pivot.y,
        anchoredPosition.x, anchoredPosition.y, sizeDelta.x, sizeDelta.y, rotation.x, rotation.y,
        rotation.z,         rotation.w,         scale.x,     scale.y,     scale.z,    screen[0],
        screen[1],          screen[2]};
    uint32_t differ = 0;
    for (int i = 0; i < 20; ++i)
        differ |= Bits(kept.values[i]) ^ Bits(now[i]);
    // The link version also catches a new parent whose revision happens to equal the old one's,
    // and resolved_ forces the first computation whatever the fields hold.
    const bool same =
        resolved_ && differ == 0 && kept.links == linksVersion_ && kept.parentRevision == parentRevision;
    if (same) {
        if (!parent && !own) {
            // Outside any canvas the matrix is the transform's own world matrix, which moves with
            // every ancestor.
            const glm::mat4& world = t->localToWorldMatrix();
            // Size and pivot position come from fields just found unchanged, so only the matrix
            // needs replacing; the new revision makes the child rects follow.
            if (std::memcmp(&world, &localToWorld_, sizeof(glm::mat4)) != 0) {
                localToWorld_ = world;
                ++revision_;
            }
        }
        return;
    }
    kept.links = linksVersion_;
    kept.parentRevision = parentRevision;
    std::memcpy(kept.values, now, sizeof(now));
    if (parent) {
        const Vector2 parentSize = parent->size_;
        // The anchors take a share of the parent and sizeDelta is added to it: in a parent 800
        // wide, anchors 0.25 and 0.75 with a sizeDelta of -20 give 400 - 20 = 380.
        size_ = Vector2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
        const Rect p(-parent->pivot.x * parentSize.x, -parent->pivot.y * parentSize.y, parentSize.x,
                     parentSize.y);
        const Vector2 anchor{Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
                             Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
        // Measured from the parent's own pivot. With parent width 800 and pivot 0.5 the left edge
        // is at -400; an anchor point of 0.5 adds 400 and an anchored x of 10 puts the pivot at
        // 10.
        pivotPosition_ = p.min() + Vector2::Scale(p.size(), anchor) + anchoredPosition;
        // Applied right to left: scale, then rotation, both about the pivot, then the move into
        // the parent's space.
        const glm::mat4 local =
            glm::translate(glm::mat4(1.0f), glm::vec3(pivotPosition_.x, pivotPosition_.y, 0.0f)) *
            glm::mat4_cast(rotation.ToGlm()) * glm::scale(glm::mat4(1.0f), scale.ToGlm());
        localToWorld_ = parent->localToWorld_ * local;
    } else if (own) {
        const float factor = screen[2];
        // The canvas spans the whole screen in its own units: 1920 pixels at factor 2 are 960
        // units, and the matrix scales them back to pixels. The object's own rotation and scale
        // are not used here.
        size_ = {screen[0] / factor, screen[1] / factor};
        pivotPosition_ = Vector2::Scale(pivot, size_);
        localToWorld_ = glm::scale(glm::mat4(1.0f), glm::vec3(factor, factor, 1.0f)) *
                        glm::translate(glm::mat4(1.0f), glm::vec3(pivotPosition_.x, pivotPosition_.y, 0.0f));
    } else {
        size_ = sizeDelta;
        pivotPosition_ = anchoredPosition;
        localToWorld_ = t->localToWorldMatrix();
    }
    resolved_ = true;
    // Raised even if the result comes out equal, so a change of revision means the values may
    // differ, not that they do.
    ++revision_;
}

uint64_t RectTransform::revision() const {
    Resolve();
    return revision_;
}

Vector2 RectTransform::size() const {
    Resolve();
    return size_;
}

Rect RectTransform::rect() const {
    Resolve();
    return Rect(-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y);
}

Vector2 RectTransform::localPivotPosition() const {
    Resolve();
    return pivotPosition_;
}

glm::mat4 RectTransform::localToWorld() const {
    Resolve();
    return localToWorld_;
}

const glm::mat4& RectTransform::localToWorldRef() const {
    Resolve();
    return localToWorld_;
}

void RectTransform::GetRectAndMatrix(Rect& rect, glm::mat4& localToWorld) const {
    Resolve();
    rect = Rect(-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y);
    localToWorld = localToWorld_;
}

void RectTransform::GetRectAndMatrixUnderReadParent(Rect& rect, glm::mat4& localToWorld) const {
    Resolve(true);
    rect = Rect(-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y);
    localToWorld = localToWorld_;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Resolve();
    // Resolve leaves the revision at 1 or more while the inverse starts at 0, so the first hit
    // test always inverts; later ones reuse it until the rect moves.
    if (inverseRevision_ != revision_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseRevision_ = revision_;
    }
    const glm::vec4 local = worldToLocal_ * glm::vec4(screenPoint.x, screenPoint.y, 0, 1);
    return Rect(-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y).Contains({local.x, local.y});
}

void RectTransform::GetWorldCorners(Vector2 (&corners)[4]) const {
    Resolve();
    const Rect r(-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y);
    const glm::mat4& m = localToWorld_;
    const Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    for (int i = 0; i < 4; ++i) {
        glm::vec4 w = m * glm::vec4(local[i].x, local[i].y, 0, 1);
        corners[i] = {w.x, w.y};
    }
}

} // namespace engine::ui
