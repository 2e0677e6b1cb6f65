#pragma once
// The swap droid: a small flying companion that grants the cat its position swap while connected.
// Touching it connects the player's cat; it then floats beside the cat, stops short of droid dead
// zones and loses the cat when held back too far or when the cat leaves its swap area. During a swap
// it plays its skill and catches up lazily afterwards.

#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/ContactListener2D.h"
#include "game/gadgets/droid/SwapDroidAnimation.h"
#include "tween/TweenID.h"

class PlayerZuri;
namespace engine {
class Transform;
}
namespace engine::phys2d {
class CircleCollider2D;
}

class SwapDroid : public engine::EventListener, public engine::phys2d::ContactListener2D {
public:
    static constexpr const char* kDeadZoneTag = "DroidDeadZone";
    static constexpr float kMinDistance = 1e-5f;

    engine::Ref<engine::Transform> followTF;
    engine::Ref<engine::phys2d::CircleCollider2D> mainCollider;
    engine::Ref<SwapDroidAnimation> mainAnimation;
    float followHeight = 1;
    float followDistance = 1;
    float followMaxSpeed = 10;
    float followSmoothTime = 0.5f;
    float followSmoothTimeSmoothTime = 2;
    float followSmoothTimeMin = 0.04f;
    float forbitAreaRadius = 2;
    float lostConnectionRadius = 14;
    bool isFollowingPlayer = false;
    bool shouldUpdateVisualPos = false;
    float currentFollowSmoothTime = 0.04f;
    int64_t swapFrame = -1;
    engine::Vector3 targetPos;
    engine::Vector3 followVel;
    engine::Ref<PlayerZuri> playerZuri;
    TweenID followSmoothTimeTween;

    bool HaveConnectionToPlayer() const { return connected_; }
    bool IsCollected() const { return isFollowingPlayer; }

    void Update() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::phys2d::Collider2D& other) override;

    // Where the droid goes for a cat at `cat` seen from a body at `body`, with the cat's up; the
    // current position `stay` when the cat is within reach.
    engine::Vector3 FollowPoint(engine::Vector3 cat, engine::Vector3 body, engine::Vector3 up,
                                engine::Vector3 stay) const;
    // The dead-zone test from `from` towards `to`: true with the point to stop at.
    bool IsHittingForbitArea(engine::Vector3 from, engine::Vector3 to, engine::Vector3& stop) const;
    void PlayerLost();
    void TweenFollowSmoothTime();
    void Activate();
    void ResetState();

    void OnSwapDroidTrigger();
    void OnSwapDroidWorking(engine::Vector3 a, engine::Vector3 b);
    void OnSwapDroidRecover();
    void OnSwapDroidForbit();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    PlayerZuri* PlayerCatOf(engine::phys2d::Collider2D& other) const;
    bool connected_ = false;
};
