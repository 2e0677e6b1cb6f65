#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kSamples = 64;
} // namespace

void Spline::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    dirty_ = true;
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
    if (type_ == Type::Bezier)
        return (n - 1) / 3;
    return closed_ ? n : n - 1;
}

Vector3 Spline::ControlPoint(int index) const {
    const int n = int(points_.size());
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
    const Vector3 p0 = ControlPoint(segment - 1), p1 = ControlPoint(segment), p2 = ControlPoint(segment + 1),
                  p3 = ControlPoint(segment + 2);
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

void Spline::Rebuild() const {
    if (!dirty_)
        return;
    dirty_ = false;
    table_.clear();
    const int segments = SegmentCount();
    if (segments == 0)
        return;
    table_.reserve(size_t(segments * kSamples + 1));
    table_.push_back(0);
    Vector3 previous = SegmentPoint(0, 0);
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= kSamples; ++k) {
            const Vector3 point = SegmentPoint(s, float(k) / kSamples);
            table_.push_back(table_.back() + double((point - previous).magnitude()));
            previous = point;
        }
    }
}

void Spline::Locate(double distance, int& segment, float& t) const {
    const size_t last = table_.size() - 1;
    distance = std::clamp(distance, 0.0, table_.back());
    size_t upper = size_t(std::lower_bound(table_.begin(), table_.end(), distance) - table_.begin());
    upper = std::clamp<size_t>(upper, 1, last);
    const double span = table_[upper] - table_[upper - 1];
    const double within = span > 0 ? (distance - table_[upper - 1]) / span : 0;
    const double sample = double(upper - 1) + within;
    segment = std::min(int(sample / kSamples), SegmentCount() - 1);
    t = float(sample / kSamples - segment);
}

SplineSample Spline::Evaluate(double percent) const {
    SplineSample sample;
    sample.percent = std::clamp(percent, 0.0, 1.0);
    Rebuild();
    if (points_.empty())
        return sample;
    if (table_.empty() || table_.back() <= 0) {
        sample.position = points_.front();
        return sample;
    }
    int segment = 0;
    float t = 0;
    Locate(sample.percent * table_.back(), segment, t);
    sample.position = SegmentPoint(segment, t);
    // The tangent from a short central difference, which also serves Bezier ends with doubled handles.
    const float h = 1e-3f;
    const Vector3 ahead = SegmentPoint(segment, std::min(t + h, 1.0f));
    const Vector3 behind = SegmentPoint(segment, std::max(t - h, 0.0f));
    const Vector3 tangent = (ahead - behind).normalized();
    if (tangent.sqrMagnitude() > 0) {
        sample.tangent = tangent;
        sample.rotation = Quaternion::LookRotation(tangent, Vector3::up());
    }
    return sample;
}

float Spline::CalculateLength(double from, double to) const {
    Rebuild();
    if (table_.empty())
        return 0;
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    return float(std::fabs(to - from) * table_.back());
}

double Spline::Travel(double from, float distance, Direction direction) const {
    Rebuild();
    if (table_.empty() || table_.back() <= 0)
        return std::clamp(from, 0.0, 1.0);
    const double step = double(distance) / table_.back();
    return std::clamp(direction == Direction::Forward ? from + step : from - step, 0.0, 1.0);
}

} // namespace engine
