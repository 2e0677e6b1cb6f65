/*
 * Runs a boss fight as a chain of coroutines. Activate sets the phase and the gravity zones, and
 * PlayPhase starts the attack loop (up to phase 4) or the last phase's beam round. Update polls
 * two weak spots: a toast in a side port flips that side's zone and opens the core, and a dashing
 * cat in the open core moves attackPhase on or, past phase 4, starts the ending. The sequences
 * share attackPhase, the exposure flags and the tween handles, and a hit cancels the token of the
 * sequence it interrupts. SetUp must run before the body is moved.
 */
#include "game/bosses/gravity/BossGravity.h"

#include "Drumel.Common/Direction.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "Vesk.LD.Runtime/model/KeyReferenceHolder.h"
#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/CharacterStates.h"
#include "engine/render/Material.h"
#include "game/bosses/BossTrace.h"
#include "game/bosses/gravity/BossGravityConnector.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/gadgets/gates/GravityGroundRack.h"
#include "game/gadgets/gates/GravityTriggerZone.h"
#include "game/gadgets/toasters/LauncherShow.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSFX.h"
#include "tween/TweenExt.h"

#include <array>
#include <functional>

#include <fmt/format.h>

using engine::Easing;
using engine::Vector3;
using engine::platformer::MovementStates;

namespace {

// Keeps the tween under one of the boss's handles, so other code can cancel it there, and returns
// it so its length can still be read.
engine::Tween& Bind(engine::Tween& tween, TweenID& handle) {
    return TweenExt::setTweenId(tween, handle);
}

// The span a coroutine has to wait for: a 1 s tween with a delay of 0.5 s gives 1.5.
float Length(const engine::Tween& tween) {
    return tween.time() + tween.delay();
}

void SetObject(engine::GameObject* object, bool state) {
    if (object)
        object->SetActive(state);
}

std::function<void()> HideOnComplete(engine::GameObject* target) {
    // The tween moves `target` itself, and a target's removal cancels its tweens without their
    // completion: a plain pointer is safe here and fits the callback's own buffer, where a Ref would
    // take a block per tween.
    return [target] { SetObject(target, false); };
}

} // namespace

// Sounds are played on this component, which is also what OnDestroy passes to stop them.
void BossGravity::SFX(const std::string& name) {
    VeskSFXUtil::PlaySFX(this, name);
}

// Reports the two sides as asked for, not the zone objects: while the merged zone runs, the line
// reads left on and right on.
void BossGravity::TraceZones() const {
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::Write(BossTrace::kKind,
                                 fmt::format("{} zones left {} right {}", kTraceName,
                                             isZoneLeftOn ? "on" : "off", isZoneRightOn ? "on" : "off"));
}

void BossGravity::Start() {
    SetUp();
}

void BossGravity::OnDestroy() {
    VeskSFXUtil::StopAllSFX(this);
    // Its callback holds this boss by a plain pointer; the object's own removal ends it too.
    faceTween.Cancel();
}

// Does its work once, whichever of Start, SetUpForIntro and Activate comes first. A second run
// after the intro had moved the body would record a wrong rest pose, and the later return tweens
// aim at that pose.
void BossGravity::SetUp() {
    if (hasInit)
        return;
    playerManager = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    if (engine::Transform* body = mainBodyTF.Get()) {
        orgPos = body->localPosition();
        orgEuler = body->localEulerAngles();
    }
    hasInit = true;
}

// SetUp comes first because it must read the body's own position before the anchor's replaces it.
void BossGravity::SetUpForIntro() {
    SetUp();
    if (engine::Transform* body = mainBodyTF.Get())
        if (engine::Transform* anchor = introAnchor.Get())
            body->SetLocalPosition(anchor->localPosition());
}

// Brings the body in along z alone for 5 s while the pod makes 4 turns, then sets the active face.
// The body's x and y stay as the intro anchor left them; GotoOrgPos closes that distance.
engine::Task<void> BossGravity::PlayIntro() {
    ScreenShake::MediumShake();
    if (Vibrator* v = bodyVibrator.Get())
        v->Shake();
    ScrollingFace();
    SFX(sfxMove);
    if (engine::Transform* pod = spinPod.Get())
        Bind(GameUtil::SpinY(pod, 4).SetTime(5).SetEase(Easing::InSine), spinPodTween);
    if (engine::Transform* body = mainBodyTF.Get())
        Bind(TweenExt::TweenLocalPosZ(body, orgPos.z, 5).SetEase(Easing::InSine), posTween);
    co_await GameUtil::TaskDelay(this, 5.0f);
    ScreenShake::MediumShake();
    TweenFace(activeFace);
    SFX(sfxIntro1);
    SFX(sfxMoveStop);
    if (engine::Transform* pod = spinPod.Get()) {
        // Squares the pod up, so the closing half turn starts from a known angle.
        pod->SetLocalEulerAngles(Vector3::zero());
        Bind(GameUtil::SpinY(pod, 0.5f).SetTime(faceTweenTime).SetEase(Easing::OutCubic), spinPodTween);
    }
}

void BossGravity::GotoOrgPos() {
    if (engine::Transform* body = mainBodyTF.Get())
        Bind(TweenExt::TweenLocalPos(body, orgPos, 1).SetEase(Easing::InOutSine), posTween);
}

