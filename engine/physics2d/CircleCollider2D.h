#pragma once
// A circle collider: its radius grows with the larger absolute scale of the transform.

#include "engine/physics2d/Collider2D.h"

namespace engine::phys2d {

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : Collider2D(true) {}

    float radius() const { return radius_; }
    void SetRadius(float value);
    // The centre ± the radius grown by the larger absolute scale.
    Bounds bounds() const override;

protected:
    bool BuildShape(b2PolygonShape& polygon, b2CircleShape& circle) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine::phys2d
