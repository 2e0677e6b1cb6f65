#pragma once
// The level unit of an extra toast the player does not control at first: it stands where the unit
// is, facing the spawn direction, and is respawned out of control at play. The toast-clone unit adds
// the soul-container registration; a plain toast body cannot take the soul.

#include "game/gadgets/players/PlayerUnit.h"

class ToastBodyUnit : public PlayerUnit {
public:
    engine::Ref<PlayerToast> playerToast;

    void OnToggleState(const std::string& key, int toggleIndex) override;
    void EnterPlayState() override;
    void ResetState() override;
    void EnterPreviewState() override;

    static void RegisterTemplate();

protected:
    ZuriCharacter* mainCharacter() const override;
    // Builds the unit of the kind with its toast.
    template <class U>
    static U* BuildToastUnit(engine::GameObject& object, UnitType kind);
};