// An extraPhase of -1 starts the fight at phase 1. A start past phase 4 sets up the pose a core
// hit in phase 4 leaves behind, a quarter turn with the core out, and forces both zones on
// whatever the arguments say.
void BossGravity::Activate(int extraPhase, bool initZoneLeftOn, bool initZoneRightOn) {
    SetUp();
    attackPhase = extraPhase == -1 ? 1 : extraPhase;
    BossTrace::Phase(kTraceName, attackPhase);
    if (attackPhase > 4) {
        if (engine::Transform* body = mainBodyTF.Get())
            Bind(GameUtil::SpinZ(body, 0.25f).SetTime(spinTime90Degree).SetEase(Easing::OutBounce),
                 spinTween);
        ShowWeakness2();
        initZoneLeftOn = true;
        initZoneRightOn = true;
    }
    // With both true, the second call finds the left half on and swaps the halves for zoneOne.
    SetZoneLeft(initZoneLeftOn);
    SetZoneRight(initZoneRightOn);
    TraceZones();
    PlayPhase(attackPhase);
}

void BossGravity::Update() {
    // The dash is stamped before the core is tested, so a dash seen in this frame has an age of 0
    // and counts at once.
    FlagZuriDashingTime();
    CheckWeakness1();
    CheckWeakness2();
}

// Keeps a time rather than a flag, so CheckWeakness2 can still accept a cat whose dash ended just
// before it reached the core.
void BossGravity::FlagZuriDashingTime() {
    ZuriPlayerManager* players = playerManager.Get();
    PlayerZuri* cat = players ? players->playerZuri() : nullptr;
    if (cat && cat->MovementState.CurrentState == MovementStates::Dashing)
        lastDashTime = engine::Time::time();
}

namespace {

// Gives the first T among at most 16 Player-layer colliders over the box, or null. The test takes
// the box's world position and its size at angle 0, so a turn of the body does not turn the tested
// area.
template <class T>
T* FirstPlayer(engine::phys2d::BoxCollider2D* box) {
    std::array<engine::phys2d::Collider2D*, 16> hits{};
    const Vector3 at = box->transform()->position();
    const int count = engine::phys2d::Physics2D::OverlapBox(
        {at.x, at.y}, box->size(), 0, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player), hits);
    for (int i = 0; i < count; ++i)
        if (GameUtil::Is(hits[size_t(i)], "Player"))
            if (T* found = hits[size_t(i)]->gameObject()->GetComponent<T>())
                return found;
    return nullptr;
}

} // namespace

// Port 0 is tried before port 1, and the return keeps a second hit sequence from starting in the
// same frame. A port that is switched off is skipped.
void BossGravity::CheckWeakness1() {
    if (!isWeaknessExpose1)
        return;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* port = weakness1s[size_t(i)].Get();
        engine::phys2d::BoxCollider2D* box = weaknessCollider1s[size_t(i)].Get();
        if (!port || !box || !port->activeInHierarchy())
            continue;
        if (PlayerToast* toast = FirstPlayer<PlayerToast>(box)) {
            GameUtil::Run(Weakness1GotHit(i, toast));
            return;
        }
    }
}

// Being inside the core is not enough; the last dash must be less than 0.1 s old. After a dash at
// 10.00, contact at 10.05 counts and contact at 10.15 does not.
void BossGravity::CheckWeakness2() {
    if (!isWeaknessExpose2)
        return;
    engine::phys2d::BoxCollider2D* box = weaknessCollider2.Get();
    if (!box)
        return;
    PlayerZuri* cat = FirstPlayer<PlayerZuri>(box);
    if (cat && engine::Time::time() - lastDashTime < 0.1f)
        GameUtil::Run(Weakness2GotHit(cat));
}

void BossGravity::SetRackL(bool state) {
    for (auto& rack : zoneRacksLeft)
        if (GravityGroundRack* r = rack.Get())
            r->SetActive(state);
}

void BossGravity::SetRackR(bool state) {
    for (auto& rack : zoneRacksRight)
        if (GravityGroundRack* r = rack.Get())
            r->SetActive(state);
}

void BossGravity::SetRackOne(bool state) {
    SetRackL(state);
    SetRackR(state);
}

namespace {

bool StateOf(const engine::Ref<GravityTriggerZone>& zone) {
    GravityTriggerZone* z = zone.Get();
    return z && z->State();
}

void Set(const engine::Ref<GravityTriggerZone>& zone, bool state) {
    if (GravityTriggerZone* z = zone.Get())
        z->SetState(state);
}

} // namespace

// The halves and zoneOne exclude each other: zoneOne stands in when both sides are on.
// isZoneLeftOn records what was asked for even when no zone has to change.
void BossGravity::SetZoneLeft(bool state) {
    isZoneLeftOn = state;
    if (StateOf(zoneOne)) {
        if (state)
            return;
        // Splits the merged zone. It goes off before the right half comes on, so the two do not
        // act together in between.
        Set(zoneOne, false);
        Set(zoneLeft, false);
        SetRackL(false);
        Set(zoneRight, true);
        SetRackR(true);
        return;
    }
    if (!state || !StateOf(zoneRight)) {
        Set(zoneLeft, state);
        SetRackL(state);
        return;
    }
    // Left is wanted and right is already on, so both halves give way to zoneOne, with the racks
    // of both sides on.
    Set(zoneLeft, false);
    Set(zoneRight, false);
    Set(zoneOne, true);
    SetRackOne(true);
}

// The mirror of SetZoneLeft. From the merged state, switching off left and then right ends with
// nothing on: the first call leaves the right half, and this one turns it off.
void BossGravity::SetZoneRight(bool state) {
    isZoneRightOn = state;
    if (StateOf(zoneOne)) {
        if (state)
            return;
        Set(zoneOne, false);
        Set(zoneRight, false);
        SetRackR(false);
        Set(zoneLeft, true);
        SetRackL(true);
        return;
    }
    if (!state || !StateOf(zoneLeft)) {
        Set(zoneRight, state);
        SetRackR(state);
        return;
    }
    Set(zoneLeft, false);
    Set(zoneRight, false);
    Set(zoneOne, true);
    SetRackOne(true);
}

