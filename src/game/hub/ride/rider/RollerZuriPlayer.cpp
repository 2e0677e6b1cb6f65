/*
 * Runs the ride as a state switch in `Update`, fed by buttons and overlap tests, with game events
 * bringing in what happens elsewhere. The tests around the cat pick the next state and pose, then
 * hand the motion to the presentation, which calls back at its end to settle the pose flags. A
 * fall is a chain of events: game over stops the ride, a delayed blackout follows, and the
 * blackout's end restores the checkpoint. The queries share one buffer, so the colliders of one
 * must be used before the next overwrites them.
 */
#include "game/hub/ride/rider/RollerZuriPlayer.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/Flicker.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/physics3d/Physics.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/hub/ride/RollerAwards.h"
#include "game/hub/ride/course/RollerBooster.h"
#include "game/hub/ride/course/RollerBoosterEnd.h"
#include "game/hub/ride/course/RollerCamManager.h"
#include "game/hub/ride/course/RollerCamTrigger.h"
#include "game/hub/ride/course/RollerCheckPointTrigger.h"
#include "game/hub/ride/course/RollerEnding.h"
#include "game/hub/ride/course/RollerPaddle.h"
#include "game/hub/ride/course/RollerPathBreak.h"
#include "game/hub/ride/course/RollerTutorialTrigger.h"
#include "game/hub/ride/rider/RollerSFX.h"
#include "game/hub/ride/rider/RollerZuriAnimation.h"
#include "game/services/GameProgress.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSoundManager.h"
#include "game/ui/touch/TouchControllerHandler.h"
#include "tween/TweenExt.h"

#include <fmt/format.h>

using engine::phys3d::Collider;

// The table binds member functions rather than an object, so one static table, built on the first
// call, serves every rider.
const engine::ListenerTable& RollerZuriPlayer::Listeners() const {
    using P = RollerZuriPlayer;
    static const engine::ListenerTable table{
        engine::On<&P::OnMiniGameStart>("OnMiniGameStart", {GameEvent::MiniGameStart}),
        engine::On<&P::OnMiniGameGameOver>("OnMiniGameGameOver", {GameEvent::MiniGameGameOver}),
        engine::On<&P::OnBlankOutShowEnd>("OnBlankOutShowEnd", {GameEvent::BlankOutShowEnd}),
        engine::On<&P::OnRollerIntroEnd>("OnRollerIntroEnd", {GameEvent::RollerIntroEnd}),
        engine::On<&P::OnRollerBoosterLaunch>("OnRollerBoosterLaunch", {GameEvent::RollerBoosterLaunch}),
        engine::On<&P::OnRollerPathTransitionEnd>("OnRollerPathTransitionEnd",
                                                  {GameEvent::RollerPathTransitionEnd}),
        engine::On<&P::OnSkipLevel>("OnSkipLevel", {GameEvent::SkipLevel}),
    };
    return table;
}

// State changes go through here so that the trace shows them; setting the state already held
// writes another line.
void RollerZuriPlayer::SetState(RollerGameState state) {
    gameState = state;
    engine::PlayTrace::Write("ride",
                             fmt::format("state {}", EnumInfoOf(state).NameOf(static_cast<int32_t>(state))));
}

// Sets the three flags together, so a new pose cannot leave the old one standing. Each caller
// passes exactly one true.
void RollerZuriPlayer::SetPose(bool surfing, bool jumping, bool floating) {
    isSurfing = surfing;
    isJumping = jumping;
    isFloating = floating;
}

void RollerZuriPlayer::Start() {
    input = ZuriInputManager::GetInstance();
    // The camera number is kept across scenes; a checkpoint met before this ride's first camera
    // event must not store the last ride's.
    RollerCamManager::ActiveIndex = 1;
    // The starting place serves as the first checkpoint, so a fall before any trigger returns
    // here. Stopping must come before `MiniGameStart` below, which starts the follower again.
    if (engine::SplineFollower* follower = splineFollower.Get()) {
        checkPointPercent = follower->percent();
        checkPointTrack = follower->spline;
        follower->StopFollowing();
    }
    SetState(RollerGameState::None);
    // With the intro the follower already moves, but the state stays None, so `Update` reads no
    // button and tests nothing until the intro's end. Without it the state is InGame at once, and
    // `isGameStart` holds `Update` back until the start event.
    if (playIntroOnAwake) {
        MiniGameStart();
        if (RollerZuriAnimation* animation = zuriAnimation.Get())
            animation->PlayIntro();
        ZuriSoundManager::PlayRollerBGM();
    } else {
        SetState(RollerGameState::InGame);
    }
    GameUtil::Dispatch(this, GameEvent::SetTouchControlScheme,
                       static_cast<int>(TouchControllerScheme::HideAll));
}

