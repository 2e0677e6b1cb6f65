/*
 * Adds the slide's offset and its rack to the shared tube connector unit. The offset lives in the
 * connector, and the rack is laid out from it and the unit's position, so each path here that
 * changes either one ends in UpdateRack. Rack choices are handled here, and other toggle data goes
 * to the base class.
 */
#include "game/gadgets/tubes/PosTubeConnectorUnit.h"

#include "Vesk.LD.Runtime/model/UnitMenuData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/gadgets/gates/PositionRack.h"

void PosTubeConnectorUnit::InitVector3Data(UnitData& record) {
    // Stores a list of exactly one vector, the current offset; without a connector the record is
    // left as it was.
    if (const TubeConnector* connector = tubeConnector.Get())
        record.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, connector->toggleOffset);
}

void PosTubeConnectorUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == TOGGLE_RACK) {
        // Valid choices are 0 to 2. Anything else is logged and the former choice stays.
        if (toggleIndex < 0 || toggleIndex >= kRackChoices) {
            engine::Log::Warning("Tube connector {}: \"{}\" {} is not one of its choices; ignored", uid(),
                                 key, toggleIndex);
            return;
        }
        rackChoice_ = toggleIndex;
        // This sets only whether the rack is shown; its depth follows when OnToggleState or
        // UpdateVisual lays it out again.
        if (PositionRack* shown = rack.Get())
            shown->gameObject()->SetActive(toggleIndex != 0);
        return;
    }
    TubeConnectorUnit::SetToggleStateData(key, toggleIndex);
}

void PosTubeConnectorUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == TOGGLE_PREVIEW) {
        PreviewOtherEnd();
        // The preview changes where the slide starts, so the rack is laid out after it.
        UpdateRack();
    } else if (key == TOGGLE_RACK) {
        UpdateRack();
    }
}

void PosTubeConnectorUnit::UpdateVisual() {
    TubeConnectorUnit::UpdateVisual();
    UpdateRack();
}

void PosTubeConnectorUnit::EnterPreviewState() {
    // Hides the rack but keeps `rackChoice_`, so the chosen setting isn't lost.
    if (PositionRack* shown = rack.Get())
        shown->gameObject()->SetActive(false);
}

Unit* PosTubeConnectorUnit::GetDummyUnit() {
    Unit* dummy = MakeOtherEndDummy();
    // The dummy's own rack is hidden, so the slide isn't drawn a second time from the other end.
    // The cast gives null for a null dummy, which is then returned as it is.
    if (auto* other = dynamic_cast<PosTubeConnectorUnit*>(dummy))
        if (PositionRack* shown = other->rack.Get())
            shown->gameObject()->SetActive(false);
    return dummy;
}

void PosTubeConnectorUnit::SetDummyUnit(Unit* dummy) {
    if (!dummy)
        return;
    TakeOffsetFromDummy(*dummy);
    UpdateRack();
}

void PosTubeConnectorUnit::UpdateRack() {
    PositionRack* shown = rack.Get();
    const TubeConnector* connector = tubeConnector.Get();
    if (!shown || !connector)
        return;
    const engine::Vector3 at = transform()->position();
    // Choice 2 is in front and the others use the behind depth. At z = 0 that gives -0.3 or 0.3;
    // an offset of (3, 0, 0) from (4, 2, 0) lays the rack from x = 4 to x = 7.
    shown->SetByPositons(at, at + connector->toggleOffset, gridRect().worldSize(),
                         at.z + (rackChoice_ == 2 ? rackPosOffsetFg : rackPosOffsetBg));
}

void PosTubeConnectorUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Pos Tube Connector", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<PosTubeConnectorUnit>();
        unit->type = UnitType::PosTubeConnector;
        unit->size = {2, 2};
        auto* connector = Build<TubeConnector>(object);
        connector->tweenType = TubeConnector::Type::Position;
        unit->tubeConnector = connector;
        unit->rack = PositionRack::Build(*object.transform());
        // Matches the starting `rackChoice_` of 0, "Hidden".
        unit->rack->gameObject()->SetActive(false);
        unit->menuData = std::make_shared<UnitMenuData>();
        // The rack labels must stay in step with `kRackChoices` and with the tests for 0 and 2.
        unit->menuData->toggleButtonData = {
            {TOGGLE_STYLE, "Style", {"Cross", "T", "Corner L", "Corner R", "End"}},
            {TOGGLE_DIRECTION_4, "Direction", {"Up", "Right", "Down", "Left"}},
            {TOGGLE_RACK, "Rack", {"Hidden", "Behind", "In Front"}},
            {TOGGLE_PREVIEW, "Preview", {"Start", "End"}},
            {TOGGLE_MAT_ACTIVATE, "Activate Look", {"Off", "On"}}};
    });
}
