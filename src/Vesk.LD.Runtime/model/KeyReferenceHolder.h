#pragma once
// Turns a named story event into a trigger: on a dialog trigger event with its key it switches its
// targets on, at once or after its delay.

#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "tween/TweenID.h"

#include <string>

class KeyReferenceHolder : public TriggerSource {
public:
    std::string referenceKey;
    float triggerDelay = 0.0f;
    TweenID delayTween;

    // Targets are only ever switched on.
    void Activate();
    void ResetState() { delayTween.Cancel(); }

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void OnDialogTriggerEvent(std::string name);
};
