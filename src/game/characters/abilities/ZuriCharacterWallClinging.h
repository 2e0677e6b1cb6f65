#pragma once
// The toast slides slowly down a wall it faces away from: while it falls beside the wall behind it,
// the controller's slow fall takes the wall's own factor or the ability's, and the character's
// WallCling event marks the start and the end of the slide.

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platformer/CharacterAbility.h"

namespace engine::platformer {
class WallClingingOverride;
}

class ZuriCharacterWallClinging : public engine::platformer::CharacterAbility {
public:
    static constexpr const char* _wallClingingAnimationParameterName = "WallClinging";

    float WallClingingSlowFactor = 0.6f;
    float RaycastVerticalOffset = 0;
    float WallClingingTolerance = 0.3f;

    void Initialization() override;
    void ProcessAbility() override;
    void OnDeath() override;
    void ResetAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    virtual void WallClinging();
    virtual engine::phys2d::RaycastHit2D TestForWall();
    virtual void EnterWallClinging();
    virtual void ExitWallClinging();
    virtual void ProcessExit();
    virtual void WallClingingLastFrame();

private:
    bool StartFeedbacksPlaying() const;

    engine::platformer::MovementStates _stateLastFrame = engine::platformer::MovementStates::Null;
    // The last wall ray's collider, kept as a handle: a hit's collider may be gone next frame.
    engine::Ref<engine::phys2d::Collider2D> _wallCastCollider;
    engine::Ref<engine::platformer::WallClingingOverride> _wallClingingOverride;
};
