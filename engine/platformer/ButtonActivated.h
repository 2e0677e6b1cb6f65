#pragma once
// The framework's button-activated zone: a trigger area that remembers which colliders entered it and
// which objects stay in it, and raises its activation when the first object enters and its exit when
// the last one leaves, so that two bodies on one zone keep it active until both are gone. Subclasses
// choose which colliders count and extend the enter, exit and stay steps.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics2d/ContactListener2D.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::phys2d {
class Collider2D;
}

namespace engine::platformer {

class Character;

class ButtonActivated : public Behaviour, public phys2d::ContactListener2D {
public:
    // Activates as soon as a counted object enters; otherwise only `TriggerButtonAction` activates.
    bool AutoActivation = true;
    // A counted collider staying in the zone whose object is not counted yet runs the enter step.
    bool CheckOnStay = false;

    std::function<void()> OnActivation;
    std::function<void()> OnExit;
    std::function<void()> OnStay;

    // Every collider inside, counted or not, in the order they entered.
    std::vector<Ref<phys2d::Collider2D>> EnteredColliders;
    // The counted objects inside, each once.
    std::vector<Ref<GameObject>> StayingGameObjects;
    // The character on (or above) the object that entered last.
    Ref<Character> CurrentCharacter;

    void Awake() override;
    virtual void Initialization();
    // Forgets every collider and object inside, without raising anything.
    virtual void ResetZone();

    void OnTriggerEnter2D(phys2d::Collider2D& other) override;
    void OnTriggerStay2D(phys2d::Collider2D& other) override;
    void OnTriggerExit2D(phys2d::Collider2D& other) override;

    // Whether the collider's object counts; every collider does here.
    virtual bool CanCount(phys2d::Collider2D& other);
    // The activation by input: raised while at least one counted object is inside.
    virtual void TriggerButtonAction();

    bool IsStaying(const GameObject& object) const;
    bool IsEntered(const phys2d::Collider2D& collider) const;
    int StayingCount() const;

protected:
    // The object becomes counted (once); the first counted object activates the zone.
    virtual void TriggerEnter(GameObject& object);
    // The object is no longer counted; the last one leaving raises the exit.
    virtual void TriggerExit(GameObject& object);
    // Raised for a counted object's stay.
    virtual void TriggerStay(GameObject& object);
    // Another entered collider of the same object keeps it inside.
    bool HasOtherEnteredCollider(const phys2d::Collider2D& leaving) const;
    void RemoveEntered(const phys2d::Collider2D& collider);
    // The exit of a collider that was destroyed.
    void ForgetRemoved(const phys2d::Collider2D& collider);
};

} // namespace engine::platformer
