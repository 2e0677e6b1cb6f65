#pragma once
// Mirrors a tile object's main transform at random when it wakes, so that repeated tiles do not look
// stamped. Draws from the run's seeded generator.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

class TileRandomRotation : public engine::Behaviour {
public:
    enum class Type { None = 0, MirrorX = 1, MirrorY = 2, MirrorXY = 3 };

    engine::Ref<engine::Transform> mainTF;
    Type type = Type::None;

    void Awake() override;
};
