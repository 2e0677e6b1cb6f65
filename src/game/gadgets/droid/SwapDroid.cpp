/*
 * Keeps two positions apart: the droid's own transform jumps straight to its goal each frame,
 * while the body under followTF trails it through SmoothDamp. Contact with the player's cat starts
 * a connection and Update then picks a goal beside the cat, cut short by dead zones. connected_
 * says the cat may use the droid, isFollowingPlayer that the droid moves with it; a swap clears
 * just the second, so the link outlasts the swap until recovery turns following on again or drops
 * the cat. Looks are driven through mainAnimation, which may be unset.
 */
#include "game/gadgets/droid/SwapDroid.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

#include <array>

using engine::platformer::CharacterConditions;

const engine::ListenerTable& SwapDroid::Listeners() const {
    // Built on the first call and shared by all droids; it can be static because it names member
    // functions, not one object.
    static const engine::ListenerTable table{
        engine::On<&SwapDroid::OnSwapDroidTrigger>("OnSwapDroidTrigger", {GameEvent::SwapDroidTrigger}),
        engine::On<&SwapDroid::OnSwapDroidWorking>("OnSwapDroidWorking", {GameEvent::SwapDroidWorking}),
        engine::On<&SwapDroid::OnSwapDroidRecover>("OnSwapDroidRecover", {GameEvent::SwapDroidRecover}),
        engine::On<&SwapDroid::OnSwapDroidForbit>("OnSwapDroidForbit", {GameEvent::SwapDroidForbit}),
    };
    return table;
}

PlayerZuri* SwapDroid::PlayerCatOf(engine::phys2d::Collider2D& other) const {
    if (other.removed() || !other.gameObject()->CompareTag("Player"))
        return nullptr;
    // The tagged collider may sit on a child of the cat, so the component is looked up through its
    // parents.
    PlayerZuri* cat = other.GetComponentInParent<PlayerZuri>();
    return cat && cat->IsPlayer() ? cat : nullptr;
}

void SwapDroid::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (isFollowingPlayer)
        return;
    PlayerZuri* cat = PlayerCatOf(other);
    if (!cat)
        return;
    playerZuri = cat;
    currentFollowSmoothTime = followSmoothTimeMin;
    // shouldUpdateVisualPos stays set after the cat is lost, so the body still glides to the
    // droid's last position; ResetState clears it.
    isFollowingPlayer = shouldUpdateVisualPos = true;
    followVel = engine::Vector3::zero();
    // During a swap the droid is connected but not following, so a touch then gets this far; the
    // test keeps the activation cue from playing again.
    if (!connected_)
        if (SwapDroidAnimation* look = mainAnimation.Get())
            look->Active();
    connected_ = true;
    if (SwapDroidAnimation* look = mainAnimation.Get())
        look->TweenDiscShow(false);
    GameUtil::Dispatch(this, GameEvent::SwapAreaEnter);
}

void SwapDroid::OnTriggerExit2D(engine::phys2d::Collider2D& other) {
    PlayerZuri* cat = PlayerCatOf(other);
    // swapFrame is the frame of the latest swap trigger. An exit reported in that same frame does
    // not count as the cat leaving.
    if (!cat || engine::Time::frameCount() == swapFrame)
        return;
    // A frozen or dead cat keeps its connection even when it is carried out of the area.
    const CharacterConditions condition = cat->ConditionState.CurrentState;
    if (condition == CharacterConditions::Frozen || condition == CharacterConditions::Dead)
        return;
    PlayerLost();
}

void SwapDroid::PlayerLost() {
    // Makes a repeated call harmless: SwapAreaExit goes out once per connection. playerZuri is
    // kept, and the two flags alone mark the loss.
    if (!connected_ || !playerZuri)
        return;
    if (SwapDroidAnimation* look = mainAnimation.Get()) {
        look->SetLineActive(false);
        look->TweenDiscShow(true);
    }
    connected_ = false;
    isFollowingPlayer = false;
    GameUtil::Dispatch(this, GameEvent::SwapAreaExit);
}

engine::Vector3 SwapDroid::FollowPoint(engine::Vector3 cat, engine::Vector3 body, engine::Vector3 up,
                                       engine::Vector3 stay) const {
    // Reach is measured from the trailing body, not the droid's own position. With both follow
    // values at 1, a cat at (5, 0) and a body at (0, 0) give the goal (4, 1). That point is about
    // 1.41 from the cat, still out of reach, so a body resting there gets the same goal again.
    const engine::Vector3 v = cat - body;
    if (v.sqrMagnitude() <= followDistance * followDistance)
        return stay;
    // The side of the cat that faces the body; straight above or below counts as the cat on the right.
    const engine::Vector3 side = v.x >= 0 ? engine::Vector3::left() : engine::Vector3::right();
    return cat + side * followDistance + up * followHeight;
}