// The index is not read. The phase comes from attackPhase, which has to be set before the call.
void BossGravity::PlayPhase(int /*index*/) {
    if (MoveConnectorsForPhase())
        GameUtil::Run(PlayAttachPhase());
    else
        GameUtil::Run(PlayLastPhase());
}

// Places the connectors for the coming attack and tells the caller which sequence to run: true for
// the attack loop up to phase 4, false for the last phase.
bool BossGravity::MoveConnectorsForPhase() {
    weakness1Index = -1;
    BossGravityConnector* c0 = connectors[0].Get();
    BossGravityConnector* c1 = connectors[1].Get();
    // With just one side's zone on, both connectors go up, as in phases 1 and 5. Otherwise one of
    // the two, picked at random, drops down.
    const bool oneHalf = isZoneLeftOn != isZoneRightOn;
    if (attackPhase == 1 || attackPhase == 5 || oneHalf) {
        if (c0)
            c0->MoveUp();
        if (c1)
            c1->MoveUp();
    } else if (GameUtil::RandomBool()) {
        if (c0)
            c0->MoveUp();
        if (c1)
            c1->DropDown();
    } else {
        if (c0)
            c0->DropDown();
        if (c1)
            c1->MoveUp();
    }
    if (attackPhase < 4)
        return true;
    // Reached from phase 4 on. Nothing here clears usePingPong again.
    for (auto* c : {c0, c1})
        if (c)
            c->usePingPong = true;
    return attackPhase == 4;
}

void BossGravity::ShakeAll(const std::vector<engine::Ref<Vibrator>>& set, bool on) {
    for (auto& ref : set)
        if (Vibrator* v = ref.Get()) {
            if (on)
                v->Shake();
            else
                v->Cancel();
        }
}

// The set grows with the phase: 1 uses the second vertical beam alone, 2 all vertical beams, 3 and
// above the horizontal ones too. Switching off takes the same phase number as switching on, or a
// higher one, or some beams stay lit.
void BossGravity::SetBeams(int phase, bool state) {
    if (phase == 1) {
        if (beamsVertical.size() > 1) {
            if (state)
                ShowBeam(beamsVertical[1].Get());
            else
                HideBeam(beamsVertical[1].Get());
        }
        if (jetVibratorVertical.size() > 1)
            if (Vibrator* v = jetVibratorVertical[1].Get())
                state ? v->Shake() : v->Cancel();
        return;
    }
    for (auto& beam : beamsVertical)
        state ? ShowBeam(beam.Get()) : HideBeam(beam.Get());
    ShakeAll(jetVibratorVertical, state);
    if (phase >= 3) {
        for (auto& beam : beamsHorizontal)
            state ? ShowBeam(beam.Get()) : HideBeam(beam.Get());
        ShakeAll(jetVibratorHorizontal, state);
    }
}

// One round is 2 s of wind-up, 2 s of warnings, one spin with the beams lit, then the open ports
// for at least phaseCD. Without a port hit attackPhase does not change, so the same phase repeats
// with the connectors placed anew.
engine::Task<void> BossGravity::PlayAttachPhase() {
    // One frame for the attack phases in a row: the next one starts here as a new task would, at once,
    // without a coroutine frame per phase.
    for (;;) {
        // Taken afresh each round under PHASE_LOOP_TASK, the name by which Weakness1GotHit cancels
        // the waits that use it.
        const engine::CancellationToken token = GameUtil::GetToken(this, PHASE_LOOP_TASK);
        // A copy for the whole round, so the beams switched off after the spin are the set that
        // was switched on.
        const int phase = attackPhase;
        ScrollingFace();
        if (Vibrator* v = bodyVibrator.Get())
            v->Shake();
        ShowBodyFire();
        co_await GameUtil::TaskDelay(1.0f, token);
        TweenFace(activeFace);
        if (Vibrator* v = bodyVibrator.Get())
            v->Cancel();
        co_await GameUtil::TaskDelay(1.0f, token);
        // The warnings match the beams that SetBeams will light for this phase: one vertical, all
        // vertical, or both directions.
        if (phase == 1)
            SetWarnDown(true);
        else
            SetWarnVertical(true);
        if (phase >= 3)
            SetWarnHorizontal(true);
        ScrollingFace();
        chargeSFXID = VeskSFXUtil::PlaySFX(this, sfxAttackChagreStart);
        co_await GameUtil::TaskDelay(2.0f, token);
        DisableAllWarns();
        TweenFace(activeFace);
        SFX(sfxAttackChagreStop);
        chargeSFXID.reset();
        SetBeams(phase, true);
        SFX(sfxAttack2);
        cannonSFXID = VeskSFXUtil::PlaySFX(this, sfxCannonAttackStart);
        {
            ZuriPlayerManager* players = playerManager.Get();
            PlayerZuri* cat = players ? players->playerZuri() : nullptr;
            engine::Transform* body = mainBodyTF.Get();
            // Decided as the beams light up: true with the cat to the right of the body, false on
            // the left or when either is missing.
            attackClockwise = cat && body && cat->transform()->position().x > body->position().x;
        }
        // Phases 2 and 4 take twice the time of 1 and 3. With spinTimeShort at 3, phase 1 waits 3
        // s here and phase 2 waits 6 s.
        const float turn = Length(phase == 1   ? SpinShort(attackClockwise)
                                  : phase == 2 ? SpinShortPingPong(attackClockwise)
                                  : phase == 3 ? SpinLong(attackClockwise)
                                               : SpinLongPingPong(attackClockwise));
        co_await GameUtil::TaskDelay(turn, token);
        SetBeams(phase, false);
        SFX(sfxCannonAttackStop);
        cannonSFXID.reset();
        HideBodyFire();
        TweenFace(stuntFace);
        // The ports open after the beams were told to go, so a port hit that cancels this loop
        // leaves no beam switched on.
        isWeaknessExpose1 = true;
        ShowWeakness1();
        engine::Transform* body = mainBodyTF.Get();
        // Phases 1 and 2 bob in place, later ones travel between the two anchors. Both motions
        // loop without end, so the steps after phaseCD have to send the body home.
        if (phase <= 2) {
            PlayTired();
        } else if (body && pingPongAnchors[0] && pingPongAnchors[1]) {
            Bind(TweenExt::TweenPosY(body, pingPongAnchors[0].Get()->position().y, 1)
                     .SetDelay(0.5f)
                     .SetEase(Easing::InOutSine),
                 posTween);
            co_await GameUtil::TaskDelay(this, 1.5f);
            if ((body = mainBodyTF.Get()) && pingPongAnchors[1])
                Bind(TweenExt::TweenPosY(body, pingPongAnchors[1].Get()->position().y, 2)
                         .SetEase(Easing::InOutSine)
                         .SetLoopPingPong(-1),
                     posTween);
        }
        co_await GameUtil::TaskDelay(phaseCD, token);
        if (phase <= 2) {
            RestoreSpinPodPos();
        } else if ((body = mainBodyTF.Get())) {
            Bind(TweenExt::TweenLocalPosY(body, orgPos.y, 0.5f).SetEase(Easing::InOutSine), posTween);
            co_await GameUtil::TaskDelay(this, 0.5f);
        }
        HideWeakness1();
        isWeaknessExpose1 = false;
        co_await GameUtil::TaskDelay(1.0f, token);
        // This also places the connectors for the next round. PlayPhase makes the same call before
        // the first one, so each round gets one placement.
        if (!MoveConnectorsForPhase()) {
            GameUtil::Run(PlayLastPhase());
            co_return;
        }
    }
}

