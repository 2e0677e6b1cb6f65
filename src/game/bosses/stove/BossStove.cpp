/*
 * Runs the stove boss's fight as a chain of coroutines. Activate starts a cycle of fire patterns
 * that ends by exposing the first weakness; a toast touching it is swallowed, which opens the
 * second weakness, and a dash into that one is a hit. Update looks for these touches, and the
 * handlers cancel the tasks they replace before starting new ones. A hit raises attackPhase, and a
 * horizontal hit that brings it to 3 swaps the toasters and turns the cycle into a sweep; a
 * vertical hit in phase 4 announces the ending. Start must have stored the rest pose before the
 * parts move.
 */
#include "game/bosses/stove/BossStove.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/ScaleUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/bosses/BossTrace.h"
#include "game/bosses/stove/BossStoveEye.h"
#include "game/bosses/stove/BossStoveFirePattern.h"
#include "game/bosses/stove/BossStoveFirePatternControl.h"
#include "game/characters/PlayerState.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/gadgets/ToastSlotButton.h"
#include "game/gadgets/toasters/LauncherShow.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSFX.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtSystem.h"

#include <algorithm>
#include <array>

using engine::Easing;
using engine::Vector3;
using engine::platformer::MovementStates;

// Counts a cycle while its coroutine frame lives: cancellation unwinds the frame, so the count
// drops however the cycle ends.
struct BossStove::CycleCount {
    explicit CycleCount(int& count) : count_(count) { ++count_; }
    ~CycleCount() { --count_; }
    // A copy would lower the count a second time for a single raise.
    CycleCount(const CycleCount&) = delete;
    CycleCount& operator=(const CycleCount&) = delete;
    int& count_;
};

namespace {

// Ties a tween to one of the stove's handles, through which later code cancels it or waits for it,
// and returns the tween for further use.
engine::Tween& Bind(engine::Tween& tween, TweenID& handle) {
    return TweenExt::setTweenId(tween, handle);
}

// One run of the tween including its delay; loops are not counted, so it does not fit the endless
// tweens of PlayTired.
float Length(const engine::Tween& tween) {
    return tween.time() + tween.delay();
}

} // namespace

void BossStove::SFX(const std::string& name) {
    VeskSFXUtil::PlaySFX(this, name);
}

// Waits for the tween's length rather than for its completion, so the token can end the wait. A
// handle without a tween returns at once.
engine::Task<void> BossStove::AwaitTween(TweenID& handle, engine::CancellationToken token) {
    if (engine::Tween* tween = handle.tween())
        co_await GameUtil::TaskDelay(Length(*tween), token);
}

// Stores the rest pose that later moves return to. The root's rest is the local origin and is not
// read from the scene; the upper and lower parts are taken as they stand now.
void BossStove::Start() {
    rootOrgPos = Vector3::zero();
    if (engine::Transform* upper = bossUpperPart.Get()) {
        upperOrgPos = upper->localPosition();
        upperOrgRot = upper->localEulerAngles();
    }
    if (engine::Transform* lower = bossLowerPart.Get())
        lowerOrgPos = lower->localPosition();
    if (engine::Transform* visual = weaknessVisualTF.Get())
        weaknessStretch.BindTo(visual);
}

void BossStove::OnDestroy() {
    VeskSFXUtil::StopAllSFX(this);
}

// Puts the root at the spawn point's world position; PlayIntro then brings it to its local rest
// position, so this has to come first.
void BossStove::SetUpForIntro() {
    rootOrgPos = Vector3::zero();
    if (engine::Transform* root = bossRoot.Get())
        if (engine::Transform* spawn = introSpawnPos.Get())
            root->SetPosition(spawn->position());
    for (auto* set : {&toastersHorizontals, &toastersVerticals})
        for (auto& toaster : *set)
            if (engine::GameObject* object = toaster.Get())
                object->SetActive(false);
}

engine::Task<void> BossStove::PlayIntro() {
    // Both shakes outlast this method; Activate cancels them.
    if (Vibrator* v = vibratorUpper.Get())
        v->Shake();
    if (Vibrator* v = vibratorLower.Get())
        v->Shake();
    if (BossStoveEye* eye = eyeControl.Get())
        eye->ScrollingFace();
    if (engine::Transform* root = bossRoot.Get()) {
        engine::Tween& move = Bind(
            TweenExt::TweenLocalPos(root, rootOrgPos, introMoveTime).SetEase(Easing::OutSine), rootPosTween);
        // The intro always runs its full time, even if the stove goes meanwhile.
        co_await TweenExtSystem::GetUnitTask(move);
    }
    if (BossStoveEye* eye = eyeControl.Get())
        eye->TweenActiveFace();
}

void BossStove::Activate() {
    isFullyActive = true;
    attackPhase = 1;
    BossTrace::Phase(kTraceName, attackPhase);
    // Both sets go off at once here, without the shrink, so that the set wanted for the phase can
    // grow from nothing below.
    for (auto* set : {&toastersHorizontals, &toastersVerticals})
        for (auto& toaster : *set)
            if (engine::GameObject* object = toaster.Get())
                object->SetActive(false);
    if (attackPhase < 3) {
        GameUtil::Run(PlayPhaseStatic(1));
        SetHorizonToasters(true);
    } else {
        GameUtil::Run(PlayPhaseDynamic(attackPhase));
        SetVerticalToasters(true);
    }
    if (Vibrator* v = vibratorUpper.Get())
        v->Cancel();
    if (Vibrator* v = vibratorLower.Get())
        v->Cancel();
}

