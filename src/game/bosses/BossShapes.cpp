/*
 * Builds the pieces of the boss templates in code. Apart from TestBox, which works on an object it
 * is given, each call makes a child of the given parent, places it and returns the piece for
 * further set-up. CheckBox joins Child and TestBox. Positions are local to the parent, so its
 * later moves and turns carry the pieces along.
 */
#include "game/bosses/BossShapes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Disc.h"
#include "engine/render/Rectangle.h"

using engine::GameObject;

namespace BossShapes {

engine::GameObject* Child(const char* name, engine::Transform* parent, engine::Vector3 at) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    return object;
}

// Gives back the transform rather than the object, so the result can be passed on as the parent of
// the next piece.
engine::Transform* Node(const char* name, engine::Transform* parent, engine::Vector3 at) {
    return Child(name, parent, at)->transform();
}

engine::Rectangle* Box(const char* name, engine::Transform* parent, engine::Vector3 at, engine::Vector2 size,
                       engine::Color color) {
    auto* shape = GameObject::Create(name, parent)->AddComponent<engine::Rectangle>();
    shape->transform()->SetLocalPosition(at);
    shape->width = size.x;
    shape->height = size.y;
    shape->color = color;
    return shape;
}

engine::Disc* Circle(const char* name, engine::Transform* parent, engine::Vector3 at, float radius,
                     engine::Color color) {
    auto* disc = GameObject::Create(name, parent)->AddComponent<engine::Disc>();
    disc->transform()->SetLocalPosition(at);
    disc->radius = radius;
    disc->color = color;
    return disc;
}

// Leaves the object's position alone, so the caller has to place it, as CheckBox does through
// Child.
engine::phys2d::BoxCollider2D* TestBox(engine::GameObject* object, engine::Vector2 size) {
    auto* box = object->AddComponent<engine::phys2d::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    box->SetEnabled(false);
    return box;
}

engine::phys2d::BoxCollider2D* CheckBox(const char* name, engine::Transform* parent, engine::Vector3 at,
                                        engine::Vector2 size) {
    return TestBox(Child(name, parent, at), size);
}

engine::phys3d::BoxCollider* Range(const char* name, engine::Transform* parent, engine::Vector3 at,
                                   engine::Vector3 size) {
    auto* box = GameObject::Create(name, parent)->AddComponent<engine::phys3d::BoxCollider>();
    box->transform()->SetLocalPosition(at);
    box->size = size;
    box->SetEnabled(false);
    return box;
}

} // namespace BossShapes
