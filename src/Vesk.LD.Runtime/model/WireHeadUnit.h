#pragma once
// An end of a wire: a path end whose style mark shows for the wire's head or tail style 1 (an arrow
// that tells which end drives the other) and hides for any other style.

#include "Vesk.LD.Runtime/model/SplineHeadUnit.h"

class WireHeadUnit : public SplineHeadUnit {
public:
    engine::Ref<engine::GameObject> visual;

    void SetHeadStyle(int styleIndex) override;
};