void BossStove::Destroy() {
    // Its object goes only at the end of the frame: until then a respawned toast standing in its
    // weakness box must not be swallowed by a stove on its way out.
    isFullyActive = false;
    if (BossStoveEye* eye = eyeControl.Get()) {
        eye->StopHurtFlicker();
        eye->StopMulfunctionFlicker();
    }
    if (BossStoveFirePatternControl* fire = fireControl.Get())
        fire->ResetPatterns();
    SFX(sfxAttackChagreStop);
    SFX(sfxFireAttackStop);
    SFX(sfxMoveStop);
    for (auto* set : {&toastersHorizontals, &toastersVerticals})
        for (auto& toaster : *set)
            if (engine::GameObject* object = toaster.Get())
                object->SetActive(false);
}

// Showing activates first and grows from zero scale; hiding shrinks first and deactivates at the
// end, as switching off at once would cut the shrink short.
void BossStove::SetToasters(const std::vector<engine::Ref<engine::GameObject>>& set, bool state) {
    for (const auto& ref : set) {
        engine::GameObject* toaster = ref.Get();
        if (!toaster)
            continue;
        engine::Transform* t = toaster->transform();
        if (state) {
            toaster->SetActive(true);
            t->SetLocalScale(Vector3::zero());
            TweenExt::TweenScale(t, Vector3::one(), 0.5f).SetEase(Easing::OutBack);
        } else {
            // Held as a Ref because the object may be gone when the tween completes half a second
            // later.
            engine::Ref<engine::GameObject> keep = toaster;
            TweenExt::TweenScale(t, Vector3::zero(), 0.5f).SetEase(Easing::InBack).SetOnComplete([keep] {
                if (engine::GameObject* object = keep.Get())
                    object->SetActive(false);
            });
        }
    }
}

void BossStove::SetHorizonToasters(bool state) {
    SetToasters(toastersHorizontals, state);
}

void BossStove::SetVerticalToasters(bool state) {
    SetToasters(toastersVerticals, state);
}

void BossStove::Update() {
    if (isFullyActive)
        CheckWeaknesses();
}

// Tests both weakness boxes against the player layer. A touch is enough for the first one; the
// second one needs a dash and throws back a toast that comes in any other way.
void BossStove::CheckWeaknesses() {
    std::array<engine::phys2d::Collider2D*, 16> hits{};
    // The box is taken at its transform's position with angle 0, so an offset or a rotation of the
    // collider would not count. At most 16 hits are looked at.
    const auto query = [&](engine::phys2d::BoxCollider2D* box) {
        const Vector3 at = box->transform()->position();
        return engine::phys2d::Physics2D::OverlapBox(
            {at.x, at.y}, box->size(), 0, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player), hits);
    };
    if (isWeaknessExpose1)
        if (engine::phys2d::BoxCollider2D* box = weaknessCollider1.Get()) {
            const int count = query(box);
            for (int i = 0; i < count; ++i) {
                if (!GameUtil::Is(hits[size_t(i)], "Player"))
                    continue;
                auto* toast = hits[size_t(i)]->gameObject()->GetComponent<PlayerToast>();
                if (!toast)
                    continue;
                // The phase picks the handler: in 3 and 4 the running sweep goes on around the
                // swallowed toast, in 1 and 2 the handler takes over from the cycle.
                if (attackPhase == 3 || attackPhase == 4)
                    Weakness1GotHitDynamic(toast);
                else if (attackPhase == 1 || attackPhase == 2)
                    GameUtil::Run(Weakness1GotHitStatic(toast));
                // One toast is swallowed at a time, so the search ends with the first one found.
                break;
            }
        }
    if (!isWeaknessExpose2)
        return;
    engine::phys2d::BoxCollider2D* box = weaknessCollider2.Get();
    if (!box)
        return;
    const int count = query(box);
    for (int i = 0; i < count; ++i) {
        if (!GameUtil::Is(hits[size_t(i)], "Player"))
            continue;
        auto* toast = hits[size_t(i)]->gameObject()->GetComponent<PlayerToast>();
        if (!toast)
            continue;
        if (toast->MovementState.CurrentState == MovementStates::Dashing) {
            // Left and right count as horizontal hits; whatever else the direction is, it is
            // handled as vertical.
            const Direction direction = toast->playerState()->SpeedLaunchDirection;
            if (direction == Direction::LEFT || direction == Direction::RIGHT)
                GameUtil::Run(Weakness2GotHitHorizontal(toast));
            else
                GameUtil::Run(Weakness2GotHitVertical(toast));
            return;
        }
        // Without a dash the toast gets its own speed reversed: arriving with (3, -8) it leaves
        // with (-3, 8).
        if (ZuriBodyController* body = toast->zuriController())
            body->SetForce(-body->WorldSpeed());
        StretchWeaknessVisual2();
    }
}

void BossStove::StretchWeaknessVisual2() {
    engine::Transform* visual = weaknessVisualTF.Get();
    if (!visual)
        return;
    // The visual is stretched at once, holds for 0.1 seconds and springs back over one second
    // through the stretch that Start bound to it.
    ScaleUtil::StretchToXY(visual, 1.2f);
    Bind(weaknessStretch.Recover().SetDelay(0.1f).SetEase(Easing::OutElastic).SetOvershoot(3).SetTime(1),
         weaknessStretchTween);
}

// Returns a pointer to the member list, or null for a phase outside 1 to 4, which GetFirePattern
// treats like an empty list.
std::vector<engine::Ref<engine::Transform>>* BossStove::Roots(int phase) {
    switch (phase) {
    case 1:
        return &firePatternPhase1;
    case 2:
        return &firePatternPhase2;
    case 3:
        return &firePatternPhase3;
    case 4:
        return &firePatternPhase4;
    default:
        return nullptr;
    }
}

