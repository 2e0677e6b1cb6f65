/*
 * Edits and builds the connector unit that can either turn or slide. The trigger type drives the
 * rest: choosing it sets the connector's tweenType and swaps menuData between two prepared menus,
 * and OnToggleState then asks the edit menu to redraw. The second position exists as a dummy unit
 * while the connector slides, and its offset is stored as the record's one vector.
 */
#include "game/gadgets/tubes/SpeedyTubeConnectorUnit.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/UnitMenuData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/gadgets/tubes/SpeedyTubeConnector.h"

void SpeedyTubeConnectorUnit::InitVector3Data(UnitData& record) {
    // The list holds exactly one entry, the offset; without a connector the record is left as it
    // was.
    if (const TubeConnector* connector = tubeConnector.Get())
        record.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, connector->toggleOffset);
}

void SpeedyTubeConnectorUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    TubeConnector* connector = tubeConnector.Get();
    if (key == TOGGLE_CLOCKWISE) {
        SetClockwise(toggleIndex);
    } else if (key == TOGGLE_TRIGGER_TYPE) {
        if (!connector)
            return;
        // The index follows the order of the "Trigger Type" labels in RegisterTemplate. Type and
        // menu change together, so the clockwise choice shows for turning and the preview choice
        // for sliding.
        if (toggleIndex == 0) {
            connector->tweenType = TubeConnector::Type::Rotation;
            menuData = rotMenuData;
        } else if (toggleIndex == 1) {
            connector->tweenType = TubeConnector::Type::Position;
            menuData = posMenuData;
        } else {
            // Neither the type nor the menu changes here, so the two still agree.
            engine::Log::Warning("Tube connector {}: \"{}\" {} is not one of its choices; ignored", uid(),
                                 key, toggleIndex);
        }
    } else {
        TubeConnectorUnit::SetToggleStateData(key, toggleIndex);
    }
}

void SpeedyTubeConnectorUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == TOGGLE_TRIGGER_TYPE)
        GameUtil::Dispatch(this, LDEvent::RefreshUnitEditMenu);
    else if (key == TOGGLE_PREVIEW_POS)
        PreviewOtherEnd();
}

Unit* SpeedyTubeConnectorUnit::GetDummyUnit() {
    const TubeConnector* connector = tubeConnector.Get();
    // Returning null tells the caller there is no second position to drag.
    if (!connector || connector->tweenType == TubeConnector::Type::Rotation)
        return nullptr;
    return MakeOtherEndDummy();
}

void SpeedyTubeConnectorUnit::SetDummyUnit(Unit* dummy) {
    if (dummy)
        TakeOffsetFromDummy(*dummy);
}

void SpeedyTubeConnectorUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Speedy Tube Connector", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<SpeedyTubeConnectorUnit>();
        unit->type = UnitType::SpeedyTubeConnector;
        unit->size = {2, 2};
        unit->tubeConnector = Build<SpeedyTubeConnector>(object);
        // The position of a label is the index that gets stored, so reordering labels changes what
        // existing indexes mean. The five styles line up with the rows of VisualStatesArray.
        const ToggleButtonData style{TOGGLE_STYLE, "Style", {"Cross", "T", "Corner L", "Corner R", "End"}};
        const ToggleButtonData facing{TOGGLE_DIRECTION_4, "Direction", {"Up", "Right", "Down", "Left"}};
        const ToggleButtonData kind{TOGGLE_TRIGGER_TYPE, "Trigger Type", {"Rotation", "Position"}};
        unit->rotMenuData = std::make_shared<UnitMenuData>();
        unit->rotMenuData->toggleButtonData = {
            style, facing, kind, {TOGGLE_CLOCKWISE, "Clockwise", {"Clockwise", "Counter-clockwise"}}};
        unit->posMenuData = std::make_shared<UnitMenuData>();
        unit->posMenuData->toggleButtonData = {
            style, facing, kind, {TOGGLE_PREVIEW_POS, "Preview", {"Start", "End"}}};
        // Matches the connector's default tweenType, Rotation.
        unit->menuData = unit->rotMenuData;
    });
}
