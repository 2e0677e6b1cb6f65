#pragma once
// The world-5 boss: a pod in an arena whose halves are gravity zones. Each attack cycle (phases 1 to
// 4) warns, fires its beams and turns so that they sweep the arena, then rests with its two side
// ports out; a toast in a port is swallowed, flips that half's gravity and opens the core for 6 s,
// and the dashing cat striking the core takes the boss to the next phase. Phase 5 fires single beams
// in turn with the core always open; its hit ends the fight (the counter then reads 7).

#include "tween/TweenID.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/AnimationCurve.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class BossGravityConnector;
class GravityGroundRack;
class GravityTriggerZone;
class PlayerToast;
class PlayerZuri;
class Vibrator;
class ZuriPlayerManager;
namespace engine {
class Material;
class Transform;
namespace phys2d {
class BoxCollider2D;
}
} // namespace engine

class BossGravity : public engine::Behaviour {
public:
    static constexpr const char* FullName = "BossGravity";
    static constexpr int32_t PHASE_LOOP_TASK = 1;
    static constexpr int32_t WEAKNESS_1_TASK = 2;
    static constexpr int32_t WEAKNESS_2_TASK = 3;
    static constexpr int32_t PHASE_5_TASK = 4;
    static constexpr const char* kTraceName = "gravity";

    engine::Ref<engine::Transform> mainBodyTF, visualTF, bodyFireTF, introAnchor, spinPod;
    engine::Ref<Vibrator> bodyVibrator;
    std::array<engine::Ref<BossGravityConnector>, 2> connectors;
    std::vector<engine::Ref<Vibrator>> jetVibratorVertical, jetVibratorHorizontal;
    std::vector<engine::Ref<engine::GameObject>> warningVertical, warningHorizontal;
    std::vector<engine::Ref<engine::GameObject>> beamsVertical, beamsHorizontal;
    engine::Ref<GravityTriggerZone> zoneLeft, zoneRight, zoneOne;
    std::vector<engine::Ref<GravityGroundRack>> zoneRacksLeft, zoneRacksRight;
    std::string zoneKeyLeftKey = "zone left";
    std::string zoneKeyRightKey = "zone right";
    engine::AnimationCurve spinCurveA, spinCurveB;
    std::array<engine::Ref<engine::Transform>, 2> pingPongAnchors;
    std::array<engine::Ref<engine::GameObject>, 2> weakness1s;
    std::array<engine::Ref<engine::phys2d::BoxCollider2D>, 2> weaknessCollider1s;
    std::array<engine::Vector3, 2> weaknessShowOffset1s{};
    std::array<engine::Ref<engine::Transform>, 2> toastInjectInsideAnchors0, toastInjectInsideAnchors1;
    engine::Ref<engine::phys2d::BoxCollider2D> weaknessCollider2;
    std::vector<engine::Ref<engine::Transform>> weakness2Visuals;
    std::vector<engine::Vector3> weakness2Offset;
    std::array<engine::Vector3, 2> weakness2GotHitRotations{};
    std::shared_ptr<engine::Material> faceMat;
    std::string faceProperty = "_Face";
    float unactiveFace = 0, activeFace = 0, stuntFace = 0, hurtFace = 0;
    std::string introFloatProperty = "_Silhouette";

    float spinTimeShort = 10, spinTimeLong = 15, spinTime90Degree = 1;
    float phaseCD = 3;
    float weakness2CDStatic = 6;
    float ejectToastForce = 80;
    float weaknessHitPause2 = 0.2f, weaknessHitRecoverPause = 0.6f;
    float weaknessHitOffset1 = 3, weaknessHitOffset2 = 8;
    float weakness2GotHitRecoverTime = 1;
    float faceOvershoot = 3, faceScrollTime = 1, faceTweenTime = 0.4f, introTweenTime = 1;
    float rootMoveYInTired = 0.5f, rootMoveTimeInTired = 0.5f;
    float spinPodMoveYInTired = 0.5f, spinPodMoveTimeInTired = 0.5f;

