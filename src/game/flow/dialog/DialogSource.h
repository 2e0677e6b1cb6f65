#pragma once
// A trigger target that shows one dialog, hint or instruction by key while its sources hold it on.
// A hint may wait for the time written in its own text; while it waits, further activations do nothing.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "game/flow/dialog/DialogEntrySet.h"
#include "tween/TweenID.h"

#include <string>

class DialogSource : public TriggerTarget {
public:
    static constexpr const char* FullName = "DialogSource";

    DialogType type = DialogType::Unknown;
    // Keys of fewer than four characters belong to the running level.
    std::string key;
    bool shouldDisableInput = false;
    bool inputControlContinue = false;
    bool shouldRevealHidden = false;
    TweenID delayShowTween;

    void Reset() override;
    void Activate() override;
    void DeActivate() override;
    void ScheduleTrigger(float t);
    bool scheduled() const { return delayShowTween.isTweening(); }
};
