#pragma once
// The level unit of a floor button: stores the button's type and facing, widens the zone with its
// rectangle, and resets the button in edit mode and on every respawn reset. The button templates of
// the catalogue are built here from one table.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/LdEnums.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/math/Color.h"

#include <string>

class PlayerButton;
namespace engine {
class GameObject;
class Transform;
namespace phys2d {
class BoxCollider2D;
}
} // namespace engine

class PlayerButtonUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr const char* TOGGLE_BUTTON_TYPE = "button type";
    static constexpr const char* TOGGLE_DIRECTION = "direction 4";
    static constexpr const char* kOnSound = "Play_sfx_button_on";
    static constexpr const char* kOffSound = "Play_sfx_button_off";

    engine::Ref<PlayerButton> button;
    bool shouldResizeCollider = true;
    engine::Ref<engine::phys2d::BoxCollider2D> mainCollider;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ResetState() override;
    void QuickToggleDirection() override { Unit::QuickToggleDirection(TOGGLE_DIRECTION); }
    void UpdateVisual() override;

    // The colour of a button's bar by the player type it answers.
    static engine::Color PlayerTypeColor(UnitType playerType);
    static void RegisterTemplates();

    // A floor button's parts under `object`: the button with its sounds, a bar coloured by the
    // player type, its lamp and its zone, all under a visual turned by "direction 4".
    struct FloorButton {
        PlayerButton* button = nullptr;
        engine::phys2d::BoxCollider2D* collider = nullptr;
        engine::Transform* visual = nullptr;
    };
    static FloorButton BuildFloorButton(engine::GameObject& object, UnitType playerType,
                                        ButtonType defaultType);
    // A stored "button type" onto `button`; an index past the menu warns and keeps the type.
    static void SetButtonType(const Unit& unit, PlayerButton* button, int toggleIndex);
    // The "button type" and "direction 4" menus with their defaults.
    static void SetButtonMenu(Unit& unit, ButtonType defaultType);
};
