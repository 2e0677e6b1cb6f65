#pragma once
// What the level units of position gates share: the gate's offset as the one stored point, the
// editor's swap of the two ends and its destination ghost, the rail along the path, and play, in
// which the child units ride under the gate and come back to the unit on reset.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/PositionGate.h"
#include "game/gadgets/gates/PositionRack.h"

#include <string>

class GateOffsetUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* TOGGLE_PREVIEW = "preview";
    static constexpr const char* TOGGLE_EASE = "ease type";
    static constexpr const char* TOGGLE_RACK = "show rack";

    engine::Ref<PositionGate> gate;
    // None for a kind without a rail.
    engine::Ref<PositionRack> rack;

    ::TriggerTarget* TriggerTarget() override { return gate.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void InitVector3Data(UnitData& record) override;
    void LoadVector3Data() override;
    void SaveGateOffsetToUnitData();
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void UpdateRack();
    void EnterPreviewState() override;
    Unit* GetDummyUnit() override;
    void SetDummyUnit(Unit* dummy) override;
    void EnterPlayState() override;
    void ResetState() override;

protected:
    // "ease type", warned about when past its menu; true when the key was this one.
    bool ApplyEaseToggle(const std::string& key, int toggleIndex);
    void ShowRack(bool shown);
    virtual void SetPreviewLook(bool preview) = 0;
    // Sealed gates move alone; the others carry their child units along when the ends swap.
    virtual bool MovesChildren() const { return true; }
    void SwapEnds();
    void SetChildrenUnderGate();

    bool rackShown_ = false;
};
