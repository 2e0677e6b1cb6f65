#include "game/gadgets/PositionGate.h"

void PositionGate::Awake() {
    movingMotion_ = GetComponentInChildren<MovingMotion>(true);
}
