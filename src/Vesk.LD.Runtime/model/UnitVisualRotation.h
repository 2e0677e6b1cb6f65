#pragma once
// The rotations of a unit's visual object by toggle index.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <vector>

class UnitVisualRotation : public engine::Behaviour {
public:
    std::vector<engine::Vector3> data;

    // The zero vector for an index outside the list, negative ones included.
    engine::Vector3 operator[](int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= data.size())
            return engine::Vector3::zero();
        return data[static_cast<std::size_t>(index)];
    }
};
