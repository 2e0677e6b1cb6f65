#pragma once
// The world-5 boss level around the gravity fight: the warp tunnel's scroll and the far earth, the
// two intro halves around the intro dialog, the boss re-created after a death in the phase and with
// the zones it had, the ending (explosion, the dropped item, the player reset, the closing dialogs),
// the level's finish on the dialog event "W05 M05", and the warp's end at the exit portal. Made from a
// level's "scene.json" component "BossGravityFlow".

#include "tween/TweenID.h"

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class BossEndingExplosion;
class BossGravity;
class BossGravityConnector;
class DollyZoom;
class ExitPortal;
class GravityGroundRack;
class GravityTriggerZone;
class VeInputManager;
class ZuriPlayerManager;
namespace engine {
class Material;
class MeshRenderer;
class SpriteRenderer;
class Transform;
class Volume;
} // namespace engine

class BossGravityFlow : public engine::EventListener {
public:
    static constexpr const char* FullName = "BossGravityFlow";
    // The arena's unlockable item under this key ends the fight.
    static constexpr const char* kRewardItemKey = "W05_BOSS";

    std::shared_ptr<engine::Template> bossGravityTemplate;
    engine::Ref<engine::Transform> spawnNode;
    engine::Ref<engine::SpriteRenderer> bossName;
    engine::Ref<engine::Volume> bossIntroVolume;
    engine::Ref<BossEndingExplosion> explosion;
    engine::Ref<engine::Transform> bossDrop, bossDropEndAnchor;
    engine::Ref<ExitPortal> exitPortal;
    engine::Ref<DollyZoom> dollyZoom;
    engine::Ref<engine::Transform> camAgent;
    engine::Ref<engine::MeshRenderer> warpRenderer;
    std::shared_ptr<engine::Material> warpMaterial1, warpMaterial2, warpMaterial3;
    engine::Ref<engine::Transform> earthTF, earthNearPos, earthAwayPos;
    // The arena's pieces (level units) given to every copy of the boss.
    engine::Ref<GravityTriggerZone> zoneLeft, zoneRight, zoneOne;
    std::vector<engine::Ref<GravityGroundRack>> zoneRacksLeft, zoneRacksRight;
    std::array<engine::Ref<BossGravityConnector>, 2> connectors;

    std::string sfxExplode = "Play_sfx_boss_explode";
    float dollyZoomEndValue = 1.5f;
    float dollyZoomDuration = 2;
    float camAgentZposOffset = 2;
    engine::Easing doZoomEase = engine::Easing::OutExpo;
    float warpShowingDuration = 1;
    float warpEndingDuration = 1;
    float warpEndingDelay = 0.3f;
    float exitPortalPlayEndingDelay = 0.5f;
    std::string warpTiling = "_Tiling";
    float earthNearDuration = 120;
    float earthAwayDuration = 50;
    float warpTilingOffsetSeped1 = -0.5f;
    float warpTilingOffsetSeped2 = 0.5f;
    float warpTilingOffsetSeped3 = 1;
    engine::Easing warpEase2 = engine::Easing::OutCubic;
    engine::Easing warpEase3 = engine::Easing::OutCubic;

    bool bossDie = false;
    bool passIntro = false;
    bool introStarted = false;
    float warpOffset = 0;
    float warpOffsetSpeed = 0;
    engine::Ref<engine::GameObject> currentInstance;
    engine::Ref<VeInputManager> inputManager;
    engine::Ref<ZuriPlayerManager> playerManager;
    TweenID earthMoveTween;

    static void Register();

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnTriggerTargetEvent(std::string eventName);
    void OnDialogTriggerEvent(std::string eventName);
    void OnCollectUnlockableItem(std::string itemKey);
    void OnPlayerEnterExitPortal();
    void OnSkipLevel();
    void OnBossEndingStart();
    void OnWarpTilingOffsetSeped1() { warpOffsetSpeed = warpTilingOffsetSeped1; }

    engine::Task<void> StartIntro1();
    engine::Task<void> StartIntro2();
    engine::Task<void> PlayEnding();
    void ResetBoss();
    void PlayWarpingStart();
    engine::Task<void> PlayWarpingEnd();
    void ShowBossVolume();
    void HideBossVolume();
    BossGravity* CurrentBoss() const;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    BossGravity* MakeCopy();
    void SetInput(bool on);
    void BlendWarp(const std::shared_ptr<engine::Material>& from, const std::shared_ptr<engine::Material>& to,
                   float time, float delay, engine::Easing ease);
    std::shared_ptr<engine::Material> warpBlend_;
};