// Picks one of the phase's roots at random and returns the patterns under it. With nothing to pick
// from the result is empty, and a static cycle then goes straight to its rest.
std::vector<engine::Ref<BossStoveFirePattern>> BossStove::GetFirePattern(int phase) {
    BossStoveFirePatternControl* fire = fireControl.Get();
    std::vector<engine::Ref<engine::Transform>>* roots = Roots(phase);
    if (!fire || !roots || roots->empty()) {
        // Each phase is warned about once, since the cycles repeat and would fill the log.
        if (std::find(warnedEmptyPhases_.begin(), warnedEmptyPhases_.end(), phase) ==
            warnedEmptyPhases_.end()) {
            warnedEmptyPhases_.push_back(phase);
            engine::Log::Warning("Stove: phase {} has no fire pattern list; it rests at once", phase);
        }
        return {};
    }
    return fire->GetPatternsByRoot(GameUtil::Random(*roots).Get());
}

// Slides the weakness out from the local origin to its offset. The flag goes up at once, so a
// touch already counts during the half second of the slide.
void BossStove::ExposeWeakness1() {
    if (engine::GameObject* weakness = weakness1.Get()) {
        weakness->SetActive(true);
        weakness->transform()->SetLocalPosition(Vector3::zero());
        Bind(TweenExt::TweenLocalPos(weakness->transform(), weaknessShowOffset1, 0.5f)
                 .SetEase(Easing::OutBounce),
             weaknessPosTween);
    }
    isWeaknessExpose1 = true;
}

// One static cycle: fire patterns one after another, then a tired rest with the first weakness
// exposed, then getting up and the next cycle. A touch during the rest cancels ATTACK_TASK, and
// Weakness1GotHitStatic carries on from there.
engine::Task<void> BossStove::PlayPhaseStatic(int phase) {
    const engine::CancellationToken token = GameUtil::GetToken(this, ATTACK_TASK);
    CycleCount cycle(runningCycles_);
    co_await GameUtil::TaskDelay(1.0f, token);
    TweenMouthStaticFire(true);
    const auto list = GetFirePattern(phase);
    for (size_t i = 0; i < list.size(); ++i) {
        BossStoveFirePattern* pattern = list[i].Get();
        BossStoveFirePatternControl* fire = fireControl.Get();
        if (!pattern || !fire)
            continue;
        fire->PlayPattern(pattern);
        // The times are copied before the first wait, because the pattern may be gone after it.
        const float showUp = pattern->showUpTime;
        const float sustain = pattern->sustainTime;
        const float disappear = pattern->disappearTime;
        if (BossStoveEye* eye = eyeControl.Get())
            eye->ScrollingFace();
        SFX(sfxAttackChagreStart);
        PlayFireAttackAnticipation(showUp);
        co_await GameUtil::TaskDelay(showUp, token);
        if (BossStoveEye* eye = eyeControl.Get())
            eye->TweenActiveFace();
        ScreenShake::LightShake();
        SFX(sfxAttackChagreStop);
        SFX(sfxFireAttackStart);
        PlayFireAttackEnd();
        const bool last = i + 1 == list.size();
        // The last pattern leaves out its disappear time, so the rest starts sooner: with sustain
        // 2 and disappear 1, earlier patterns wait 3 seconds and the last one 2.
        co_await GameUtil::TaskDelay(sustain + (last ? 0.0f : disappear), token);
        SFX(sfxFireAttackStop);
    }
    ExposeWeakness1();
    PlayTired();
    if (BossStoveEye* eye = eyeControl.Get())
        eye->TweenTireFace();
    TweenMouthStaticFire(false);
    co_await GameUtil::TaskDelay(restTimePhase1, token);
    if (engine::GameObject* weakness = weakness1.Get())
        weakness->SetActive(false);
    if (BossStoveEye* eye = eyeControl.Get())
        eye->TweenActiveFace();
    co_await PlayGetUp();
    // The next cycle takes the token afresh; this frame ends first so the count stays one.
    StartNextCycle(phase, false);
}

// The move ends 0.2 seconds before the fire: a show-up time of 1 gives 0.8 seconds of movement and
// a short hold. Times below 0.2 are clamped to 0 so that the tween gets no negative length.
void BossStove::PlayFireAttackAnticipation(float moveTime) {
    if (Vibrator* v = vibratorUpper.Get())
        v->Shake();
    if (Vibrator* v = vibratorLower.Get())
        v->Shake();
    if (engine::Transform* root = bossRoot.Get())
        Bind(TweenExt::TweenLocalPosY(root, fireAttackAnticipationMoveY, std::max(0.0f, moveTime - 0.2f)),
             rootPosTween);
}

// Undoes the anticipation: the shakes end and the root goes back to its rest height.
void BossStove::PlayFireAttackEnd() {
    if (Vibrator* v = vibratorUpper.Get())
        v->Cancel();
    if (Vibrator* v = vibratorLower.Get())
        v->Cancel();
    if (engine::Transform* root = bossRoot.Get())
        Bind(TweenExt::TweenLocalPosY(root, rootOrgPos.y, 0.4f).SetEase(Easing::OutCubic), rootPosTween);
}

