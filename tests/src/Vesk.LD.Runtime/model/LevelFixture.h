/*
 * Registers test unit kinds as templates, names them with other kinds in a catalogue, and gives
 * tests a base class that joins a tool control, layer manager and world grid under one root
 * object. A test calls Place, which has the tool build a unit by type, gives it data and hands it
 * to the manager. A separate recorder object listens for editor events and keeps them in the order
 * they arrive, so that a test can count them or look into their arguments.
 */
#pragma once
// A small level built through the model: a tool control with its grid manager and world grid, and
// unit kinds with trigger roles registered as templates in the catalogue.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/events/EventListener.h"
#include "src/Vesk.LD.Runtime/model/ModelTestSupport.h"
#include "support/EngineTest.h"

#include <any>
#include <string>
#include <vector>

namespace model_test {

// Counts the gadget's reactions.
class CountingTarget : public TriggerTarget {
public:
    int activations = 0;
    int deactivations = 0;
    void Activate() override { ++activations; }
    void DeActivate() override { ++deactivations; }
};

class GateUnit : public Unit, public ITriggerTargetUnit {
public:
    // Set by the template to a component on the same object. The getter below has the same name as
    // the class it returns, so inside this class the type has to be written ::TriggerTarget.
    engine::Ref<CountingTarget> target;
    ::TriggerTarget* TriggerTarget() override { return target.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }
};

// Serves both the button and the kitty switch templates, which differ only in the type they set,
// so a cast to ButtonUnit works for either.
class ButtonUnit : public Unit, public ITriggerSourceUnit {
public:
    engine::Ref<::TriggerSource> source;
    // MaxTargetCount hands this out as it stands, so a test can change it on a single unit.
    int maxTargets = -1;
    ::TriggerSource* TriggerSource() override { return source.Get(); }
    int MaxTargetCount() const override { return maxTargets; }
    Unit* unit() override { return this; }
};

// Each builder stores the trigger component it adds in the unit, as the unit's getter returns that
// field and nothing else fills it. The paths have to match the "prefab" entries in
// kTriggerCatalogue.
inline void RegisterTestKinds() {
    engine::Template::Register("Test/Gate", "Gate", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<GateUnit>();
        unit->type = UnitType::Gate;
        unit->target = object.AddComponent<CountingTarget>();
    });
    engine::Template::Register("Test/Button", "Button", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ButtonUnit>();
        unit->type = UnitType::Button;
        unit->source = object.AddComponent<::TriggerSource>();
    });
    engine::Template::Register("Test/KittySwitch", "Kitty Switch", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ButtonUnit>();
        unit->type = UnitType::KittySwitchButton;
        unit->source = object.AddComponent<::TriggerSource>();
    });
}

// The three Test/ paths are those of RegisterTestKinds; a path renamed there needs the same change
// here. Each layer used in the prefab list also stands in the layer order list.
inline const char* kTriggerCatalogue = R"({
  "prefabList": [
    {"type": "Gate", "layer": "Base", "prefab": "Test/Gate"},
    {"type": "Button", "layer": "Base", "prefab": "Test/Button"},
    {"type": "KittySwitchButton", "layer": "Base", "prefab": "Test/KittySwitch"},
    {"type": "Wall", "layer": "Wall", "prefab": "Units/Wall"},
    {"type": "PlayerCheckPoint", "layer": "Base", "prefab": "Units/Player Check Point"},
    {"type": "ToastCloneCheckPoint", "layer": "Base", "prefab": "Units/Toast Clone Check Point"},
    {"type": "CameraBounds", "layer": "CameraBounds", "prefab": "Units/Camera Bounds"},
    {"type": "Note", "layer": "Note", "prefab": "Units/Note"},
    {"type": "KeyReference", "layer": "Note", "prefab": "Units/Key Reference"},
    {"type": "HintSprite", "layer": "Note", "prefab": "Units/Hint Sprite"},
    {"type": "LevelData", "layer": "Note", "prefab": "Units/Level Data"}
  ],
  "unitLayerOrderList": ["Wall", "Base", "CameraBounds", "Note"]
})";

// Hears the level editor's events and keeps their arguments.
class LdEventRecorder : public engine::EventListener {
public:
    // An any_cast needs the exact stored type: Unit* for a unit, even when it is a GateUnit, and
    // int32_t, GridRect, GridRect for a recorded rectangle change.
    std::vector<std::pair<LDEvent, std::vector<std::any>>> seen;
    int Count(LDEvent event) const {
        int n = 0;
        for (const auto& [e, args] : seen)
            n += e == event;
        return n;
    }

protected:
    const engine::ListenerTable& Listeners() const override {
        // Built once and shared by all recorders. An event without an entry here is not recorded,
        // so Count gives 0 for it however often it is raised.
        static const engine::ListenerTable table{
            engine::On<&LdEventRecorder::OnUnit>("OnDelete", {LDEvent::DeleteUnit}),
            engine::On<&LdEventRecorder::OnBack>("OnBack", {LDEvent::SetUnitBackToLayer}),
            engine::On<&LdEventRecorder::OnMenu>("OnMenu", {LDEvent::RefreshUnitEditMenu}),
            engine::On<&LdEventRecorder::OnRecord>("OnRecord", {LDEvent::CommandRecordRecordGridRectChange}),
        };
        return table;
    }

private:
    // A handler is not told which event called it, so it writes the constant itself. That constant
    // has to agree with the handler's entry in the table.
    void OnUnit(Unit* unit) { seen.push_back({LDEvent::DeleteUnit, {unit}}); }
    void OnBack(Unit* unit) { seen.push_back({LDEvent::SetUnitBackToLayer, {unit}}); }
    void OnMenu() { seen.push_back({LDEvent::RefreshUnitEditMenu, {}}); }
    void OnRecord(int32_t uid, GridRect before, GridRect after) {
        seen.push_back({LDEvent::CommandRecordRecordGridRectChange, {uid, before, after}});
    }
};

class LevelFixture : public engine::testing::EngineTest {
protected:
    // The templates and the catalogue are in place before the tool exists, and so before a unit
    // can be asked for. A derived fixture that wants another catalogue replaces it after this
    // call.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestKinds();
        UseCatalogue(kTriggerCatalogue);
        engine::GameObject* root = engine::GameObject::Create("Ld Tool");
        tool = root->AddComponent<LdToolControl>();
        manager = engine::GameObject::Create("Layers", root->transform())->AddComponent<LayerGridManager>();
        world = engine::GameObject::Create("World Grid", root->transform())->AddComponent<WorldGrid>();
        // The tool and the manager point at each other, and both directions are set by hand here.
        tool->layerManager = manager;
        tool->worldGrid = world;
        manager->tool = tool;
        recorder = engine::GameObject::Create("Recorder")->AddComponent<LdEventRecorder>();
    }

    // A unit of the kind placed through the model with a fresh record over the rectangle.
    template <class T>
    T* Place(UnitType type, const GridRect& rect) {
        // The unit gets its data before SetUnit, so the manager receives it with its rectangle
        // already set. The type must be one the catalogue can build, as the result is used at
        // once.
        Unit* unit = tool->Instantiate(type);
        unit->InitUnitData(rect);
        manager->SetUnit(unit);
        // Null when the template made another class: Place<GateUnit> with UnitType::Button places
        // the button but returns nullptr.
        return dynamic_cast<T*>(unit);
    }

    LdToolControl* tool = nullptr;
    LayerGridManager* manager = nullptr;
    WorldGrid* world = nullptr;
    LdEventRecorder* recorder = nullptr;
};

} // namespace model_test
