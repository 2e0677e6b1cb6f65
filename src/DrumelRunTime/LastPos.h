#pragma once
// Tracks how its own object moves: an anchor that jumps along behind it in steps of at least a
// threshold, the offset from that anchor, and the latest offset that was not zero.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class LastPos : public engine::Behaviour {
public:
    static constexpr const char* FullName = "LastPos";

    float treashold = 0.01f;
    engine::Vector3 pos;
    engine::Vector3 direction;
    engine::Vector3 nonZeroDirection;

    bool isMoving() const { return direction.sqrMagnitude() > 1e-15f; }
    float delta() const { return direction.magnitude(); }

    void Start() override { UpdateLastPos(); }
    void Update() override { UpdateCurrentData(); }

    void UpdateLastPos();
    // Direction, the latest non-zero direction, then the anchor's jump when past the threshold.
    void UpdateCurrentData();
    void UpdateDirection();
    void UpdateNormalDir();
    void Reset();
};
