#pragma once
// A marker component of level scenes; it has no behaviour.

#include "engine/core/Component.h"

class MapContainer : public engine::Behaviour {};