// Lights the beams one after another for 2 s each, 8 s for the full round. A core hit ends it
// twice over: it cancels PHASE_5_TASK and raises attackPhase to 6, which fails the loop test.
engine::Task<void> BossGravity::PlayLastPhase() {
    const engine::CancellationToken token = GameUtil::GetToken(this, PHASE_5_TASK);
    ScrollingFace();
    ShowWeakness2();
    cannonSFXID = VeskSFXUtil::PlaySFX(this, sfxCannonAttackStart);
    while (attackPhase == 5) {
        // A missing beam leaves an empty entry. ShowBeam and HideBeam skip it, but its 2 s still
        // pass, so the rhythm holds.
        const std::array<engine::GameObject*, 4> order{
            beamsVertical.size() > 1 ? beamsVertical[1].Get() : nullptr,
            beamsHorizontal.size() > 1 ? beamsHorizontal[1].Get() : nullptr,
            !beamsVertical.empty() ? beamsVertical[0].Get() : nullptr,
            !beamsHorizontal.empty() ? beamsHorizontal[0].Get() : nullptr};
        for (engine::GameObject* beam : order) {
            if (Vibrator* v = bodyVibrator.Get())
                v->Shake();
            SFX(sfxAttack2);
            ShowBeam(beam);
            co_await GameUtil::TaskDelay(2.0f, token);
            HideBeam(beam);
        }
    }
}

// Breaks off the attack, takes the toast in, flips the zone on the port's side and turns the body
// a quarter with the core out. If the cat misses its chance, body, core and toast are put back and
// the same phase starts again, but the zone stays flipped.
engine::Task<void> BossGravity::Weakness1GotHit(int i, engine::Ref<PlayerToast> toast) {
    // Cleared before the first wait, so the next Update cannot start this sequence a second time.
    isWeaknessExpose1 = false;
    weakness1Index = i;
    BossTrace::Hit(kTraceName, i == 0 ? "left port" : "right port");
    GameUtil::CancelToken(this, PHASE_LOOP_TASK);
    const engine::CancellationToken token = GameUtil::GetToken(this, WEAKNESS_1_TASK);
    InjectToast(i, toast.Get());
    ShowWeakness2();
    if (Vibrator* v = bodyVibrator.Get())
        v->Shake();
    ScreenShake::MediumShake();
    TweenFace(stuntFace);
    SFX(sfxWeakness1);
    SFX(sfxAttack2);
    // A toggle: hitting the same port again in a later round turns its zone back off.
    if (i == 0)
        SetZoneLeft(!isZoneLeftOn);
    else
        SetZoneRight(!isZoneRightOn);
    TraceZones();
    if (attackPhase <= 2)
        RestoreSpinPodPos();
    // Kept for later steps: the way back turns in the opposite direction, and Weakness2GotHit uses
    // it to choose the visual's tilt.
    hurtClockwise = i == 1;
    if (engine::Transform* body = mainBodyTF.Get()) {
        // Amounts are in full turns, so port 1 gives +90 degrees and port 0 gives -90.
        const engine::Tween& quarter = Bind(GameUtil::SpinZ(body, i == 1 ? 0.25f : -0.25f)
                                                .SetTime(spinTime90Degree)
                                                .SetEase(Easing::OutBounce),
                                            spinTween);
        co_await GameUtil::TaskDelay(Length(quarter), token);
    }
    if (attackPhase > 4)
        co_return;
    // The cat's time to dash in. A core hit during this wait cancels the token, and the steps that
    // put everything back do not follow.
    co_await GameUtil::TaskDelay(weakness2CDStatic, token);
    if (engine::Transform* body = mainBodyTF.Get())
        Bind(TweenExt::TweenLocalPos(body, orgPos, 0.5f).SetEase(Easing::InOutSine), posTween);
    co_await GameUtil::TaskDelay(this, 0.5f);
    HideWeakness2();
    TweenFace(activeFace);
    if (engine::Transform* body = mainBodyTF.Get()) {
        const engine::Tween& back = GameUtil::SpinZ(body, hurtClockwise ? -0.25f : 0.25f)
                                        .SetTime(spinTime90Degree)
                                        .SetEase(Easing::OutBounce);
        co_await GameUtil::TaskDelay(Length(back), token);
    }
    RestoreSpinPodPos();
    if (PlayerToast* t = injectedToast.Get())
        EjectToast(t);
    HideWeakness1();
    weakness1Index = -1;
    co_await GameUtil::TaskDelay(1.0f, token);
    PlayPhase(attackPhase);
}

