#pragma once
// A prop of the opening scene that falls like any knock-down prop and, on its way down, catches the
// chain hanging below it: once the falling visual comes within `minDist` of the chain (measured in
// the picture's plane) the chain follows it with a medium shake and its sound, and 0.8 s later the
// chain is gone.

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/gadgets/surfaces/KnockDownableObject.h"

#include <string>

class PfSliceTwo00KnockDownableObject : public KnockDownableObject {
public:
    static constexpr const char* FullName = "PfSliceTwo00KnockDownableObject";

    std::string chainTFKey = "chain";
    std::string chainSfx = "Play_sfx_chain_drop";
    engine::Ref<engine::Transform> chainTF;
    float delayTime = 0.8f;
    float minDist = 0.5f;
    bool checking = false;
    bool following = false;
    engine::Vector3 offsetPos{};

    static void Register();

    void BeingKnockDown() override;
    void Update() override;
    // The chain is the first target of the key reference `chainTFKey`.
    void RefreshReference();
};
