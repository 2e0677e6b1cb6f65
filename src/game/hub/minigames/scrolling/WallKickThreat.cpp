/*
 * Builds one row of the wall-kick game and picks which of its three shapes is in play. The
 * template creates all the shapes up front, hidden, each with a deadly block and a deadly saw;
 * Random then shows one and spins its saw, replacing any spin begun before. Two lists tie the
 * steps together: a shape and its saw share the same index, and the drawn index is used for both.
 */
#include "game/hub/minigames/scrolling/WallKickThreat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Disc.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "tween/TweenExt.h"

namespace {

constexpr engine::Color kBlockColor{0.55f, 0.3f, 0.35f, 1};
constexpr engine::Color kSawColor{0.75f, 0.75f, 0.8f, 1};
constexpr engine::Color kSawMarkColor{0.35f, 0.35f, 0.4f, 1};
constexpr float kSawRadius = 0.7f;

// Sets only place and layer; the caller adds the collider, as a box for blocks and a circle for
// saws.
engine::GameObject* Deadly(const char* name, engine::Transform* parent, engine::Vector3 at) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    object->SetLayer(engine::phys2d::PhysicsLayers::Deadly);
    return object;
}

void Block(engine::Transform* shape, engine::Vector3 at, engine::Vector2 size) {
    engine::GameObject* block = Deadly("Block", shape, at);
    auto* box = block->AddComponent<engine::phys2d::BoxCollider2D>();
    box->SetSize(size);
    // A trigger reports the contact without pushing the character away.
    box->SetIsTrigger(true);
    auto* look = block->AddComponent<engine::SpriteRenderer>();
    look->size = size;
    look->color = kBlockColor;
}

// The saw's own up axis points at the camera, so its spin about that axis turns the blade in the
// picture's plane; the blade undoes the tilt and carries the collider and the look.
engine::Transform* Saw(engine::Transform* shape, engine::Vector3 at) {
    engine::GameObject* saw = engine::GameObject::Create("Saw", shape);
    saw->transform()->SetLocalPosition(at);
    saw->transform()->SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
    engine::GameObject* blade = Deadly("Blade", saw->transform(), {0, 0, 0});
    blade->transform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    auto* circle = blade->AddComponent<engine::phys2d::CircleCollider2D>();
    circle->SetRadius(kSawRadius);
    circle->SetIsTrigger(true);
    auto* disc = blade->AddComponent<engine::Disc>();
    disc->radius = kSawRadius;
    disc->color = kSawColor;
    // A plain disc looks the same at any angle, so this off-colour wedge is what makes the spin
    // visible. It has no collider and sits slightly in front of the blade.
    engine::GameObject* mark = engine::GameObject::Create("Mark", blade->transform());
    mark->transform()->SetLocalPosition({0, 0, -0.01f});
    auto* wedge = mark->AddComponent<engine::Disc>();
    wedge->type = engine::DiscType::Pie;
    wedge->radius = kSawRadius * 0.8f;
    wedge->angRadiansStart = 0;
    wedge->angRadiansEnd = 1.2f;
    wedge->color = kSawMarkColor;
    return saw->transform();
}

} // namespace

void WallKickThreat::Random() {
    const int count = static_cast<int>(threats.size());
    // Without shapes there is no valid index to draw.
    if (count == 0)
        return;
    shown_ = engine::Random::Range(0, count);
    // Every shape is set, not just the drawn one, so that the one shown before is hidden again.
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* shape = threats[static_cast<size_t>(i)].Get())
            shape->SetActive(i == shown_);
    // The earlier spin has to stop before a new one starts, or it would run on for a saw that may
    // now be hidden, with its id overwritten below.
    spinTween.Cancel();
    // A shape may lack a saw: a list that is too short or an empty entry leaves the shape shown
    // without a spin.
    if (static_cast<size_t>(shown_) >= spinSaw.size())
        return;
    engine::Transform* saw = spinSaw[static_cast<size_t>(shown_)].Get();
    if (!saw)
        return;
    // One full turn takes 1 / kTurnsPerSecond seconds; at 2 turns a second that would be 0.5 s.
    engine::Tween& spin = engine::TweenEngine::Get().RotateAround(saw, engine::Vector3::up(), 360.0f,
                                                                  1.0f / kTurnsPerSecond, true);
    // Linear easing keeps the speed even where one turn meets the next; another curve would make
    // the saw pulse. The repeat count of -1 means endless.
    spin.SetEase(engine::Easing::Linear).SetRepeat(-1);
    // The kept id is what lets the next call cancel this spin.
    TweenExt::setTweenId(spin, spinTween);
}

void WallKickThreat::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "WallKickThreat", [](engine::GameObject& object) {
        auto* row = object.AddComponent<WallKickThreat>();
        // Half the gap, so the walls stand at -wall and wall around the row's centre.
        const float wall = kWallGap * 0.5f;
        struct Shape {
            const char* name;
            engine::Vector3 block;
            engine::Vector2 size;
            engine::Vector3 saw;
        };
        // The side blocks start at their wall and reach 2.5 inwards, with the saw centred on the
        // inner end; a radius of 0.7 takes the danger to 3.2 from the wall. In the middle shape
        // the block is 0.6 tall, so the saw sticks out 0.4 above and below it.
        const Shape shapes[] = {
            {"Left", {-wall + 1.25f, 0, 0}, {2.5f, 0.8f}, {-wall + 2.5f, 0, -0.02f}},
            {"Right", {wall - 1.25f, 0, 0}, {2.5f, 0.8f}, {wall - 2.5f, 0, -0.02f}},
            {"Middle", {0, 0, 0}, {2.0f, 0.6f}, {0, 0, -0.02f}},
        };
        for (const Shape& shape : shapes) {
            engine::GameObject* holder = engine::GameObject::Create(shape.name, object.transform());
            Block(holder->transform(), shape.block, shape.size);
            // Both lists must grow together, one entry per shape, as Random looks up the saw by
            // the shape's index.
            row->spinSaw.emplace_back(Saw(holder->transform(), shape.saw));
            row->threats.emplace_back(holder);
            // Hidden until Random picks one; otherwise a fresh row would show all three shapes at
            // once.
            holder->SetActive(false);
        }
    });
}
