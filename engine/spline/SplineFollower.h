#pragma once
// Moves its object along a spline at a speed in units per second, facing its travel, and tells
// listeners once each time it arrives at the end or the beginning.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/spline/Spline.h"

#include <functional>
#include <vector>

namespace engine {

class SplineFollower : public Behaviour {
public:
    enum class Wrap { Clamp, Loop, PingPong };

    Ref<Spline> spline;
    float followSpeed = 1;
    Spline::Direction direction = Spline::Direction::Forward;
    Wrap wrapMode = Wrap::Clamp;
    bool follow = true;
    // Off, it only moves its object: what rides on it keeps its own turn.
    bool applyRotation = true;

    // Called with the percent of arrival.
    std::vector<std::function<void(double)>> onEndReached;
    std::vector<std::function<void(double)>> onBeginningReached;

    double percent() const { return percent_; }
    // Places the object at the percent at once, without events.
    void SetPercent(double value);
    // Moves by `distance` along the path in `direction`, as a frame of following does, with the end
    // notifications; a path without length moves nothing.
    void Move(float distance);

    // Following on from where it stands; stopped it holds its place.
    void StartFollowing() { follow = true; }
    void StopFollowing() { follow = false; }
    // Placed at `percent` (clamped to 0..1) and following from there.
    void Restart(double percent);
    // Forward for a positive sign, backward otherwise.
    void SetDirection(int sign);
    int directionSign() const { return direction == Spline::Direction::Forward ? 1 : -1; }
    // Units per second; a value that is not finite is refused and the speed stays.
    void SetSpeed(float speed);

    void Update() override;

private:
    void Place();
    void Arrive(bool atEnd);
    // Advances by a fraction of the path in `direction`, wrapping by `wrapMode`.
    void Step(double step);

    double percent_ = 0;
    bool atEnd_ = false;
    bool atBeginning_ = false;
    // The listeners being told of an arrival, copied so that they may change the lists; kept between
    // arrivals so that the copy reuses its room. An arrival met while telling copies on its own.
    std::vector<std::function<void(double)>> telling_;
    bool isTelling_ = false;
};

} // namespace engine