// One sweep cycle: move to the starting side, play the opening fire, expose the first weakness,
// sweep out and back, close the mouth. A toast swallowed on the way does not stop it; a vertical
// hit on the second weakness does, by cancelling its tasks.
engine::Task<void> BossStove::PlayPhaseDynamic(int phase) {
    const engine::CancellationToken token = GameUtil::GetToken(this, ATTACK_TASK);
    CycleCount cycle(runningCycles_);
    isSweepInterupt = false;
    // Runs beside this cycle, which waits a fixed second and not for the end of the move.
    GameUtil::Run(PlaySweepAttackPre(sweepAttackDirection));
    if (BossStoveFirePatternControl* fire = fireControl.Get())
        fire->ResetPatterns();
    if (BossStoveEye* eye = eyeControl.Get())
        eye->TweenActiveFace();
    co_await GameUtil::TaskDelay(1.0f, token);
    BossStoveFirePattern* pre =
        (sweepAttackDirection == Direction::RIGHT ? sweepAttackFirePreR : sweepAttackFirePreL).Get();
    BossStoveFirePatternControl* fire = fireControl.Get();
    if (pre && fire)
        fire->PlayPattern(pre);
    const float showUp = pre ? pre->showUpTime : 0.0f;
    const float toNext = pre ? pre->toNextPatternTime() : 0.0f;
    co_await GameUtil::TaskDelay(showUp, token);
    SFX(sfxFireAttackStart);
    // Together with the wait above this makes toNext counted from the pattern's start: a show-up
    // of 0.5 and a toNext of 2 wait 0.5 and then 1.5. Without an opening pattern both are 0.
    co_await GameUtil::TaskDelay(toNext - showUp, token);
    ScreenShake::LightShake();
    SFX(sfxFireAttackStop);
    if (phase == 3 || phase == 4) {
        std::vector<engine::Ref<engine::Transform>>& roots =
            phase == 3 ? firePatternPhase3 : firePatternPhase4;
        // The lists of phases 3 and 4 are ordered by direction, entry 0 for left and 1 for right,
        // unlike the random choice of the static phases. If the entry is missing, the sweep goes
        // on without that fire.
        const size_t index = sweepAttackDirection == Direction::RIGHT ? 1 : 0;
        if (fire && roots.size() > index)
            GameUtil::Run(fire->PlayPatternByRoot(roots[index].Get()));
    }
    ExposeWeakness1();
    if (BossStoveEye* eye = eyeControl.Get())
        eye->ScrollingFace();
    co_await PlaySweepAttack(sweepAttackDirection);
    // Lets out a toast that was swallowed during the sweep when no hit has ended the cycle before
    // this point.
    if (isToastInside && injectedToast)
        EjectToast(injectedToast.Get());
    if (engine::GameObject* weakness = weakness1.Get())
        weakness->SetActive(false);
    if (BossStoveEye* eye = eyeControl.Get()) {
        eye->TweenActiveFace();
        eye->StopMulfunctionFlicker();
    }
    co_await PlaySweepAttackEnd();
    // Each full cycle swaps sides. A cycle cut short by a hit never gets here, so
    // Weakness2GotHitVertical does its own swap.
    sweepAttackDirection = sweepAttackDirection == Direction::RIGHT ? Direction::LEFT : Direction::RIGHT;
    StartNextCycle(phase, true);
}

void BossStove::StartNextCycle(int phase, bool dynamic) {
    // A cycle ends by starting the next as a task of its own, not by calling itself.
    GameUtil::Run(dynamic ? PlayPhaseDynamic(phase) : PlayPhaseStatic(phase));
}

// A sweep to the right starts at the left anchor and the other way round. If the root or the
// anchor is missing, the stove stays where it is.
engine::Task<void> BossStove::PlaySweepAttackPre(Direction direction) {
    const engine::CancellationToken token = GameUtil::GetToken(this, SWEEP_TASK);
    engine::Transform* root = bossRoot.Get();
    engine::Transform* anchor =
        (direction == Direction::RIGHT ? rootAnchorLInSweepAttack : rootAnchorRInSweepAttack).Get();
    if (!root || !anchor)
        co_return;
    Bind(TweenExt::TweenPos(root, anchor->position(), moveToSweepAttackTime).SetEase(Easing::InOutSine),
         rootPosTween);
    co_await AwaitTween(rootPosTween, token);
}

// Opens the mouth, then carries the two halves across and back while the root stands still. The
// timing follows the upper part, because the lower one may be stopped on the way by SweepInterupt.
engine::Task<void> BossStove::PlaySweepAttack(Direction direction) {
    const engine::CancellationToken token = GameUtil::GetToken(this, SWEEP_TASK);
    engine::Transform* lower = bossLowerPart.Get();
    engine::Transform* upper = bossUpperPart.Get();
    if (lower)
        Bind(
            TweenExt::TweenLocalPosY(lower, lowerOrgPos.y + lowerMoveYInSweepAttack, sweepAttackOpenMouthTime)
                .SetEase(openMouthEase),
            lowerPosTween);
    if (upper)
        Bind(
            TweenExt::TweenLocalPosY(upper, upperOrgPos.y + upperMoveYInSweepAttack, sweepAttackOpenMouthTime)
                .SetEase(openMouthEase),
            upperPosTween);
    co_await AwaitTween(upperPosTween, token);
    TweenSweepAttackFire(true);
    SFX(sfxFireAttackStart);
    SFX(sfxMove);
    float span = 0;
    if (engine::Transform* r = rootAnchorRInSweepAttack.Get())
        if (engine::Transform* l = rootAnchorLInSweepAttack.Get())
            span = r->position().x - l->position().x;
    if (direction == Direction::LEFT)
        span = -span;
    // Out and back by the same distance. With anchors at x -6 and 6 a sweep to the right moves by
    // 12 and then by -12, a sweep to the left by -12 and then by 12.
    for (const float leg : {span, -span}) {
        // After an interrupt the lower part gets no new leg and stays where it stopped. Both parts
        // are fetched anew for each leg, as they may have gone during the wait.
        if (!isSweepInterupt && (lower = bossLowerPart.Get()))
            Bind(TweenExt::TweenLocalPosByX(lower, leg, sweepAttackTime), lowerPosTween);
        if ((upper = bossUpperPart.Get()))
            Bind(TweenExt::TweenLocalPosByX(upper, leg, sweepAttackTime), upperPosTween);
        co_await AwaitTween(upperPosTween, token);
        // The first leg is followed by a one-second stop at the far side.
        if (leg == span)
            co_await GameUtil::TaskDelay(1.0f, token);
    }
    SFX(sfxFireAttackStop);
    SFX(sfxMoveStop);
    TweenSweepAttackFire(false);
}