// Knocks the body away from the cat in two steps, brings it home and frees the toast. Phases 1 to
// 3 then turn the body upright and go on to the next phase, 4 goes on to 5 without that turn, and
// a hit in phase 5 leads to the ending.
engine::Task<void> BossGravity::Weakness2GotHit(engine::Ref<PlayerZuri> cat) {
    // Left running, the port sequence would time out and put the body back in the middle of this
    // one.
    GameUtil::CancelToken(this, WEAKNESS_1_TASK);
    // A position tween may still be moving the body and would write over the knock set directly
    // below.
    posTween.Cancel();
    SFX(sfxWeakness2);
    SFX(sfxCannonAttackStop);
    cannonSFXID.reset();
    BossTrace::Hit(kTraceName, "core");
    // The count goes from 5 to 6 here and to 7 before the ending, so the beam loop's test for 5
    // fails. Phase number 3 makes SetBeams cover both directions.
    if (attackPhase > 4) {
        GameUtil::CancelToken(this, PHASE_5_TASK);
        attackPhase += 1;
        SetBeams(3, false);
    }
    const engine::CancellationToken token = GameUtil::GetToken(this, WEAKNESS_2_TASK);
    engine::Transform* body = mainBodyTF.Get();
    // A cat on the left pushes the body right and the other way round; a missing cat counts as
    // being on the right.
    const bool catLeft = cat && body && cat->transform()->position().x < body->position().x;
    const Vector3 d = DirectionExtention::GetVector3(catLeft ? Direction::RIGHT : Direction::LEFT);
    // From phase 4 on only the flag is cleared. The core's parts stay out, since the last phase
    // shows the core from its start.
    if (attackPhase <= 3)
        HideWeakness2();
    else
        isWeaknessExpose2 = false;
    if (Vibrator* v = bodyVibrator.Get())
        v->Shake();
    ScreenShake::HeavyShake();
    TweenFace(hurtFace);
    if (PlayerZuri* c = cat.Get()) {
        // Takes away the cat's sideways speed and keeps the vertical one. The change to Idle ends
        // the dash state that FlagZuriDashingTime looks for.
        if (ZuriBodyController* controller = c->zuriController())
            controller->SetForce({0, controller->Speed().y});
        c->MovementState.ChangeState(MovementStates::Idle);
        c->UnFreeze();
    }
    if (body)
        body->SetLocalPosition(body->localPosition() + d * weaknessHitOffset1);
    // Entry 1 when the turn and the cat's side pair up as clockwise and left or as
    // counter-clockwise and right, entry 0 for the other two pairs.
    const size_t k = hurtClockwise ? (catLeft ? 1 : 0) : (catLeft ? 0 : 1);
    if (engine::Transform* visual = visualTF.Get())
        visual->SetLocalEulerAngles(weakness2GotHitRotations[k]);
    SlowMotion::TimePause(weaknessHitPause2);
    // Slightly shorter than the pause asked for: a pause of 0.5 gives a wait of 0.495.
    co_await GameUtil::TaskDelay(0.99f * weaknessHitPause2, token);
    // Fetched again after the wait, because the body may have been removed in the meantime.
    if ((body = mainBodyTF.Get())) {
        const engine::Tween& knock = Bind(
            TweenExt::TweenLocalPosBy(body, d * weaknessHitOffset2, 0.4f).SetEase(Easing::OutExpo), posTween);
        co_await GameUtil::TaskDelay(Length(knock), token);
    }
    co_await GameUtil::TaskDelay(weaknessHitRecoverPause, token);
    // The visual's tilt and the body's offset run out over the same time, so the single wait after
    // them covers both.
    if (engine::Transform* visual = visualTF.Get())
        Bind(TweenExt::TweenAngleLocal(visual, Vector3::zero(), weakness2GotHitRecoverTime)
                 .SetEase(Easing::InExpo),
             bodyRotTween);
    if ((body = mainBodyTF.Get()))
        Bind(TweenExt::TweenLocalPos(body, orgPos, weakness2GotHitRecoverTime), posTween);
    co_await GameUtil::TaskDelay(weakness2GotHitRecoverTime, token);
    // Comes before the phase test, so the toast is also freed on the way into the ending.
    if (PlayerToast* t = injectedToast.Get())
        EjectToast(t);
    if (attackPhase > 4) {
        attackPhase += 1;
        PlayEnding();
        co_return;
    }
    TweenFace(activeFace);
    HideWeakness1();
    // Phase 4 skips the turn back: the last phase is fought with the body a quarter round, the
    // pose Activate also gives a start past phase 4.
    if (attackPhase != 4 && (body = mainBodyTF.Get())) {
        const engine::Tween& back = Bind(
            TweenExt::TweenAngleLocal(body, orgEuler, weakness2GotHitRecoverTime).SetEase(Easing::InOutSine),
            spinTween);
        co_await GameUtil::TaskDelay(Length(back), token);
    }
    co_await GameUtil::TaskDelay(2.0f, token);
    // The step to the next phase: 3 becomes 4 and loops again, while 4 becomes 5, for which
    // PlayPhase starts the last phase.
    attackPhase += 1;
    BossTrace::Phase(kTraceName, attackPhase);
    PlayPhase(attackPhase);
}

