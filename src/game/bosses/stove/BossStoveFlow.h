#pragma once
// The world-3 boss level around the stove fight: it copies the stove from its template, plays the
// intro in two halves around the intro dialog, replaces the stove after every player death (a new
// stove at phase 1), plays the ending (the explosion following the lid, the toast carried down in a
// sphere, the reward falling into place, the closing dialogs) and finishes the level when the reward
// is collected. Made from a level's "scene.json" component "BossStoveFlow".

#include "game/bosses/stove/BossStoveTemplate.h"

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>
#include <vector>

class BossEndingExplosion;
class BossStove;
class Unit;
class ExitPortal;
class VeInputManager;
class ZuriPlayerManager;
namespace engine {
class SpriteRenderer;
class Transform;
class Volume;
} // namespace engine

class BossStoveFlow : public engine::EventListener {
public:
    static constexpr const char* FullName = "BossStoveFlow";

    engine::Ref<engine::GameObject> bossStove;
    std::shared_ptr<engine::Template> bossStoveTemplate;
    engine::Ref<engine::SpriteRenderer> bossName;
    engine::Ref<engine::Volume> bossIntroVolume;
    engine::Ref<BossEndingExplosion> explosion;
    engine::Ref<engine::Transform> spawnNode;
    engine::Ref<engine::Transform> bossDrop, bossDropEndAnchor;
    engine::Ref<ExitPortal> exitPortal;
    engine::Ref<engine::GameObject> endingSphere;
    engine::Ref<engine::Transform> endingKittyAnchor;
    // The arena's toasters (level units), given to every copy of the stove.
    std::vector<engine::Ref<engine::GameObject>> toastersHorizontals, toastersVerticals;
    // The arena's extra toasts (toast clone units): the cat takes one up while the stove holds the other.
    std::vector<engine::Ref<Unit>> arenaToasts;

    std::string introDialogKey = "W03_M02";
    std::string endingDialogKey1 = "W03_M04";
    std::string endingDialogKey2 = "W03_M03";
    engine::Vector3 endingSphereMoveOffset{0, -15, 0};
    std::string sfxExplode = "Play_sfx_boss_explode";
    static constexpr const char* kRewardItemKey = "W03_M03";
    std::string rewardItemKey = kRewardItemKey;

    engine::Ref<engine::GameObject> currentInstance;
    engine::Ref<VeInputManager> inputManager;
    engine::Ref<ZuriPlayerManager> playerManager;
    bool introStarted = false;
    bool passIntro = false;
    bool bossDie = false;
    bool originBodyShowUp = false;

    // Registers the "scene.json" component and the content check of the levels that name it.
    static void Register();

    void Awake() override;
    void Start() override;

    void OnTriggerTargetEvent(std::string eventName);
    void OnDialogTriggerEvent(std::string eventName);
    void OnBossEndingStart();
    void OnPlayerAssemble();
    void OnCollectUnlockableItem(std::string itemName);
    void OnSkipLevel();

    engine::Task<void> StartIntro1();
    engine::Task<void> StartIntro2();
    engine::Task<void> PlayEnding();
    void ResetBoss();
    BossStove* CurrentStove() const;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    BossStove* MakeCopy();
    void SetInput(bool on);
};