// Brings both halves back to their full rest position, which also collects a lower part that an
// interrupt left behind. The vertical hit uses it for the same purpose.
engine::Task<void> BossStove::PlaySweepAttackEnd() {
    const engine::CancellationToken token = GameUtil::GetToken(this, SWEEP_TASK);
    if (engine::Transform* lower = bossLowerPart.Get())
        Bind(TweenExt::TweenLocalPos(lower, lowerOrgPos, sweepAttackCloseMouthTime).SetEase(Easing::OutSine),
             lowerPosTween);
    if (engine::Transform* upper = bossUpperPart.Get())
        Bind(TweenExt::TweenLocalPos(upper, upperOrgPos, sweepAttackCloseMouthTime).SetEase(Easing::OutSine),
             upperPosTween);
    co_await AwaitTween(upperPosTween, token);
}

// Stops the lower part alone. The upper tween is left running because PlaySweepAttack takes its
// timing from it, and the flag keeps the next leg from moving the lower part again.
void BossStove::SweepInterupt() {
    isSweepInterupt = true;
    lowerPosTween.Cancel();
    if (Vibrator* v = vibratorLower.Get())
        v->Shake();
    TweenSweepAttackFire(false);
    TweenMouthStaticFire(false);
}

namespace {

// Grows or shrinks the fire along its y scale, with x and z kept at 1. It has to be active before
// it grows, and goes inactive once it is flat.
void TweenFire(engine::GameObject* fire, TweenID& handle, bool state) {
    if (!fire)
        return;
    engine::Transform* t = fire->transform();
    if (state) {
        fire->SetActive(true);
        t->SetLocalScale({1, 0, 1});
        Bind(TweenExt::TweenScale(t, Vector3::one(), 0.2f).SetEase(Easing::InSine), handle);
    } else {
        engine::Ref<engine::GameObject> keep = fire;
        Bind(TweenExt::TweenScale(t, {1, 0, 1}, 0.2f).SetEase(Easing::InSine).SetOnComplete([keep] {
            if (engine::GameObject* object = keep.Get())
                object->SetActive(false);
        }),
             handle);
    }
}

} // namespace

void BossStove::TweenSweepAttackFire(bool state) {
    TweenFire(sweepAttackFireGo.Get(), mouthAttackFireScaleTween, state);
}

void BossStove::TweenMouthStaticFire(bool state) {
    TweenFire(mouthFire.Get(), mouthStaticFireScaleTween, state);
}

// Swallows the toast and keeps the second weakness open for openMouthDurationPhase1. A hit in that
// time cancels WEAKNESS_TASK_1, and with it the closing part below; without a hit the toast is let
// out and the patterns begin again.
engine::Task<void> BossStove::Weakness1GotHitStatic(engine::Ref<PlayerToast> toast) {
    // The cycle has to stop first, or it would close the first weakness and start its next round
    // while the mouth is open.
    GameUtil::CancelToken(this, ATTACK_TASK);
    const engine::CancellationToken token = GameUtil::GetToken(this, WEAKNESS_TASK_1);
    // Cleared before anything waits, so that a later Update does not swallow a toast again.
    isWeaknessExpose1 = false;
    isWeaknessExpose2 = true;
    ScreenShake::MediumShake();
    SFX(sfxWeakness1);
    InjectToast(toast.Get());
    PlayOpenMouth();
    if (BossStoveEye* eye = eyeControl.Get()) {
        eye->TweenStuntFace();
        eye->PlayMulfunctionFlicker();
    }
    co_await GameUtil::TaskDelay(openMouthDurationPhase1, token);
    if (isToastInside && injectedToast)
        EjectToast(injectedToast.Get());
    isWeaknessExpose1 = false;
    isWeaknessExpose2 = false;
    if (engine::GameObject* weakness = weakness1.Get())
        weakness->SetActive(false);
    if (BossStoveEye* eye = eyeControl.Get()) {
        eye->TweenActiveFace();
        eye->StopMulfunctionFlicker();
    }
    SFX(sfxWeakness1b);
    co_await PlayGetUp();
    // The phase-1 set, whatever the phase: a lapsed window starts the fight's pattern set again.
    GameUtil::Run(PlayPhaseStatic(1));
}

// Unlike the static handler this one leaves ATTACK_TASK running and has no timer: the window lasts
// as long as the sweep, and PlayPhaseDynamic lets the toast out at its end.
void BossStove::Weakness1GotHitDynamic(PlayerToast* toast) {
    GameUtil::GetToken(this, WEAKNESS_TASK_1);
    isWeaknessExpose1 = false;
    isWeaknessExpose2 = true;
    if (BossStoveFirePatternControl* fire = fireControl.Get())
        fire->ResetPatterns();
    if (BossStoveEye* eye = eyeControl.Get()) {
        eye->TweenStuntFace();
        eye->PlayMulfunctionFlicker();
    }
    ScreenShake::MediumShake();
    SFX(sfxWeakness1);
    SFX(sfxFireAttackStop);
    InjectToast(toast);
    SweepInterupt();
}

