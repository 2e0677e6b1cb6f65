#pragma once
// An invisible trigger area that works as a floor button for a chosen character: "trigger type" is
// the button type, "player type" picks the characters (0 toast or cat, 1 the player's cat, 2 a toast,
// 3 the assembled cat). A Once area stays fired through deaths, and so do the units it triggers.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

#include <string>

class PlayerButton;
class PlayerButtonActivated;
namespace engine {
class Rectangle;
}
namespace engine::phys2d {
class BoxCollider2D;
}

class GeneralTriggerAreaUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr const char* TRIGGER_TYPE = "trigger type";
    static constexpr const char* TOGGLE_PLAYER_TYPE = "player type";

    engine::Ref<PlayerButton> button;
    engine::Ref<PlayerButtonActivated> buttonActivated;
    engine::Ref<engine::phys2d::BoxCollider2D> boxCollider;
    engine::Ref<engine::Rectangle> visualRect;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }

    bool isOneTimeTrigger() const;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void EnterPlayState() override;
    void ResetState() override;
    void ResetRespawnState() override;
    void EnterRespawnState() override {}
    void UpdateVisual() override;

    static void RegisterTemplate();

private:
    void MarkTargetsDontReset(bool value);
};
