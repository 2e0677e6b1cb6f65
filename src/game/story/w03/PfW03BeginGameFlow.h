#pragma once
// The kidnap of world three's first level: a platform carries the toast along seven follow paths
// while the stove boss follows, gates open as paths end, the boss wakes up and the toast's soul is
// left to follow the cat. Driven by scene events, dialog events and path ends; a path acts at its end
// only once its flag is set, and the flags only grow.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"

#include <array>
#include <string>

class BossStoveEye;
class FollowPath;
class PlayerToast;
class PositionGate;
class ToastFloatingSoul;
class TriggerTarget;
class Vibrator;
namespace engine {
class SplineFollower;
}

class PfW03BeginGameFlow : public engine::EventListener {
public:
    static constexpr int kPathCount = 7;

    std::array<engine::Ref<FollowPath>, kPathCount> followerPathes;
    engine::Ref<PositionGate> firstGate;
    engine::Ref<PositionGate> secondGate;
    engine::Ref<ToastFloatingSoul> toastFloatingSoul;
    engine::Ref<engine::Transform> kidnapPlatfromTF;
    engine::Ref<engine::Transform> kidnapAnchor;
    engine::Ref<Vibrator> kidnapVibrator;
    engine::Vector3 kidnapPlatfromMoveBackOffset{0, 0, -10};
    engine::Ref<engine::Transform> bossTF;
    engine::Ref<engine::Transform> bossLowerTF;
    engine::Ref<BossStoveEye> bossStoveEye;
    engine::Vector3 bossMoveBackOffset{0, 0, -10};
    engine::Vector3 bossLowerRotate1;
    engine::Vector3 bossLowerRotate2;
    engine::Vector3 bossLowerBreathPosOffset;
    std::string sfxAttack1 = "Play_sfx_boss_move_1";
    std::string sfxAttack2 = "Play_sfx_boss_attack_1";
    std::string sfxMove = "Play_sfx_boss_move";
    std::string sfxMoveStop = "Stop_sfx_boss_move";

    engine::Ref<PlayerToast> playerToast;
    std::array<bool, kPathCount> allowSwitchPath{};
    int endedPathIndex = -1;

    void Start() override;
    void OnDestroy() override;

    void OnTriggerTargetEvent(std::string eventName);
    void OnDialogTriggerEvent(std::string eventName);
    void OnFollowPathEndReached(engine::SplineFollower* follower);

    void KidnapPlatformFollowPath(int index);
    void BossFollowPath(int index);
    engine::Task<void> RunBossSequence();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void Follow(engine::Transform* carried, int index);
    void OnPathEnd(int index);
    void KidnapBegin();
};
