/*
 * Connects a moving platform's toggles and time texts to the PositionGate that carries out the
 * movement. Toggles set flags on the gate and choose between a static and an automatic menu, while
 * the times live as text in the unit's string data and are parsed into the gate on load or edit.
 * EnterPlayState takes the start position, begins the automatic run if chosen, and places the
 * children under the gate. The gate, the visual and the menus are created together in
 * RegisterTemplate.
 */
#include "game/gadgets/gates/MovingPlatformUnit.h"

#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/UnitNumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"

namespace {

// The gate field a time text sets.
float* TimeField(PositionGate& gate, const std::string& key) {
    if (key == MovingPlatformUnit::INPUT_MOVE_TIME)
        return &gate.time;
    if (key == MovingPlatformUnit::INPUT_PAUSE_TIME)
        return &gate.pauseTime;
    if (key == MovingPlatformUnit::INPUT_DELAY_TIME)
        return &gate.delayTime;
    // Null tells SetProperty that the key is not one of the three times.
    return nullptr;
}

} // namespace

void MovingPlatformUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    // Ease keys are handled first and need nothing further here.
    if (ApplyEaseToggle(key, toggleIndex))
        return;
    PositionGate* shown = gate.Get();
    if (!shown)
        return;
    if (key == TOGGLE_AUTO) {
        shown->isAuto = toggleIndex == 1;
        // A missing menu leaves the present one in place, so menuData is not replaced by null.
        if (auto menu = shown->isAuto ? autoMenuData : staticMenuData)
            menuData = menu;
    } else if (key == TOGGLE_RACK) {
        ShowRack(toggleIndex == 1);
    } else if (key == TOGGLE_SIDE_PUSH) {
        shown->sidePushOn = toggleIndex == 1;
    } else if (key == TOGGLE_REPEAT) {
        shown->usingRepeat = toggleIndex == 1;
    }
}

// Auto changes which buttons the menu offers, so the menu is chosen again from the gate's flag and
// the editor is told to refresh. This key stops here; the rest go on to GateOffsetUnit.
void MovingPlatformUnit::OnToggleState(const std::string& key, int toggleIndex) {
    if (key == TOGGLE_AUTO) {
        if (const PositionGate* shown = gate.Get())
            if (auto menu = shown->isAuto ? autoMenuData : staticMenuData)
                menuData = menu;
        GameUtil::Dispatch(this, LDEvent::RefreshUnitEditMenu);
        return;
    }
    GateOffsetUnit::OnToggleState(key, toggleIndex);
}

void MovingPlatformUnit::UpdateVisual() {
    if (ResizeablePlatformVisual* visual = platformVisual.Get())
        visual->SetVisualSize(gridRect().worldSize());
    Unit::UpdateVisual();
    UpdateRack();
}

// Writes the starting texts for a record, replacing entries already under these keys. The move
// time comes from the gate, or is 1 without one.
void MovingPlatformUnit::InitStringsData(UnitData& record) {
    GateOffsetUnit::InitStringsData(record);
    // The dictionary is created when the base call has left none, because the writes below need
    // it.
    if (!record.stringDict)
        record.stringDict = std::make_shared<UnitStringDict>();
    const PositionGate* shown = gate.Get();
    record.stringDict->insert_or_assign(INPUT_MOVE_TIME, UnitNumberText::Format(shown ? shown->time : 1.0f));
    record.stringDict->insert_or_assign(INPUT_PAUSE_TIME, "1");
    record.stringDict->insert_or_assign(INPUT_DELAY_TIME, "0");
}

void MovingPlatformUnit::LoadStringsData() {
    GateOffsetUnit::LoadStringsData();
    PositionGate* shown = gate.Get();
    if (!shown)
        return;
    // Gives no value for a missing key or for text that does not parse, and the gate then keeps
    // the time it has.
    const auto read = [&](const char* key) -> std::optional<float> {
        const auto found = unitData.stringDict->find(key);
        if (found == unitData.stringDict->end())
            return std::nullopt;
        return UnitNumberText::ParseFloat(found->second);
    };
    // A move must take some time, so 0 is ignored here, while a pause of 0 is accepted below. A
    // stored delay of 0, the initial text, leaves the gate's delay as it is.
    if (auto value = read(INPUT_MOVE_TIME); value && *value > 0)
        shown->time = *value;
    if (auto value = read(INPUT_PAUSE_TIME); value && *value >= 0)
        shown->pauseTime = *value;
    if (auto value = read(INPUT_DELAY_TIME); value && *value > 0)
        shown->delayTime = *value;
}

