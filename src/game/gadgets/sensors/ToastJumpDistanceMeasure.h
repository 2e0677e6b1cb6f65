#pragma once
// The toast-jump distance challenge's part: placed, saved and loaded; what it measures is not
// settled, so it does nothing yet.

#include "engine/core/Component.h"

class ToastJumpDistanceMeasure : public engine::Behaviour {};
