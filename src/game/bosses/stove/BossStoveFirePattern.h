#pragma once
// One fire pattern of the stove's grid: the cells it marks and its timing. Patterns hang below
// pattern roots; a root's active patterns, in hierarchy order, are the list the grid plays.

#include "game/bosses/stove/BoolMatrix.h"

#include "engine/core/Component.h"

class BossStoveFirePattern : public engine::Behaviour {
public:
    static constexpr const char* FullName = "BossStoveFirePattern";

    BoolMatrix boolMatrix;
    float showUpTime = 0;
    float sustainTime = 0;
    float disappearTime = 0;
    bool useDisappearTimeForNextPattern = false;

    // When the next pattern of a list starts, counted from this one's start.
    float toNextPatternTime() const {
        return showUpTime + sustainTime + (useDisappearTimeForNextPattern ? disappearTime : 0.0f);
    }
};
