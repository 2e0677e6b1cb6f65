#include "game/gadgets/PositionGate.h"

#include "engine/core/GameObject.h"

void PositionGate::Awake() {
    movingMotion_ = GetComponentInChildren<MovingMotion>(true);
}
