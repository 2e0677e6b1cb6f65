#pragma once
// The level unit of a collectible dead zone: a resizable rectangle turned by its quarter-turn facing,
// whose open side is the facing's up.

#include "Vesk.LD.Runtime/model/Unit.h"

class CollectibleDeadZone;
namespace engine {
class Rectangle;
class Transform;
} // namespace engine
namespace engine::phys2d {
class BoxCollider2D;
}

class CollectibleDeadZoneUnit : public Unit {
public:
    static constexpr const char* kTemplatePath = "Units/Collectible Dead Zone";

    engine::Ref<engine::Transform> visualTF;
    engine::Ref<engine::Rectangle> shapeRect;
    engine::Ref<CollectibleDeadZone> deadZone;
    engine::Ref<engine::phys2d::BoxCollider2D> zoneCollider;

    void UpdateVisual() override;
    // The rectangle's size in world units in the zone's own (unturned) frame.
    engine::Vector2 SetVisualSize();

    static void RegisterTemplate();
};
