/*
 * Sets up the tube connector variant that turns instead of sliding, adding one setting, the
 * turning direction, to those of the shared connector unit.
 */
#include "game/gadgets/tubes/RotTubeConnectorUnit.h"

#include "Vesk.LD.Runtime/model/UnitMenuData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

void RotTubeConnectorUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    // This key is used up here; the rest go to the base class, which would otherwise lose style
    // and direction changes.
    if (key == TOGGLE_CLOCKWISE)
        SetClockwise(toggleIndex);
    else
        TubeConnectorUnit::SetToggleStateData(key, toggleIndex);
}

void RotTubeConnectorUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Rot Tube Connector", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<RotTubeConnectorUnit>();
        unit->type = UnitType::RotTubeConnector;
        unit->size = {2, 2};
        auto* connector = Build<TubeConnector>(object);
        // Selects turning as the connector's movement; the rest of the build is shared with the
        // sliding variant.
        connector->tweenType = TubeConnector::Type::Rotation;
        unit->tubeConnector = connector;
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {
            {TOGGLE_STYLE, "Style", {"Cross", "T", "Corner L", "Corner R", "End"}},
            {TOGGLE_DIRECTION_4, "Direction", {"Up", "Right", "Down", "Left"}},
            {TOGGLE_CLOCKWISE, "Clockwise", {"Clockwise", "Counter-clockwise"}},
            {TOGGLE_MAT_ACTIVATE, "Activate Look", {"Off", "On"}}};
    });
}
