#pragma once
// The colour a course object's trigger box is outlined in while a course is laid out; there is no
// scene editor for courses to draw it in, so play never reads it.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

class RollerColliderGizmos : public engine::Behaviour {
public:
    engine::Color drawColor = engine::Color::red();
};
