#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::ui {

void RectTransform::RefreshLinks() const {
    const uint64_t version = GameObject::structureVersion();
    if (linksVersion_ == version)
        return;
    parentRect_ = nullptr;
    for (GameObject* object = gameObject()->parentObject(); object; object = object->parentObject())
        if (auto* rt = object->GetComponent<RectTransform>()) {
            parentRect_ = rt;
            break;
        }
    ownCanvas_ = gameObject()->GetComponent<Canvas>();
    canvas_ = ownCanvas_;
    for (const GameObject* object = gameObject()->parentObject(); object && !canvas_;
         object = object->parentObject())
        canvas_ = object->GetComponent<Canvas>();
    linksVersion_ = version;
}

RectTransform* RectTransform::parentRect() const {
    RefreshLinks();
    return parentRect_;
}

Canvas* RectTransform::canvas() const {
    RefreshLinks();
    return canvas_;
}

Vector2 RectTransform::size() const {
    // Only a root rect can be a canvas's: the parent is looked up first, as most rects have one.
    RectTransform* parent = parentRect();
    if (!parent) {
        if (auto* c = ownCanvas_)
            return c->canvasSize();
        return sizeDelta;
    }
    Vector2 parentSize = parent->size();
    return Vector2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return Rect(-pivot.x * s.x, -pivot.y * s.y, s.x, s.y);
}

Vector2 RectTransform::localPivotPosition() const {
    RectTransform* parent = parentRect();
    if (!parent) {
        if (auto* c = ownCanvas_)
            return Vector2::Scale(pivot, c->canvasSize());
        return anchoredPosition;
    }
    Rect p = parent->rect();
    Vector2 anchor{Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
                   Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
    return p.min() + Vector2::Scale(p.size(), anchor) + anchoredPosition;
}

glm::mat4 RectTransform::localToWorld() const {
    const Transform* t = transform();
    RectTransform* parent = parentRect();
    Canvas* own = parent ? nullptr : ownCanvas_;
    if (own) {
        float scale = own->scaleFactor();
        Vector2 p = localPivotPosition();
        return glm::scale(glm::mat4(1.0f), glm::vec3(scale, scale, 1.0f)) *
               glm::translate(glm::mat4(1.0f), glm::vec3(p.x, p.y, 0.0f));
    }
    if (!parent) {
        // A rect outside any canvas lives in the world through its own transform.
        return t->localToWorldMatrix();
    }
    Vector2 p = localPivotPosition();
    glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(p.x, p.y, 0.0f)) *
                      glm::mat4_cast(t->localRotation().ToGlm()) *
                      glm::scale(glm::mat4(1.0f), t->localScale().ToGlm());
    return parent->localToWorld() * local;
}

void RectTransform::GetWorldCorners(Vector2 (&corners)[4]) const {
    Rect r = rect();
    glm::mat4 m = localToWorld();
    const Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    for (int i = 0; i < 4; ++i) {
        glm::vec4 w = m * glm::vec4(local[i].x, local[i].y, 0, 1);
        corners[i] = {w.x, w.y};
    }
}

} // namespace engine::ui