// Puts the rider on its board with the toast in hand and sets the follower moving. The collected
// count lives outside the rider, so it has to be cleared for each ride.
void RollerZuriPlayer::MiniGameStart() {
    isGameStart = true;
    isSurfing = true;
    isAssembled = true;
    if (engine::SplineFollower* follower = splineFollower.Get()) {
        follower->SetSpeed(normalSpeed);
        follower->StartFollowing();
    }
    RollerAwards::Collected = 0;
    engine::PlayTrace::Write("ride", "collected 0");
}

void RollerZuriPlayer::OnMiniGameStart() {
    // With the intro, `Start` has already run `MiniGameStart`; a second run would set the count
    // and the speed back.
    if (playIntroOnAwake)
        return;
    MiniGameStart();
    // Without the fall-in nothing has put the rider on its board yet: the spray starts here.
    if (RollerZuriAnimation* animation = zuriAnimation.Get()) {
        animation->PlaySpeedLines(true);
        animation->PlaySurfPose();
    }
    GameUtil::Dispatch(this, GameEvent::MiniGameCheckTouchControl);
    GameUtil::Dispatch(this, GameEvent::SetTouchControlScheme,
                       static_cast<int>(TouchControllerScheme::Roller));
}

void RollerZuriPlayer::Update() {
    if (!isGameStart)
        return;
    // Cleared before the tests, so the first frame at or past the deadline can already take a hit.
    if (isImmute && engine::Time::time() >= immuneUntil_)
        isImmute = false;
    const ZuriInputManager* buttons = input.Get();
    const bool jump = buttons && buttons->IsJumpButtonDown();
    RollerZuriAnimation* animation = zuriAnimation.Get();
    switch (gameState) {
    // With both buttons down in one frame the jump goes first, so the throw finds `isSurfing`
    // false and takes the airborne variant. Once the toast is thrown, neither button acts until it
    // is back.
    case RollerGameState::InGame:
        if (jump && isAssembled)
            Jump();
        if (buttons && buttons->IsDisassembleButtonDown() && isAssembled)
            Disassemble();
        TestObstacles();
        // Damage can bring on the game over, and then the rest of the frame must not collect items
        // or fire triggers.
        if (isGameOver)
            return;
        TestCollectables();
        TestWideTriggers();
        if (!isGameOver)
            TestNarrowTriggers();
        break;
    // Triggers stay live here because a launched rider gets back to InGame by meeting a booster
    // end; buttons, obstacles and collectables are ignored.
    case RollerGameState::PathTransition:
        TestWideTriggers();
        if (!isGameOver)
            TestNarrowTriggers();
        break;
    case RollerGameState::InBooster:
        if (jump && animation)
            animation->BoosterAdd();
        break;
    case RollerGameState::InEnding:
        if (jump) {
            if (animation) {
                animation->AntiGravitySpin();
                animation->StretchFOV();
                animation->ExpandWormHole();
            }
            ScreenShake::MediumShake();
        }
        break;
    // None and the ending's first jump land here: presses do nothing until `EnterEndingState`.
    default:
        break;
    }
}

// The pose is set before the motion starts, so the end callbacks can tell whether their motion
// still counts: a press in mid-jump clears `isJumping`, and a late `OnJumpComplete` then changes
// nothing.
void RollerZuriPlayer::Jump() {
    RollerZuriAnimation* animation = zuriAnimation.Get();
    if (isSurfing) {
        SetPose(false, true, false);
        if (animation)
            animation->JumpTween();
    } else {
        // From a jump or a float: floating, the float starting again each press.
        SetPose(false, false, true);
        if (animation) {
            animation->FloatTween();
            animation->PlayFloat();
        }
    }
    VeskVibration::Light(PlayerType::ZURI);
}

