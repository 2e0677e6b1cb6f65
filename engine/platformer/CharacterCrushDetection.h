#pragma once
// The framework's crush detection: a body pressed against something on one side is crushed when a
// crusher reaches into it from the other side. The main pass runs `Detection`, then `Application`,
// which kills the character when it should die and sends the Crush event.

#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platformer/CharacterAbility.h"

namespace engine::platformer {

class CharacterCrushDetection : public CharacterAbility {
public:
    enum class DetectionDirections { Vertical = 0, Horizontal = 1, Both = 2 };

    LayerMask CrusherLayers;
    DetectionDirections DetectionDirection = DetectionDirections::Vertical;
    float SkinWidth = 0.05f;
    bool DieWhenCrushed = true;
    bool CrushedThisFrame = false;

    void ProcessAbility() override;
    void Configure(CharacterSettings& settings) override;

    // The crusher hit along the ray, or an empty hit; the body's own colliders never count.
    phys2d::RaycastHit2D DetectionRay(Vector2 origin, Vector2 direction, float length);

protected:
    virtual void Detection();
    virtual void Application();
};

} // namespace engine::platformer
