#pragma once
// A speedy tube connector: it turns or slides by its "trigger type" and puts the cat into speed mode
// when the cat leaves it.

#include "game/gadgets/tubes/TubeConnectorUnit.h"

#include <memory>

class SpeedyTubeConnectorUnit : public TubeConnectorUnit {
public:
    static constexpr const char* kTemplatePath = "Units/Speedy Tube Connector";
    static constexpr const char* TOGGLE_PREVIEW_POS = "preview pos";
    static constexpr const char* TOGGLE_TRIGGER_TYPE = "trigger type";

    std::shared_ptr<UnitMenuData> posMenuData;
    std::shared_ptr<UnitMenuData> rotMenuData;

    void LoadVector3Data() override { LoadToggleOffset(); }
    void InitVector3Data(UnitData& record) override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    // No second-position handle while it turns.
    Unit* GetDummyUnit() override;
    void SetDummyUnit(Unit* dummy) override;
    static void RegisterTemplate();
};
