#pragma once
// Moves its object from `_startPoint` to `_endPoint` (local positions) each time it is enabled, easing
// out over `_movementDuration` of game time after `_delayBeforeStart`, and ends exactly on the end
// point.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class UIObjectMover : public engine::Behaviour {
public:
    static constexpr int MOVE_TASK = 0;

    engine::Vector3 _startPoint;
    engine::Vector3 _endPoint;
    float _movementDuration = 2.0f;
    float _delayBeforeStart = 0.0f;

    void OnEnable() override;
    void StartMoving();
    engine::Task<void> MoveFromTo(engine::Vector3 start, engine::Vector3 end, float duration);
};
