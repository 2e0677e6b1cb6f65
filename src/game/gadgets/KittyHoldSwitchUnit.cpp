/*
 * Builds the hold switch's object tree and connects its parts. The unit and the switch sit on the
 * root, while the pad, the lamps, the zone and its collider hang under or on a Visual child that
 * carries the rotation component. The zone reports to the switch through BindZone, and the switch
 * drives the four progress lamps through the ToastSwitchGadget.
 */
#include "game/gadgets/KittyHoldSwitchUnit.h"

#include "Vesk.LD.Runtime/model/ButtonLED.h"
#include "Vesk.LD.Runtime/model/UnitVisualRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/KittyHoldSwitch.h"
#include "game/gadgets/PlayerButtonActivated.h"
#include "game/gadgets/ToastSwitchGadget.h"

::TriggerSource* KittyHoldSwitchUnit::TriggerSource() {
    return switcher.Get();
}

void KittyHoldSwitchUnit::ResetState() {
    if (KittyHoldSwitch* live = switcher.Get())
        live->ResetState();
}

void KittyHoldSwitchUnit::RegisterTemplate() {
    engine::Template::Register("Units/KittyHoldSwitch", "KittyHoldSwitch", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<KittyHoldSwitchUnit>();
        unit->type = UnitType::KittyHoldSwitch;
        auto* switcher = object.AddComponent<KittyHoldSwitch>();
        unit->switcher = switcher;
        // The switch skips empty sound names, so without these two it would charge silently.
        switcher->chargeOnSFX = kChargeOnSound;
        switcher->chargeOffSFX = kChargeOffSound;

        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        visual->AddComponent<UnitVisualRotation>()->data = GadgetLook::kDirection4;
        engine::GameObject* pad = engine::GameObject::Create("Pad", visual->transform());
        pad->transform()->SetLocalPosition({0, -0.4f, 0});
        auto* padLook = pad->AddComponent<engine::SpriteRenderer>();
        padLook->size = {0.9f, 0.2f};
        padLook->color = GadgetLook::kCatColor;
        // This lamp is lit for as long as a charge runs; it is separate from the four that show
        // progress.
        switcher->stateLamps.emplace_back(GadgetLook::AddLamp(*visual->transform(), {0, 0.3f}, 0.15f));
        auto* gadget = visual->AddComponent<ToastSwitchGadget>();
        gadget->onMat = GadgetLook::PlainMaterial("Progress On", GadgetLook::kLampOn);
        gadget->offMat = GadgetLook::PlainMaterial("Progress Off", GadgetLook::kLampOff);
        // Places the lamps at x = -0.3, -0.1, 0.1 and 0.3, which centres the row on the visual.
        for (int i = 0; i < 4; ++i) {
            engine::SpriteRenderer* lamp = GadgetLook::AddLampLook(
                *visual->transform(), {-0.3f + 0.2f * static_cast<float>(i), -0.1f}, 0.12f);
            // A white tint leaves the on and off materials to make the difference; the lamps begin
            // with the off one, in line with zero progress.
            lamp->color = engine::Color::white();
            lamp->SetSharedMaterial(gadget->offMat);
            gadget->meshRenderers.emplace_back(lamp);
        }
        switcher->switchGadget = gadget;

        auto* zone = visual->AddComponent<PlayerButtonActivated>();
        // For this type a cat must be the player but need not be assembled, as
        // includeOtherCharacter keeps its default of false.
        zone->playerType = UnitType::PlayerKitty;
        auto* collider = visual->AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetSize({1, 1});
        switcher->BindZone(zone);

        unit->menuData = std::make_shared<UnitMenuData>();
        // The key is the one QuickToggleDirection uses, so the menu and the quick toggle change
        // the same setting.
        unit->menuData->toggleButtonData = {{TOGGLE_DIRECTION, "Direction", {"Up", "Right", "Down", "Left"}}};
    });
}