// Clearing `isAssembled` blocks further jumps and throws and adds the toast's own box to the
// obstacle test, until `OnToastFallComplete`.
void RollerZuriPlayer::Disassemble() {
    isAssembled = false;
    if (RollerZuriAnimation* animation = zuriAnimation.Get()) {
        if (isSurfing)
            animation->DisassembleOnSurfing();
        else
            animation->DisassembleOnFloating();
    }
    VeskVibration::Light(PlayerType::ZURI);
    GameUtil::Dispatch(this, GameEvent::RollerZuriDisassemble);
}

// The box's centre is added as it is, without the cat's rotation or scale, in line with the
// unrotated box of `OverlapBox`. A missing part counts as zero.
engine::Vector3 RollerZuriPlayer::CatCentre() const {
    const engine::Transform* at = zuriTF.Get();
    const engine::phys3d::BoxCollider* box = zuriCollider.Get();
    return (at ? at->position() : engine::Vector3::zero()) + (box ? box->center : engine::Vector3::zero());
}

// The box's full width, used by the sphere tests as a radius: a box 1 wide reaches 1 from its
// centre, twice its own half width. Without a box it is 0.
float RollerZuriPlayer::CatSize() const {
    const engine::phys3d::BoxCollider* box = zuriCollider.Get();
    return box ? box->size.x : 0.0f;
}

// Returns how many colliders were put into the buffer, 0 when a body is not bound. The query takes
// half extents, so a size of 1 x 2 x 1 goes in as 0.5 x 1 x 0.5, and the box stays aligned to the
// world's axes however the rider tilts.
int RollerZuriPlayer::OverlapBox(const engine::Transform* at, const engine::phys3d::BoxCollider* size,
                                 engine::LayerMask mask) {
    if (!at || !size)
        return 0;
    return engine::phys3d::Physics::OverlapBox(at->position() + size->center, size->size * 0.5f,
                                               engine::Quaternion::identity(), mask, overlapColliders_);
}

int RollerZuriPlayer::OverlapSphere(float radius, engine::LayerMask mask) {
    return engine::phys3d::Physics::OverlapSphere(CatCentre(), radius, mask, overlapColliders_);
}

// Obstacles are not disabled when hit, so the immunity alone keeps one the rider is still inside
// from hurting it on each frame.
void RollerZuriPlayer::TestObstacles() {
    if (isImmute)
        return;
    // Both bodies are tested against the immunity of the frame's start: both can hit at once.
    if (OverlapBox(zuriTF.Get(), zuriCollider.Get(), obstacleLayer) > 0)
        TakeDamage();
    if (!isAssembled && OverlapBox(toastTF.Get(), toastCollider.Get(), obstacleLayer) > 0)
        TakeDamage();
}

void RollerZuriPlayer::TestCollectables() {
    const int count = OverlapSphere(CatSize(), collectLayer);
    for (int i = 0; i < count; ++i)
        Collect(*overlapColliders_[static_cast<size_t>(i)]);
}

// The collider goes off first, or the next frame would count the item again while it is still
// rising.
void RollerZuriPlayer::Collect(Collider& collider) {
    collider.SetEnabled(false);
    // The item is held by its handle and looked up again when the 0.2 s rise ends, since it may be
    // gone by then.
    engine::Ref<engine::GameObject> item = collider.gameObject();
    TweenExt::TweenLocalPosByY(collider.transform(), 4, 0.2f)
        .SetEase(engine::Easing::OutBack)
        .SetOnComplete([item] {
            if (engine::GameObject* object = item.Get())
                object->SetActive(false);
        });
    if (RollerZuriAnimation* animation = zuriAnimation.Get())
        animation->PlaySound(&RollerSFX::collect1);
    VeskVibration::Light(PlayerType::ZURI);
    RollerAwards::Collected += 1;
    engine::PlayTrace::Write("ride", fmt::format("collected {}", RollerAwards::Collected));
}

