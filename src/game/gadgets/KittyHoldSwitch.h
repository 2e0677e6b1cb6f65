#pragma once
// The cat's hold switch: standing in it charges it for `holdTime` towards the other state, shown on
// its progress lamps; a full charge toggles its targets, leaving early lets the charge snap back.

#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "tween/TweenID.h"

#include <string>
#include <vector>

class PlayerButtonActivated;
class ToastSwitchGadget;
class TriggerTarget;

class KittyHoldSwitch : public TriggerSource {
public:
    std::vector<engine::Ref<TriggerTarget>> stateLamps;
    engine::Ref<ToastSwitchGadget> switchGadget;
    std::string chargeOnSFX;
    std::string chargeOffSFX;
    float holdTime = 1;
    bool state = false;
    TweenID chargeTween;

    void Start() override;
    void OnActivation();
    void OnExit();
    void TweenCharge(bool newState);
    // The targets follow; the lamps are not touched.
    void SetState(bool value);
    void ResetState();
    // Links the zone's activation and exit to this switch.
    void BindZone(PlayerButtonActivated* zone);

private:
    void SetProgress(float value);
};