    std::string sfxAttackChagreStart = "Play_sfx_boss_charge", sfxAttackChagreStop = "Stop_sfx_boss_charge";
    std::string sfxCannonAttackStart = "Play_sfx_boss_fire_attack",
                sfxCannonAttackStop = "Stop_sfx_boss_fire_attack";
    std::string sfxMove = "Play_sfx_boss_move", sfxMoveStop = "Stop_sfx_boss_move";
    std::string sfxWeakness1 = "Play_sfx_toaster_adsorb", sfxWeakness2 = "Play_sfx_boss_damage";
    std::string sfxIntro1 = "Play_sfx_boss_move_1", sfxAttack2 = "Play_sfx_boss_attack_1";

    int attackPhase = 0;
    bool isZoneLeftOn = false, isZoneRightOn = false;
    bool isWeaknessExpose1 = false, isWeaknessExpose2 = false;
    int weakness1Index = -1;
    engine::Ref<PlayerToast> injectedToast;
    bool attackClockwise = true, hurtClockwise = false;
    float lastDashTime = -1000;
    engine::Vector3 orgPos{}, orgEuler{};
    bool hasInit = false;
    engine::Ref<ZuriPlayerManager> playerManager;
    TweenID spinTween, bodyFireTween, bodyRotTween, posTween, faceTween, spinPodTween, spinPodPosTween;
    std::array<TweenID, 2> weaknessPosTweens;
    std::optional<uint32_t> chargeSFXID, cannonSFXID;

    int AttackPhase() const { return attackPhase; }
    bool IsZoneLeftOn() const { return isZoneLeftOn; }
    bool IsZoneRightOn() const { return isZoneRightOn; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetUp();
    void SetUpForIntro();
    engine::Task<void> PlayIntro();
    void GotoOrgPos();
    void Activate(int extraPhase, bool initZoneLeftOn, bool initZoneRightOn);

    void FlagZuriDashingTime();
    void CheckWeakness1();
    void CheckWeakness2();
    void SetZoneLeft(bool state);
    void SetZoneRight(bool state);
    void SetRackL(bool state);
    void SetRackR(bool state);
    void SetRackOne(bool state);
    void PlayPhase(int index = 0);
    // The connectors' moves that open the next phase; true when it is an attack phase, false for the
    // last.
    bool MoveConnectorsForPhase();
    engine::Task<void> PlayAttachPhase();
    engine::Task<void> PlayLastPhase();
    engine::Task<void> Weakness1GotHit(int i, engine::Ref<PlayerToast> toast);
    engine::Task<void> Weakness2GotHit(engine::Ref<PlayerZuri> cat);
    void InjectToast(int i, PlayerToast* toast);
    void EjectToast(PlayerToast* toast);
    void PlayEnding();

    void ShowWeakness1();
    void HideWeakness1();
    void ShowWeakness2();
    void HideWeakness2();
    void SetWarnDown(bool state);
    void SetWarnVertical(bool state);
    void SetWarnHorizontal(bool state);
    void DisableAllWarns();
    void ShowBeam(engine::GameObject* beam);
    void HideBeam(engine::GameObject* beam);
    void SetBeams(int phase, bool state);
    engine::Tween* ShowBodyFire();
    void HideBodyFire();
    engine::Tween& Spin(float amount, float time, const engine::AnimationCurve& curve);
    engine::Tween& SpinShort(bool clockwise);
    engine::Tween& SpinShortPingPong(bool clockwise);
    engine::Tween& SpinLong(bool clockwise);
    engine::Tween& SpinLongPingPong(bool clockwise);
    // The vertical beams through one clockwise short turn, after 2 s of warning.
    engine::Task<void> Spin360();
    void StartSpinPod();
    engine::Task<void> StopSpinPod();
    void SetIntroFloat(float value);
    void TweenIntroFloat(float value);
    // Authoring: the key references "zone left" and "zone right" name the racks of each half.
    void RefreshReference();
    void PlayTired();
    void RestoreSpinPodPos();
    void TweenFace(float value);
    void ScrollingFace();
    void SetFaceFloat(float value);
    void ResetFace();
    void ResetRotation();

private:
    void SFX(const std::string& name);
    void TraceZones() const;
    void ShowWarn(engine::GameObject* warning);
    void ShakeAll(const std::vector<engine::Ref<Vibrator>>& set, bool on);
};
