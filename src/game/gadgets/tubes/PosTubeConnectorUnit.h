#pragma once
// A tube connector that slides by its offset when its trigger turns on, and back when it turns off.
// The offset is the record's first vector; "preview" moves the unit to its other end.

#include "game/gadgets/tubes/TubeConnectorUnit.h"

class PosTubeConnectorUnit : public TubeConnectorUnit {
public:
    static constexpr const char* kTemplatePath = "Units/Pos Tube Connector";
    static constexpr const char* TOGGLE_PREVIEW = "preview";
    static constexpr const char* TOGGLE_RACK = "show rack";
    static constexpr int kRackChoices = 3;

    void LoadVector3Data() override { LoadToggleOffset(); }
    void InitVector3Data(UnitData& record) override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    static void RegisterTemplate();
};