// The reach is three cat sizes, so with a box 1 wide these triggers fire from 3 away, ahead of
// those in `TestNarrowTriggers`. Each one met is disabled so that the next frame does not fire it
// again.
void RollerZuriPlayer::TestWideTriggers() {
    const int count = OverlapSphere(3 * CatSize(), triggerLayer);
    for (int i = 0; i < count; ++i) {
        Collider* collider = overlapColliders_[static_cast<size_t>(i)];
        engine::GameObject* object = collider->gameObject();
        if (auto* cam = object->GetComponent<RollerCamTrigger>()) {
            collider->SetEnabled(false);
            cam->Active();
            engine::Log::Info("Active cam {}", cam->index);
        } else if (auto* checkPoint = object->GetComponent<RollerCheckPointTrigger>()) {
            collider->SetEnabled(false);
            checkPoint->Active();
            // The stored percent is the rider's own at this moment, not the trigger's place, and
            // it only has meaning together with the track stored beside it.
            if (const engine::SplineFollower* follower = splineFollower.Get()) {
                checkPointPercent = follower->percent();
                checkPointTrack = follower->spline;
            }
            checkPointCam = RollerCamManager::ActiveIndex;
            engine::Log::Info("Active save point");
        } else if (auto* tutorial = object->GetComponent<RollerTutorialTrigger>()) {
            collider->SetEnabled(false);
            tutorial->Active();
        } else if (auto* end = object->GetComponent<RollerEnding>()) {
            collider->SetEnabled(false);
            ending = end;
            // EndingStart has no case in `Update`, so from the next frame on buttons and tests are
            // off while the ending's jump plays.
            SetState(RollerGameState::EndingStart);
            if (RollerZuriAnimation* animation = zuriAnimation.Get())
                animation->PlayEnding();
            end->Active();
            GameUtil::Dispatch(this, GameEvent::RollerCamActive, kEndingCam);
            engine::Log::Info("Ending");
        }
    }
}

void RollerZuriPlayer::TestNarrowTriggers() {
    const int count = OverlapSphere(CatSize(), triggerLayer);
    // A kill or a fall inside the loop can end the ride, so the remaining colliders are dropped
    // once `isGameOver` is set.
    for (int i = 0; i < count && !isGameOver; ++i) {
        Collider* collider = overlapColliders_[static_cast<size_t>(i)];
        engine::GameObject* object = collider->gameObject();
        RollerZuriAnimation* animation = zuriAnimation.Get();
        engine::SplineFollower* follower = splineFollower.Get();
        if (auto* booster = object->GetComponent<RollerBooster>()) {
            collider->SetEnabled(false);
            // A booster catches a rider in the air and kills one on the board. The follower stops
            // because the anchor move now places the cat, and the charge is cleared so that none
            // is carried over from an earlier booster.
            if (isJumping || isFloating) {
                if (follower)
                    follower->StopFollowing();
                SetState(RollerGameState::InBooster);
                if (animation) {
                    if (const engine::Transform* anchor = booster->anchor.Get())
                        animation->TweenToAnchor(anchor->position());
                    animation->BoosterReset();
                }
                booster->Active();
                engine::Log::Info("Booster");
            } else if (isSurfing) {
                InstantKill();
            }
        } else if (auto* boosterEnd = object->GetComponent<RollerBoosterEnd>()) {
            collider->SetEnabled(false);
            if (follower) {
                // Replaces the launch's `boostSpeed` with the trigger's own speed. The rider
                // arrives floating, so the end of that float puts it back to surfing through
                // `OnFloatFallEnd`.
                follower->SetSpeed(boosterEnd->speed);
                follower->StartFollowing();
            }
            SetState(RollerGameState::InGame);
            SetPose(false, false, true);
            if (animation) {
                animation->FloatTween();
                animation->PlayFloat();
            }
            engine::Log::Info("rollerBoosterEnd");
            GameUtil::Dispatch(this, GameEvent::RollerBoosterEnd);
        } else if (auto* paddle = object->GetComponent<RollerPaddle>()) {
            collider->SetEnabled(false);
            if (follower)
                follower->StopFollowing();
            // The switch runs on over later frames by itself, so it gets the handles instead of
            // plain pointers. `OnRollerPathTransitionEnd` brings the rider back to InGame.
            paddle->SwitchPath(splineFollower, zuriAnimation).Forget();
            SetState(RollerGameState::PathTransition);
            engine::Log::Info("Paddle");
        } else if (object->GetComponent<RollerPathBreak>()) {
            // The collider stays enabled, so a rider jumping over the gap passes, while one that
            // lands inside it falls on a later frame. The state is tested too, because a trigger
            // met earlier in the same frame may already have left InGame.
            if (!isSurfing || gameState != RollerGameState::InGame)
                continue;
            if (animation) {
                animation->FallVoid();
                animation->PlaySound(&RollerSFX::kittyHurtMeow);
            }
            SetState(RollerGameState::PathTransition);
            engine::Log::Info("Falling");
            GameUtil::Dispatch(this, GameEvent::MiniGameGameOver);
        }
    }
}

