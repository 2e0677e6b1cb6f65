#pragma once
// The level unit of a door or bridge: a gate bar sized to its cells that a trigger moves by its stored
// offset, turnable in quarters together with its child units, with an optional rail along its path
// and a choice of which collider moves.

#include "game/gadgets/gates/GateOffsetUnit.h"
#include "game/gadgets/gates/ResizeableGateVisual.h"

class PosGateUnit : public GateOffsetUnit {
public:
    static constexpr const char* TOGGLE_DIRECTION = "direction 4 and child";
    static constexpr const char* TOGGLE_COLLIDER_MOTION = "collider motion";
    static constexpr const char* kTemplatePath = "Units/PosGate";

    engine::Ref<ResizeableGateVisual> gateVisual;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void UpdateVisual() override;

    static void RegisterTemplate();

protected:
    void SetPreviewLook(bool preview) override;
};
