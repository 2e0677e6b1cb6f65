#pragma once
// The current motion of a moving gadget, as the characters see it: a path-movement component (so a
// body controller carries a rider by its speed) that also says whether it is moving and where to.
// The gadget that owns it writes the motion and places its object itself; the crush detection asks
// whether it moves towards a character.

#include "engine/math/Vector3.h"
#include "engine/platformer/PathMovement.h"

class MovingMotion : public engine::platformer::PathMovement {
public:
    // Below this squared length a direction counts as none.
    static constexpr float kStillEpsilon = 1e-10f;

    bool InMotion = false;
    // The gadget's position at the previous frame of the move.
    engine::Vector3 lastPos;
    // Unit vector of the current move; zero when still.
    engine::Vector3 DirectionVec;

    // Normalised; zero for a length of 1e-5 or less.
    void SetDirection(engine::Vector3 direction);
    // (newPos − lastPos) ÷ the frame time; zero with a frame time of 0 (paused), so a rider is never
    // carried by a speed that is not a number. `lastPos` is not changed.
    void ComputeSpeed(engine::Vector3 newPos);
    void SetLastPos(engine::Vector3 pos) { lastPos = pos; }
    void SetInMotion() { InMotion = true; }
    void Reset();
    // Moving, with a direction whose dot product with `checkVec` is negative.
    bool IsMatchMotionOpposite(engine::Vector3 checkVec) const;

    // Set by a gadget that places its object itself each frame (a gate): moving it again by the speed
    // would move it twice. Otherwise the motion moves its object by its speed, as the framework's does.
    bool placedByOwner = false;

    void Update() override {
        if (!placedByOwner)
            PathMovement::Update();
    }
};
