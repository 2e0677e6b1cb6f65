#pragma once
// The pieces the boss templates are drawn and checked with: plain shapes, and colliders that only
// give a place and a size (they take part in no contact).

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Disc;
class GameObject;
class Rectangle;
class Transform;
namespace phys2d {
class BoxCollider2D;
}
namespace phys3d {
class BoxCollider;
}
} // namespace engine

namespace BossShapes {

engine::GameObject* Child(const char* name, engine::Transform* parent, engine::Vector3 at = {});
engine::Transform* Node(const char* name, engine::Transform* parent, engine::Vector3 at);
engine::Rectangle* Box(const char* name, engine::Transform* parent, engine::Vector3 at, engine::Vector2 size,
                       engine::Color color);
engine::Disc* Circle(const char* name, engine::Transform* parent, engine::Vector3 at, float radius,
                     engine::Color color);
engine::phys2d::BoxCollider2D* CheckBox(const char* name, engine::Transform* parent, engine::Vector3 at,
                                        engine::Vector2 size);
// On an object of its own, or on `object` itself.
engine::phys2d::BoxCollider2D* TestBox(engine::GameObject* object, engine::Vector2 size);
engine::phys3d::BoxCollider* Range(const char* name, engine::Transform* parent, engine::Vector3 at,
                                   engine::Vector3 size);

} // namespace BossShapes
