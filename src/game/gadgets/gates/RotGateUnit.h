#pragma once
// The level unit of a rotation bar or bridge: the bar sized to its cells (the longer side kept odd,
// so the pivot sits in a cell's middle), its turn direction and sides, the rack and the editor's
// picture of the sweep. In play its child units turn with the bar.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/gates/ResizeableGateVisual.h"
#include "game/gadgets/gates/RotationGate.h"
#include "game/gadgets/gates/RotationGateTrail.h"

class RotGateUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* TOGGLE_DIRECTION = "direction 4 and child";
    static constexpr const char* TOGGLE_CLOCKWISE = "clockwise";
    static constexpr const char* TOGGLE_SIDES = "Sides";
    static constexpr const char* TOGGLE_RACK = "show rack";
    static constexpr const char* kTemplatePath = "Units/RotGate";

    engine::Ref<RotationGate> gate;
    engine::Ref<ResizeableGateVisual> gateVisual;
    engine::Ref<RotationGateTrailPreview> trailPreview;
    engine::Ref<engine::Transform> rotateParent;

    ::TriggerTarget* TriggerTarget() override { return gate.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void UpdateVisual() override;
    void ValidateGridRect() override;
    void OnSizeChange() override;
    engine::Transform* parentNode() const override;
    void EnterPreviewState() override;
    void EnterPlayState() override;
    void ResetState() override;
    void OnStartContainer() override;
    void MarkDirty() override;

    static void RegisterTemplate();

private:
    bool rackShown_ = false;
};
