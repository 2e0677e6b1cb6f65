#pragma once
// A path through world-space points (uniform Catmull-Rom through every point, or cubic Bezier in
// groups of 4 sharing their end points), open or closed. Percent is the fraction of the arc length,
// taken from a table built when the points change.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <span>
#include <utility>
#include <vector>

namespace engine {

// A control point with the look that samples blend between neighbouring points.
struct SplinePoint {
    Vector3 position;
    // Kept for the authoring tools; the path's shape comes from the positions alone.
    Vector3 tangent;
    // Up of the sample frame, so offsets and extrusion turn with the path.
    Vector3 normal = Vector3::up();
    float size = 1;
    Color color = Color::white();
};

struct SplineSample {
    Vector3 position;
    // Unit direction of travel towards percent 1.
    Vector3 tangent = Vector3::forward();
    // +Z along the tangent.
    Quaternion rotation = Quaternion::identity();
    Vector3 normal = Vector3::up();
    float size = 1;
    Color color = Color::white();
    double percent = 0;
};

class Spline : public Component {
public:
    enum class Type { CatmullRom, Bezier };
    enum class Direction { Forward, Backward };
    // Optimized samples a straight span once instead of densely, so meshes along it stay light.
    enum class SampleMode { Default, Optimized };

    const std::vector<Vector3>& points() const { return points_; }
    const std::vector<SplinePoint>& controlPoints() const { return controls_; }
    // Positions only: normal up, size 1, white.
    void SetPoints(std::vector<Vector3> points);
    // Replaces every point; positions are in world space.
    void SetPoints(std::vector<SplinePoint> points);
    // The same, copied into the storage the spline holds: a path rebuilt as it moves allocates nothing
    // once its storage has room.
    void AssignPoints(std::span<const SplinePoint> points);
    SampleMode sampleMode() const { return sampleMode_; }
    void SetSampleMode(SampleMode value);
    // Builds the length table now rather than on the next query.
    void Rebuild();
    // The percent of every sample of the length table, from 0 to 1.
    std::vector<double> SamplePercents() const;
    // The same into the caller's vector, which keeps its storage.
    void SamplePercents(std::vector<double>& percents) const;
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
    void EnsureTable() const;
    bool IsStraight(int segment) const;
    // The two control points whose look a segment blends.
    std::pair<size_t, size_t> LookPoints(int segment) const;
    // Segment and local parameter at an arc-length distance.
    void Locate(double distance, int& segment, float& t) const;

    struct TableEntry {
        double length;
        int segment;
        float t;
    };

    std::vector<Vector3> points_;
    std::vector<SplinePoint> controls_;
    Type type_ = Type::CatmullRom;
    bool closed_ = false;
    SampleMode sampleMode_ = SampleMode::Default;

    mutable bool dirty_ = true;
    // Cumulative length at each sample.
    mutable std::vector<TableEntry> table_;
};

} // namespace engine
