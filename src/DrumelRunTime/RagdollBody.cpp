/*
 * Ties a set of limbs to one body and freezes or unfreezes their rigid bodies together. Start
 * gives each limb its reference back to this body, through which a hit on the limb reaches
 * UnFreeze.
 */
#include "DrumelRunTime/RagdollBody.h"

#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/RagdollComponent.h"

#include "engine/physics3d/Rigidbody.h"

void RagdollBody::Start() {
    for (const auto& limb : components)
        if (RagdollComponent* part = limb.Get())
            part->body = this;
}

void RagdollBody::SetFreeze(bool state) {
    for (const auto& limb : components) {
        RagdollComponent* part = limb.Get();
        engine::phys3d::Rigidbody* rigid = part ? part->rigidbody() : nullptr;
        // Empty references and limbs without a rigid body are passed over, and the rest still
        // change.
        if (!rigid)
            continue;
        if (state)
            GameUtil::Freeze(rigid);
        else
            GameUtil::UnFreeze(rigid);
    }
}

void RagdollBody::Reset() {
    for (RagdollComponent* part : GetComponentsInChildren<RagdollComponent>(true))
        components.emplace_back(part);
}
