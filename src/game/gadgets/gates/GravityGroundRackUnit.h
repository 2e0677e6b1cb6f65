#pragma once
// The level unit of a gravity floor rack: a tiled strip that lies, or stands when narrower than tall,
// mirrored by "flip side", showing its switch's state with "Default State" 1 inverting it.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/gates/GravityGroundRack.h"

class SliceTileVisual;
class UnitVisualRotation;

class GravityGroundRackUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* FLIP_SIDE = "flip side";
    static constexpr const char* DEFAULT_STATE = "Default State";
    static constexpr const char* kTemplatePath = "Units/GravityGroundRack";

    engine::Ref<SliceTileVisual> sliceTileVisual;
    engine::Ref<UnitVisualRotation> visualRotation;
    engine::Ref<GravityGroundRack> gravityGroundRack;

    ::TriggerTarget* TriggerTarget() override { return gravityGroundRack.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void UpdateVisual() override;
    void ResetState() override;

    static void RegisterTemplate();
};
