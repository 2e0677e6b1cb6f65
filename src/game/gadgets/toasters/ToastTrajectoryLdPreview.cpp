/*
 * Computes one jump arc from the toast's own tuning and hands it, segment by segment, to a line
 * drawer on the same object. Start runs Init, which copies the toast's values and this object's
 * position, and then UpdatePoints, which turns them into samples through Arc. Arc leaves the
 * sampling to ToastTrajectoryProbe::JumpSamples. Until Init has found a toast, UpdatePoints does
 * nothing.
 */
#include "game/gadgets/toasters/ToastTrajectoryLdPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platformer/BodyController.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/abilities/FlipJumpPreviewLineDrawer.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/gadgets/toasters/ToastTrajectoryProbe.h"

#include <cmath>

std::vector<engine::Vector2> ToastTrajectoryLdPreview::Arc(const Params& p, engine::Vector2 start,
                                                           bool facingRight) {
    // jumpForce.y is used as a height: the speed that reaches it under plain gravity is sqrt(-2 *
    // gravity * height), so -30 and 4 give sqrt(240), about 15.5.
    const engine::Vector2 speed(facingRight ? p.jumpForce.x : -p.jumpForce.x,
                                std::sqrt(-2 * p.gravity * p.jumpForce.y));
    const float radians = p.gravityAngle * engine::Mathf::Deg2Rad;
    const engine::Vector2 u(speed.x * std::cos(radians) - speed.y * std::sin(radians),
                            speed.x * std::sin(radians) + speed.y * std::cos(radians));
    // JumpSamples needs a vertical speed and a rising gravity of the same sign, or the rise time
    // is negative and the arc empty. At 180° the speed becomes about -15.5 and the gravity -30,
    // which still gives a rise of 0.52 s.
    const float sign = p.gravityAngle > 90 || p.gravityAngle < -90 ? 1.0f : -1.0f;
    return ToastTrajectoryProbe::JumpSamples(start, u, sign * p.gravity / p.ascentMultiplier,
                                             sign * p.gravity * p.fallMultiplier, p.sampleTimePeriod,
                                             p.resolution);
}

void ToastTrajectoryLdPreview::Awake() {
    _lineDrawer = GetComponent<FlipJumpPreviewLineDrawer>();
}

void ToastTrajectoryLdPreview::Start() {
    Init();
    UpdatePoints();
}

void ToastTrajectoryLdPreview::Init() {
    if (isInit)
        return;
    auto* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    PlayerToast* toast = players ? players->playerToast() : nullptr;
    if (!toast)
        return;
    if (const ToastCharacterFlipJump* jump = toast->FlipJumpAbility())
        params.jumpForce = jump->JumpForce;
    if (const engine::platformer::BodyController* body = toast->controller()) {
        params.gravity = body->Parameters.Gravity;
        params.ascentMultiplier = body->Parameters.AscentMultiplier;
        params.fallMultiplier = body->Parameters.FallMultiplier;
    }
    if (const ZuriCharacterGravity* gravity = toast->characterGravity())
        params.gravityAngle = gravity->GravityAngle;
    // The start is read once, so later calls of UpdatePoints keep drawing from this place.
    const engine::Vector3 at = transform()->position();
    startPos = {at.x, at.y};
    isInit = true;
}

void ToastTrajectoryLdPreview::UpdatePoints() {
    if (!isInit)
        return;
    params.sampleTimePeriod = sampleTimePeriod;
    params.resolution = resolution;
    FlipJumpPreviewLineDrawer* drawer = _lineDrawer.Get();
    if (!drawer)
        return;
    engine::Vector2 previous = startPos;
    int index = 0;
    for (const engine::Vector2& sample : Arc(params, startPos, facingRight)) {
        drawer->SetPoint(index, {previous.x, previous.y, 0}, {sample.x, sample.y, 0},
                         {-startPos.x, -startPos.y, 0});
        previous = sample;
        ++index;
    }
    // An empty arc leaves index at 0, which clears the count of an earlier drawing.
    drawer->drawCount1 = index;
}
