#include "game/gadgets/exits/LevelEntranceTubeUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"

void LevelEntranceTubeUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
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
    if (LevelEntranceTube* tube = entrance.Get())
        tube->InitOnStart = true;
}

void LevelEntranceTubeUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Level Entrance Tube", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<LevelEntranceTubeUnit>();
        unit->type = UnitType::LevelEntranceTube;
        unit->size = {2, 2};
        engine::GameObject* fans = engine::GameObject::Create("Fans", object.transform());
        fans->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* suck = engine::GameObject::Create("Suck Point", object.transform());
        engine::GameObject* spawn = engine::GameObject::Create("Spawn Point", object.transform());
        spawn->transform()->SetLocalPosition({0, 1, 0});
        auto* collider = object.AddComponent<engine::phys2d::BoxCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetEnabled(false);
        auto* tube = object.AddComponent<LevelEntranceTube>();
        tube->fansVisual = fans->transform();
        tube->suckPoint = suck->transform();
        tube->spawnPoint = spawn->transform();
        tube->mainCollider = collider;
        unit->entrance = tube;
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_IS_ENTRANCE, "Is Entrance", {"Exit", "Entrance"}}};
    });
}
