/*
 * Passes a hit on one limb to its owning body, which unfreezes its whole set, and can push this
 * limb alone with an impulse.
 */
#include "DrumelRunTime/RagdollComponent.h"

#include "DrumelRunTime/RagdollBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics3d/Rigidbody.h"

engine::phys3d::Rigidbody* RagdollComponent::rigidbody() const {
    return GetComponent<engine::phys3d::Rigidbody>();
}

void RagdollComponent::OnHit() {
    // Without an owner nothing is unfrozen, though the overload with a force still pushes this
    // limb.
    if (RagdollBody* owner = body.Get())
        owner->UnFreeze();
}

void RagdollComponent::OnHit(engine::Vector3 force) {
    OnHit();
    AddForce(force);
}

void RagdollComponent::AddForce(engine::Vector3 force) {
    if (engine::phys3d::Rigidbody* rigid = rigidbody())
        rigid->AddForce(force, engine::phys3d::ForceMode::Impulse);
}
