#pragma once
// Marks the map screen's touch layout; it has no behaviour of its own.

#include "engine/core/Component.h"

class LevelMapMobileController : public engine::Behaviour {};
