/*
 * Measures movement as the offset from a stored anchor, which stays put until that offset exceeds
 * the threshold, so slow movement adds up over several frames.
 */
#include "DrumelRunTime/LastPos.h"

#include "engine/core/Transform.h"

void LastPos::UpdateLastPos() {
    pos = transform()->position();
}

void LastPos::UpdateCurrentData() {
    UpdateDirection();
    UpdateNormalDir();
    // Last, because moving the anchor first would make the offset zero.
    if (direction.magnitude() > treashold)
        UpdateLastPos();
}

void LastPos::UpdateDirection() {
    direction = transform()->position() - pos;
}

void LastPos::UpdateNormalDir() {
    if (isMoving())
        nonZeroDirection = direction;
}

void LastPos::Reset() {
    UpdateLastPos();
    direction = engine::Vector3::zero();
}
