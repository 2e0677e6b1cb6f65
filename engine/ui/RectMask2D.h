#pragma once
// Clips its children to its rect, in drawing and in hit testing: what lies outside is neither drawn
// nor hit.

#include "engine/core/Component.h"

namespace engine::ui {

class RectMask2D final : public Behaviour {};

} // namespace engine::ui
