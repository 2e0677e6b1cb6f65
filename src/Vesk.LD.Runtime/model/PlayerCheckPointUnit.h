/*
 * Links the editor's toggle and play-state calls to a PlayerCheckPoint, and hands that point out
 * as the trigger target with this unit's own transform.
 */
#pragma once
// The editor unit of a character's checkpoint: whose it is and which way the character faces.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "Vesk.LD.Runtime/model/Unit.h"

class PlayerCheckPointUnit : public Unit, public ITriggerTargetUnit {
public:
    // The template's menu and SetToggleStateData share these keys, so both must use the same text.
    static constexpr const char* TOGGLE_CHECKPOINT_TYPE = "check point type";
    static constexpr const char* TOGGLE_SPAWN_DIRECTION = "spawn direction";
    static constexpr const char* kTemplatePath = "Units/Player Check Point";

    // Set by the template to the component on the same object; the overrides in the source file do
    // nothing while it is empty.
    engine::Ref<PlayerCheckPoint> checkPoint;

    ::TriggerTarget* TriggerTarget() override { return checkPoint.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void EnterPlayState() override;
    void ResetState() override;

    static void RegisterTemplate();
};
