#pragma once
// A set of limbs held frozen as a whole until one of them is hit.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

class RagdollComponent;

class RagdollBody : public engine::Behaviour {
public:
    static constexpr const char* FullName = "RagdollBody";

    std::vector<engine::Ref<RagdollComponent>> components;

    void Start() override;
    void Freeze() { SetFreeze(true); }
    void UnFreeze() { SetFreeze(false); }
    void SetFreeze(bool state);
    // The editor's reset: every limb on this object and below.
    void Reset();
};
