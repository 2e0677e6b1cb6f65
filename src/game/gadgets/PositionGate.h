#pragma once
// A trigger target that moves a solid body in a straight line between its start and the start plus
// `toggleOffset`: doors and bridges that buttons open, and in auto mode platforms that shuttle by
// themselves. While it moves it carries riders (through its `MovingMotion`), shoves characters in its
// way along the motion, slides one about to be crushed sideways, and in instant-collider mode kills a
// character caught where the instant collider lands. A still gate does no query.

#include "Drumel.Common/Direction.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/async/Task.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"
#include "game/gadgets/MovingMotion.h"
#include "tween/TweenID.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class ZuriBodyController;
namespace engine::phys2d {
class Collider2D;
}

class PositionGate : public TriggerTarget {
public:
    static constexpr int PEROID_TASK = 1;
    // Below this length an offset has nowhere to go: every move arrives at once.
    static constexpr float kZeroOffset = 1e-5f;
    static constexpr int kPlayerBuffer = 8;
    static constexpr int kBodyBuffer = 10;
    static constexpr int kMaxPushSteps = 10;

    engine::Ref<engine::phys2d::Collider2D> mainCollider;
    engine::Ref<engine::phys2d::Collider2D> instantCollider;
    engine::Vector3 toggleOffset{0, 1, 0};
    float time = 1;
    float delayTime = 0;
    float pauseTime = 1;
    bool isAuto = false;
    bool usingRepeat = false;
    bool sidePushOn = true;
    bool useMoveSfx = false;
    std::string gateOnSFX = "Play_sfx_door_open";
    std::string gateOffSFX = "Play_sfx_door_close";
    std::string gateMoveOnSFX = "Play_sfx_platform_move";
    std::string gateMoveOffSFX = "Stop_sfx_platform_move";
    engine::Vector3 startPos;
    // Unset moves linearly.
    std::optional<engine::Easing> easeType;
    engine::Vector3 thisVec;
    bool shouldPushPlayer = false;
    TweenID posTween;
    float checkSideTH = 0.1f;

    // The switch-sound throttle shared by every gate: two per frame.
    static inline int64_t sfxFrame = 0;
    static inline int sfxPlayTime = 0;
    static void ResetStatics();

    engine::Vector3 targetPos() const { return startPos + toggleOffset; }
    MovingMotion* movingMotion() const { return movingMotion_.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Reset() override;
    void Activate() override;
    void DeActivate() override;
    void Cancel() override;
    void SetState(bool value) override;

    void TweenToPos(engine::Vector3 newPos);
    void SetInstantColliderPos(engine::Vector3 pos);
    void UpdateStartPos();
    // 0 out bounce, 1 out cubic, 2 out sine, 3 linear, 4 in-out cubic; any other index changes nothing.
    void SetEaseType(int index);
    void SetColliderFollow(bool follow);
    void RunAutoPeroid(bool init);

    void FindPlayerAndPush();
    bool CheckPushObjectInSameSide(const engine::phys2d::Collider2D& collider,
                                   engine::Vector3 pushDirection) const;
    static bool IsAboutToCrush(Direction direction, engine::Vector3 playerNewPos,
                               ZuriBodyController& controller, bool isGravityFlipped,
                               const engine::phys2d::Collider2D* gateCollider);
    engine::Vector3 GetSidePushAmount(engine::Vector3 pushDirection, engine::Vector3 playerNewPos,
                                      const ZuriBodyController& controller, bool isGravityFlipped) const;
    void CheckInstantColliderOverlap();

    // Whether a character with these collision flags cannot give way in that direction.
    static bool BlockedTowards(Direction direction, const ZuriBodyController& controller,
                               bool isGravityFlipped);

private:
    void PlaySwitchSound(const std::string& eventName);
    void Arrive(engine::Vector3 destination);
    engine::Task<void> AutoPeroid(bool init);
    int32_t UnitUid();

    engine::Ref<MovingMotion> movingMotion_;
    std::array<engine::phys2d::Collider2D*, kPlayerBuffer> players_{};
    std::array<engine::phys2d::Collider2D*, kBodyBuffer> bodies_{};
    bool warnedZeroOffset_ = false;
    // Where the running move ends; kept here so that its completion captures only the gate and fits
    // the callback's own storage.
    engine::Vector3 moveGoal_;
};
