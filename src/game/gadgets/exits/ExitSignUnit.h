#pragma once
// The editor unit of the exit sign: a trigger target with no data of its own.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/exits/ExitSign.h"

class ExitSignUnit : public Unit, public ITriggerTargetUnit {
public:
    static constexpr const char* kTemplatePath = "Units/Exit Sign";

    engine::Ref<ExitSign> exitSign;

    ::TriggerTarget* TriggerTarget() override { return exitSign.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    static void RegisterTemplate();
};
