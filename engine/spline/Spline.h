#pragma once
// A path through world-space points (uniform Catmull-Rom through every point, or cubic Bezier in
// groups of 4 sharing their end points), open or closed. Percent is the fraction of the arc length,
// taken from a table built when the points change.

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

struct SplineSample {
    Vector3 position;
    // Unit direction of travel towards percent 1.
    Vector3 tangent = Vector3::forward();
    // +Z along the tangent.
    Quaternion rotation = Quaternion::identity();
    double percent = 0;
};

class Spline : public Component {
public:
    enum class Type { CatmullRom, Bezier };
    enum class Direction { Forward, Backward };

    const std::vector<Vector3>& points() const { return points_; }
    void SetPoints(std::vector<Vector3> points);
    Type type() const { return type_; }
    void SetType(Type value);
    bool closed() const { return closed_; }
    void SetClosed(bool value);

    SplineSample Evaluate(double percent) const;
    Vector3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
    // The arc length between two percents (the whole length by default); 0 with fewer than 2 points.
    float CalculateLength(double from = 0, double to = 1) const;
    // The percent reached from `from` after `distance` along the path, clamped to 0..1.
    double Travel(double from, float distance, Direction direction = Direction::Forward) const;

private:
    int SegmentCount() const;
    Vector3 SegmentPoint(int segment, float t) const;
    Vector3 ControlPoint(int index) const;
    void Rebuild() const;
    // Segment and local parameter at an arc-length distance.
    void Locate(double distance, int& segment, float& t) const;

    std::vector<Vector3> points_;
    Type type_ = Type::CatmullRom;
    bool closed_ = false;

    mutable bool dirty_ = true;
    // Cumulative length at each sample, kSamples per segment.
    mutable std::vector<double> table_;
};

} // namespace engine
