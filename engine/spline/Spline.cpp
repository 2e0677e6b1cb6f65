/*
 * Evaluates a smooth path by distance travelled rather than by raw curve parameter. Setters only
 * store data and mark the table dirty; the next query rebuilds it in `EnsureTable`, as a running
 * length over samples of each segment. `Evaluate` turns a percent into a length, `Locate` turns
 * that into a segment and local t, and the curve and the look of its two end points give the
 * sample. `points_` and `controls_` must keep the same size and order, since one shapes the path
 * and the other supplies the look.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
// Steps per densely sampled segment; more steps follow the curve's length more closely but make
// the table larger.
constexpr int kSamples = 64;
} // namespace

void Spline::SetPoints(std::vector<Vector3> points) {
    controls_.clear();
    controls_.reserve(points.size());
    for (const Vector3& position : points)
        controls_.push_back({position, position});
    // Moved last, because the loop above still reads the positions.
    points_ = std::move(points);
    dirty_ = true;
}

void Spline::SetPoints(std::vector<SplinePoint> points) {
    points_.clear();
    points_.reserve(points.size());
    for (const SplinePoint& point : points)
        points_.push_back(point.position);
    controls_ = std::move(points);
    dirty_ = true;
}

void Spline::AssignPoints(std::span<const SplinePoint> points) {
    points_.clear();
    for (const SplinePoint& point : points)
        points_.push_back(point.position);
    // `clear` and `assign` keep the capacity. The span must not view this spline's own control
    // points, since `assign` would overwrite its source.
    controls_.assign(points.begin(), points.end());
    dirty_ = true;
}

void Spline::SetSampleMode(SampleMode value) {
    sampleMode_ = value;
    dirty_ = true;
}

void Spline::Rebuild() {
    // Without the flag `EnsureTable` would return at once and keep the old table.
    dirty_ = true;
    EnsureTable();
}

std::vector<double> Spline::SamplePercents() const {
    std::vector<double> percents;
    SamplePercents(percents);
    return percents;
}

void Spline::SamplePercents(std::vector<double>& percents) const {
    EnsureTable();
    percents.clear();
    if (table_.empty())
        return;
    const double total = table_.back().length;
    for (const TableEntry& entry : table_)
        percents.push_back(total > 0 ? entry.length / total : 0);
}

void Spline::SetType(Type value) {
    type_ = value;
    dirty_ = true;
}

void Spline::SetClosed(bool value) {
    closed_ = value;
    dirty_ = true;
}

int Spline::SegmentCount() const {
    const int n = int(points_.size());
    if (n < 2)
        return 0;
    // Each segment after the first adds three points: 7 points make 2 segments, and with 6 the
    // last two are left out. `closed_` does not change this count.
    if (type_ == Type::Bezier)
        return (n - 1) / 3;
    // Four points give 3 segments when open and 4 when closed, the last leading back to the first
    // point.
    return closed_ ? n : n - 1;
}

Vector3 Spline::ControlPoint(int index) const {
    const int n = int(points_.size());
    // The double remainder brings negative indexes into range: with 4 points, -1 becomes 3. An
    // open path repeats its end points instead, which gives the first and last segments the
    // neighbour they lack. There must be at least one point.
    if (closed_)
        return points_[size_t(((index % n) + n) % n)];
    return points_[size_t(std::clamp(index, 0, n - 1))];
}

Vector3 Spline::SegmentPoint(int segment, float t) const {
    if (type_ == Type::Bezier) {
        const size_t i = size_t(segment) * 3;
        const Vector3 &a = points_[i], &b = points_[i + 1], &c = points_[i + 2], &d = points_[i + 3];
        const float u = 1 - t;
        return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
    }
    // The segment runs from p1 at t 0 to p2 at t 1; p0 and p3 only bend it.
    const Vector3 p0 = ControlPoint(segment - 1), p1 = ControlPoint(segment), p2 = ControlPoint(segment + 1),
                  p3 = ControlPoint(segment + 2);
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

bool Spline::IsStraight(int segment) const {
    std::array<Vector3, 4> controls;
    if (type_ == Type::Bezier) {
        for (size_t k = 0; k < 4; ++k)
            controls[k] = points_[size_t(segment) * 3 + k];
    } else {
        for (int k = 0; k < 4; ++k)
            controls[size_t(k)] = ControlPoint(segment - 1 + k);
    }
    const Vector3 chord = controls[3] - controls[0];
    const float reach = std::max(chord.magnitude(), (controls[2] - controls[1]).magnitude());
    if (reach <= 0)
        return true;
    // The ends can coincide, as on a closed path of three points, where the neighbours before and
    // after a segment are the same point. The inner pair then gives the direction.
    const Vector3 axis = (chord.sqrMagnitude() > 0 ? chord : controls[2] - controls[1]).normalized();
    for (const Vector3& control : controls)
        if (Vector3::Cross(control - controls[0], axis).magnitude() > 1e-5f * reach)
            return false;
    return true;
}

std::pair<size_t, size_t> Spline::LookPoints(int segment) const {
    const size_t n = points_.size();
    if (type_ == Type::Bezier)
        return {size_t(segment) * 3, size_t(segment) * 3 + 3};
    // The remainder joins the last segment of a closed path to the start: with 4 points, segment 3
    // blends points 3 and 0.
    return {size_t(segment) % n, size_t(segment + 1) % n};
}

void Spline::EnsureTable() const {
    if (!dirty_)
        return;
    // Cleared before the early return, so a path with too few points is not tried again on each
    // query. Const queries write the table here, so threads sharing a spline need a lock of their
    // own.
    dirty_ = false;
    table_.clear();
    const int segments = SegmentCount();
    if (segments == 0)
        return;
    table_.reserve(size_t(segments * kSamples + 1));
    // Only the first segment gets an entry for its start; later ones begin at the previous
    // segment's last entry. Two dense segments make 1 + 2 * 64 = 129 entries.
    table_.push_back({0, 0, 0});
    Vector3 previous = SegmentPoint(0, 0);
    for (int s = 0; s < segments; ++s) {
        const int samples = sampleMode_ == SampleMode::Optimized && IsStraight(s) ? 1 : kSamples;
        for (int k = 1; k <= samples; ++k) {
            const float t = float(k) / float(samples);
            const Vector3 point = SegmentPoint(s, t);
            table_.push_back({table_.back().length + double((point - previous).magnitude()), s, t});
            previous = point;
        }
    }
}

// The table must hold at least two entries, which `Evaluate` ensures by leaving early when the
// length is 0.
void Spline::Locate(double distance, int& segment, float& t) const {
    const size_t last = table_.size() - 1;
    distance = std::clamp(distance, 0.0, table_.back().length);
    size_t upper =
        size_t(std::lower_bound(table_.begin(), table_.end(), distance,
                                [](const TableEntry& entry, double value) { return entry.length < value; }) -
               table_.begin());
    // A distance of 0 finds entry 0, which has no entry before it, so the search result is moved
    // up to 1.
    upper = std::clamp<size_t>(upper, 1, last);
    const TableEntry& high = table_[upper];
    const TableEntry& low = table_[upper - 1];
    const double span = high.length - low.length;
    const double within = span > 0 ? (distance - low.length) / span : 0;
    // The sample before a segment's first one ends the previous segment.
    const float from = low.segment == high.segment ? low.t : 0.0f;
    segment = high.segment;
    // Halfway between the end of segment 0 and the first sample of segment 1, at t 1/64, this
    // gives segment 1 and t 1/128; starting from the stored t of 1 would land near the segment's
    // end.
    t = from + float(within) * (high.t - from);
}

SplineSample Spline::Evaluate(double percent) const {
    SplineSample sample;
    sample.percent = std::clamp(percent, 0.0, 1.0);
    EnsureTable();
    if (points_.empty())
        return sample;
    // Without a length there is nothing to divide or locate, so the first control point answers
    // for any percent, with the default tangent and rotation.
    if (table_.empty() || table_.back().length <= 0) {
        const SplinePoint& only = controls_.front();
        sample.position = only.position;
        sample.normal = only.normal;
        sample.size = only.size;
        sample.color = only.color;
        return sample;
    }
    int segment = 0;
    float t = 0;
    Locate(sample.percent * table_.back().length, segment, t);
    sample.position = SegmentPoint(segment, t);
    const auto [from, to] = LookPoints(segment);
    const SplinePoint &a = controls_[from], &b = controls_[to];
    const Vector3 normal = Vector3::LerpUnclamped(a.normal, b.normal, t).normalized();
    // Opposite normals can cancel out halfway; a blend with no length leaves the default up.
    if (normal.sqrMagnitude() > 0)
        sample.normal = normal;
    // The look follows the local t: from size 1 to 3, t 0.25 gives 1.5.
    sample.size = a.size + (b.size - a.size) * t;
    sample.color = Color::LerpUnclamped(a.color, b.color, t);
    // The tangent from a short central difference, which also serves Bezier ends with doubled handles.
    const float h = 1e-3f;
    // Clamping keeps both probes inside the segment, so at its ends the difference becomes
    // one-sided: t 0 compares 0.001 with 0.
    const Vector3 ahead = SegmentPoint(segment, std::min(t + h, 1.0f));
    const Vector3 behind = SegmentPoint(segment, std::max(t - h, 0.0f));
    const Vector3 tangent = (ahead - behind).normalized();
    if (tangent.sqrMagnitude() > 0) {
        sample.tangent = tangent;
        sample.rotation = Quaternion::LookRotation(tangent, sample.normal);
    }
    return sample;
}

float Spline::CalculateLength(double from, double to) const {
    EnsureTable();
    if (table_.empty())
        return 0;
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    // The order of the percents does not matter: 0.75 to 0.25 on a path of length 8 gives 4.
    return float(std::fabs(to - from) * table_.back().length);
}

double Spline::Travel(double from, float distance, Direction direction) const {
    EnsureTable();
    if (table_.empty() || table_.back().length <= 0)
        return std::clamp(from, 0.0, 1.0);
    const double step = double(distance) / table_.back().length;
    // On a path of length 8, a distance of 2 from 0.5 gives 0.75 forward and 0.25 backward. A
    // closed path stops at 0 and 1 as well, so callers that go round must wrap the percent
    // themselves.
    return std::clamp(direction == Direction::Forward ? from + step : from - step, 0.0, 1.0);
}

} // namespace engine
