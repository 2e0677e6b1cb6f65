#include "game/gadgets/exits/RedPortalUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/GadgetLook.h"

void RedPortalUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key != TOGGLE_CHECK_ZIZERI)
        return;
    if (ExitPortal* portal = exitPortal.Get()) {
        portal->checkZizeriUnlock = toggleIndex == 1;
        portal->SetZizeriBaseVisual(toggleIndex == 1);
    }
}

void RedPortalUnit::ResetState() {
    if (ExitPortal* portal = exitPortal.Get())
        portal->Reset();
}

void RedPortalUnit::EnterPlayState() {
    Unit::EnterPlayState();
    ExitPortal* portal = exitPortal.Get();
    if (!portal)
        return;
    if (portal->HaveSource())
        portal->SetEnable(false);
    else if (!Unit::EngineIsPlaying())
        return;
    else if (portal->checkZizeriUnlock)
        portal->CheckEnbaleByZizeriUnlock();
    else
        portal->SetEnable(true);
}

void RedPortalUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Red Portal", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<RedPortalUnit>();
        unit->type = UnitType::RedPortal;
        unit->size = {2, 2};
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        visual->AddComponent<engine::SpriteRenderer>()->SetSharedMaterial(
            GadgetLook::PlainMaterial("Red Portal", GadgetLook::kNegativeColor));
        engine::GameObject* closed = engine::GameObject::Create("Closed", object.transform());
        closed->AddComponent<engine::SpriteRenderer>();
        closed->SetActive(false);
        // Below the portal; shown while it waits for the swap droid.
        engine::GameObject* base = engine::GameObject::Create("Zizeri Base", object.transform());
        base->transform()->SetLocalPosition({0, -1, 0.1f});
        base->AddComponent<engine::SpriteRenderer>();
        base->SetActive(false);
        auto* collider = object.AddComponent<engine::phys2d::CircleCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetRadius(1.0f);
        auto* portal = object.AddComponent<ExitPortal>();
        portal->visualTF = visual->transform();
        portal->zizeriBaseVisual = base;
        portal->mainCollider = collider;
        portal->unopenVisuals = {closed};
        // The red portal is the way to the level's branch.
        portal->toBranch = true;
        unit->exitPortal = portal;
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_CHECK_ZIZERI, "Check Zizeri Unlock", {"Off", "On"}}};
    });
}