// Stops the toast at the moment of the hit, pauses time, and then sends it off spinning. `toast`
// must not be null; after the wait it is reached through the Ref alone, since it may be gone by
// then.
engine::Task<void> BossStove::HitPause(PlayerToast* toast, engine::CancellationToken token) {
    engine::Ref<PlayerToast> keep = toast;
    if (ZuriBodyController* body = toast->zuriController())
        body->SetForce({0, 0});
    toast->MovementState.ChangeState(MovementStates::Idle);
    SlowMotion::TimePause(weaknessHitPause2);
    // Waits for 99% of the pause: 0.198 seconds for a pause of 0.2.
    co_await GameUtil::TaskDelay(weaknessHitPause2 * 0.99f, token);
    if (PlayerToast* t = keep.Get()) {
        t->Freeze();
        t->UnFreeze();
        t->ResetAnimation();
        if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(t))
            look->ThrowSpin();
    }
}

// Knocks the upper half sideways, recovers and moves on to the next phase. From phase 1 that is
// another static cycle; from phase 2 the toasters change sets and the sweeps begin.
engine::Task<void> BossStove::Weakness2GotHitHorizontal(engine::Ref<PlayerToast> toast) {
    // Ends the open-mouth window, whose timeout would otherwise let the toast out and start a
    // phase-1 cycle in the middle of this hit.
    GameUtil::CancelToken(this, WEAKNESS_TASK_1);
    // Read before the hit pause, which changes the toast's state. Right stands in when the toast
    // is already gone.
    const Direction hitDirection = toast ? toast->playerState()->SpeedLaunchWorldDirection : Direction::RIGHT;
    const engine::CancellationToken token = GameUtil::GetToken(this, WEAKNESS_TASK_2);
    BossTrace::Hit(kTraceName, "horizontal");
    isWeaknessExpose2 = false;
    if (Vibrator* v = vibratorLower.Get())
        v->Cancel();
    if (Vibrator* v = vibratorUpper.Get())
        v->Shake();
    ScreenShake::HeavyShake();
    SFX(sfxWeakness2);
    // The jolt is applied before the pause so that the stove stands in its struck pose while time
    // is stopped.
    PlayGotHitHorizontalPre(hitDirection);
    ShowHurtFace();
    if (PlayerToast* t = toast.Get())
        co_await HitPause(t, token);
    co_await PlayGotHitHorizontal(hitDirection);
    RecoverFromHit();
    co_await PlayGetUp();
    attackPhase += 1;
    BossTrace::Phase(kTraceName, attackPhase);
    if (attackPhase < 3) {
        GameUtil::Run(PlayPhaseStatic(attackPhase));
        co_return;
    }
    // Toasts still in the slots are released before their toasters shrink and switch off.
    for (auto& ref : toastersHorizontals)
        if (engine::GameObject* toaster = ref.Get())
            if (auto* slot = toaster->GetComponentInChildren<ToastSlotButton>(true))
                slot->ReleaseToast();
    SetHorizonToasters(false);
    SetVerticalToasters(true);
    GameUtil::Run(PlayPhaseDynamic(attackPhase));
}

// Knocks the upper half upwards, then either starts the next sweep or, in phase 4, ends the fight.
engine::Task<void> BossStove::Weakness2GotHitVertical(engine::Ref<PlayerToast> toast) {
    GameUtil::CancelToken(this, SWEEP_TASK);
    // A hit outside a sweep would leave the running cycle going beside the one started below.
    GameUtil::CancelToken(this, ATTACK_TASK);
    const engine::CancellationToken token = GameUtil::GetToken(this, WEAKNESS_TASK_2);
    BossTrace::Hit(kTraceName, "vertical");
    isWeaknessExpose2 = false;
    // Takes over the swap that the cancelled cycle would have made at its end, so the next sweep
    // starts on the other side.
    sweepAttackDirection = sweepAttackDirection == Direction::RIGHT ? Direction::LEFT : Direction::RIGHT;
    if (Vibrator* v = vibratorLower.Get())
        v->Cancel();
    if (Vibrator* v = vibratorUpper.Get())
        v->Shake();
    ScreenShake::HeavyShake();
    SFX(sfxWeakness2);
    SFX(sfxMoveStop);
    PlayGotHitVerticalPre();
    ShowHurtFace();
    if (PlayerToast* t = toast.Get())
        co_await HitPause(t, token);
    // The ending is announced before the knock has played out, and with isFullyActive off Update
    // takes no more touches.
    if (attackPhase == 4) {
        if (Vibrator* v = vibratorUpper.Get())
            v->Shake();
        isFullyActive = false;
        BossTrace::Ending(kTraceName);
        GameUtil::Dispatch(this, GameEvent::BossEndingStart);
    }
    co_await PlayGotHitVertical();
    co_await GameUtil::TaskDelay(1.0f, token);
    // The last hit skips the recovery and starts no new cycle; the parts just drift back together.
    if (attackPhase == 4) {
        PlayEndingAssemble();
        co_return;
    }
    RecoverFromHit();
    co_await PlaySweepAttackEnd();
    isSweepInterupt = false;
    attackPhase += 1;
    BossTrace::Phase(kTraceName, attackPhase);
    GameUtil::Run(PlayPhaseDynamic(attackPhase));
}

