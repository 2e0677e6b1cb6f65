/*
 * Runs the cat's journey through one tube as a loop of move, arrive and decide. OnEnterTube sets
 * the place and direction and enables the body, Update moves the follower, and the follower's end
 * listeners call TryExitTube. There the body is handed to a connector, starts a timed squeeze that
 * ends in OnExitTube, or reverses. exitTubeTween doubles as the state "squeezing out", so
 * cancelling or replacing it changes what isTryingToExitTube reports.
 */
#include "game/gadgets/tubes/TubeKitty.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/abilities/KittyCharacterEnterTube.h"
#include "game/gadgets/tubes/ConnectorEntrance.h"
#include "game/gadgets/tubes/TubeConnector.h"
#include "game/gadgets/tubes/TubeEntrance.h"
#include "game/gadgets/tubes/TubeKittyRenderer.h"
#include "game/services/VeInputManager.h"
#include "tween/TweenExt.h"

#include <array>
#include <cmath>

void TubeKitty::Awake() {
    positioner_ = GetComponentInChildren<engine::SplineFollower>();
    engine::SplineFollower* follower = positioner_.Get();
    if (!follower)
        return;
    // The body moves the follower itself, frame by frame.
    follower->follow = false;
    // Clamping holds the body at an end, which the squeeze relies on when it later tests for a
    // fraction of 1 or 0.
    follower->wrapMode = engine::SplineFollower::Wrap::Clamp;
    // The follower is this body's child and tells no one else (OnDestroy takes the listeners away
    // should the body go alone). `this` alone fits the listener's own buffer, so the copy the follower
    // tells an arrival from allocates nothing.
    const auto arrived = [this](double) {
        // OnEnterTube sets the percent before it enables the body, so an arrival reported from
        // there on a disabled body starts no exit.
        if (isActiveAndEnabled())
            TryExitTube();
    };
    follower->onEndReached.push_back(arrived);
    follower->onBeginningReached.push_back(arrived);
}

void TubeKitty::OnDestroy() {
    if (engine::SplineFollower* follower = positioner_.Get()) {
        follower->onEndReached.clear();
        follower->onBeginningReached.clear();
    }
}

void TubeKitty::OnEnable() {
    tubeConnector = nullptr;
}

void TubeKitty::OnDisable() {}

double TubeKitty::lerp() const {
    const engine::SplineFollower* follower = positioner_.Get();
    return follower ? follower->percent() : 0.0;
}

// A missing follower or path also counts as length 0, so callers treat it like a tube without
// length.
float TubeKitty::SplineLength() const {
    const engine::SplineFollower* follower = positioner_.Get();
    const engine::Spline* path = follower ? follower->spline.Get() : nullptr;
    return path ? path->CalculateLength() : 0.0f;
}

void TubeKitty::OnEnterTube(double entrancePosRatio, const TubeEntrance* through) {
    GameUtil::Dispatch(this, GameEvent::TubeKittyActive, this);
    engine::SplineFollower* follower = positioner_.Get();
    // The nearer end decides the direction: entering at 0 travels forward towards 1, entering at 1
    // travels backward towards 0.
    const bool forward = entrancePosRatio < 0.5;
    if (follower) {
        if (SplineLength() <= kMinLength) {
            // A path without length is travelled at once: the body stands at its far end, which is
            // the mouth it came in by.
            follower->SetPercent(forward ? 1.0 : 0.0);
            if (through)
                follower->transform()->SetPosition(through->transform()->position());
        } else {
            follower->SetPercent(entrancePosRatio);
        }
    }
    SetPositionerMovingForward(forward);
    autoMoveDirection = transform()->forward();
    SetEnabled(true);
    if (TubeKittyRenderer* drawing = tubeKittyRenderer.Get())
        drawing->Enable();
    // Set directly as well as by the tween, so the speed-up holds before the tween's first update.
    // The factor then falls from 1.6 to 1 within 0.2 seconds.
    animationSpeedModifier = enterSpeedUp;
    // The callback holds a Ref and checks it, because the body may be gone by the time the tween
    // runs.
    engine::Ref<TubeKitty> self(this);
    TweenExt::setTweenId(engine::TweenEngine::Get()
                             .Value(gameObject(), enterSpeedUp, 1.0f, kEnterRampSeconds)
                             .SetOnUpdate([self](float value) {
                                 if (TubeKitty* body = self.Get())
                                     body->animationSpeedModifier = value;
                             }),
                         speedModifyTween);
}

