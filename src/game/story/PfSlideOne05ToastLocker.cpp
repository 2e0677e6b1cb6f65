/*
 * Locks the toast in a cage that rides a spline, and sets it free at the end. Build makes the cage
 * and two locked toasts and ties them to the path's follower. The lock event leads to Activate,
 * which takes the real toast out of play and starts the ride; Update then compares the follower's
 * progress with three thresholds and calls Release at the end. The locked_ flag marks a ride under
 * way, and a respawn during one cancels and rewinds it.
 */
#include "game/story/PfSlideOne05ToastLocker.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/Vibrator.h"
#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/spline/SplineFollower.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/flow/level/ZuriLdGameFlowControl.h"
#include "game/gadgets/gates/FollowPath.h"
#include "game/story/StoryComponents.h"

namespace {

// The position is relative to the parent. The order decides what is drawn on top: the cage uses 3,
// the flames 4 and 5, and the locked toasts 6, so they appear in front of the cage.
engine::GameObject* Shape(const char* name, engine::Transform* parent, engine::Vector3 at,
                          engine::Vector2 size, engine::Color color, int order) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    auto* shape = object->AddComponent<engine::SpriteRenderer>();
    shape->size = size;
    shape->color = color;
    shape->sortingOrder = order;
    return object;
}

void Build(LevelScene::Context& context, const engine::save::Json& json) {
    const char* type = PfSlideOne05ToastLocker::FullName;
    const StoryComponents::Fields fields(json, context);
    const float gate1At = fields.Number("gate1At", 0.3f, 0, 1);
    const float fireAt = fields.Number("fireAt", 0.5f, 0, 1);
    const float gate2At = fields.Number("gate2At", 0.7f, 0, 1);
    const engine::Vector3 fireAtPoint = fields.Vector("fire", {0, 0, 0});
    // Asked separately because the zero vector above is also a valid place: a scene without a fire
    // must differ from one with its fire at the origin.
    const bool hasFire = fields.Has("fire");

    engine::GameObject* root = StoryComponents::CreateRoot(context, "Toast Locker");
    auto* locker = root->AddComponent<PfSlideOne05ToastLocker>();
    locker->gate1At = gate1At;
    locker->fireAt = fireAt;
    locker->gate2At = gate2At;
    if (ZuriInputManager* input = context.input.Get())
        locker->inputManager = input;
    // The toast may still be unset after this; Activate looks for it again when the lock closes.
    if (ZuriLdGameFlowControl* game = context.gameFlow.Get())
        locker->toast = game->playerToast.Get();
    if (hasFire) {
        engine::GameObject* fire = StoryComponents::CreateRoot(context, "Locker Fire");
        fire->transform()->SetPosition(fireAtPoint);
        Shape("Flame", fire->transform(), {0, -0.6f, 0.1f}, {1.2f, 1.2f}, {0.95f, 0.45f, 0.1f, 1}, 4);
        Shape("Flame Core", fire->transform(), {0, -0.8f, 0.05f}, {0.6f, 0.7f}, {1, 0.85f, 0.3f, 1}, 5);
    }

    // The cast gives null both for a missing target and for one that is not a follow path, so the
    // two cases are handled alike below.
    auto* path =
        dynamic_cast<FollowPath*>(StoryComponents::FirstTarget(PfSlideOne05ToastLocker::kSplineKey, type));
    engine::SplineFollower* follower = path ? path->follower.Get() : nullptr;
    if (path && !follower)
        engine::Log::Error("{}: the follow path of \"{}\" has no follower", type,
                           PfSlideOne05ToastLocker::kSplineKey);
    locker->followPath = path;
    locker->follower = follower;
    // The cage rides the follower; the locked toasts sit in it, hidden until the lock.
    engine::Transform* carrier = follower ? follower->transform() : root->transform();
    engine::GameObject* cage =
        Shape("Locker Cage", carrier, {0, 0, 0.2f}, {1.6f, 1.6f}, {0.35f, 0.4f, 0.45f, 0.9f}, 3);
    engine::GameObject* fake1 =
        Shape("Fake Toast 1", cage->transform(), {0, 0, -0.1f}, {0.9f, 0.9f}, {0.95f, 0.8f, 0.5f, 1}, 6);
    engine::GameObject* fake2 =
        Shape("Fake Toast 2", cage->transform(), {0, 0, -0.1f}, {0.9f, 0.9f}, {0.45f, 0.28f, 0.12f, 1}, 6);
    // Only the first locked toast can struggle. It shakes along x, which is the value the trace
    // watch below reports.
    auto* vibrator = fake1->AddComponent<Vibrator>();
    vibrator->_x = true;
    fake1->SetActive(false);
    fake2->SetActive(false);
    locker->fakeToast1 = fake1;
    locker->fakeToast2 = fake2;
    locker->fakeToast1Vibrator = vibrator;
    // The gates are looked up here, once the component is set up; the path was resolved earlier
    // because the cage needs the follower as its parent.
    locker->RefreshReference();
    engine::PlayTrace::TrackPosition("lockerCage", cage);
    // The struggle: which locked toast the cage shows and how far it is shaken off its rest.
    const engine::Ref<engine::GameObject> first = fake1, second = fake2;
    engine::PlayTrace::AddWatch(
        "locker", engine::Ref<engine::Object>(root), [first, second]() -> std::optional<std::string> {
            const engine::GameObject* one = first.Get();
            const engine::GameObject* two = second.Get();
            if (!one || !two)
                return std::nullopt;
            // At most one locked toast is meant to show, and the first wins if both do. Its rest
            // position has x 0, so the local x printed is itself the shake offset.
            const engine::GameObject* shown = one->activeSelf() ? one : two->activeSelf() ? two : nullptr;
            if (!shown)
                return "none";
            return engine::PlayTrace::ObjectName(shown) + " " +
                   engine::PlayTrace::Number(shown->transform()->localPosition().x);
        });
}