// Replaces the flicker that the first weakness started. The hurt flicker goes on until
// RecoverFromHit or Destroy stops it.
void BossStove::ShowHurtFace() {
    if (BossStoveEye* eye = eyeControl.Get()) {
        eye->TweenHurtFace();
        eye->StopMulfunctionFlicker();
        eye->PlayHurtFlicker();
    }
}

// Shared clean-up after a hit that does not end the fight: the swallowed toast comes out, the
// first weakness disappears, and face and shakes go back to normal.
void BossStove::RecoverFromHit() {
    if (isToastInside && injectedToast)
        EjectToast(injectedToast.Get());
    if (engine::GameObject* weakness = weakness1.Get())
        weakness->SetActive(false);
    if (BossStoveEye* eye = eyeControl.Get()) {
        eye->TweenActiveFace();
        eye->StopHurtFlicker();
    }
    if (Vibrator* v = vibratorUpper.Get())
        v->Cancel();
    if (Vibrator* v = vibratorLower.Get())
        v->Cancel();
}

// Sets the struck pose in one step, without a tween; PlayGotHitHorizontal continues from it after
// the pause.
void BossStove::PlayGotHitHorizontalPre(Direction hitDirection) {
    engine::Transform* reference =
        (hitDirection == Direction::LEFT ? upperRefInGotHitL : upperRefInGotHitR).Get();
    // Running tweens would overwrite the pose set below.
    lowerPosTween.Cancel();
    upperPosTween.Cancel();
    rootPosTween.Cancel();
    engine::Transform* upper = bossUpperPart.Get();
    if (!upper)
        return;
    // The jolt follows the blow: a value of 0.5 moves the upper half by -0.5 for a hit to the left
    // and by 0.5 to the right.
    const float jolt =
        hitDirection == Direction::LEFT ? -upperMoveXInstantInGotHit : upperMoveXInstantInGotHit;
    upper->SetLocalPosition(upper->localPosition() + Vector3{jolt, 0, 0});
    // Turns 60% of the way to the reference at once and leaves the rest to the tween in
    // PlayGotHitHorizontal.
    if (reference)
        upper->SetLocalRotation(
            engine::Quaternion::Lerp(upper->localRotation(), reference->localRotation(), 0.6f));
}

// Follows through for half a second, holds for gotHitPauseTime, and then brings back the rotation
// and x alone. The height is left to the PlayGetUp that its caller runs next.
engine::Task<void> BossStove::PlayGotHitHorizontal(Direction hitDirection) {
    const engine::CancellationToken token = GameUtil::GetToken(this, WEAKNESS_TASK_2);
    engine::Transform* reference =
        (hitDirection == Direction::LEFT ? upperRefInGotHitL : upperRefInGotHitR).Get();
    const float sign = hitDirection == Direction::LEFT ? -1.0f : 1.0f;
    if (Vibrator* v = vibratorUpper.Get())
        v->Shake();
    engine::Transform* upper = bossUpperPart.Get();
    if (!upper)
        co_return;
    if (reference)
        Bind(TweenExt::TweenAngleLocal(upper, reference->localEulerAngles(), 0.3f).SetEase(Easing::OutBack),
             upperRotTween);
    Bind(TweenExt::TweenLocalPosByX(upper, sign * upperMoveXFollowInGotHit, 0.5f).SetEase(Easing::OutExpo),
         upperPosTween);
    co_await AwaitTween(upperPosTween, token);
    co_await GameUtil::TaskDelay(gotHitPauseTime, token);
    if ((upper = bossUpperPart.Get())) {
        Bind(TweenExt::TweenAngleLocal(upper, upperOrgRot, gotHitRecoverTime), upperRotTween);
        Bind(TweenExt::TweenLocalPosX(upper, upperOrgPos.x, gotHitRecoverTime).SetEase(Easing::OutSine),
             upperPosTween);
        co_await AwaitTween(upperPosTween, token);
    }
}

void BossStove::PlayGotHitVerticalPre() {
    lowerPosTween.Cancel();
    upperPosTween.Cancel();
    rootPosTween.Cancel();
    engine::Transform* upper = bossUpperPart.Get();
    if (!upper)
        return;
    // The upper half jumps by upperMoveYInstantInGotHit, and PlayGotHitVertical later takes off
    // the same amount.
    upper->SetLocalPosition(upper->localPosition() + Vector3{0, upperMoveYInstantInGotHit, 0});
    if (engine::Transform* reference = upperRefInGotHitU.Get())
        upper->SetLocalRotation(reference->localRotation());
}

// Drops the upper half by exactly what the jump added: up 1.5, then down 1.5. It ends at the
// height it had when struck, not at rest, which PlaySweepAttackEnd or PlayEndingAssemble sees to.
engine::Task<void> BossStove::PlayGotHitVertical() {
    const engine::CancellationToken token = GameUtil::GetToken(this, WEAKNESS_TASK_2);
    if (Vibrator* v = vibratorUpper.Get())
        v->Shake();
    engine::Transform* upper = bossUpperPart.Get();
    if (!upper)
        co_return;
    Bind(TweenExt::TweenAngleLocal(upper, upperOrgRot, 1).SetOvershoot(3).SetEase(Easing::OutElastic),
         upperRotTween);
    Bind(TweenExt::TweenLocalPosByY(upper, -upperMoveYInstantInGotHit, 1)
             .SetEase(Easing::OutBounce)
             .SetOvershoot(3),
         upperPosTween);
    co_await AwaitTween(upperPosTween, token);
}

