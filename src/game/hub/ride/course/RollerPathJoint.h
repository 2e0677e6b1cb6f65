#pragma once
// Marks where two track pieces meet, for whoever lays out a course; nothing in the ride looks for it.

#include "engine/core/Component.h"

class RollerPathJoint : public engine::Behaviour {};
