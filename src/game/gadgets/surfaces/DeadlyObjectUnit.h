#pragma once
// The level unit of a deadly strip: its look scaled to the rectangle, a trigger a little smaller than
// it (so a character brushing the edge lives), and a row of particles along its top whose rate grows
// with the width and which take the theme's colour of the look.

#include "Vesk.LD.Runtime/model/Unit.h"

namespace engine {
class ParticleSystem;
namespace phys2d {
class BoxCollider2D;
}
} // namespace engine

class DeadlyObjectUnit : public Unit {
public:
    engine::Ref<engine::Transform> visualTF;
    engine::Ref<engine::phys2d::BoxCollider2D> boxCollider2D;
    engine::Ref<engine::ParticleSystem> mainPS;
    float colliderOffset = 0.4f;
    static constexpr float baseRateOverTime = 2;

    void UpdateVisual() override;
    void MaterialThemeUpdate() override;

    static void RegisterTemplate();
};
