#pragma once
// Shared set-up of the level-model tests: a catalogue from JSON text and units on fresh objects.

#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "Vesk.LD.Runtime/model/SplineHeadUnit.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/spline/Spline.h"

#include <memory>
#include <string>

namespace model_test {

// Replaces the catalogue asset for this test (the engine's reset puts the shipped one back).
inline void UseCatalogue(const std::string& json) {
    engine::Resources::Register<UnitSettings>(UnitSettings::kResourcePath,
                                              [json] { return UnitSettings::Parse(json, "test catalogue"); });
    UnitSettings::InitSingleton();
}

// Walls on Wall, buttons on Base, players on Player; layer order Wall, Base, Player.
inline const char* kSmallCatalogue = R"({
  "prefabList": [
    {"type": "Wall", "layer": "Wall"},
    {"type": "Glass", "layer": "Wall"},
    {"type": "Button", "layer": "Base"},
    {"type": "Crate", "layer": "Base"},
    {"type": "LevelData", "layer": "Base"},
    {"type": "PlayerKitty", "layer": "Player"},
    {"type": "Note", "layer": "Note"}
  ],
  "unitLayerOrderList": ["Wall", "Base", "Player"],
  "unitCollisionList": [
    {"layer": "Wall", "mask": ["Wall", "Base"]},
    {"layer": "Base", "mask": ["Base"]}
  ]
})";

inline Unit* MakeUnit(UnitType type, const GridRect& rect, int32_t uid, engine::Transform* parent = nullptr) {
    engine::GameObject* object =
        engine::GameObject::Create(std::string(UnitTypeExtensions::GetName(type)), parent);
    Unit* unit = object->AddComponent<Unit>();
    unit->type = type;
    unit->unitData.uid = uid;
    unit->unitData.type = type;
    unit->unitData.gridRect = rect;
    return unit;
}

// "Test/Path": a path unit with its spline and two unsaved ends, without the wire's looks.
// `menu`, when given, makes each path's own menu.
inline void RegisterTestPath(std::shared_ptr<UnitMenuData> (*menu)() = nullptr) {
    engine::Template::Register("Test/Path", "Path", [menu](engine::GameObject& object) {
        auto* path = object.AddComponent<SplineBaseUnit>();
        path->type = UnitType::WireBody;
        if (menu)
            path->menuData = menu();
        path->splineCPU = object.AddComponent<engine::Spline>();
        path->triggerSource = object.AddComponent<TriggerSource>();
        for (auto& end : path->headUnits) {
            auto* head =
                engine::GameObject::Create("End", object.transform())->AddComponent<SplineHeadUnit>();
            head->type = UnitType::SplineHead;
            head->dontSave = true;
            end = head;
        }
    });
}

} // namespace model_test
