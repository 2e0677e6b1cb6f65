/*
 * Builds the wall passer's object tree in code and registers it as a level template. Everything
 * hangs from one body under a turned visual: a solid wall with the drawn slot and rotors, two
 * trigger mouths, and the anchors that mark where a toast starts, rests and is fired. The callback
 * stores these parts in the WallPasser, which reads them while it runs. The unit itself only
 * passes on resets and offers the passer as its trigger source.
 */
#include "game/gadgets/toasters/WallPasserUnit.h"

#include "DrumelRunTime/Vibrator.h"
#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/Line.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/WallPasserTrigger.h"
#include "game/gadgets/toasters/WallPasser.h"

namespace {

// Makes an empty marker that gives a place and a direction. The angle matters for the launch
// anchors, whose right axis is the firing direction; the slightly negative z puts a toast resting
// on the marker in front of the wall.
engine::Transform* Anchor(engine::Transform& parent, const char* name, float x, float angle) {
    engine::GameObject* anchor = engine::GameObject::Create(name, &parent);
    anchor->transform()->SetLocalPosition({x, 0, -0.05f});
    anchor->transform()->SetLocalEulerAngles({0, 0, angle});
    return anchor->transform();
}

WallPasserTrigger* Mouth(engine::Transform& parent, const char* name, float x) {
    engine::GameObject* mouth = engine::GameObject::Create(name, &parent);
    mouth->transform()->SetLocalPosition({x, 0, 0});
    auto* collider = mouth->AddComponent<engine::phys2d::BoxCollider2D>();
    collider->SetSize({0.8f, 0.9f});
    collider->SetIsTrigger(true);
    return mouth->AddComponent<WallPasserTrigger>();
}

engine::Transform* Rotor(engine::Transform& parent, const char* name, float y) {
    engine::GameObject* rotor = engine::GameObject::Create(name, &parent);
    rotor->transform()->SetLocalPosition({0, y, -0.03f});
    // Two crossed bars, each running from -0.18 to 0.18 through the centre, so the turning shows
    // and the cross spins in place.
    for (const engine::Vector3& end : {engine::Vector3(0.18f, 0, 0), engine::Vector3(0, 0.18f, 0)}) {
        engine::GameObject* bar = engine::GameObject::Create("Bar", rotor->transform());
        auto* line = bar->AddComponent<engine::Line>();
        line->start = -end;
        line->end = end;
        line->thickness = 0.06f;
        line->color = engine::Color(0.3f, 0.3f, 0.35f, 1);
    }
    return rotor->transform();
}

} // namespace

::TriggerSource* WallPasserUnit::TriggerSource() {
    return passer.Get();
}

void WallPasserUnit::ResetState() {
    if (WallPasser* live = passer.Get())
        live->ResetState();
}

void WallPasserUnit::RegisterTemplate() {
    engine::Template::Register("Units/WallPasser", "WallPasser", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<WallPasserUnit>();
        unit->type = UnitType::WallPasser;
        unit->size = {3, 1};
        engine::GameObject* turned = engine::GameObject::Create("Visual", object.transform());
        // One turn for each direction choice, in the order of the menu labels below. The half turn
        // about y swaps left and right for the whole body, so mouths, anchors and firing direction
        // flip together.
        turned->AddComponent<UnitVisualRotation>()->data = {{0, 0, 0}, {0, 180, 0}};
        engine::GameObject* body = engine::GameObject::Create("Passer", turned->transform());
        auto* passer = body->AddComponent<WallPasser>();
        unit->passer = passer;

        engine::GameObject* wall = engine::GameObject::Create("Wall", body->transform());
        wall->SetLayer(engine::phys2d::PhysicsLayers::Platforms);
        // The only solid collider here; it fills the middle cell, from -0.5 to 0.5, and blocks the
        // direct way between the mouths.
        wall->AddComponent<engine::phys2d::BoxCollider2D>()->SetSize({1, 1});
        engine::GameObject* shown = engine::GameObject::Create("Slot Visual", wall->transform());
        // The passer stretches and shakes this child of the wall, so the collider, mouths and
        // anchors keep their places.
        passer->toasterVisual = shown->transform();
        auto* shaker = shown->AddComponent<Vibrator>();
        shaker->_x = true;
        passer->vibrator = shaker;
        auto* block = shown->AddComponent<engine::SpriteRenderer>();
        block->color = engine::Color(0.45f, 0.45f, 0.5f, 1);
        engine::GameObject* slot = engine::GameObject::Create("Slot", shown->transform());
        slot->transform()->SetLocalPosition({0, 0, -0.01f});
        auto* gap = slot->AddComponent<engine::SpriteRenderer>();
        gap->size = {1, 0.25f};
        gap->color = GadgetLook::kToastColor;
        passer->rotatorTF1 = Rotor(*shown->transform(), "Rotor 1", 0.3f);
        passer->rotatorTF2 = Rotor(*shown->transform(), "Rotor 2", -0.3f);

        // A toast in through A (the left mouth) rests on the right and leaves rightwards; B mirrors it.
        passer->triggerA = Mouth(*body->transform(), "Trigger A", -1);
        passer->triggerB = Mouth(*body->transform(), "Trigger B", 1);
        // The start of a pull-in is the other side's rest anchor: a toast entering through A goes
        // from B at -0.7 to A at 0.7, and is then fired from 1.9.
        passer->breadAnchorA = Anchor(*body->transform(), "Bread Anchor A", 0.7f, 0);
        passer->breadAnchorB = Anchor(*body->transform(), "Bread Anchor B", -0.7f, 0);
        passer->launchAnchorA = Anchor(*body->transform(), "Launch Anchor A", 1.9f, 0);
        // Turned by 180 degrees so that its right axis points left, away from the wall.
        passer->launchAnchorB = Anchor(*body->transform(), "Launch Anchor B", -1.9f, 180);

        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_DIRECTION, "Direction", {"Right", "Left"}}};
    });
}