void TubeKitty::SetPositionerMovingForward(bool forward) {
    isMovingForward_ = forward;
    if (engine::SplineFollower* follower = positioner_.Get())
        follower->direction =
            forward ? engine::Spline::Direction::Forward : engine::Spline::Direction::Backward;
}

void TubeKitty::Update() {
    if (useManualInput)
        ManualInput();
    else
        AutoMovement();
}

void TubeKitty::ManualInput() {
    engine::SplineFollower* follower = positioner_.Get();
    if (!follower)
        return;
    // No movement can bring about an arrival here, so the exit is tried on each update; the guard
    // in TryExitTube keeps a running squeeze from being restarted.
    if (SplineLength() <= kMinLength) {
        TryExitTube();
        return;
    }
    const VeInputManager* input = VeInputManager::GetInstance();
    engine::Vector2 move = input ? input->PrimaryMovement : engine::Vector2();
    const float length = move.magnitude();
    // Only the direction of the input counts, not its strength. Input close to zero becomes a zero
    // vector, which avoids dividing by zero and leaves the body standing.
    move = length > kMinLength ? move / length : engine::Vector2();
    const engine::Vector3 facing = follower->transform()->forward();
    const float along = move.x * facing.x + move.y * facing.y;
    // Turning back needs a clear push against the facing: with dotTH at 0.2, an along of -0.5
    // reverses and -0.1 does not. A squeeze in progress is given up first, so that its delayed
    // call cannot take the body out.
    if (along < -dotTH) {
        if (isTryingToExitTube())
            CancelExitTube();
        Reverse();
    }
    // The distance uses the size of along, since the direction is already held by the follower.
    // Input across the tube gives 0, and input at 60 degrees to it gives half speed.
    follower->Move(animationSpeedModifier * moveSpeed * engine::Time::deltaTime() * std::fabs(along) *
                   KittyCharacterEnterTube::KittySpeedyModifier);
}

void TubeKitty::AutoMovement() {
    engine::SplineFollower* follower = positioner_.Get();
    if (!follower)
        return;
    if (SplineLength() <= kMinLength) {
        // Already at its end: the end step runs as it would on arrival.
        TryExitTube();
        return;
    }
    const engine::Vector3 facing = follower->transform()->forward();
    float turning = 1;
    if (autoMoveSlowDownOnTurn) {
        // autoMoveDirection trails behind the facing, and the dot product of the two slows the
        // body while they differ. On a straight stretch it is 1; just after a sharp bend of 60
        // degrees it is roughly 0.5 and climbs back as the trailing direction catches up.
        autoMoveDirection =
            engine::Vector3::Lerp(autoMoveDirection, facing, engine::Time::deltaTime() * autoMoveTurnSpeed)
                .normalized();
        turning = engine::Vector3::Dot(facing.normalized(), autoMoveDirection.normalized());
    } else {
        // Kept up to date even without slowing, so that switching the option on later starts from
        // the current facing.
        autoMoveDirection = facing;
    }
    follower->Move(std::fabs(turning) * moveSpeed * engine::Time::deltaTime() * animationSpeedModifier *
                   KittyCharacterEnterTube::KittySpeedyModifier);
}

void TubeKitty::CancelExitTube() {
    // The delayed call goes first, so it cannot reach OnExitTube after the mouth has been let go.
    exitTubeTween.Cancel();
    if (TubeEntrance* mouth = exitEntrance.Get())
        mouth->ResetScale();
    exitEntrance = nullptr;
    // A squeeze given up leaves the drawing following the body again rather than collapsing.
    if (TubeKittyRenderer* drawing = tubeKittyRenderer.Get())
        drawing->CancelShrink();
}

// Both results are cleared first, so a failed search leaves nothing from an earlier end. At most
// 16 colliders are looked at, and if several match, the last one wins.
void TubeKitty::FindExit() {
    exitEntrance = nullptr;
    tubeConnector = nullptr;
    const engine::SplineFollower* follower = positioner_.Get();
    if (!follower)
        return;
    const engine::Vector3 at = follower->transform()->position();
    std::array<engine::phys2d::Collider2D*, 16> hits{};
    const int count = engine::phys2d::Physics2D::OverlapCircle(
        {at.x, at.y}, kExitSearchRadius, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Tube), hits);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* object = hits[static_cast<size_t>(i)]->gameObject();
        if (auto* mouth = object->GetComponent<TubeEntrance>()) {
            // Mouths of neighbouring tubes can lie within the radius too; comparing splines picks
            // out this tube's own.
            if (mouth->spline() == follower->spline.Get())
                exitEntrance = mouth;
        } else if (auto* connectorMouth = object->GetComponent<ConnectorEntrance>()) {
            if (TubeConnector* connector = connectorMouth->tubeConnector.Get())
                tubeConnector = connector;
        }
    }
}

