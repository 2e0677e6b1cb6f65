#pragma once
// The cube boss: a block that hovers after the players and charges down, left or right when a player
// stays in front of a face. A face's shield drops only while it charges that way, and the toast hurts
// it by travelling straight into the open face. Hits from below, then from the left, then from the
// right beat it (phases 0, 1, 3, 4); after the first hit its toaster comes, which charges can smash.
// A player death reloads the scene 2.5 s later, once however many deaths come in that time.

#include "Drumel.Common/Direction.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"
#include "tween/TweenID.h"

#include <array>

class BossCubeToaster;
class Flicker;
class MovingMotion;
class Vibrator;
class ZuriPlayerManager;
namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace engine::phys2d {
class BoxCollider2D;
}
namespace engine::phys3d {
class BoxCollider;
}

class BossCube : public engine::EventListener {
public:
    static constexpr const char* kTraceName = "cube";
    static constexpr int ATTACK_TASK = 0;
    static constexpr int DAMAGE_TASK = 0;
    static constexpr float kReloadDelay = 2.5f;
    static constexpr float kStraightSpeed = 0.001f;

    engine::Ref<BossCubeToaster> toasterManager;
    engine::Ref<engine::phys3d::BoxCollider> moveRange, attackRange;
    engine::Ref<engine::phys2d::BoxCollider2D> damageCheckRange, attackCheckRange;
    engine::Ref<Vibrator> vibrator;
    std::array<engine::Ref<engine::GameObject>, 4> shieldVisuals, weaknessVisuals, attackRangeVisuals;
    std::array<engine::Ref<engine::phys2d::BoxCollider2D>, 4> attackRangeColliders;
    engine::Ref<Flicker> damageFlicker;
    engine::Ref<engine::GameObject> mulfunctionFace, angryFace;
    // Tells characters standing on the boss how fast it moves; the boss places itself.
    engine::Ref<MovingMotion> movingMotion;

    float normalMoveSpeed = 0;
    int attackDownAccumulateFrameMax = 40;
    int attackHorizonAccumulateFrameMax = 2;
    float anticipationTime = 1, anticipationDist = 1;
    engine::Easing anticipationEase = engine::Easing::OutSine;
    float attackSpeed = 1;
    engine::Easing attackEase = engine::Easing::InCubic;
    float recoverDelay = 0.5f, recoverTime = 1, recoverOvershoot = 2;
    engine::Easing recoverEase = engine::Easing::InOutCubic;
    float attackImmuteTime = 2, damageRecoverTime = 2;

    engine::Ref<ZuriPlayerManager> playerManager;
    engine::Ref<engine::Transform> zuriTF, toastTF;
    engine::Bounds moveRangeBounds, attackRangeBounds;

    int attackPhase = 0;
    bool isFollowingPlayer = false, isInvincible = false, checkingAttack = true;
    Direction attackDirection = Direction::None;
    int attackAccumulateFrame = 0;
    engine::Vector3 lastAttackPos{};
    engine::Ref<engine::Transform> toastSlotTF;
    TweenID POS_TWEEN;
    // A reload is scheduled and not yet done.
    bool reloadPending = false;

    static int DirectionIndex(Direction direction);

    void Start() override;
    void Update() override;

    void OnToastEnterSlot(engine::GameObject* slotGO);
    void OnToastExitSlot();
    void OnKillPlayer();
    void AttackDown();

    bool CheckShouldAttack(Direction direction);
    void CheckDamage();
    void CheckAttack();
    engine::Task<void> AttackAsync(Direction direction);
    engine::Task<void> DamageAsync(Direction damageDirection);
    // The followed point's transform: the toast's slot, else the cat carrying the toast, else the toast.
    engine::Transform* ChaseTarget() const;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void SetPhase(int phase);
    void SetFace(const std::array<engine::Ref<engine::GameObject>, 4>& faces, int index, bool on);
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool on);
};