std::optional<std::string> MovingPlatformUnit::GetProperty(const std::string& key) {
    return GetStringData(key);
}

// Changes the gate and the stored text together, so a later load gives the same time. An unknown
// key or a missing gate leaves both untouched.
void MovingPlatformUnit::SetProperty(const std::string& key, const std::string& value) {
    PositionGate* shown = gate.Get();
    float* field = shown ? TimeField(*shown, key) : nullptr;
    if (!field)
        return;
    const std::optional<float> parsed = UnitNumberText::ParseFloat(value);
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // numbers.
    if (!parsed || !(*parsed > 0))
        return;
    *field = *parsed;
    // Stores the formatted number, not the typed text, so the record holds what was understood.
    SetStringData(key, UnitNumberText::Format(*parsed));
}

void MovingPlatformUnit::EnterPlayState() {
    PositionGate* shown = gate.Get();
    if (shown) {
        // The start position is taken before the automatic run begins, so the run starts from the
        // platform's current place.
        shown->UpdateStartPos();
        if (shown->isAuto)
            shown->RunAutoPeroid(true);
    }
    SetChildrenUnderGate();
}

// Only in PlayLevel mode does starting the unit also enter play; in other modes EnterPlayState has
// to be called from elsewhere.
void MovingPlatformUnit::Start() {
    GateOffsetUnit::Start();
    if (GameLauncher::GameMode == GameMode::PlayLevel)
        EnterPlayState();
}

void MovingPlatformUnit::SetPreviewLook(bool preview) {
    if (ResizeablePlatformVisual* visual = platformVisual.Get())
        visual->SetPreview(preview);
}

void MovingPlatformUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "MovingPlatform", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<MovingPlatformUnit>();
        unit->type = UnitType::MovingPlatform;
        unit->size = {3, 1};
        unit->reSizeable = true;
        unit->parentable = true;
        // The gate, its motion and the platform visual share this child object, while the rack is
        // built on the unit's root, so moving the gate does not carry the rail along.
        engine::GameObject* body = engine::GameObject::Create("Gate", object.transform());
        body->AddComponent<MovingMotion>();
        auto* gate = body->AddComponent<PositionGate>();
        gate->toggleOffset = {4, 0, 0};
        auto* visual = ResizeablePlatformVisual::Build(*body->transform(),
                                                       engine::phys2d::PhysicsLayers::MovingPlatforms);
        gate->mainCollider = visual->mainCollider.Get();
        unit->gate = gate;
        unit->platformVisual = visual;
        unit->rack = PositionRack::Build(*object.transform());

        // Both menus receive their own copy of this list, so Repeat can be added to the automatic
        // one without appearing in the static one.
        const std::vector<ToggleButtonData> shared{
            {TOGGLE_PREVIEW, "Swap Ends", {"A", "B"}},
            {TOGGLE_AUTO, "Auto", {"Off", "On"}},
            {TOGGLE_EASE, "Ease", {"Bounce", "Cubic", "Sine", "Linear", "In-Out Cubic"}},
            {TOGGLE_RACK, "Rail", {"Hide", "Show"}},
            {TOGGLE_SIDE_PUSH, "Side Push", {"Off", "On"}}};
        unit->staticMenuData = std::make_shared<UnitMenuData>();
        unit->staticMenuData->toggleButtonData = shared;
        unit->staticMenuData->inputButtonData = {{INPUT_MOVE_TIME, "Move Time"}};
        unit->autoMenuData = std::make_shared<UnitMenuData>();
        unit->autoMenuData->toggleButtonData = shared;
        unit->autoMenuData->toggleButtonData.push_back({TOGGLE_REPEAT, "Repeat", {"Off", "On"}});
        unit->autoMenuData->inputButtonData = {{INPUT_MOVE_TIME, "Move Time"},
                                               {INPUT_PAUSE_TIME, "Pause Time"},
                                               {INPUT_DELAY_TIME, "Delay Time"}};
        // Matches the default of 0 for TOGGLE_AUTO; SetToggleStateData swaps the menu when that
        // changes.
        unit->menuData = unit->staticMenuData;
        unit->defaultData = std::make_shared<UnitDefault>();
        // Ease 3 is Linear, counting the labels above from 0. Repeat has a default as well,
        // although only the automatic menu shows it.
        unit->defaultData->dataEntries = {{TOGGLE_PREVIEW, 0}, {TOGGLE_AUTO, 0},      {TOGGLE_EASE, 3},
                                          {TOGGLE_RACK, 1},    {TOGGLE_SIDE_PUSH, 1}, {TOGGLE_REPEAT, 0}};
    });
}
