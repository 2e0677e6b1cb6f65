#pragma once
// The rail drawn along a moving gate's path: a body stretched to `length` along its local y with an
// end cap at each end, laid from the start to the destination and sticking out at both ends by the
// gate's half extent along the path.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class PositionRack : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> topTF;
    engine::Ref<engine::Transform> bottomTF;
    engine::Ref<engine::Transform> bodyTF;
    float length = 1;
    float middleSizeOffset = 0;

    void UpdateLength();
    void SetByPositons(engine::Vector3 start, engine::Vector3 end, engine::Vector2 size, float posZ);
    void SetByPositons(engine::Vector3 start, engine::Vector3 end, engine::Vector2 size);

    // From the centre of an axis-aligned box of `size` to its boundary along the unit vector `u`;
    // 0 for a zero direction.
    static float HalfExtentAlong(engine::Vector2 size, engine::Vector3 u);
    // A rack object under `parent`: a thin bar with darker end caps.
    static PositionRack* Build(engine::Transform& parent);
};
