/*
 * Turns contact with a paddle into a push on the cat's body. Each frame ProcessAbility tests the
 * side contacts, then the ceiling contact in the air or the floor contact on the ground. MayFire
 * gates each hit and Fire stamps the one trigger time that they share. Floor hits go on to
 * BounceUp, which remembers a paddle and a target height so that repeated bounces aim for the same
 * apex.
 */
#include "game/characters/abilities/KittyCharacterBounce.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/abilities/AbilitySettings.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSFX.h"

#include <algorithm>
#include <cmath>
#include <limits>

void KittyCharacterBounce::Initialization() {
    CharacterAbility::Initialization();
    cat_ = dynamic_cast<PlayerZuri*>(character());
}

// Under flipped gravity the direction is reversed before the paddle is asked, so LEFT is checked
// as RIGHT and DOWN as UP. Without a cat or a gravity component it passes unchanged.
Direction KittyCharacterBounce::Side(Direction direction) const {
    const ZuriCharacterGravity* gravity = cat_ ? cat_->characterGravity() : nullptr;
    return gravity && gravity->IsFlipped ? DirectionExtention::GetOpposite(direction) : direction;
}

// The interval is shared by all paddles and directions. A side hit also holds back a floor hit for
// 0.2 s, even one later in the same frame, and the very low start value of triggerTime_ lets the
// first hit through.
bool KittyCharacterBounce::MayFire(ButterPaddle* paddle, Direction direction) const {
    const KittyController* body = cat_ ? cat_->kittyController() : nullptr;
    return paddle && body && engine::Time::time() - triggerTime_ > kTriggerInterval &&
           paddle->CanTrigger(body->transform(), Side(direction));
}

void KittyCharacterBounce::Fire(ButterPaddle& paddle) {
    paddle.Trigger();
    triggerTime_ = engine::Time::time();
}

void KittyCharacterBounce::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    PlayerZuri* cat = cat_.Get();
    PlayerZuriState* state = cat ? cat->ZuriState() : nullptr;
    KittyController* body = cat ? cat->kittyController() : nullptr;
    if (!state || !body || !AbilityAuthorized())
        return;
    const engine::Vector2 lastSpeed = state->ControllerSpeedLastFrame;
    // Exactly 0 counts as moving right, so the push goes left.
    const auto Against = [](float speed, float magnitude) { return speed >= 0 ? -magnitude : magnitude; };

    ButterPaddle* paddle = nullptr;
    // A left contact hides a right one for this frame, even when the left paddle may not fire.
    if (state->TestForPaddleL(paddle)) {
        if (MayFire(paddle, Direction::LEFT)) {
            Fire(*paddle);
            // With the default minimum of 200, a speed of 350 gives a push of -350, and a speed of
            // -50 gives 200.
            body->SetHorizontalForce(
                Against(lastSpeed.x, std::max(std::fabs(lastSpeed.x), bounceHorizonMinSpeed)));
        }
    } else if (state->TestForPaddleR(paddle) && MayFire(paddle, Direction::RIGHT)) {
        Fire(*paddle);
        body->SetHorizontalForce(
            Against(lastSpeed.x, std::max(std::fabs(lastSpeed.x), bounceHorizonMinSpeed)));
    }

    if (!body->State.IsGrounded()) {
        if (state->TestForPaddleAbove(paddle)) {
            if (MayFire(paddle, Direction::UP)) {
                Fire(*paddle);
                body->SetVerticalForce(
                    Against(lastSpeed.y, std::max(std::fabs(lastSpeed.y), bounceDownMinSpeed)));
            }
            // A ceiling contact ends the step even when the paddle did not fire, so a climb that
            // starts in this frame is not looked at.
            return;
        }
        if (state->EnterWallClimbingThisFrame)
            ResetHighestPaddle();
        return;
    }
    if (state->TestForPaddleGround(paddle)) {
        if (MayFire(paddle, Direction::DOWN)) {
            Fire(*paddle);
            BounceUp(*paddle);
        }
        // Returning here while the interval still runs keeps the series alive; falling through
        // would forget its apex.
        return;
    }
    ResetHighestPaddle();
}