std::vector<std::string> References() {
    return {PfSlideOne05ToastLocker::kSplineKey, PfSlideOne05ToastLocker::kGate1Key,
            PfSlideOne05ToastLocker::kGate2Key};
}

// Accepts a reference whose object is gone, so callers can switch both locked toasts without
// testing them.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.Get())
        live->SetActive(shown);
}

} // namespace

void PfSlideOne05ToastLocker::Register() {
    StoryComponents::Declare(FullName, References(), Build);
}

const engine::ListenerTable& PfSlideOne05ToastLocker::Listeners() const {
    using F = PfSlideOne05ToastLocker;
    static const engine::ListenerTable table{
        engine::On<&F::OnTriggerTargetEvent>("OnTriggerTargetEvent", {GameEvent::TriggerTargetEvent}),
        engine::On<&F::OnRespawnPlayer>("OnRespawnPlayer", {GameEvent::RespawnPlayer}),
    };
    return table;
}

// Each gate is overwritten by the lookup, even with null; PassGate1 and PassGate2 test for that
// before use.
void PfSlideOne05ToastLocker::RefreshReference() {
    gate1 = StoryComponents::FirstTarget(gate1Key, FullName);
    gate2 = StoryComponents::FirstTarget(gate2Key, FullName);
}

void PfSlideOne05ToastLocker::OnTriggerTargetEvent(std::string eventName) {
    if (eventName == kLockEvent)
        Activate();
}

void PfSlideOne05ToastLocker::Activate() {
    // One ride from the path's start: a finished ride leaves the cage at its end.
    const engine::SplineFollower* running = follower.Get();
    // The locked_ flag alone would not do, since Release clears it: after a full ride the progress
    // stays at 1 and blocks a second one. A ride cancelled by a respawn is set back to 0 and can
    // start again.
    if (locked_ || (running && running->percent() > 0))
        return;
    if (!toast)
        if (auto* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>())
            toast = players->playerToast();
    locked_ = true;
    // Cleared for each ride, so one that starts over after a respawn passes the gates and the fire
    // again.
    passedGate1_ = passedFire_ = passedGate2_ = false;
    // The real toast stays out of play for the whole ride; Release makes it playable again.
    if (PlayerToast* real = toast.Get())
        real->SetPlayable(false);
    // The path is preferred, as it drives the follower; the follower is started directly only when
    // there is no live path.
    if (FollowPath* path = followPath.Get())
        path->SetState(true);
    else if (engine::SplineFollower* running = follower.Get())
        running->StartFollowing();
    Show(fakeToast1, true);
    Show(fakeToast2, false);
}

