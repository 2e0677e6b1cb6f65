/*
 * Registers a template that builds the whole swap droid from code and wires its parts together.
 * Under the unit's object stand three kinds of sibling: the droid, which holds the trigger area,
 * the logic and the looks; the body, with the visible shapes; and two swap flashes. Being
 * siblings, they can be moved without dragging one another along. A reset of the unit is passed to
 * the droid, which returns itself and the body to the unit's origin and resets the looks.
 */
#include "game/gadgets/droid/SwapDroidUnit.h"

#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Disc.h"
#include "engine/render/Line.h"
#include "engine/render/Rectangle.h"

namespace {

constexpr engine::Color kDroidColor{0.8f, 0.85f, 0.9f, 1};
constexpr engine::Color kClockworkColor{0.45f, 0.48f, 0.55f, 1};
// Used for the wire's placement and for wireIdlePos, so the spring after a swap ends where the
// wire was built.
constexpr engine::Vector3 kWireIdle{0, 0.45f, -0.005f};
constexpr engine::Color kAreaColor{0.6f, 0.8f, 1.0f, 0.8f};

} // namespace

void SwapDroidUnit::ResetState() {
    if (SwapDroid* droid = swapDroid.Get())
        droid->ResetState();
}

void SwapDroidUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Swap Droid", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<SwapDroidUnit>();
        unit->type = UnitType::SwapDroid;
        engine::GameObject* droidObject = engine::GameObject::Create("Droid", object.transform());
        auto* area = droidObject->AddComponent<engine::phys2d::CircleCollider2D>();
        area->SetRadius(kAreaRadius);
        // As a trigger the area reports the cat's entry and exit without pushing it away.
        area->SetIsTrigger(true);
        // Kinematic, because SwapDroid sets the position itself and forces must not move it as
        // well.
        droidObject->AddComponent<engine::phys2d::Rigidbody2D>()->bodyType =
            engine::phys2d::RigidbodyType2D::Kinematic;
        auto* droid = droidObject->AddComponent<SwapDroid>();
        droid->mainCollider = area;
        unit->swapDroid = droid;

        // The swap area, a dashed ring while the droid waits for the cat.
        engine::GameObject* disc = engine::GameObject::Create("Area Disc", droidObject->transform());
        auto* ring = disc->AddComponent<engine::Disc>();
        ring->type = engine::DiscType::Ring;
        // The same radius as the collider, so the ring shows the area that really connects the
        // cat.
        ring->radius = kAreaRadius;
        ring->thickness = 0.05f;
        ring->dash.enabled = true;
        ring->dash.size = 0.4f;
        ring->dash.spacing = 0.3f;
        ring->color = kAreaColor;

        // The body lives beside the droid so that it can lag behind it.
        engine::GameObject* body = engine::GameObject::Create("Body", object.transform());
        droid->followTF = body->transform();
        // Each kind of motion has its own node: hovering moves Visual, leaning turns Tilt and
        // spinning turns Clockwork. Writing them all to one transform would make them overwrite
        // each other.
        engine::GameObject* visual = engine::GameObject::Create("Visual", body->transform());
        engine::GameObject* tilt = engine::GameObject::Create("Tilt", visual->transform());
        auto* shell = tilt->AddComponent<engine::Disc>();
        shell->radius = 0.35f;
        shell->color = kDroidColor;
        engine::GameObject* clockwork = engine::GameObject::Create("Clockwork", tilt->transform());
        clockwork->transform()->SetLocalPosition({0, -0.12f, -0.005f});
        auto* spoke = clockwork->AddComponent<engine::Rectangle>();
        spoke->width = 0.3f;
        spoke->height = 0.05f;
        spoke->color = kClockworkColor;
        engine::GameObject* faceObject = engine::GameObject::Create("Face", tilt->transform());
        faceObject->transform()->SetLocalPosition({0, 0.05f, -0.01f});
        auto* face = faceObject->AddComponent<engine::Disc>();
        face->type = engine::DiscType::Arc;
        face->radius = 0.18f;
        face->thickness = 0.06f;
        // The antenna: a short wire on top that a swap strikes sideways.
        engine::GameObject* wire = engine::GameObject::Create("Wire", tilt->transform());
        wire->transform()->SetLocalPosition(kWireIdle);
        auto* antenna = wire->AddComponent<engine::Rectangle>();
        antenna->width = 0.04f;
        antenna->height = 0.25f;
        antenna->color = kClockworkColor;
        auto* shaker = visual->AddComponent<Vibrator>();
        shaker->_x = true;
        engine::GameObject* line = engine::GameObject::Create("Line", body->transform());
        line->AddComponent<engine::Line>()->color = kAreaColor;
        // Starts hidden; SetLineActive raises it from zero alpha when a swap begins.
        line->SetActive(false);

        // The swap flashes stand where the swap puts the characters, not with the droid.
        engine::Disc* flashes[2] = {};
        // The loop variable is a reference to the pointer, so each new disc is stored in the array
        // for the wiring below.
        for (engine::Disc*& flash : flashes) {
            engine::GameObject* flashObject = engine::GameObject::Create("Swap Flash", object.transform());
            flash = flashObject->AddComponent<engine::Disc>();
            flash->type = engine::DiscType::Ring;
            flash->radius = 0.6f;
            flash->thickness = 0.12f;
            flash->color = kAreaColor;
            flashObject->SetActive(false);
        }
        // The looks sit on the droid's object, not on the body, so spin and tilt answer to the
        // droid's own steps rather than to the smoothed trail.
        auto* look = droidObject->AddComponent<SwapDroidAnimation>();
        look->visualTF = visual->transform();
        look->tiltTF = tilt->transform();
        look->clockworkTF = clockwork->transform();
        look->wireTF = wire->transform();
        look->wireIdlePos = kWireIdle;
        // Struck sideways and slightly down: (0, 0.45, -0.005) becomes (0.12, 0.41, -0.005).
        look->wireActivePos = kWireIdle + engine::Vector3{0.12f, -0.04f, 0};
        look->vibrator = shaker;
        look->face = face;
        look->discTF = disc->transform();
        look->discBorder = ring;
        look->lineVFX = line;
        look->droidTriggerVFX = flashes[0];
        look->kittyTriggerVFX = flashes[1];
        droid->mainAnimation = look;
        // Must come after the wiring, because ResetState skips references that are unset. It also
        // gives the face its idle colour, which is not set above.
        look->ResetState();
    });
}
