/*
 * Keeps a fraction of the path, 0 to 1, and places the object from it. Update and Move turn a
 * distance into a share of the path's length and hand it to Step, which wraps it, places the
 * object and then tells listeners, so they find the object already at its new place. SetPercent
 * shares the placing but tells nobody.
 */
#include "engine/spline/SplineFollower.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SplineFollower::SetPercent(double value) {
    percent_ = std::clamp(value, 0.0, 1.0);
    // Being put on an end counts as having reached it, so a clamped follower set to 1 does not
    // announce the end on its next step.
    atEnd_ = percent_ >= 1;
    atBeginning_ = percent_ <= 0;
    Place();
}

void SplineFollower::Restart(double percent) {
    SetPercent(percent);
    follow = true;
}

void SplineFollower::SetDirection(int sign) {
    direction = sign > 0 ? Spline::Direction::Forward : Spline::Direction::Backward;
}

void SplineFollower::SetSpeed(float speed) {
    if (std::isfinite(speed))
        followSpeed = speed;
}

void SplineFollower::Place() {
    Spline* path = spline.Get();
    if (!path)
        return;
    const SplineSample sample = path->Evaluate(percent_);
    if (!applyRotation) {
        transform()->SetPosition(sample.position);
        return;
    }
    // Backward travel faces against the tangent and takes the world's up, not the sample's own
    // roll.
    const Quaternion facing = direction == Spline::Direction::Forward
                                  ? sample.rotation
                                  : Quaternion::LookRotation(-sample.tangent, Vector3::up());
    transform()->SetPositionAndRotation(sample.position, facing);
}

void SplineFollower::Arrive(bool atEnd) {
    // Each arrival is told once: the flag clears only when the follower leaves that end.
    bool& flag = atEnd ? atEnd_ : atBeginning_;
    if (flag)
        return;
    flag = true;
    const auto& source = atEnd ? onEndReached : onBeginningReached;
    // A listener that moves the follower can reach the other end while telling_ is being walked.
    // Refilling telling_ then would invalidate that loop, so the nested call walks a local copy.
    if (isTelling_) {
        const auto listeners = source;
        for (const auto& listener : listeners)
            listener(percent_);
        return;
    }
    // The destructor also runs when a listener throws, so later arrivals do not mistake themselves
    // for nested ones.
    struct Telling {
        SplineFollower& follower;
        explicit Telling(SplineFollower& f) : follower(f) { follower.isTelling_ = true; }
        ~Telling() {
            follower.telling_.clear();
            follower.isTelling_ = false;
        }
    } telling(*this);
    telling_.assign(source.begin(), source.end());
    for (const auto& listener : telling_)
        listener(percent_);
}

void SplineFollower::Update() {
    Spline* path = spline.Get();
    if (!follow || !path)
        return;
    const float length = path->CalculateLength();
    if (length <= 0) {
        Place();
        return;
    }
    // Speed 2 for 0.5 s on a path 10 long is a step of 0.1.
    Step(double(followSpeed) * double(Time::deltaTime()) / length);
}

void SplineFollower::Move(float distance) {
    Spline* path = spline.Get();
    if (!path)
        return;
    const float length = path->CalculateLength();
    if (length > 0)
        Step(double(distance) / length);
}

void SplineFollower::Step(double step) {
    double next = percent_ + (direction == Spline::Direction::Forward ? step : -step);
    bool reachedEnd = false, reachedBeginning = false;
    if (next >= 1) {
        reachedEnd = true;
        if (wrapMode == Wrap::Loop) {
            // 1.25 goes on from 0.25, and exactly 1 becomes 0.
            next -= std::floor(next);
        } else if (wrapMode == Wrap::PingPong) {
            next = 2 - next;
            direction = Spline::Direction::Backward;
        } else {
            next = 1;
        }
    } else if (next <= 0) {
        reachedBeginning = true;
        if (wrapMode == Wrap::Loop) {
            next -= std::floor(next);
        } else if (wrapMode == Wrap::PingPong) {
            next = -next;
            direction = Spline::Direction::Forward;
        } else {
            next = 0;
        }
    }
    // A ping-pong step longer than the path can overshoot both ends: 2.25 reflects to -0.25 and is
    // held at 0.
    percent_ = std::clamp(next, 0.0, 1.0);
    Place();
    if (reachedEnd)
        Arrive(true);
    if (reachedBeginning)
        Arrive(false);
    // Checked after the telling, on percent_ as the listeners left it. A loop that wrapped to 0.25
    // is off the end again, so its next lap is told too.
    if (percent_ < 1)
        atEnd_ = false;
    if (percent_ > 0)
        atBeginning_ = false;
}

} // namespace engine
