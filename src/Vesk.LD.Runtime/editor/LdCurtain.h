#pragma once
// The editor's transition curtain, present only in the editor scene: `instance` is the current one,
// and a newer curtain replaces an older one (the older component is destroyed when the newer wakes).
// Outside the editor scene there is none, which is how other screens tell where they are.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class LdCurtain : public engine::Behaviour {
public:
    static inline engine::Ref<LdCurtain> instance;

    void Awake() override;
    void OnDestroy() override;
};
