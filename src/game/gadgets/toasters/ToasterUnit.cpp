/*
 * Registers the level templates of the plain toaster and of the one that switches targets. Both
 * share one object tree: the unit, a turned visual, the body, and under the body the drawn box and
 * the toast's anchor side by side. The template callback adds the toaster component to the body
 * and hands it both transforms directly. Each unit passes a reset on to its toaster, and the
 * trigger variant also offers its toaster as the unit's trigger source.
 */
#include "game/gadgets/toasters/ToasterUnit.h"

#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/toasters/Toaster.h"
#include "game/gadgets/toasters/ToasterTrigger.h"

namespace {

// Carries what a template callback needs to wire up its toaster. The objects belong to the tree
// under the unit, so nothing is freed through these pointers.
struct ToasterParts {
    engine::GameObject* body = nullptr;
    engine::Transform* visual = nullptr;
    engine::Transform* anchor = nullptr;
};

// A box with a slot line on top and the toast's anchor in the slot, under a visual turned by
// "direction 4"; the collider and the launcher sit on `body`, so its up is the launch axis.
ToasterParts BuildToaster(engine::GameObject& object, engine::Color color) {
    engine::GameObject* turned = engine::GameObject::Create("Visual", object.transform());
    turned->AddComponent<UnitVisualRotation>()->data = GadgetLook::kDirection4;
    ToasterParts parts;
    parts.body = engine::GameObject::Create("Toaster", turned->transform());
    auto* collider = parts.body->AddComponent<engine::phys2d::BoxCollider2D>();
    collider->SetSize({0.9f, 0.9f});
    // As a trigger the box reports a toast without blocking it, so the toast can reach the anchor
    // inside.
    collider->SetIsTrigger(true);
    engine::GameObject* shown = engine::GameObject::Create("Toaster Visual", parts.body->transform());
    parts.visual = shown->transform();
    auto* box = shown->AddComponent<engine::SpriteRenderer>();
    box->size = {0.95f, 0.8f};
    box->color = color;
    engine::GameObject* slot = engine::GameObject::Create("Slot", shown->transform());
    slot->transform()->SetLocalPosition({0, 0.3f, -0.01f});
    auto* line = slot->AddComponent<engine::SpriteRenderer>();
    line->size = {0.6f, 0.08f};
    line->color = engine::Color(0.15f, 0.15f, 0.15f, 1);
    // The anchor hangs from the body and not from the drawn box, so stretching the box neither
    // scales nor moves a toast held here.
    engine::GameObject* anchor = engine::GameObject::Create("Bread Anchor", parts.body->transform());
    anchor->transform()->SetLocalPosition({0, 0.2f, -0.05f});
    parts.anchor = anchor->transform();
    return parts;
}

// Makes a new menu on each call, so no two units share one. A label's place in the list is its
// choice index, with Up as 0.
std::shared_ptr<UnitMenuData> DirectionMenu() {
    auto menu = std::make_shared<UnitMenuData>();
    menu->toggleButtonData = {{Unit::TOGGLE_DIRECTION_4, "Direction", {"Up", "Right", "Down", "Left"}}};
    return menu;
}

} // namespace

void ToasterUnit::ResetState() {
    if (Toaster* live = toaster.Get())
        live->ResetState();
}

void ToasterUnit::RegisterTemplate() {
    engine::Template::Register("Units/Toaster", "Toaster", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ToasterUnit>();
        unit->type = UnitType::Toaster;
        const ToasterParts parts = BuildToaster(object, engine::Color(0.75f, 0.75f, 0.8f, 1));
        auto* toaster = parts.body->AddComponent<Toaster>();
        toaster->toasterVisual = parts.visual;
        toaster->breadAnchor = parts.anchor;
        unit->toaster = toaster;
        unit->menuData = DirectionMenu();
    });
}

::TriggerSource* ToasterTriggerUnit::TriggerSource() {
    // Can be null, the case ResetState tests for, so a caller has to check it.
    return toaster.Get();
}

void ToasterTriggerUnit::ResetState() {
    if (ToasterTrigger* live = toaster.Get())
        live->ResetState();
}

void ToasterTriggerUnit::RegisterTemplate() {
    engine::Template::Register("Units/ToastTrigger", "ToastTrigger", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ToasterTriggerUnit>();
        unit->type = UnitType::ToastTrigger;
        const ToasterParts parts = BuildToaster(object, GadgetLook::kToastColor);
        // Only the component type and the box colour differ from the plain toaster; a change to
        // BuildToaster alters both units.
        auto* toaster = parts.body->AddComponent<ToasterTrigger>();
        toaster->toasterVisual = parts.visual;
        toaster->breadAnchor = parts.anchor;
        unit->toaster = toaster;
        unit->menuData = DirectionMenu();
    });
}