// Holds the toast inside the port it entered and remembers it for EjectToast. An index other than
// 0 or 1 is ignored.
void BossGravity::InjectToast(int i, PlayerToast* toast) {
    if (!toast || i < 0 || i > 1)
        return;
    injectedToast = toast;
    // Read while the toast is still where it came in; the anchor choice depends on it.
    const float height = toast->transform()->position().y;
    if (ZuriCharacterGravity* gravity = toast->characterGravity())
        gravity->ManualSetGravityZone(nullptr);
    toast->Disable();
    toast->ResetAnimation();
    auto& anchors = i == 0 ? toastInjectInsideAnchors0 : toastInjectInsideAnchors1;
    engine::Transform* anchor0 = anchors[0].Get();
    // A toast below the first anchor takes that one, otherwise the second. With the first at y 2,
    // a toast at 1.5 goes to it and one at 2.5 to the second. If the chosen anchor is missing, the
    // other serves.
    engine::Transform* anchor = anchor0 && height < anchor0->position().y ? anchor0 : anchors[1].Get();
    if (!anchor)
        anchor = anchor0;
    if (anchor) {
        toast->transform()->SetParent(anchor, true);
        toast->transform()->SetLocalPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
    }
}

void BossGravity::EjectToast(PlayerToast* toast) {
    if (!toast)
        return;
    // The throw's place and direction come from the anchor holding the toast, so they are read
    // before the toast is restored and respawned. Without a parent, world right and the toast's
    // own position are used.
    engine::Transform* parent = toast->transform()->parent();
    const Vector3 r = parent ? parent->right() : Vector3::right();
    const Vector3 p = parent ? parent->position() : toast->transform()->position();
    toast->RestoreTransform();
    toast->ShowUpPos(p);
    toast->Respawn();
    if (ToastCharacterSpeedlaunch* launch = LauncherShow::SpeedLaunch(*toast))
        launch->Launch({r.x * ejectToastForce, r.y * ejectToastForce}, nullptr);
    if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(toast))
        look->ToasterLaunchStretch(r);
    if (ZuriSFX* sounds = toast->sfx.Get())
        sounds->toastSpeedLaunch.Play(gameObject());
    // Forgotten once it is out, so a later sequence does not eject the same toast again.
    injectedToast = nullptr;
}

// Both calls are needed: from the merged zone, the first one alone would leave the right half on.
void BossGravity::PlayEnding() {
    SetZoneLeft(false);
    SetZoneRight(false);
    BossTrace::Ending(kTraceName);
    GameUtil::Dispatch(this, GameEvent::BossEndingStart);
}

// Slides the ports out from zero, whatever position an earlier slide left them in. It does not
// touch isWeaknessExpose1, which the callers set and clear themselves.
void BossGravity::ShowWeakness1() {
    for (size_t i = 0; i < 2; ++i)
        if (engine::GameObject* port = weakness1s[i].Get()) {
            port->SetActive(true);
            port->transform()->SetLocalPosition(Vector3::zero());
            Bind(TweenExt::TweenLocalPos(port->transform(), weaknessShowOffset1s[i], 0.5f)
                     .SetEase(Easing::OutBounce),
                 weaknessPosTweens[i]);
        }
}

// A port stays active until its 0.3 s slide ends, so it is the cleared flag, not the port's state,
// that stops hits meanwhile.
void BossGravity::HideWeakness1() {
    for (size_t i = 0; i < 2; ++i)
        if (engine::GameObject* port = weakness1s[i].Get())
            Bind(TweenExt::TweenLocalPos(port->transform(), Vector3::zero(), 0.3f)
                     .SetEase(Easing::OutSine)
                     .SetOnComplete(HideOnComplete(port)),
                 weaknessPosTweens[i]);
}

// The core can be hit from this call on, while its parts are still springing out for 1.5 s. A part
// without an entry in weakness2Offset stays at zero.
void BossGravity::ShowWeakness2() {
    isWeaknessExpose2 = true;
    for (size_t i = 0; i < weakness2Visuals.size(); ++i)
        if (engine::Transform* part = weakness2Visuals[i].Get()) {
            part->gameObject()->SetActive(true);
            part->SetLocalPosition(Vector3::zero());
            TweenExt::TweenLocalPos(part, i < weakness2Offset.size() ? weakness2Offset[i] : Vector3::zero(),
                                    1.5f)
                .SetEase(Easing::OutElastic)
                .SetOvershoot(3);
        }
}

// Closes the core to hits at once, though its parts take another 0.3 s to slide in and switch off.
void BossGravity::HideWeakness2() {
    isWeaknessExpose2 = false;
    for (auto& ref : weakness2Visuals)
        if (engine::Transform* part = ref.Get())
            TweenExt::TweenLocalPos(part, Vector3::zero(), 0.3f)
                .SetEase(Easing::OutSine)
                .SetOnComplete(HideOnComplete(part->gameObject()));
}

