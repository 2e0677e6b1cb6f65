/*
 * Assembles a toast slot out of simple sprites and hands its parts to the ToastSlotButton that
 * runs it. The unit itself holds little logic: it turns the type toggle into a flag and forwards
 * resets and the start of play. Everything hangs below one turned object, so sockets, lamps,
 * trigger and anchors all follow the direction together. The slot's references are filled in while
 * the template is built.
 */
#include "game/gadgets/toasters/ToastSlotButtonUnit.h"

#include "Vesk.LD.Runtime/model/ButtonLED.h"
#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/PlayerToast.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/ToastSlotButton.h"
#include "game/gadgets/ToastSwitchGadget.h"

namespace {

// The position is local to the parent, so an anchor below the turned body moves round with the
// direction.
engine::Transform* Anchor(engine::Transform& parent, const char* name, engine::Vector3 at) {
    engine::GameObject* anchor = engine::GameObject::Create(name, &parent);
    anchor->transform()->SetLocalPosition(at);
    return anchor->transform();
}

engine::SpriteRenderer* Box(engine::Transform& parent, const char* name, engine::Vector3 at,
                            engine::Vector2 size, engine::Color color) {
    engine::GameObject* shown = engine::GameObject::Create(name, &parent);
    shown->transform()->SetLocalPosition(at);
    auto* box = shown->AddComponent<engine::SpriteRenderer>();
    box->size = size;
    box->color = color;
    return box;
}

// A rounded socket with a slot line on top, under a visual turned by "direction 4": the collider and
// the slot sit on the turned body, so its up is the launch axis. The plain look is a grey socket; the
// switch look a toast-coloured one with its state lamp, the four progress lamps and the spinning bar.
void BuildSlot(engine::GameObject& object, ToastSlotButtonUnit& unit) {
    // The nesting is unit, turned visual, slot body, then looks and anchors. The rotation sits on
    // its own object, which leaves the unit's transform unturned.
    engine::GameObject* turned = engine::GameObject::Create("Visual", object.transform());
    turned->AddComponent<UnitVisualRotation>()->data = GadgetLook::kDirection4;
    engine::GameObject* body = engine::GameObject::Create("Toast Slot", turned->transform());
    auto* collider = body->AddComponent<engine::phys2d::BoxCollider2D>();
    collider->SetSize({0.9f, 0.9f});
    // As a trigger the collider reports the toast without blocking it. At 0.9 it leaves a gap of
    // 0.05 to each side of a one-unit cell.
    collider->SetIsTrigger(true);
    auto* slot = body->AddComponent<ToastSlotButton>();
    unit.slot = slot;

    engine::Transform* visual = Anchor(*body->transform(), "Toaster Visual", {0, 0, 0});
    slot->toasterVisual = visual;
    // The plain and the switch look share one place and size, and the slot gets both objects so
    // that either can be shown alone.
    slot->generalToasterVisual =
        Box(*visual, "General Visual", {0, -0.05f, 0}, {0.95f, 0.8f}, GadgetLook::kGeneralColor)
            ->gameObject();
    engine::SpriteRenderer* switchLook =
        Box(*visual, "Switch Visual", {0, -0.05f, 0}, {0.95f, 0.8f}, GadgetLook::kToastColor);
    slot->switchToasterVisual = switchLook->gameObject();
    Box(*visual, "Slot", {0, 0.3f, -0.01f}, {0.6f, 0.08f}, engine::Color(0.15f, 0.15f, 0.15f, 1));

    // Lamps and bar are children of the switch look, so they appear and vanish with it.
    engine::Transform* switched = switchLook->transform();
    slot->stateLamps.emplace_back(GadgetLook::AddLamp(*switched, {0.35f, 0.2f}, 0.12f));
    auto* gadget = body->AddComponent<ToastSwitchGadget>();
    // One pair of materials serves all four lamps, so a lamp changes state by swapping its
    // material rather than by editing a colour.
    gadget->onMat = GadgetLook::PlainMaterial("Progress On", GadgetLook::kLampOn);
    gadget->offMat = GadgetLook::PlainMaterial("Progress Off", GadgetLook::kLampOff);
    for (int i = 0; i < 4; ++i) {
        // The lamps run from left to right at x = -0.3, -0.1, 0.1 and 0.3, and the list keeps that
        // order.
        engine::SpriteRenderer* lamp =
            GadgetLook::AddLampLook(*switched, {-0.3f + 0.2f * static_cast<float>(i), -0.25f}, 0.12f);
        // White leaves the material's colour untinted.
        lamp->color = engine::Color::white();
        lamp->SetSharedMaterial(gadget->offMat);
        gadget->meshRenderers.emplace_back(lamp);
    }
    slot->switchGadget = gadget;
    // The bar hangs on an anchor at the centre, so turning the anchor spins the bar about its
    // middle.
    engine::Transform* spin = Anchor(*switched, "Step Spin", {0, 0, -0.02f});
    Box(*spin, "Bar", {0, 0, 0}, {0.5f, 0.1f}, engine::Color(0.45f, 0.3f, 0.15f, 1));
    slot->stepSpinVisual = spin;

    slot->breadAnchor = Anchor(*body->transform(), "Bread Anchor", {0, 0.2f, -0.05f});
    // Starts at the same spot as the bread anchor but is a separate transform, so the two can be
    // moved or turned independently.
    slot->breadRotAnchor = Anchor(*body->transform(), "Bread Rot Anchor", {0, 0.2f, -0.05f});
    // Lies 1.2 along the body's own up, beyond the socket: with the direction "Right" that is 1.2
    // to the right of the unit.
    slot->launchAnchor = Anchor(*body->transform(), "Launch Anchor", {0, 1.2f, 0});
}

} // namespace

::TriggerSource* ToastSlotButtonUnit::TriggerSource() {
    return slot.Get();
}

void ToastSlotButtonUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    // Other keys, the direction among them, change nothing here.
    if (key != TOGGLE_TYPE)
        return;
    ToastSlotButton* live = slot.Get();
    if (!live)
        return;
    if (toggleIndex < 0 || toggleIndex > 1)
        engine::Log::Warning("The toast slot {} stores the type {}, past its menu; it ejects a toast not in "
                             "control",
                             uid(), toggleIndex);
    // Only index 1 keeps an idle toast. Index 0 ejects it, and so does a stored value such as 2 or
    // -1, after the warning.
    live->autoEjectUnControlToast = toggleIndex != 1;
}

void ToastSlotButtonUnit::ResetState() {
    if (ToastSlotButton* live = slot.Get())
        live->ResetState();
}

void ToastSlotButtonUnit::EnterPlayState() {
    if (ToastSlotButton* live = slot.Get())
        live->EnterPlayState();
}

void ToastSlotButtonUnit::RegisterTemplate() {
    engine::Template::Register("Units/ToastSlotButton", "ToastSlotButton", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ToastSlotButtonUnit>();
        unit->type = UnitType::ToastSlotButton;
        BuildSlot(object, *unit);
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_TYPE, "Type", {"Eject Idle Toast", "Keep Idle Toast"}},
                                            {TOGGLE_DIRECTION, "Direction", {"Up", "Right", "Down", "Left"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        // A new slot points up and ejects an idle toast.
        unit->defaultData->dataEntries = {{TOGGLE_TYPE, 0}, {TOGGLE_DIRECTION, 0}};
    });
}
