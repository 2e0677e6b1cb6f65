#pragma once
// A floor button: the trigger source its zone presses. Its type decides what an activation and an
// exit of the zone do (hold, switch, latch once, set on leaving or on entering); lamps mirror its
// state before the targets hear it, and the sound of a change follows the change.

#include "Vesk.LD.Runtime/model/LdEnums.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "tween/TweenID.h"

#include <string>
#include <vector>

class PlayerButtonActivated;
class TriggerTarget;

class PlayerButton : public TriggerSource {
public:
    std::vector<engine::Ref<TriggerTarget>> stateLamps;
    engine::Ref<PlayerButtonActivated> activeSource;
    std::string triggerOnSFX;
    std::string triggerOffSFX;
    ButtonType buttonType = ButtonType::Hold;
    bool state = false;
    TweenID faceTween;

    void Start() override;

    void SetState(bool value);
    // Off with lamps reset and the zone emptied; the targets are reset by their own units.
    void ResetState();
    void OnActivation();
    void OnExit();
    void TriggerSFX(bool newState);

    // Links the zone's activation and exit to this button.
    void BindZone(PlayerButtonActivated* zone);
};
