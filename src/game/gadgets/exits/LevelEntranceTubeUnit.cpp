/*
 * Builds the level tube and passes the unit's state changes on to it. The toggle only stores the
 * role, which the tube reads when EnterPlayState runs. In container mode the unit just sets a
 * flag, and the tube's own Start then enters the play state. The fans, trigger and points made by
 * the template are handed to the tube as references, and calls on a missing tube are skipped.
 */
#include "game/gadgets/exits/LevelEntranceTubeUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Disc.h"
#include "engine/render/Rectangle.h"

namespace {
constexpr engine::Color kBladeColor{0.8f, 0.84f, 0.9f, 1};
constexpr engine::Color kRimColor{0.4f, 0.45f, 0.55f, 1};
} // namespace

void LevelEntranceTubeUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    // Index 1 is the label "Entrance" in the template's toggle; any other index makes the tube an
    // exit.
    if (key == TOGGLE_IS_ENTRANCE)
        if (LevelEntranceTube* tube = entrance.Get())
            tube->IsEntrance = toggleIndex == 1;
}

void LevelEntranceTubeUnit::ResetState() {
    if (LevelEntranceTube* tube = entrance.Get())
        tube->ResetState();
}

void LevelEntranceTubeUnit::EnterPlayState() {
    if (LevelEntranceTube* tube = entrance.Get())
        tube->EnterPlayState();
}

void LevelEntranceTubeUnit::EnterContainerMode() {
    // Must happen before the tube's Start, which reads the flag once.
    if (LevelEntranceTube* tube = entrance.Get())
        tube->InitOnStart = true;
}

void LevelEntranceTubeUnit::AddBlades(engine::Transform& fans) {
    // Three blades a third of a turn apart in the fans' plane, which is turned about its up axis.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* arm = engine::GameObject::Create("Blade Arm", &fans);
        // The arms stand at 0, 120 and 240 degrees. The turn is on the arm, so the blade below it
        // can use the same offset and tilt each time.
        arm->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 120.0f * float(i), 0));
        engine::GameObject* blade = engine::GameObject::Create("Blade", arm->transform());
        // Flat in the fans' plane, reaching out from the hub.
        blade->transform()->SetLocalPosition({0.42f, 0, 0});
        blade->transform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
        auto* look = blade->AddComponent<engine::Rectangle>();
        // Centred at 0.42, the blade runs from 0.02 to 0.82 from the axis; the hub's radius of
        // 0.16 covers the inner ends.
        look->width = 0.8f;
        look->height = 0.3f;
        look->cornerRadius = 0.12f;
        look->color = kBladeColor;
    }
    engine::GameObject* hub = engine::GameObject::Create("Hub", &fans);
    // Laid flat like the blades, so that it turns within the same plane.
    hub->transform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    auto* disc = hub->AddComponent<engine::Disc>();
    disc->radius = 0.16f;
    disc->color = kRimColor;
}

void LevelEntranceTubeUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Level Entrance Tube", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<LevelEntranceTubeUnit>();
        unit->type = UnitType::LevelEntranceTube;
        unit->size = {2, 2};
        // The fans lie across the tube's mouth, tipped towards the camera so that their turn shows.
        engine::GameObject* tilt = engine::GameObject::Create("Fan Tilt", object.transform());
        // The tilt needs its own object: the spin turns the fans, and StopSpin sets their local
        // angles to zero, which would wipe out a tilt kept there.
        tilt->transform()->SetLocalRotation(engine::Quaternion::Euler(-60, 0, 0));
        engine::GameObject* fans = engine::GameObject::Create("Fans", tilt->transform());
        AddBlades(*fans->transform());
        engine::GameObject* rim = engine::GameObject::Create("Rim", object.transform());
        // With a height of 0.5 the rim spans -1 to -0.5, along the lower edge of the tube. Its z
        // of 0.05 puts it behind the fans' centre.
        rim->transform()->SetLocalPosition({0, -0.75f, 0.05f});
        auto* rimLook = rim->AddComponent<engine::Rectangle>();
        rimLook->width = 2.0f;
        rimLook->height = 0.5f;
        rimLook->cornerRadius = 0.1f;
        rimLook->color = kRimColor;
        engine::GameObject* suck = engine::GameObject::Create("Suck Point", object.transform());
        engine::GameObject* spawn = engine::GameObject::Create("Spawn Point", object.transform());
        // One unit above the tube's centre; GetEntracePoint returns this point's world position.
        spawn->transform()->SetLocalPosition({0, 1, 0});
        auto* collider = object.AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetIsTrigger(true);
        // Off until EnterPlayState turns it on for an exit, so a tube that has not started reacts
        // to no cat.
        collider->SetEnabled(false);
        auto* tube = object.AddComponent<LevelEntranceTube>();
        tube->fansVisual = fans->transform();
        tube->suckPoint = suck->transform();
        tube->spawnPoint = spawn->transform();
        tube->mainCollider = collider;
        unit->entrance = tube;
        unit->menuData = std::make_shared<UnitMenuData>();
        // The order of the labels matters, since SetToggleStateData compares the index. Exit comes
        // first and matches the tube's default of IsEntrance false.
        unit->menuData->toggleButtonData = {{TOGGLE_IS_ENTRANCE, "Is Entrance", {"Exit", "Entrance"}}};
    });
}