void KittyCharacterBounce::BounceUp(ButterPaddle& paddle) {
    PlayerZuri& cat = *cat_;
    KittyController& body = *cat.kittyController();
    const engine::Vector3 paddlePos = paddle.transform()->position();
    if (paddle.forceResetHeight) {
        upPaddleHighest_ = &paddle;
        upPaddleHighestPos_ = paddlePos;
        ForceResetHeight(paddle.bounceFactor);
    } else if (!upPaddleHighest_ || paddlePos.y > upPaddleHighestPos_.y) {
        // Only the first or a higher paddle sets a new target. Lower ones reuse highestPosV_, so
        // the estimate does not drift from bounce to bounce.
        upPaddleHighest_ = &paddle;
        upPaddleHighestPos_ = paddlePos;
        RecalculateHeight(paddle.bounceFactor);
    }
    const float catY = cat.transform()->position().y;
    // This is the launch speed v = sqrt(2 * g * height), and it needs a negative Gravity to be
    // real for a target above the cat. With gravity -30, multiplier 1 and a target 13 above, it is
    // sqrt(780), about 27.9.
    const float force =
        std::sqrt(body.Parameters.Gravity * body.Parameters.AscentMultiplier * 2 * -(highestPosV_ - catY));
    // A target below the cat has no real speed.
    if (!std::isnan(force))
        body.SetVerticalForce(force);
    if (paddle.shouldPlaySFX && cat.sfx)
        VeskSFXUtil::PlaySFX(&cat, cat.sfx->kittyButterPaddleBounce);
}

void KittyCharacterBounce::ForceResetHeight(float factor) {
    highestPosV_ = cat_->transform()->position().y + (bounceUpMinHeight + bounceUpExtraHeight) * factor;
}

void KittyCharacterBounce::RecalculateHeight(float factor) {
    PlayerZuri& cat = *cat_;
    const KittyController& body = *cat.kittyController();
    const float v = cat.ZuriState()->ControllerSpeedLastFrame.y;
    if (std::fabs(v) < std::numeric_limits<float>::epsilon()) {
        ForceResetHeight(factor);
        return;
    }
    const float dt = body.DeltaTime;
    // With negative gravity h comes out as minus the fall height. For v = -30, gravity -30,
    // multiplier 1 and dt 0.01 it is -15 - 0.3 = -15.3, so with factor 1 and the default extra the
    // target lies 18.3 above the cat.
    const float h = v * v / (body.Parameters.Gravity * body.Parameters.FallMultiplier * 2) +
                    v * dt * (dt > targetFrameTime ? 1.8f : 1.0f);
    // A short fall is raised to the minimum: with the defaults and factor 1, an h of -6 leads to a
    // target 13 above the cat, not 9.
    if (std::fabs(h) < bounceUpMinHeight) {
        ForceResetHeight(factor);
        return;
    }
    highestPosV_ = cat.transform()->position().y - (h - bounceUpExtraHeight) * factor;
}

void KittyCharacterBounce::ResetHighestPaddle() {
    // highestPosV_ keeps its old value, but the next floor bounce replaces it because no paddle is
    // remembered.
    upPaddleHighest_ = nullptr;
}

void KittyCharacterBounce::ResetAbility() {
    ResetHighestPaddle();
}

void KittyCharacterBounce::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    ability_settings::ReadNonNegative(settings, {{"bounceUpExtraHeight", &bounceUpExtraHeight},
                                                 {"bounceUpMinHeight", &bounceUpMinHeight},
                                                 {"bounceHorizonMinSpeed", &bounceHorizonMinSpeed},
                                                 {"bounceDownMinSpeed", &bounceDownMinSpeed},
                                                 {"targetFrameTime", &targetFrameTime}});
}

ButterPaddle* KittyCharacterBounce::upPaddleHighest() const {
    return upPaddleHighest_.Get();
}