// Bobs root and lower part without end, so nothing may wait for these tweens. The root starts half
// a lower move later, 0.4 seconds for a move of 0.8, which keeps the two out of step.
void BossStove::PlayTired() {
    if (engine::Transform* root = bossRoot.Get())
        Bind(TweenExt::TweenLocalPosByY(root, rootMoveYInTired, rootMoveTimeInTired)
                 .SetEase(rootMoveEaseInTired)
                 .SetDelay(lowerMoveTimeInTired * 0.5f)
                 .SetLoopPingPong(-1),
             rootPosTween);
    if (engine::Transform* lower = bossLowerPart.Get())
        Bind(TweenExt::TweenLocalPosByY(lower, lowerMoveYInTired, lowerMoveTimeInTired)
                 .SetEase(rootMoveEaseInTired)
                 .SetLoopPingPong(-1),
             lowerPosTween);
}

// Ends the tired bobbing and snaps the mouth half open, then tweens the other half: a move of 2
// starts at 1 and runs to 2. The root is put at rest first, since the bobbing may have left it
// anywhere along its path.
void BossStove::PlayOpenMouth() {
    rootPosTween.Cancel();
    upperPosTween.Cancel();
    lowerPosTween.Cancel();
    if (Vibrator* v = vibratorLower.Get())
        v->Shake();
    if (engine::Transform* root = bossRoot.Get())
        root->SetLocalPosition(rootOrgPos);
    if (engine::Transform* lower = bossLowerPart.Get()) {
        lower->SetLocalPosition(lowerOrgPos + Vector3{0, lowerMoveYInOpenMouth * 0.5f, 0});
        Bind(TweenExt::TweenLocalPosY(lower, lowerOrgPos.y + lowerMoveYInOpenMouth, openMouthTime)
                 .SetEase(openMouthEase),
             lowerPosTween);
    }
    if (engine::Transform* upper = bossUpperPart.Get()) {
        upper->SetLocalPosition(upperOrgPos + Vector3{0, upperMoveYInOpenMouth * 0.5f, 0});
        Bind(TweenExt::TweenLocalPosY(upper, upperOrgPos.y + upperMoveYInOpenMouth, openMouthTime)
                 .SetEase(openMouthEase),
             upperPosTween);
    }
}

// Returns all three parts to rest. The wait lasts rootMoveTimeInTired, so it covers the upper and
// lower moves as long as lowerMoveTimeInTired is not longer.
engine::Task<void> BossStove::PlayGetUp() {
    if (engine::Transform* root = bossRoot.Get())
        Bind(TweenExt::TweenLocalPos(root, rootOrgPos, rootMoveTimeInTired).SetEase(Easing::OutSine),
             rootPosTween);
    if (engine::Transform* lower = bossLowerPart.Get())
        Bind(TweenExt::TweenLocalPos(lower, lowerOrgPos, lowerMoveTimeInTired).SetEase(Easing::OutSine),
             lowerPosTween);
    if (engine::Transform* upper = bossUpperPart.Get())
        Bind(TweenExt::TweenLocalPos(upper, upperOrgPos, lowerMoveTimeInTired).SetEase(Easing::OutSine),
             upperPosTween);
    co_await GameUtil::TaskDelay(this, rootMoveTimeInTired);
}

// Closes the stove slowly over four seconds while the ending plays; the caller does not wait for
// it.
void BossStove::PlayEndingAssemble() {
    if (engine::Transform* root = bossRoot.Get())
        Bind(TweenExt::TweenLocalPos(root, rootOrgPos, 4).SetEase(Easing::OutSine), rootPosTween);
    if (engine::Transform* lower = bossLowerPart.Get())
        Bind(TweenExt::TweenLocalPos(lower, lowerOrgPos, 4).SetEase(Easing::OutSine), lowerPosTween);
    if (engine::Transform* upper = bossUpperPart.Get())
        Bind(TweenExt::TweenLocalPos(upper, upperOrgPos, 4).SetEase(Easing::OutSine), upperPosTween);
}

// Marks the toast as held and hangs it on the inside anchor, so it moves with the stove. Without
// an anchor it stays where it is but still counts as inside.
void BossStove::InjectToast(PlayerToast* toast) {
    if (!toast)
        return;
    injectedToast = toast;
    isToastInside = true;
    toast->Disable();
    toast->ResetAnimation();
    if (engine::Transform* anchor = toastInjectInsideAnchor.Get()) {
        toast->transform()->SetParent(anchor, true);
        toast->transform()->SetLocalPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
    }
}

// Puts the toast at the eject anchor, respawns it and launches it straight down: a force of 20
// gives (0, -20). Null changes nothing, not even the held state.
void BossStove::EjectToast(PlayerToast* toast) {
    if (!toast)
        return;
    toast->RestoreTransform();
    if (engine::Transform* anchor = toastEjectAnchor.Get())
        toast->ShowUpPos(anchor->position());
    toast->Respawn();
    if (ToastCharacterSpeedlaunch* launch = LauncherShow::SpeedLaunch(*toast))
        launch->Launch({0, -ejectToastForce}, nullptr);
    toast->SetJumpDirection(1);
    if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(toast))
        look->ToasterLaunchStretch({0, -ejectToastForce, 0});
    if (ZuriSFX* sounds = toast->sfx.Get())
        sounds->toastSpeedLaunch.Play(gameObject());
    // The Ref and the flag are cleared together, as callers test both before ejecting and would
    // otherwise throw the same toast out twice.
    injectedToast = nullptr;
    isToastInside = false;
}