// The immunity lasts as long as the blink: a hit at 10 s with a 1.5 s blink protects until 11.5 s.
// Without an animation the time is 0 and the next `Update` clears the flag.
void RollerZuriPlayer::StartImmunity() {
    RollerZuriAnimation* animation = zuriAnimation.Get();
    if (animation) {
        if (Flicker* flicker = animation->immuteFlicker.Get())
            flicker->Blink();
        animation->PlaySound(&RollerSFX::hurt);
    }
    isImmute = true;
    immuneUntil_ =
        static_cast<double>(engine::Time::time()) + (animation ? animation->ImmuteDuration() : 0.0f);
}

// The rider keeps no health itself; it reports the hit by event and then starts its immunity, even
// when that hit was the last one.
void RollerZuriPlayer::TakeDamage() {
    GameUtil::Dispatch(this, GameEvent::RollerZuriDamage);
    VeskVibration::Medium(PlayerType::ZURI);
    StartImmunity();
}

// Sends the game over directly, without a damage event, so the immunity the rider may have at that
// moment does not save it.
void RollerZuriPlayer::InstantKill() {
    if (engine::SplineFollower* follower = splineFollower.Get())
        follower->StopFollowing();
    StartImmunity();
    ScreenShake::MediumShake();
    GameUtil::Dispatch(this, GameEvent::MiniGameGameOver);
}

void RollerZuriPlayer::GameOver() {
    GameUtil::Dispatch(this, GameEvent::MiniGameGameOver);
}

void RollerZuriPlayer::OnMiniGameGameOver() {
    // Health at zero and the rider's own falls both send it; one fall makes one blackout.
    if (isGameOver)
        return;
    // `isGameStart` halts `Update`, while `isGameOver` tells `OnBlankOutShowEnd` that a respawn is
    // due.
    isGameStart = false;
    isGameOver = true;
    isSurfing = false;
    if (engine::SplineFollower* follower = splineFollower.Get())
        follower->StopFollowing();
    if (RollerZuriAnimation* animation = zuriAnimation.Get())
        animation->PlaySpeedLines(false);
    GameUtil::Dispatch(this, GameEvent::RollerHideTutorial);
    BlankOutAfterDelay(true).Forget();
}

// Serves both ends of a respawn: the fade to black is sent half a second after the fall, the fade
// back half a second after the rider is replaced. The token ties the wait to the rider's life, as
// the code after it uses `this`.
engine::Task<void> RollerZuriPlayer::BlankOutAfterDelay(bool show) {
    co_await engine::Delay(kBlankOutDelayMs, destroyToken());
    GameUtil::Dispatch(this, show ? GameEvent::BlankOutShow : GameEvent::BlankOutHide, kBlankOutFade);
}

void RollerZuriPlayer::TraceTrack() const {
    const engine::SplineFollower* follower = splineFollower.Get();
    if (!follower)
        return;
    const engine::Spline* track = follower->spline.Get();
    engine::PlayTrace::Write(
        "ride", fmt::format("track {} {}", engine::PlayTrace::Quote(track ? track->gameObject()->name : ""),
                            follower->percent()));
}

