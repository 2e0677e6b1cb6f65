#pragma once
// The framework's gravity ability: turns the character so that its down lies along gravity. Angles
// are degrees in (−180, 180], counter-clockwise, and equal the transform's z angle: a zone pulling
// down is 0, right 90, up 180, left −90. Entering a zone turns the character at once and then runs
// the transition, so the transition reads the new angle; outside zones the nearest gravity point in
// reach turns the character every main pass.

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/platformer/CharacterAbility.h"

#include <vector>

namespace engine::platformer {

class GravityPoint;
class GravityZone;

class CharacterGravity : public CharacterAbility {
public:
    bool SubjectToGravityZones = true;
    bool SubjectToGravityPoints = true;
    float DefaultGravityAngle = 0;
    float GravityAngle = 0;
    float PreviousGravityAngle = 0;
    Ref<GravityZone> CurrentGravityZone;
    bool ReverseHorizontalInputWhenUpsideDown = false;

    // The angle of a world gravity direction: 180 − its clockwise angle from world up, in (−180, 180].
    static float AngleOfDirection(Vector2 gravityDirection);
    static float NormalizeAngle(float degrees);

    void Initialization() override;
    void ProcessAbility() override;
    // Out of every zone and back to the default angle, silently (no transition). A character's
    // collider is off while it is dead or being reset, and the contact pass then tells only the
    // zone: without this a respawn inside the same zone would be taken for a zone already applied.
    // The character comes back in by the enter (or stay) of its next contact pass.
    void ResetAbility() override;
    void OnTriggerEnter2D(phys2d::Collider2D& other) override;
    void OnTriggerStay2D(phys2d::Collider2D& other) override;
    void OnTriggerExit2D(phys2d::Collider2D& other) override;
    void Configure(CharacterSettings& settings) override;

    virtual void SetGravityZone(GravityZone* zone);
    virtual void ExitGravityZone(GravityZone* zone);
    // Runs after the turn of a zone entry or exit, with the gravity direction in world space.
    virtual void Transition(bool entering, Vector2 gravityDirection);

    // Turns the character (its transform's z angle) to the angle at once.
    void SetGravityAngle(float degrees);
    bool InGravityPointRange() const { return inPointRange_; }
    // True while the input should be mirrored: asked for, and the character is upside down.
    bool ShouldReverseInput() const;

    void UpdateGravityPointsList();
    void ClearGravityPoints();
    const std::vector<Ref<GravityPoint>>& gravityPoints() const { return gravityPoints_; }

protected:
    GravityZone* ZoneOf(phys2d::Collider2D& other) const;
    // The nearest point within its reach, or null.
    GravityPoint* NearestGravityPoint() const;

    std::vector<Ref<GravityPoint>> gravityPoints_;
    bool inPointRange_ = false;
};

} // namespace engine::platformer
