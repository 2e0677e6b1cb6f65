#pragma once
// The base of the sized visuals: units hand it their cell rectangle's size whenever it changes, and a
// subclass rebuilds or stretches its pieces to that size. The base ignores it.

#include "engine/core/Component.h"

class SliceVisual : public engine::Behaviour {
public:
    // Width and height in cells.
    virtual void SetVisualSize(float /*width*/, float /*height*/) {}
};
