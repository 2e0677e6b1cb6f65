#pragma once
// Lays its own object's children out as a grid along a spline: columns and rows across it, a number
// of children along it, spread evenly over its length or at fixed gaps.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/spline/SplineFollower.h"

class PlaceOnSpline : public engine::Behaviour {
public:
    static constexpr const char* FullName = "PlaceOnSpline";

    engine::Ref<engine::SplineFollower> tracer;
    bool fillSpline = true;
    // Columns (x), rows (y) and children along the spline (z).
    engine::Vector3 count{5, 5, 5};
    engine::Vector3 gapVec3{1, 1, 1};
    engine::Vector2 gapVec2{1, 1};
    engine::Vector3 angleOffset;
    engine::Vector2 positionOffset;
    engine::Vector3 gap;

    engine::Quaternion rotationOffset() const { return engine::Quaternion::Euler(angleOffset); }

    // Takes the object's spline follower when none is set, then lays the children out.
    void Start() override;
    // The whole layout after a settings change: the counts are rounded before the gap is divided by
    // them, so an even spread matches the children actually made.
    void OnValidate();
    void UpdateGap();
    // Each count rounded half to even, and at least 1.
    void ValidateCountToInt();
    void TryInstantiateChildren();
    void UpdateChildren();
    double GetChildPercent(int i) const;
    engine::Vector2 GetChildGap(int i) const;

private:
    const engine::Spline* spline() const;
    struct Cell {
        int along = 0;
        int row = 0;
        int column = 0;
    };
    Cell CellOf(int i) const;
};
