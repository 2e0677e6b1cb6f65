#pragma once
// The level unit of a sealed gate: a plain block that a trigger moves by its stored offset.

#include "game/gadgets/gates/GateOffsetUnit.h"
#include "game/gadgets/gates/ResizeablePlatformVisual.h"

class SealedGateUnit : public GateOffsetUnit {
public:
    static constexpr const char* kTemplatePath = "Units/SealedGate";

    engine::Ref<ResizeablePlatformVisual> gateVisual;

    void SetToggleStateData(const std::string& key, int toggleIndex) override {
        ApplyEaseToggle(key, toggleIndex);
    }
    void UpdateVisual() override;

    static void RegisterTemplate();

protected:
    void SetPreviewLook(bool preview) override;
    bool MovesChildren() const override { return false; }
};