void TubeKitty::TryExitTube() {
    // The exit is tried again on every update in a tube without length, and a second squeeze must
    // not start over a running one.
    if (isTryingToExitTube())
        return;
    FindExit();
    TubeEntrance* mouth = exitEntrance.Get();
    if (!mouth) {
        engine::Log::Info(kNoEntranceLog);
        Reverse();
        return;
    }
    // A connector takes precedence over the open exit, so the obstacle test further down is
    // skipped when one is found.
    if (TubeConnector* connector = tubeConnector.Get()) {
        // The way from the connector towards this tube.
        const Direction towardsTube = DirectionExtention::GetOpposite(mouth->exitDirection());
        // The connector must have an opening on this side and must be standing still. For a mouth
        // that exits to the right, the connector is asked about its left side.
        if (!connector->GetHaveDirection(towardsTube) || !connector->IsStatic()) {
            Reverse();
            return;
        }
        connector->EnterFromTube(towardsTube);
        // The connector has the cat from here on, so the body stops at once and only its drawing
        // lives on for squeezeOutTime to finish shrinking.
        exitEntrance = nullptr;
        SetEnabled(false);
        TubeKittyRenderer* drawing = tubeKittyRenderer.Get();
        if (drawing)
            drawing->Shrink();
        engine::Ref<TubeKittyRenderer> vanishing(drawing);
        TweenExt::setTweenId(engine::TweenEngine::Get().DelayedCall(gameObject(), squeezeOutTime,
                                                                    [vanishing] {
                                                                        if (TubeKittyRenderer* live =
                                                                                vanishing.Get())
                                                                            live->Disable();
                                                                    }),
                             exitTubeTween);
        return;
    }
    // Tested before any visible change, so a blocked mouth turns the body round without swelling.
    if (mouth->TestForObstacle()) {
        Reverse();
        return;
    }
    mouth->ScaleUp(squeezeOutTime);
    if (TubeKittyRenderer* drawing = tubeKittyRenderer.Get())
        drawing->Shrink();
    engine::Ref<TubeKitty> self(this);
    TweenExt::setTweenId(
        engine::TweenEngine::Get().DelayedCall(gameObject(), squeezeOutTime,
                                               [self] {
                                                   TubeKitty* body = self.Get();
                                                   if (!body)
                                                       return;
                                                   // The direction may have changed during the wait, so
                                                   // the body leaves only if it still stands at the end
                                                   // it is heading for: at 1 moving forward or at 0
                                                   // moving backward.
                                                   const double at = body->lerp();
                                                   if ((at >= 1 && body->isMovingForward()) ||
                                                       (at <= 0 && !body->isMovingForward()))
                                                       body->OnExitTube();
                                               }),
        exitTubeTween);
}

void TubeKitty::OnExitTube() {
    TubeEntrance* mouth = exitEntrance.Get();
    if (!mouth)
        return;
    TubeKittyRenderer* drawing = tubeKittyRenderer.Get();
    // Tested a second time because something may have moved in front of the mouth during the
    // squeeze. The body then reverses and stays enabled, with its drawing restored.
    if (mouth->TestForObstacle()) {
        if (drawing)
            drawing->CancelShrink();
        Reverse();
        mouth->ResetScale();
    } else {
        mouth->ResetScale();
        // The body is switched off before the event goes out, so listeners find it already
        // inactive.
        SetEnabled(false);
        if (drawing)
            drawing->Disable();
        GameUtil::Dispatch(this, GameEvent::ExitTubeEntrance, static_cast<KittyEntrance*>(mouth));
    }
    exitEntrance = nullptr;
}

// Stops the journey from outside: no exit event is sent, and both tweens are cancelled so that no
// delayed call acts on the stopped body.
void TubeKitty::Disable() {
    tubeConnector = nullptr;
    SetEnabled(false);
    exitTubeTween.Cancel();
    speedModifyTween.Cancel();
}
