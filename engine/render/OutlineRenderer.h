#pragma once
// The switch a camera holds for the outlines it draws: while one on the camera is disabled, that
// camera draws no `Outline`. A camera without one draws them as always.

#include "engine/core/Component.h"

namespace engine {

class OutlineRenderer final : public Behaviour {};

} // namespace engine
