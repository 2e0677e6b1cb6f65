#pragma once
// The toast locker: the scene event "lock toast" freezes and hides the real toast and shows a fake one
// locked in a cage that a follow path carries along its spline. Jump presses while it is locked shake
// the fake toast (the toast struggles). On the way the cage opens the first gate, passes the fire (the
// fake toast comes out toasted) and opens the second gate, at marks along the path; at the path's end
// the real toast is let out where the cage stands. A respawn puts the cage's toasts away; the level's
// reset brings the path and the gates back.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>

class FollowPath;
class PlayerToast;
class TriggerTarget;
class Vibrator;
class ZuriInputManager;
namespace engine {
class GameObject;
class SplineFollower;
} // namespace engine

class PfSlideOne05ToastLocker : public engine::EventListener {
public:
    static constexpr const char* FullName = "PfSlideOne05ToastLocker";
    static constexpr const char* kLockEvent = "lock toast";
    static constexpr const char* kSplineKey = "locker spline";
    static constexpr const char* kGate1Key = "locker gate 1";
    static constexpr const char* kGate2Key = "locker gate 2";

    engine::Ref<ZuriInputManager> inputManager;
    engine::Ref<PlayerToast> toast;
    engine::Ref<engine::GameObject> fakeToast1;
    engine::Ref<engine::GameObject> fakeToast2;
    engine::Ref<Vibrator> fakeToast1Vibrator;
    engine::Ref<engine::SplineFollower> follower;
    // The follow path that runs `follower`, switched on by the lock.
    engine::Ref<FollowPath> followPath;
    std::string gate1Key = kGate1Key;
    std::string gate2Key = kGate2Key;
    engine::Ref<TriggerTarget> gate1;
    engine::Ref<TriggerTarget> gate2;
    // Where along the path (0..1) the cage reaches the first gate, the fire and the second gate.
    float gate1At = 0.3f;
    float fireAt = 0.5f;
    float gate2At = 0.7f;

    static void Register();

    void Activate();
    void PassGate1();
    void PassFire();
    void PassGate2();
    // The real toast out of the cage, where the cage stands, playable again.
    void Release();
    // `gate1` and `gate2` from the key-reference units of `gate1Key` and `gate2Key`.
    void RefreshReference();
    bool locked() const { return locked_; }

    void Update() override;
    void OnTriggerTargetEvent(std::string eventName);
    void OnRespawnPlayer();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    bool locked_ = false;
    bool passedGate1_ = false;
    bool passedFire_ = false;
    bool passedGate2_ = false;
};
