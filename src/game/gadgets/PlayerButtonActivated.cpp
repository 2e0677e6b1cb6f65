/*
 * Decides which bodies count for a button zone and follows them through entering, staying and
 * leaving on top of ButtonActivated. Each stay callback either lets in a matching body that isn't
 * staying yet, if CheckOnStay is set, or goes on to test whether it stands still.
 * _stayingTriggerObjects remembers who has already raised OnStayStaticTrigger; leaving removes
 * that object, and a reset clears the list.
 */
#include "game/gadgets/PlayerButtonActivated.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/gadgets/BinaryCrate.h"
#include "game/gadgets/CarriableObject.h"

#include <algorithm>

void PlayerButtonActivated::Initialization() {
    ButtonActivated::Initialization();
    _stayingTriggerObjects.clear();
}

void PlayerButtonActivated::ResetState() {
    ResetZone();
    _stayingTriggerObjects.clear();
    _currentController = nullptr;
}

bool PlayerButtonActivated::IsPlayerTypeMatch(const engine::GameObject& object, UnitType playerType,
                                              const std::string& subType, bool includeOtherCharacter) {
    // A tagged object is decided here and never reaches the character rules: with playerType
    // BinaryCrate and sub type "a", a crate of sub type "b" is refused, while other player types
    // accept both.
    if (object.CompareTag(CarriableObject::PICK_UP_TAG)) {
        if (playerType != UnitType::BinaryCrate)
            return true;
        const BinaryCrate* crate = object.GetComponent<BinaryCrate>();
        return crate && crate->subType == subType;
    }
    // The cat must be the player unless includeOtherCharacter is set; the toast has no such test
    // below.
    const auto cat = [&](bool assembledOnly) {
        const PlayerZuri* zuri = object.GetComponent<PlayerZuri>();
        return zuri && (!assembledOnly || zuri->IsAssembled) && (zuri->IsPlayer() || includeOtherCharacter);
    };
    switch (playerType) {
    case UnitType::Player:
        return object.GetComponent<PlayerToast>() || cat(false);
    case UnitType::PlayerKitty:
        return cat(false);
    case UnitType::PlayerToast:
        return object.GetComponent<PlayerToast>() != nullptr;
    case UnitType::PlayerZuri:
        return cat(true);
    default:
        return false;
    }
}

bool PlayerButtonActivated::IsPlayerTypeMatch(engine::phys2d::Collider2D& collider) const {
    return IsPlayerTypeMatch(*collider.gameObject(), playerType, subType, includeOtherCharacter);
}

bool PlayerButtonActivated::CanCount(engine::phys2d::Collider2D& other) {
    return IsPlayerTypeMatch(other);
}

void PlayerButtonActivated::OnTriggerStay2D(engine::phys2d::Collider2D& other) {
    if (!IsEntered(other) || !IsPlayerTypeMatch(other))
        return;
    engine::GameObject& object = *other.gameObject();
    if (!IsStaying(object)) {
        if (CheckOnStay)
            TriggerEnter(object);
        // A body let in by this call waits for a later stay callback before the standing-still
        // test.
        return;
    }
    TriggerStay(object);
    engine::platformer::BodyController* body = _currentController.Get();
    // The limit is on the squared speed, so it lies near 0.32 units per second: 0.3 gives 0.09 and
    // passes, 0.4 gives 0.16 and doesn't.
    if (!OnStayStaticTrigger || !body || body->WorldSpeed().sqrMagnitude() >= 0.1f)
        return;
    // Speed can drop below the limit at the top of a jump, so a jumping toast is turned away
    // separately.
    if (const PlayerToast* toast = object.GetComponent<PlayerToast>())
        if (const PlayerToastState* state = toast->ToastState(); state && state->IsJumping)
            return;
    const bool raised =
        std::any_of(_stayingTriggerObjects.begin(), _stayingTriggerObjects.end(),
                    [&](const engine::Ref<engine::GameObject>& seen) { return seen.Get() == &object; });
    if (raised)
        return;
    // Recorded before the callback runs, so a callback that resets the zone leaves the list empty
    // rather than with a late entry.
    _stayingTriggerObjects.emplace_back(&object);
    OnStayStaticTrigger();
}

void PlayerButtonActivated::TriggerEnter(engine::GameObject& object) {
    ButtonActivated::TriggerEnter(object);
    // Without a current character the previous controller is kept.
    if (engine::platformer::Character* character = CurrentCharacter.Get())
        _currentController = character->controller();
}

void PlayerButtonActivated::TriggerExit(engine::GameObject& object) {
    ButtonActivated::TriggerExit(object);
    std::erase_if(_stayingTriggerObjects, [&](const engine::Ref<engine::GameObject>& seen) {
        // References to objects that no longer exist are dropped along with the leaving one, so
        // the list doesn't gather dead entries.
        return !seen || seen.Get() == &object;
    });
    _currentController = nullptr;
}