void RollerZuriPlayer::OnBlankOutShowEnd() {
    // A blackout that does not come from a fall must not send the rider back to its checkpoint.
    if (!isGameOver)
        return;
    GameUtil::Dispatch(this, GameEvent::RollerPlayerRespawn);
    if (engine::SplineFollower* follower = splineFollower.Get()) {
        // The track is set before the percent, which is a share of the current track. After a
        // checkpoint at 0.6 on one track and a fall at 0.1 on the next, the rider returns to 0.6
        // of the first.
        if (checkPointTrack)
            follower->spline = checkPointTrack;
        follower->SetPercent(checkPointPercent);
        TraceTrack();
    }
    GameUtil::Dispatch(this, GameEvent::RollerCamActive, checkPointCam);
    isGameStart = true;
    isGameOver = false;
    isSurfing = true;
    SetState(RollerGameState::InGame);
    if (engine::SplineFollower* follower = splineFollower.Get())
        follower->StartFollowing();
    if (RollerZuriAnimation* animation = zuriAnimation.Get()) {
        animation->PlaySpeedLines(true);
        animation->ResetZuri();
    }
    BlankOutAfterDelay(false).Forget();
}

void RollerZuriPlayer::OnRollerIntroEnd() {
    SetState(RollerGameState::InGame);
}

// Leaving InBooster ends the charging, and the follower, stopped at the anchor, carries the rider
// on at `boostSpeed`. Obstacles are not tested until the rider is InGame again.
void RollerZuriPlayer::OnRollerBoosterLaunch() {
    SetState(RollerGameState::PathTransition);
    if (engine::SplineFollower* follower = splineFollower.Get()) {
        follower->SetSpeed(boostSpeed);
        follower->StartFollowing();
    }
    VeskVibration::Medium(PlayerType::ZURI);
}

void RollerZuriPlayer::OnRollerPathTransitionEnd() {
    // The event may arrive after the state has moved on, for example into the ending, and must not
    // pull the rider back to InGame.
    if (gameState == RollerGameState::PathTransition)
        SetState(RollerGameState::InGame);
}

void RollerZuriPlayer::OnJumpComplete() {
    if (isJumping)
        SetPose(true, false, false);
}

void RollerZuriPlayer::OnFloatFallEnd() {
    // Does nothing if another pose has replaced the float before its fall ended.
    if (isFloating)
        SetPose(true, false, false);
}

// Needs no test of the old pose: a throw from a jump and one from a float both bring the cat down
// to the board.
void RollerZuriPlayer::OnFloatDisassembleEnd() {
    SetPose(true, false, false);
}

// With the toast back, jumps and throws work again and its separate obstacle test stops.
void RollerZuriPlayer::OnToastFallComplete() {
    isAssembled = true;
    GameUtil::Dispatch(this, GameEvent::RollerZuriAssemble);
    VeskVibration::Light(PlayerType::ZURI);
}

// The trigger leaves the follower running through the ending's jump; here it stops, and jump
// presses begin to count.
void RollerZuriPlayer::EnterEndingState() {
    SetState(RollerGameState::InEnding);
    if (engine::SplineFollower* follower = splineFollower.Get())
        follower->StopFollowing();
}

// A true answer uses up the single permission, so ask only when the load follows at once. A
// refusal during another load leaves `left_` unset, and a later call can still succeed.
bool RollerZuriPlayer::MayLeave() {
    if (left_ || GameLauncher::InLoadingState || LoadingManager::LoadingScreenRequested)
        return false;
    left_ = true;
    return true;
}

// Leaves with the same reason as a first finish but does not mark the level as finished.
void RollerZuriPlayer::OnSkipLevel() {
    if (!MayLeave())
        return;
    GameProgress::SetEnterWorldBaseReason(finishReason);
    GameProgress::ShouldSave = true;
    GameLauncher::LoadWorldBase();
}

void RollerZuriPlayer::FinishRoller() {
    if (!MayLeave())
        return;
    // Three cases: without a map or level there is nothing to mark; a level finished before gives
    // `endReason`; a first finish gives `finishReason` and is marked. The finished test has to
    // come before the marking, or a first finish would pass for a repeat.
    if (!GameProgress::LoadedMapData() || !GameProgress::CurrentLevel()) {
        engine::Log::Warning("The ride ended without a world map's level to finish; nothing is marked");
        GameProgress::SetEnterWorldBaseReason(finishReason);
    } else if (GameProgress::IsCurrentLevelFinished()) {
        GameProgress::SetEnterWorldBaseReason(endReason);
    } else {
        GameProgress::SetEnterWorldBaseReason(finishReason);
        GameProgress::FinishCurrentLevel();
    }
    GameProgress::ShouldSave = true;
    GameLauncher::LoadWorldBase();
}
