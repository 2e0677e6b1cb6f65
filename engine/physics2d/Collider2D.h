#pragma once
// Base of the 2D colliders: a shape in world space kept in the physics world's broadphase while the
// collider is enabled and its object active. Layer and tag are the object's.

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>

namespace engine {
class GameObject;
}

namespace engine::phys2d {

class Rigidbody2D;
class PhysicsWorld2D;

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value) { isTrigger_ = value; }
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 value);

    // The nearest Rigidbody2D on this object or its parents, or null.
    Rigidbody2D* attachedRigidbody() const;
    // The creation order; queries break distance ties with it.
    int64_t id() const { return GetInstanceID(); }
    // True while the collider takes part in queries and contacts.
    bool inWorld() const { return listIndex_ >= 0; }
    // False while its size or scale is not finite (it is then skipped).
    bool hasShape() const { return proxyId_ >= 0; }

    // The world box around the shape, read from the live transform. z spans the object's depth
    // with no thickness: levels lie in the plane z = 0, and a three-axis containment test finds
    // a collider only at its own depth.
    virtual Bounds bounds() const = 0;

    // World-space shape as of the last sync (the world syncs before every query).
    const b2Shape& worldShape() const {
        if (isCircle_)
            return circle_;
        return polygon_;
    }
    // Its box as of the last sync.
    const b2AABB& worldBox() const { return box_; }
    bool isCircle() const { return isCircle_; }

protected:
    explicit Collider2D(bool circle) : isCircle_(circle) {}
    // Fills the world shape from the transform; false when a size or scale is not finite.
    virtual bool BuildShape(b2PolygonShape& polygon, b2CircleShape& circle) const = 0;
    void MarkShapeDirty();

    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnRemoved() override;

private:
    friend class PhysicsWorld2D;

    Vector2 offset_;
    bool isTrigger_ = false;
    bool isCircle_;

    // Owned by the world.
    PhysicsWorld2D* world_ = nullptr;
    GameObject* object_ = nullptr;
    int32_t proxyId_ = -1;
    int32_t listIndex_ = -1;
    int32_t dirtyIndex_ = -1;
    int32_t bodiedIndex_ = -1;
    Rigidbody2D* body_ = nullptr;
    b2AABB box_{};
    bool invalidReported_ = false;
    b2PolygonShape polygon_;
    b2CircleShape circle_;
};

} // namespace engine::phys2d
