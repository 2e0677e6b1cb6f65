#pragma once
// The level unit of a floating soul; "Show On Awake" (exactly so) 1 makes it follow from the start
// of play.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

class ToastFloatingSoul;

class ToastFloatingSoulUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* TOGGLE_SHOW_ON_AWAKE = "Show On Awake";

    engine::Ref<ToastFloatingSoul> soul;

    ::TriggerTarget* TriggerTarget() override;
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ResetState() override;
    void EnterPlayState() override;
    void OnStartContainer() override;

    static void RegisterTemplate();
};
