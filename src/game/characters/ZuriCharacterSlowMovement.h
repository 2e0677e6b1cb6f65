#pragma once
// Slows a character inside a "Slow Area" prop: while its body overlaps one, the walking ability's
// speed multiplier is `slowMovementSpeedMultiplier`, else 1.

#include "engine/platformer/CharacterAbility.h"

#include <array>

namespace engine::phys2d {
class Collider2D;
}

class ZuriCharacterSlowMovement : public engine::platformer::CharacterAbility {
public:
    static constexpr const char* kSlowAreaTag = "Slow Area";

    float slowMovementSpeedMultiplier = 0.2f;
    // Kept, so the pass allocates nothing.
    std::array<engine::phys2d::Collider2D*, 4> collider2Ds{};

    void ProcessAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;
};
