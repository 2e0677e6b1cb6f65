#pragma once
// The editor unit of the red portal: an exit portal that leads to the level's branch and, with its
// toggle, waits for the swap droid ("check zizeri unlock" 1) before it opens.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/exits/ExitPortal.h"

class RedPortalUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* TOGGLE_CHECK_ZIZERI = "check zizeri unlock";
    static constexpr const char* kTemplatePath = "Units/Red Portal";

    engine::Ref<ExitPortal> exitPortal;

    ::TriggerTarget* TriggerTarget() override { return exitPortal.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ResetState() override;
    // A wired portal starts closed; an unwired one opens at once, or with the swap droid's feature
    // when it waits for it.
    void EnterPlayState() override;

    static void RegisterTemplate();
};