bool SwapDroid::IsHittingForbitArea(engine::Vector3 from, engine::Vector3 to, engine::Vector3& stop) const {
    const engine::Vector3 delta = to - from;
    const float dist = delta.magnitude();
    // Points closer than kMinDistance give a zero direction instead of a division by almost
    // nothing.
    const engine::Vector3 dir = dist > kMinDistance ? delta / dist : engine::Vector3::zero();
    std::array<engine::phys2d::RaycastHit2D, 16> hits{};
    const int count = engine::phys2d::Physics2D::Raycast(
        {from.x, from.y}, {dir.x, dir.y}, dist,
        engine::LayerMask::Of(engine::phys2d::PhysicsLayers::TestBlock), hits);
    for (int i = 0; i < count; ++i) {
        const engine::phys2d::RaycastHit2D& hit = hits[static_cast<std::size_t>(i)];
        if (!hit.collider->gameObject()->CompareTag(kDeadZoneTag))
            continue;
        // Backs off from the zone's edge along the path: flying from x = 0 to 10 with an edge at 6
        // and a radius of 2 stops at 4. The hit is flat, so its z is taken as 0.
        stop = engine::Vector3(hit.point.x, hit.point.y, 0) - dir * forbitAreaRadius;
        std::array<engine::phys2d::Collider2D*, 10> inside{};
        // The backed-off point can itself lie in a dead zone, for example when two stand close
        // together; the droid then stays where it started.
        const int overlapping = engine::phys2d::Physics2D::OverlapPoint(
            {stop.x, stop.y}, engine::phys2d::Physics2D::DefaultRaycastLayers, inside);
        for (int j = 0; j < overlapping; ++j)
            if (inside[static_cast<std::size_t>(j)]->gameObject()->CompareTag(kDeadZoneTag)) {
                stop = from;
                break;
            }
        return true;
    }
    return false;
}

void SwapDroid::Update() {
    PlayerZuri* cat = playerZuri.Get();
    if (isFollowingPlayer && cat) {
        const engine::Vector3 here = transform()->position();
        // While the cat is frozen targetPos keeps its last value, so the droid holds its goal.
        if (cat->ConditionState.CurrentState != CharacterConditions::Frozen) {
            const ZuriCharacterGravity* gravity = cat->characterGravity();
            const engine::Vector3 up = gravity ? gravity->CharacterUp : engine::Vector3::up();
            const engine::Transform* body = followTF.Get();
            targetPos = FollowPoint(cat->transform()->position(), body ? body->position() : here, up, here);
        }
        engine::Vector3 stop;
        // Being held back is not enough to lose the cat: the stopping point must also be more than
        // lostConnectionRadius away from it. The droid still moves to that point in the frame of
        // the loss.
        if (connected_ && IsHittingForbitArea(here, targetPos, stop)) {
            targetPos = stop;
            if ((cat->transform()->position() - targetPos).magnitude() > lostConnectionRadius)
                PlayerLost();
        }
        transform()->SetPosition(targetPos);
    } else if (!shouldUpdateVisualPos) {
        return;
    }
    if (engine::Transform* body = followTF.Get())
        body->SetPosition(engine::Vector3::SmoothDamp(body->position(), transform()->position(), followVel,
                                                      currentFollowSmoothTime, followMaxSpeed,
                                                      engine::Time::deltaTime()));
}

void SwapDroid::TweenFollowSmoothTime() {
    // Starts the follow slack at 0.5 and lets it shrink to 0.04 over 2 seconds, so the body drifts
    // at first and then keeps close. Speed from before the swap is dropped so it cannot fling the
    // body.
    currentFollowSmoothTime = followSmoothTime;
    followVel = engine::Vector3::zero();
    engine::Ref<SwapDroid> self(this);
    TweenExt::setTweenId(
        engine::TweenEngine::Get()
            .Value(gameObject(), followSmoothTime, followSmoothTimeMin, followSmoothTimeSmoothTime)
            .SetOnUpdate([self](float value) {
                if (SwapDroid* droid = self.Get())
                    droid->currentFollowSmoothTime = value;
            }),
        followSmoothTimeTween);
}

void SwapDroid::Activate() {
    if (SwapDroidAnimation* look = mainAnimation.Get())
        look->Active();
}

void SwapDroid::ResetState() {
    followVel = engine::Vector3::zero();
    transform()->SetLocalPosition(engine::Vector3::zero());
    if (engine::Transform* body = followTF.Get())
        body->SetLocalPosition(engine::Vector3::zero());
    connected_ = false;
    isFollowingPlayer = false;
    shouldUpdateVisualPos = false;
    // A tween left running would go on writing currentFollowSmoothTime after the reset.
    followSmoothTimeTween.Cancel();
    if (SwapDroidAnimation* look = mainAnimation.Get())
        look->ResetState();
    if (engine::phys2d::CircleCollider2D* area = mainCollider.Get())
        area->SetEnabled(true);
}

void SwapDroid::OnSwapDroidTrigger() {
    swapFrame = engine::Time::frameCount();
    // connected_ is left alone: the droid stands still for the swap and OnSwapDroidRecover picks
    // the cat up again.
    isFollowingPlayer = false;
    if (SwapDroidAnimation* look = mainAnimation.Get()) {
        look->PauseHover();
        look->PlaySwapActive();
        VeskSFXUtil::PlaySFX(this, look->sfxUseSkill);
    }
}

void SwapDroid::OnSwapDroidWorking(engine::Vector3 /*a*/, engine::Vector3 /*b*/) {}

void SwapDroid::OnSwapDroidRecover() {
    if (PlayerZuri* cat = playerZuri.Get()) {
        engine::Vector3 stop;
        const engine::Vector3 at = cat->transform()->position();
        // Both must hold for the cat to be lost: a zone in between and too great a distance. At 15
        // units with a clear path the droid follows on; at 10 units behind a zone it does too.
        if (IsHittingForbitArea(transform()->position(), at, stop) &&
            (transform()->position() - at).magnitude() > lostConnectionRadius) {
            PlayerLost();
            return;
        }
    }
    connected_ = isFollowingPlayer = true;
    TweenFollowSmoothTime();
    if (SwapDroidAnimation* look = mainAnimation.Get()) {
        look->SetLineActive(false);
        look->ResumeHover();
    }
}

// A refusal changes looks alone; connection and following go on as before.
void SwapDroid::OnSwapDroidForbit() {
    if (SwapDroidAnimation* look = mainAnimation.Get())
        look->PlayForbit();
}
