#pragma once
// Marks a gap in the track: a surfing rider falls in, one in the air passes over. It stays usable, so
// every pass is tested.

#include "engine/core/Component.h"

class RollerPathBreak : public engine::Behaviour {};
