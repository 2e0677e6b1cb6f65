#pragma once
// The level unit of a hidden sector: the cover sized to its cells, the choice whether the sector's
// own area reveals it (or only its sources do), and the cover shown in edit mode by a class-wide flag.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/gates/HiddenSector.h"

class HiddenSectorUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* TOGGLE_USE_SELF_COLLIDER = "use self collider";
    static constexpr const char* kTemplatePath = "Units/HiddenSector";
    static inline bool EditorEnable = true;

    engine::Ref<HiddenSector> hiddenSector;
    engine::Ref<engine::Transform> visualTF;

    ::TriggerTarget* TriggerTarget() override { return hiddenSector.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void UpdateVisual() override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void EnterPlayState() override;
    void OnStartContainer() override { EnterPlayState(); }
    void EnterContainerMode() override;
    void ResetState() override;

    static void RegisterTemplate();
};
