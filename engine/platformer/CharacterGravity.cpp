/*
 * Keeps the character's rotation matched to gravity, from zones it touches or points it is near.
 * Trigger callbacks decide which zone holds the character in CurrentGravityZone, and while one is
 * held ProcessAbility leaves points alone. Without a zone, each authorised pass looks for the
 * nearest point in reach and turns towards it. Every turn goes through SetGravityAngle, so the
 * stored angle and the transform's z angle change together. Initialization gathers the points that
 * the passes later search.
 */
#include "engine/platformer/CharacterGravity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/GravityPoint.h"
#include "engine/platformer/GravityZone.h"

#include <cmath>

namespace engine::platformer {

// fmod leaves a value strictly between −360 and 360, so one correction is enough: 270 becomes −90
// and −270 becomes 90. The lower bound is excluded, so −180 becomes 180 and upside down has one
// single value.
float CharacterGravity::NormalizeAngle(float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    if (angle <= -180.0f)
        angle += 360.0f;
    else if (angle > 180.0f)
        angle -= 360.0f;
    return angle;
}

// Down (0, −1) is 180 clockwise and gives 0; left (−1, 0) comes out of atan2 as −90, is lifted to
// 270 and gives −90. A zero vector reads as up, 180, so a caller that can meet one has to check
// first.
float CharacterGravity::AngleOfDirection(Vector2 gravityDirection) {
    // Clockwise from world up: atan2 of (x, y).
    float clockwise = std::atan2(gravityDirection.x, gravityDirection.y) * (180.0f / float(M_PI));
    if (clockwise < 0)
        clockwise += 360.0f;
    // Snapped to a thousandth of a degree, so a zone turned by exactly 90° reads 90, not 90.00001.
    const float angle = std::nearbyint((180.0f - clockwise) * 1000.0f) / 1000.0f;
    return NormalizeAngle(angle);
}

void CharacterGravity::Initialization() {
    CharacterAbility::Initialization();
    UpdateGravityPointsList();
}

void CharacterGravity::SetGravityAngle(float degrees) {
    GravityAngle = NormalizeAngle(degrees);
    // Without a character the ability turns its own transform. The x and y angles are kept.
    Transform* target = character() ? character()->transform() : transform();
    Vector3 euler = target->eulerAngles();
    target->SetEulerAngles(Vector3(euler.x, euler.y, GravityAngle));
}

// Exactly 90 to either side does not mirror yet; 135 or −135 does.
bool CharacterGravity::ShouldReverseInput() const {
    return ReverseHorizontalInputWhenUpsideDown && std::fabs(GravityAngle) > 90.0f;
}

GravityZone* CharacterGravity::ZoneOf(phys2d::Collider2D& other) const {
    if (other.removed())
        return nullptr;
    return other.gameObject()->GetComponent<GravityZone>();
}

// With overlapping zones the latest one entered takes over. Comparing with the current zone keeps
// a repeated contact from running the transition again.
void CharacterGravity::OnTriggerEnter2D(phys2d::Collider2D& other) {
    if (!AbilityPermitted || !SubjectToGravityZones)
        return;
    if (GravityZone* zone = ZoneOf(other);
        zone && zone->isActiveAndEnabled() && CurrentGravityZone.Get() != zone)
        SetGravityZone(zone);
}

void CharacterGravity::OnTriggerStay2D(phys2d::Collider2D& other) {
    // A zone the character was already inside when it woke is entered on its first contact frame.
    if (CurrentGravityZone)
        return;
    OnTriggerEnter2D(other);
}

// Only leaving the current zone counts: in an overlap, leaving the older zone changes nothing.
// AbilityPermitted is not asked, so a held zone is let go even when the ability was switched off
// meanwhile.
void CharacterGravity::OnTriggerExit2D(phys2d::Collider2D& other) {
    if (!SubjectToGravityZones)
        return;
    GravityZone* zone = other.removed() ? nullptr : ZoneOf(other);
    if (zone && CurrentGravityZone.Get() == zone)
        ExitGravityZone(zone);
}

void CharacterGravity::SetGravityZone(GravityZone* zone) {
    if (!zone)
        return;
    CurrentGravityZone = zone;
    const Vector2 direction = zone->GravityDirection();
    SetGravityAngle(AngleOfDirection(direction));
    Transition(true, direction);
}

void CharacterGravity::ExitGravityZone(GravityZone* zone) {
    // Cleared before the turn, so the next stay contact with another zone can take the character
    // over.
    CurrentGravityZone = nullptr;
    GravityPoint* point = SubjectToGravityPoints ? NearestGravityPoint() : nullptr;
    if (point) {
        const Vector2 toPoint = Vector2(point->transform()->position()) - Vector2(transform()->position());
        SetGravityAngle(AngleOfDirection(toPoint));
    } else {
        SetGravityAngle(DefaultGravityAngle);
    }
    if (zone)
        Transition(false, zone->GravityDirection());
}

void CharacterGravity::Transition(bool entering, Vector2 gravityDirection) {
    PreviousGravityAngle = entering ? AngleOfDirection(gravityDirection) : DefaultGravityAngle;
}

void CharacterGravity::ResetAbility() {
    CurrentGravityZone = nullptr;
    PreviousGravityAngle = DefaultGravityAngle;
    SetGravityAngle(DefaultGravityAngle);
}

void CharacterGravity::ProcessAbility() {
    // Reset before the early return, so InGravityPointRange answers false while a zone holds the
    // character or the ability is not authorised.
    inPointRange_ = false;
    if (!AbilityAuthorized() || !SubjectToGravityPoints || CurrentGravityZone)
        return;
    if (GravityPoint* point = NearestGravityPoint()) {
        inPointRange_ = true;
        const Vector2 toPoint = Vector2(point->transform()->position()) - Vector2(transform()->position());
        // Standing exactly on the point gives no direction, so the last angle stays.
        if (toPoint.sqrMagnitude() > 0)
            SetGravityAngle(AngleOfDirection(toPoint));
    }
}

// Each point is measured against its own reach before distances are compared: a point 3 away with
// reach 2 loses to one 5 away with reach 6. At equal distance the earlier one in the list wins.
GravityPoint* CharacterGravity::NearestGravityPoint() const {
    GravityPoint* nearest = nullptr;
    float best = 0;
    const Vector2 here(transform()->position());
    for (const Ref<GravityPoint>& ref : gravityPoints_) {
        GravityPoint* point = ref.Get();
        if (!point || !point->isActiveAndEnabled())
            continue;
        const float distance = Vector2::Distance(here, Vector2(point->transform()->position()));
        if (distance <= point->DistanceOfEffect && (!nearest || distance < best)) {
            nearest = point;
            best = distance;
        }
    }
    return nearest;
}

// The list is a snapshot of the points enabled now. Those disabled or gone later are skipped by
// the search.
void CharacterGravity::UpdateGravityPointsList() {
    gravityPoints_.clear();
    GravityPoint::CollectEnabled(gravityPoints_);
}

void CharacterGravity::ClearGravityPoints() {
    gravityPoints_.clear();
}

void CharacterGravity::Configure(CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("SubjectToGravityZones", SubjectToGravityZones);
    settings.Read("SubjectToGravityPoints", SubjectToGravityPoints);
    settings.Read("DefaultGravityAngle", DefaultGravityAngle);
    // Sets the stored number only; the transform follows at the next SetGravityAngle.
    GravityAngle = DefaultGravityAngle;
    settings.Read("ReverseHorizontalInputWhenUpsideDown", ReverseHorizontalInputWhenUpsideDown);
}

} // namespace engine::platformer