// Starts at zero width and opens over 0.3 s, so a warning shown again does not appear at full
// width.
void BossGravity::ShowWarn(engine::GameObject* warning) {
    if (!warning)
        return;
    warning->SetActive(true);
    warning->transform()->SetLocalScale({0, 1, 1});
    TweenExt::TweenScaleX(warning->transform(), 1, 0.3f).SetEase(Easing::OutSine);
}

// The single warning of phase 1, at the same index as the one beam SetBeams lights in that phase.
void BossGravity::SetWarnDown(bool state) {
    if (warningVertical.size() > 1) {
        if (state)
            ShowWarn(warningVertical[1].Get());
        else
            SetObject(warningVertical[1].Get(), false);
    }
}

void BossGravity::SetWarnVertical(bool state) {
    for (auto& w : warningVertical)
        state ? ShowWarn(w.Get()) : SetObject(w.Get(), false);
}

void BossGravity::SetWarnHorizontal(bool state) {
    for (auto& w : warningHorizontal)
        state ? ShowWarn(w.Get()) : SetObject(w.Get(), false);
}

// Covers SetWarnDown as well, whose warning is in the vertical list, so the caller need not know
// which were shown.
void BossGravity::DisableAllWarns() {
    SetWarnVertical(false);
    SetWarnHorizontal(false);
}

// InExpo keeps the beam thin at first: halfway through the 0.6 s it has about 3% of its width, and
// most of the growth comes near the end.
void BossGravity::ShowBeam(engine::GameObject* beam) {
    if (!beam)
        return;
    beam->SetActive(true);
    beam->transform()->SetLocalScale({0, 1, 1});
    TweenExt::TweenScaleX(beam->transform(), 1, 0.6f).SetEase(Easing::InExpo);
}

// Inactive beams are skipped, so the core hit of the last phase can switch off both sets without
// knowing which beam was lit.
void BossGravity::HideBeam(engine::GameObject* beam) {
    if (!beam || !beam->activeSelf())
        return;
    TweenExt::TweenScaleX(beam->transform(), 0, 0.3f)
        .SetEase(Easing::InExpo)
        .SetOnComplete(HideOnComplete(beam));
}

// Shares its handle with HideBodyFire. Gives null when there is no fire to show.
engine::Tween* BossGravity::ShowBodyFire() {
    engine::Transform* fire = bodyFireTF.Get();
    if (!fire)
        return nullptr;
    fire->gameObject()->SetActive(true);
    fire->SetLocalScale(Vector3::zero());
    return &Bind(TweenExt::TweenScale(fire, Vector3::one(), 1).SetEase(Easing::OutCubic), bodyFireTween);
}

void BossGravity::HideBodyFire() {
    engine::Transform* fire = bodyFireTF.Get();
    if (!fire)
        return;
    Bind(TweenExt::TweenScale(fire, Vector3::zero(), 0.3f)
             .SetEase(Easing::InSine)
             .SetOnComplete(HideOnComplete(fire->gameObject())),
         bodyFireTween);
}

// The amount is in full turns, positive for clockwise. The spins started here share spinTween, the
// handle ResetRotation cancels.
engine::Tween& BossGravity::Spin(float amount, float time, const engine::AnimationCurve& curve) {
    return Bind(GameUtil::SpinZ(mainBodyTF.Get(), amount).SetTime(time).SetEase(curve), spinTween);
}

engine::Tween& BossGravity::SpinShort(bool clockwise) {
    return Spin(clockwise ? 1.0f : -1.0f, spinTimeShort, spinCurveA);
}

// The same amount as SpinShort; the doubled time and the other curve make the difference.
engine::Tween& BossGravity::SpinShortPingPong(bool clockwise) {
    return Spin(clockwise ? 1.0f : -1.0f, 2 * spinTimeShort, spinCurveB);
}

engine::Tween& BossGravity::SpinLong(bool clockwise) {
    return Spin(clockwise ? 1.0f : -1.0f, spinTimeLong, spinCurveA);
}

// With spinTimeLong at 5 this lasts 10 s, which is what phase 4 waits for.
engine::Tween& BossGravity::SpinLongPingPong(bool clockwise) {
    return Spin(clockwise ? 1.0f : -1.0f, 2 * spinTimeLong, spinCurveB);
}

// A warning, then one full turn with the vertical beams. Its waits are tied to the boss and not to
// a phase token, so cancelling the phase tasks does not stop it.
engine::Task<void> BossGravity::Spin360() {
    SetWarnVertical(true);
    co_await GameUtil::TaskDelay(this, 2.0f);
    SetWarnVertical(false);
    SetBeams(2, true);
    const float turn = Length(SpinShort(true));
    co_await GameUtil::TaskDelay(this, turn);
    SetBeams(2, false);
}

// Runs up with one turn in 1 s, then goes on at two turns per second without end. Each repeat is a
// whole turn, so the pod is back at the same angle where one joins the next.
void BossGravity::StartSpinPod() {
    engine::Transform* pod = spinPod.Get();
    if (!pod)
        return;
    // The callback fires a second later, so it holds a Ref and looks up the boss and its pod
    // again.
    engine::Ref<BossGravity> self(this);
    Bind(GameUtil::SpinY(pod, 1).SetTime(1).SetEase(Easing::InSine).SetOnComplete([self] {
        BossGravity* boss = self.Get();
        if (engine::Transform* spinning = boss ? boss->spinPod.Get() : nullptr)
            Bind(GameUtil::SpinY(spinning, 1).SetTime(0.5f).SetEase(Easing::Linear).SetRepeat(-1),
                 boss->spinPodTween);
    }),
         spinPodTween);
}

