#pragma once
// A box collider: size and offset in the object's space, turned and scaled by its transform.

#include "engine/math/Bounds.h"
#include "engine/physics2d/Collider2D.h"

namespace engine::phys2d {

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() : Collider2D(false) {}

    Vector2 size() const { return size_; }
    void SetSize(Vector2 value);
    // Around the turned and scaled box.
    Bounds bounds() const override;

protected:
    bool BuildShape(b2PolygonShape& polygon, b2CircleShape& circle) const override;

private:
    Vector2 size_ = Vector2::one();
};

} // namespace engine::phys2d
