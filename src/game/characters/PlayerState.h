#pragma once
// The per-frame state record of a player character, its shared blackboard for one frame. Its early
// pass (before the abilities' early passes) clears the one-frame flags and derives edge flags from
// the contacts; abilities set flags during their passes; its late pass (before the abilities' late
// passes) latches what the next frame compares against. It also carries the ray tests against walls,
// ground, ceiling and props, the speed-launch direction and a timed gravity freeze.

#include "Drumel.Common/Direction.h"
#include "engine/core/Object.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platformer/BodyController.h"

#include <string_view>

class ZuriBodyController;
class ZuriCharacter;
class ZuriCharacterGravity;

class PlayerState {
public:
    explicit PlayerState(ZuriCharacter& character) { Init(character); }
    virtual ~PlayerState() = default;
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;

    float RaycastVerticalOffset = 0;
    float WallClingingTolerance = 0.3f;
    Direction SpeedLaunchDirection = Direction::None;
    Direction SpeedLaunchWorldDirection = Direction::None;
    bool GravityFlippedThisFrame = false;
    static constexpr int FREEZE_TASK = 0;

    virtual void EarlyProcess() { _processTestWallThisFrame = false; }
    virtual void LateProcess() {}
    virtual void ProcessWhenGravityFlipped();

    void Init(ZuriCharacter& character);

    engine::phys2d::RaycastHit2D TestForGround();
    engine::phys2d::RaycastHit2D TestForCeiling();
    engine::phys2d::RaycastHit2D TestForWallStraightL();
    engine::phys2d::RaycastHit2D TestForWallStraightR();
    // The diagonal ray (out and down) cast once per frame; later calls in the frame answer the same
    // hit, whatever side they ask for.
    engine::phys2d::RaycastHit2D TestForWall(bool right);
    engine::phys2d::RaycastHit2D TestForWall();
    engine::phys2d::RaycastHit2D TestForWallOpposite();
    engine::phys2d::RaycastHit2D TestForWallHarder(bool right);
    engine::phys2d::RaycastHit2D TestForPropBelow();
    engine::phys2d::RaycastHit2D TestForPropAbove();
    engine::phys2d::RaycastHit2D TestForPropStraightL();
    engine::phys2d::RaycastHit2D TestForPropStraightR();

    static bool GetColliding(const engine::phys2d::RaycastHit2D& hit, std::string_view tag);
    void SetSpeedLaunchDirection(Direction direction);
    // Gravity off now and back on after the seconds of game time; a newer call or a cancel ends the
    // wait and leaves gravity off.
    void FreezeForAWhile(float seconds);
    void CancelFreezeToken();

    ZuriCharacter& character() const { return *_character; }
    const engine::phys2d::RaycastHit2D& wallCastHit() const { return _wallCastHit; }
    const engine::phys2d::RaycastHit2D& groundCastHit() const { return _groundCastHit; }
    const engine::phys2d::RaycastHit2D& ceilingCastHit() const { return _ceilingCastHit; }

protected:
    // Solid: the saved platform mask without the one-way layers.
    engine::LayerMask SolidMask() const;
    engine::phys2d::RaycastHit2D Ray(engine::Vector2 origin, engine::Vector2 direction, float length,
                                     engine::LayerMask mask) const;
    engine::Vector2 Center() const;
    engine::Vector2 Up() const;
    engine::Vector2 Right() const;
    static Direction Opposite(Direction direction);

    // The record lives inside its character and dies with it; the character's controller, gravity
    // ability and transform live as long as the character's object.
    ZuriCharacter* _character = nullptr;
    engine::Ref<ZuriBodyController> _controller;
    engine::platformer::BodyControllerState* _state = nullptr;
    engine::Ref<ZuriCharacterGravity> _gravity;
    bool _processTestWallThisFrame = false;
    engine::phys2d::RaycastHit2D _ceilingCastHit;
    engine::phys2d::RaycastHit2D _groundCastHit;
    engine::phys2d::RaycastHit2D _wallCastHit;
    engine::phys2d::RaycastHit2D _wallCastHitStraightL;
    engine::phys2d::RaycastHit2D _wallCastHitStraightR;
};