// The angle is reset before the slowing turn, so that one whole turn ends with the pod square.
engine::Task<void> BossGravity::StopSpinPod() {
    spinPodTween.Cancel();
    engine::Transform* pod = spinPod.Get();
    if (!pod)
        co_return;
    pod->SetLocalEulerAngles(Vector3::zero());
    const float turn =
        Length(Bind(GameUtil::SpinY(pod, 1).SetTime(1).SetEase(Easing::OutSine), spinPodTween));
    co_await GameUtil::TaskDelay(this, turn);
}

void BossGravity::SetIntroFloat(float value) {
    if (faceMat)
        faceMat->SetFloat(introFloatProperty, value);
}

// Starts from the material's present value, or from 0 without one. The callback keeps its own
// share of the material and a copy of the name, so it does not read the boss.
void BossGravity::TweenIntroFloat(float value) {
    std::shared_ptr<engine::Material> mat = faceMat;
    const std::string property = introFloatProperty;
    const float from = mat ? mat->GetFloat(property) : 0.0f;
    TweenExt::Tween(this, from, value)
        .SetTime(introTweenTime)
        .SetEase(Easing::InOutSine)
        .SetOnUpdate([mat, property](float v) {
            if (mat)
                mat->SetFloat(property, v);
        });
}

// Refills each side's racks from the units carrying its key. The list is cleared before the holder
// is looked at, so a unit without targets empties its side, and of two units with the same key the
// later one wins.
void BossGravity::RefreshReference() {
    for (KeyReferenceUnit* unit : engine::GameObject::FindObjectsOfType<KeyReferenceUnit>(true)) {
        auto* racks = unit->referenceKey == zoneKeyLeftKey    ? &zoneRacksLeft
                      : unit->referenceKey == zoneKeyRightKey ? &zoneRacksRight
                                                              : nullptr;
        if (!racks)
            continue;
        racks->clear();
        const KeyReferenceHolder* holder = unit->holder.Get();
        if (!holder || !holder->targets)
            continue;
        // One entry per target, kept empty for a target that is not a rack.
        for (const auto& target : *holder->targets)
            racks->emplace_back(dynamic_cast<GravityGroundRack*>(target.Get()));
    }
}

// Two loops that run until RestoreSpinPodPos takes over. The body starts half a pod move late, so
// they begin out of step: with spinPodMoveTimeInTired at 1, the delay is 0.5 s.
void BossGravity::PlayTired() {
    if (engine::Transform* body = mainBodyTF.Get())
        Bind(TweenExt::TweenLocalPosByY(body, rootMoveYInTired, rootMoveTimeInTired)
                 .SetDelay(spinPodMoveTimeInTired * 0.5f)
                 .SetLoopPingPong(-1)
                 .SetEase(Easing::InOutSine),
             posTween);
    if (engine::Transform* pod = spinPod.Get())
        Bind(TweenExt::TweenLocalPosByZ(pod, spinPodMoveYInTired, spinPodMoveTimeInTired)
                 .SetLoopPingPong(-1)
                 .SetEase(Easing::InOutSine),
             spinPodPosTween);
}

// Sends the body home as well as the pod, on the same two handles PlayTired uses.
void BossGravity::RestoreSpinPodPos() {
    if (engine::Transform* body = mainBodyTF.Get())
        Bind(TweenExt::TweenLocalPos(body, orgPos, spinPodMoveTimeInTired), posTween);
    if (engine::Transform* pod = spinPod.Get())
        Bind(TweenExt::TweenLocalPosZ(pod, 0, spinPodMoveTimeInTired), spinPodPosTween);
}

// Starts from the value the material has now, so the face carries on from wherever the scrolling
// had got to.
void BossGravity::TweenFace(float value) {
    const float from = faceMat ? faceMat->GetFloat(faceProperty) : 0.0f;
    Bind(TweenExt::Tween(this, from, value)
             .SetTime(faceTweenTime)
             .SetEase(Easing::OutBack)
             .SetOvershoot(faceOvershoot)
             .SetOnUpdate([this](float v) { SetFaceFloat(v); }),
         faceTween);
}

// Sweeps the face value from 0 to 1 over and over, on the handle TweenFace also uses.
void BossGravity::ScrollingFace() {
    Bind(TweenExt::Tween(this, 0.0f, 1.0f).SetTime(faceScrollTime).SetRepeat(-1).SetOnUpdate([this](float v) {
        SetFaceFloat(v);
    }),
         faceTween);
}

// The face's tweens of the fight capture only `this`, which fits a callback's own buffer (a material
// and a property name would not): they are bound to `faceTween`, which going cancels, and the
// material and name are set once, when the boss is built.
void BossGravity::SetFaceFloat(float value) {
    if (faceMat)
        faceMat->SetFloat(faceProperty, value);
}

// The tween is cancelled first, or its next update would write over the resting value.
void BossGravity::ResetFace() {
    faceTween.Cancel();
    if (faceMat)
        faceMat->SetFloat(faceProperty, unactiveFace);
}

// Sets the body to no rotation at all rather than to orgEuler, and switches the beams off at once,
// without the closing tween of HideBeam.
void BossGravity::ResetRotation() {
    spinTween.Cancel();
    if (engine::Transform* body = mainBodyTF.Get())
        body->SetLocalRotation(engine::Quaternion::identity());
    DisableAllWarns();
    for (auto* set : {&beamsVertical, &beamsHorizontal})
        for (auto& beam : *set)
            SetObject(beam.Get(), false);
}
