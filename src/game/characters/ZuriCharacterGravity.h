#pragma once
// The game's gravity ability: the framework's zones and points, entered or left by code as well.

#include "engine/math/Vector3.h"
#include "engine/platformer/CharacterGravity.h"

class ZuriCharacterGravity : public engine::platformer::CharacterGravity {
public:
    bool RotateCharacterModelOnFlip = false;
    // Gravity points away from the default by more than 90 degrees.
    bool IsFlipped = false;
    float Sign = 1;
    engine::Vector3 CharacterUp{0, 1, 0};

    void Configure(engine::platformer::CharacterSettings& settings) override;

    // The framework's entry and exit alone.
    void SetZone(engine::platformer::GravityZone* zone) { CharacterGravity::SetGravityZone(zone); }
    void ExitZone(engine::platformer::GravityZone* zone) { CharacterGravity::ExitGravityZone(zone); }
    // A zone enters it; none leaves any zone and always runs the transition back to world up.
    void ManualSetGravityZone(engine::platformer::GravityZone* zone);
};
