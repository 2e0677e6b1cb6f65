#pragma once
// The level units of tube connectors: the common base hands its wires' state to the connector, keeps
// the mouth set ("style") and the facing, and takes the current pose as the start pose when play
// begins. The rotating, sliding and speedy kinds add their own toggles.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/tubes/TubeConnector.h"

class TubeConnectorUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* TOGGLE_STYLE = "style";
    static constexpr const char* TOGGLE_MAT_ACTIVATE = "mat activate";
    static constexpr const char* TOGGLE_CLOCKWISE = "clockwise";

    engine::Ref<TubeConnector> tubeConnector;

    ::TriggerTarget* TriggerTarget() override { return tubeConnector.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ResetState() override;
    void EnterPlayState() override;
    void OnStartContainer() override;
    void SetParent(Unit* parent) override;

    // The connector's parts under a unit's object: the core, the four mouths, gate and cat figure.
    template <class Connector>
    static Connector* Build(engine::GameObject& object);

protected:
    // The slide offset kept as the record's first vector; a record without one keeps the template's.
    void LoadToggleOffset();
    void SaveToggleOffsetToUnitData();
    // The editor's preview of the second position: the unit moves to its other end by the offset
    // rounded to cells, and the offset turns round so that it leads back.
    void PreviewOtherEnd();
    // "clockwise" 0 turns clockwise on activation.
    void SetClockwise(int toggleIndex);
};