void PfSlideOne05ToastLocker::PassGate1() {
    engine::Log::Info("PassGate1");
    if (TriggerTarget* gate = gate1.Get())
        gate->SetState(true);
}

void PfSlideOne05ToastLocker::PassFire() {
    engine::Log::Info("PassFire");
    // Hiding the first toast also ends the struggle, because Update shakes it only while it is
    // active.
    Show(fakeToast1, false);
    Show(fakeToast2, true);
}

void PfSlideOne05ToastLocker::PassGate2() {
    engine::Log::Info("PassGate2");
    if (TriggerTarget* gate = gate2.Get())
        gate->SetState(true);
}

void PfSlideOne05ToastLocker::Release() {
    locked_ = false;
    // The place comes from the best source still alive: the second locked toast, then the
    // follower, then this object.
    engine::Vector3 at = transform()->position();
    if (engine::GameObject* fake = fakeToast2.Get())
        at = fake->transform()->position();
    else if (engine::SplineFollower* running = follower.Get())
        at = running->transform()->position();
    Show(fakeToast1, false);
    Show(fakeToast2, false);
    if (PlayerToast* real = toast.Get()) {
        real->SetPlayable(true);
        // Depth is set to 0 rather than copied. The locked toast sits at -0.1 in a cage at 0.2, so
        // on a carrier at depth 0 its own depth would be 0.1.
        real->ShowUpPos({at.x, at.y, 0});
    }
}

void PfSlideOne05ToastLocker::Update() {
    if (!locked_)
        return;
    const engine::GameObject* fake1 = fakeToast1.Get();
    // The struggle comes before the follower test, so it does not depend on the ride's progress.
    // Either jump button shakes the toast, but only until the fire swaps it.
    if (fake1 && fake1->activeSelf())
        if (const ZuriInputManager* input = inputManager.Get();
            input && (input->IsToastJumpButtonDown() || input->IsToastDirectionalJumpButtonDown()))
            if (Vibrator* vibrator = fakeToast1Vibrator.Get())
                vibrator->Shake();
    const engine::SplineFollower* running = follower.Get();
    if (!running)
        return;
    const double at = running->percent();
    // Progress stays above a threshold in later frames, so each step needs its own flag to run
    // once. The tests are separate rather than chained: with the defaults 0.3, 0.5 and 0.7, a long
    // frame from 0.25 to 0.75 runs all three, in that order.
    if (!passedGate1_ && at >= gate1At) {
        passedGate1_ = true;
        PassGate1();
    }
    if (!passedFire_ && at >= fireAt) {
        passedFire_ = true;
        PassFire();
    }
    if (!passedGate2_ && at >= gate2At) {
        passedGate2_ = true;
        PassGate2();
    }
    // Tested last, so thresholds up to 1 have been handled before Release clears locked_ and stops
    // further updates.
    if (at >= 1)
        Release();
}

void PfSlideOne05ToastLocker::OnRespawnPlayer() {
    // A respawn outside a ride changes nothing, so a cage that has finished its ride stays at the
    // end of the path.
    if (!locked_)
        return;
    engine::SplineFollower* running = follower.Get();
    // The respawn has put the toast back at its start; the cage goes back empty, to be locked again.
    locked_ = false;
    Show(fakeToast1, false);
    Show(fakeToast2, false);
    // The path is switched off before the rewind, so the cage waits at the start instead of
    // setting off again.
    if (FollowPath* path = followPath.Get())
        path->SetState(false);
    // Progress of 0 is what lets Activate accept the next lock event.
    if (running)
        running->SetPercent(0);
}
