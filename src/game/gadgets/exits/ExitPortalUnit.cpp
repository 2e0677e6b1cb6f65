#include "game/gadgets/exits/ExitPortalUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"

void ExitPortalUnit::LoadStringsData() {
    Unit::LoadStringsData();
    if (ExitPortal* portal = exitPortal.Get())
        portal->targetScene = GetStringData(TARGET_SCENE);
}

std::optional<std::string> ExitPortalUnit::GetProperty(const std::string& key) {
    if (key == TARGET_SCENE)
        if (const ExitPortal* portal = exitPortal.Get())
            return portal->targetScene;
    return Unit::GetProperty(key);
}

void ExitPortalUnit::SetProperty(const std::string& key, const std::string& value) {
    if (key == TARGET_SCENE)
        SetExitPortalTargetScene(value);
}

void ExitPortalUnit::SetExitPortalTargetScene(const std::string& scene) {
    if (ExitPortal* portal = exitPortal.Get())
        portal->targetScene = scene;
    SetStringData(TARGET_SCENE, scene);
}

void ExitPortalUnit::ResetState() {
    if (ExitPortal* portal = exitPortal.Get())
        portal->Reset();
}

void ExitPortalUnit::EnterPlayState() {
    Unit::EnterPlayState();
    if (ExitPortal* portal = exitPortal.Get())
        portal->SetEnable(!portal->HaveSource());
}

void ExitPortalUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Exit Portal", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ExitPortalUnit>();
        unit->type = UnitType::ExitPortal;
        unit->size = {2, 2};
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        visual->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* closed = engine::GameObject::Create("Closed", object.transform());
        closed->AddComponent<engine::SpriteRenderer>();
        closed->SetActive(false);
        auto* collider = object.AddComponent<engine::phys2d::CircleCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetRadius(1.0f);
        auto* portal = object.AddComponent<ExitPortal>();
        portal->visualTF = visual->transform();
        portal->mainCollider = collider;
        portal->unopenVisuals = {closed};
        unit->exitPortal = portal;
    });
}

std::optional<std::string> ExitPortalUnit::NamedScene(const UnitData& record) {
    if (!record.stringDict)
        return std::nullopt;
    auto it = record.stringDict->find(TARGET_SCENE);
    if (it == record.stringDict->end() || it->second.empty())
        return std::nullopt;
    return it->second;
}
