#pragma once
// A marker on an object, with no state or behaviour of its own.

#include "engine/core/Component.h"

class KillSwitch : public engine::Behaviour {};
