#pragma once
// The game's button zone: which bodies press a button, a binary-crate button or a trigger area. The
// player type names the characters that count (the player's cat, the assembled cat, the toast, or
// both); a carried crate ("Pick Up") presses every kind, a binary crate only a button of its sub
// type. A matching character standing still inside raises `OnStayStaticTrigger` once per stay.

#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/platformer/ButtonActivated.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::platformer {
class BodyController;
}

class PlayerButtonActivated : public engine::platformer::ButtonActivated {
public:
    UnitType playerType = UnitType::Player;
    std::string subType;
    bool includeOtherCharacter = false;
    std::function<void()> OnStayStaticTrigger;
    engine::Ref<engine::platformer::BodyController> _currentController;
    std::vector<engine::Ref<engine::GameObject>> _stayingTriggerObjects;

    void Initialization() override;
    void ResetState();

    bool IsPlayerTypeMatch(engine::phys2d::Collider2D& collider) const;
    // The player-type rule alone, for a body's own object.
    static bool IsPlayerTypeMatch(const engine::GameObject& object, UnitType playerType,
                                  const std::string& subType, bool includeOtherCharacter);

    bool CanCount(engine::phys2d::Collider2D& other) override;
    void OnTriggerStay2D(engine::phys2d::Collider2D& other) override;

protected:
    void TriggerEnter(engine::GameObject& object) override;
    void TriggerExit(engine::GameObject& object) override;
};
