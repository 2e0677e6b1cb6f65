#pragma once
// A tube connector that slides by its offset when its trigger turns on, and back when it turns off.
// The offset is the record's first vector; "preview" moves the unit to its other end. Its rack shows
// the slide, behind or in front of the connector ("show rack").

#include "game/gadgets/tubes/TubeConnectorUnit.h"

class PositionRack;

class PosTubeConnectorUnit : public TubeConnectorUnit {
public:
    static constexpr const char* kTemplatePath = "Units/Pos Tube Connector";
    static constexpr const char* TOGGLE_PREVIEW = "preview";
    static constexpr const char* TOGGLE_RACK = "show rack";
    static constexpr int kRackChoices = 3;

    engine::Ref<PositionRack> rack;
    float rackPosOffsetBg = 0.3f;
    float rackPosOffsetFg = -0.3f;

    void LoadVector3Data() override { LoadToggleOffset(); }
    void InitVector3Data(UnitData& record) override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void UpdateVisual() override;
    void EnterPreviewState() override;
    Unit* GetDummyUnit() override;
    void SetDummyUnit(Unit* dummy) override;
    // Lays the rack from the unit along the offset, at the depth "show rack" picks.
    void UpdateRack();
    static void RegisterTemplate();

private:
    int rackChoice_ = 0;
};
