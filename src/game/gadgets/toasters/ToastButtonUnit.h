#pragma once
// The toast's floor buttons. `ToastButtonUnit` (the once and the switch button) keeps its collider as
// the template made it; `ToastHoldButtonUnit` is a player button unit whose "for ice" lowers its
// collider to the toast sliding on ice and whose "for paddle" lifts its look onto a butter paddle.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/math/Vector3.h"
#include "game/gadgets/PlayerButtonUnit.h"

class PlayerButton;

class ToastButtonUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr const char* TOGGLE_BUTTON_TYPE = "button type";
    static constexpr const char* TOGGLE_DIRECTION = "direction 4";

    engine::Ref<PlayerButton> button;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ResetState() override;
    void QuickToggleDirection() override { Unit::QuickToggleDirection(TOGGLE_DIRECTION); }

    static void RegisterTemplates();
};

class ToastHoldButtonUnit : public PlayerButtonUnit {
public:
    static constexpr const char* FOR_ICE = "for ice";
    static constexpr const char* FOR_PADDLE = "for paddle";

    engine::Ref<engine::Transform> visualTF;
    float onIceColliderHeight = 0.5f;
    float onIceColliderOffset = 0.25f;
    float normalColliderHeight = 0.5f;
    float normalColliderOffset = 0.25f;
    engine::Vector3 normalVisualOffset{0, 0, 0};
    engine::Vector3 onPaddleVisualOffset{0, 0.22f, -1.17f};

    void SetToggleStateData(const std::string& key, int toggleIndex) override;

    static void RegisterTemplate();
};
