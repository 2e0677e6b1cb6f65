#pragma once
// The level units of tube connectors: the common base hands its wires' state to the connector, keeps
// the mouth set ("style") and the facing, and takes the current pose as the start pose when play
// begins. The rotating, sliding and speedy kinds add their own toggles.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/tubes/TubeConnector.h"

#include <memory>
#include <vector>

class MaterialSwitcher;
namespace engine {
class Material;
class Renderer;
} // namespace engine

class TubeConnectorUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* TOGGLE_STYLE = "style";
    static constexpr const char* TOGGLE_MAT_ACTIVATE = "mat activate";
    static constexpr const char* TOGGLE_CLOCKWISE = "clockwise";

    engine::Ref<TubeConnector> tubeConnector;
    // The lamp in the connector's core: lit when "mat activate" is 1.
    engine::Ref<MaterialSwitcher> tubeActivateMatSwitcher;
    // The looks that take the preview material on the editor's second-position handle.
    std::vector<engine::Ref<engine::Renderer>> mainRenderers;
    int previewMatSlot = 0;
    std::shared_ptr<engine::Material> previewMat;
    std::shared_ptr<engine::Material> normalMat;

    ::TriggerTarget* TriggerTarget() override { return tubeConnector.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ResetState() override;
    void EnterPlayState() override;
    void OnStartContainer() override;
    void SetParent(Unit* parent) override;
    // The preview material in `previewMatSlot` of the first look's list, set on every look.
    void SetPreview(bool preview);

    // The connector's parts under a unit's object: the core with its activation lamp, the four mouths,
    // gate and cat figure. The unit already on the object gets the lamp's switcher.
    template <class Connector>
    static Connector* Build(engine::GameObject& object);

protected:
    // The slide offset kept as the record's first vector; a record without one keeps the template's.
    void LoadToggleOffset();
    void SaveToggleOffsetToUnitData();
    // The editor's preview of the second position: the unit moves to its other end by the offset
    // rounded to cells, and the offset turns round so that it leads back.
    void PreviewOtherEnd();
    // The editor's handle for the other end: a preview-coloured copy standing at the offset, in cells.
    Unit* MakeOtherEndDummy();
    // The offset from the handle's rectangle, saved in the record.
    void TakeOffsetFromDummy(const Unit& dummy);
    // "clockwise" 0 turns clockwise on activation.
    void SetClockwise(int toggleIndex);
};
