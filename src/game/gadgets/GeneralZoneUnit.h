#pragma once
// A unit that is a sized zone: its collider covers its cells and its visual covers them plus an
// offset (a border around the zone, or a depth).

#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/math/Vector3.h"

class GeneralZoneUnit : public Unit {
public:
    engine::Ref<engine::Transform> colliderTF;
    engine::Ref<engine::Transform> visualTF;
    engine::Vector3 visualScaleOffset{1, 1, 1};

    void UpdateVisual() override;
};
