/*
 * Keeps two lists in step from trigger messages: the colliders inside, and the objects counted
 * through them. An enter message records the collider first and then, if CanCount accepts it,
 * counts its object; an exit message drops the collider and uncounts the object once no other
 * collider of it is inside. OnExit and automatic activation follow the size of the object list, so
 * dead references have to be swept before that size is read.
 */
#include "engine/platformer/ButtonActivated.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/Character.h"

#include <algorithm>

namespace engine::platformer {

void ButtonActivated::Awake() {
    Initialization();
}

void ButtonActivated::Initialization() {
    ResetZone();
}

void ButtonActivated::ResetZone() {
    EnteredColliders.clear();
    StayingGameObjects.clear();
    CurrentCharacter = nullptr;
}

bool ButtonActivated::CanCount(phys2d::Collider2D& /*other*/) {
    return true;
}

bool ButtonActivated::IsStaying(const GameObject& object) const {
    return std::any_of(StayingGameObjects.begin(), StayingGameObjects.end(),
                       [&](const Ref<GameObject>& staying) { return staying.Get() == &object; });
}

bool ButtonActivated::IsEntered(const phys2d::Collider2D& collider) const {
    return std::any_of(EnteredColliders.begin(), EnteredColliders.end(),
                       [&](const Ref<phys2d::Collider2D>& entered) { return entered.Get() == &collider; });
}

// Counts live references only: a destroyed object stays in the list until the next sweep, so the
// list's size can be larger than this.
int ButtonActivated::StayingCount() const {
    return static_cast<int>(std::count_if(StayingGameObjects.begin(), StayingGameObjects.end(),
                                          [](const Ref<GameObject>& staying) { return bool(staying); }));
}

// The leaving collider is skipped, so the answer is the same before and after it is removed. With
// a body's colliders A and B inside, A leaving finds B and the object stays counted; B leaving
// later finds nothing.
bool ButtonActivated::HasOtherEnteredCollider(const phys2d::Collider2D& leaving) const {
    const GameObject* object = leaving.gameObject();
    return std::any_of(EnteredColliders.begin(), EnteredColliders.end(),
                       [&](const Ref<phys2d::Collider2D>& entered) {
                           const phys2d::Collider2D* other = entered.Get();
                           return other && other != &leaving && other->gameObject() == object;
                       });
}

void ButtonActivated::RemoveEntered(const phys2d::Collider2D& collider) {
    std::erase_if(EnteredColliders, [&](const Ref<phys2d::Collider2D>& entered) {
        return !entered || entered.Identity() == &collider;
    });
}

void ButtonActivated::ForgetRemoved(const phys2d::Collider2D& collider) {
    RemoveEntered(collider);
    // The destroyed collider's object can no longer be asked whether it counted: a counted object
    // that is gone, or that has no collider left inside, leaves.
    const auto before = StayingGameObjects.size();
    std::erase_if(StayingGameObjects, [&](const Ref<GameObject>& staying) {
        const GameObject* object = staying.Get();
        return !object || std::none_of(EnteredColliders.begin(), EnteredColliders.end(),
                                       [&](const Ref<phys2d::Collider2D>& entered) {
                                           return entered && entered->gameObject() == object;
                                       });
    });
    // The size comparison keeps OnExit from being raised when the list was already empty.
    if (StayingGameObjects.size() != before && StayingGameObjects.empty() && OnExit)
        OnExit();
}

void ButtonActivated::OnTriggerEnter2D(phys2d::Collider2D& other) {
    // Recorded even when CanCount refuses it, so that a later stay message can count the object if
    // the answer changes and CheckOnStay is set.
    if (!IsEntered(other))
        EnteredColliders.emplace_back(&other);
    if (CanCount(other))
        TriggerEnter(*other.gameObject());
}

void ButtonActivated::OnTriggerStay2D(phys2d::Collider2D& other) {
    // After ResetZone a collider still inside is unknown here, so its stays are ignored until it
    // enters again.
    if (!IsEntered(other) || !CanCount(other))
        return;
    GameObject& object = *other.gameObject();
    if (IsStaying(object))
        TriggerStay(object);
    else if (CheckOnStay)
        TriggerEnter(object);
}

void ButtonActivated::OnTriggerExit2D(phys2d::Collider2D& other) {
    if (other.removed())
        return ForgetRemoved(other);
    const bool keeps = HasOtherEnteredCollider(other);
    RemoveEntered(other);
    if (!keeps && CanCount(other))
        TriggerExit(*other.gameObject());
}

void ButtonActivated::TriggerEnter(GameObject& object) {
    // Set before the early return, so a further collider of a counted object refreshes it too.
    // TriggerExit leaves it as it is.
    CurrentCharacter = object.GetComponentInParent<Character>();
    if (IsStaying(object))
        return;
    // Without this sweep one destroyed object left in the list would make the size 2 after the
    // insertion, and the new object would not activate the zone.
    std::erase_if(StayingGameObjects, [](const Ref<GameObject>& staying) { return !staying; });
    StayingGameObjects.emplace_back(&object);
    if (AutoActivation && StayingGameObjects.size() == 1 && OnActivation)
        OnActivation();
}

void ButtonActivated::TriggerExit(GameObject& object) {
    const auto before = StayingGameObjects.size();
    std::erase_if(StayingGameObjects,
                  [&](const Ref<GameObject>& staying) { return !staying || staying.Get() == &object; });
    // An object that was never counted changes nothing and raises nothing. With two objects
    // inside, the first exit goes from 2 to 1 silently and the second, from 1 to 0, raises OnExit.
    if (StayingGameObjects.size() == before)
        return;
    if (StayingGameObjects.empty() && OnExit)
        OnExit();
}

void ButtonActivated::TriggerStay(GameObject& /*object*/) {
    if (OnStay)
        OnStay();
}

void ButtonActivated::TriggerButtonAction() {
    if (StayingCount() > 0 && OnActivation)
        OnActivation();
}

} // namespace engine::platformer
