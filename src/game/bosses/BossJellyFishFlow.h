#pragma once
// The world-2 boss level around the jellyfish fight: it copies the boss from its template as a
// silhouette, plays the intro when the player reaches the arena ("start boss intro"), replaces the
// boss after each player death ("reset boss"), plays the ending explosion after the last hit, drops
// the reward, and finishes the level when the reward's dialog sends "collect boss 117". A skip
// leads to the hub with the world-2 finish reason and leaves the level unfinished.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class BossEndingExplosion;
class BossJellyFish;
class ButterPaddle;
class ExitPortal;
class TriggerTarget;
class ZuriInputManager;
namespace engine {
class GameObject;
class SpriteRenderer;
struct Template;
class Transform;
class Volume;
} // namespace engine

class BossJellyFishFlow : public engine::EventListener {
public:
    static constexpr const char* FullName = "BossJellyFishFlow";
    static constexpr const char* START_BOSS_INTRO = "start boss intro";
    static constexpr const char* RESET_BOSS = "reset boss";
    static constexpr const char* COLLECT_BOSS = "collect boss 117";
    static constexpr const char* INTRO_DIALOG = "W02_S03";
    static constexpr const char* ACHIEVEMENT = "MAIN_ACHIEVEMENT_6";
    static constexpr float kDialogDelay = 0.7f;
    static constexpr float kHazardStagger = 0.15f;

    // The boss's template (a registered builder); every copy is made from it.
    std::shared_ptr<engine::Template> bossJellyFish;
    engine::Ref<engine::Volume> bossIntroVolume;
    engine::Ref<engine::SpriteRenderer> bossName;
    engine::Ref<BossEndingExplosion> explosion;
    engine::Ref<engine::Transform> spawnNode;
    engine::Ref<engine::Transform> bossDrop, bossDropEndAnchor;
    engine::Ref<ExitPortal> exitPortal;
    std::vector<engine::Ref<engine::Transform>> deadlyObjects;
    engine::Ref<engine::Transform> deadlyObjectsRefTf;
    std::vector<engine::Ref<engine::GameObject>> deadlyColliders;
    std::string sfxExplode = "Play_sfx_boss_explode";
    // The scene's values for the boss's tunables, set on every copy.
    std::vector<std::pair<std::string, float>> bossTunables;
    // The arena's butter paddles. A bounce on one of a side's paddles stretches the live boss's
    // paddle of that side; the two groups are the boss's phase-1 and phase-2 paddles, handed to
    // every copy, since the copies come and go while the arena stays.
    std::vector<engine::Ref<ButterPaddle>> paddlesL, paddlesR;
    engine::Ref<engine::GameObject> phase1Paddles, phase2Paddles;

    engine::Ref<engine::GameObject> currentInstance;
    engine::Ref<ZuriInputManager> inputManager;
    bool passIntro = false;
    bool bossDie = false;
    // The intro runs once, however often the entrance trigger fires.
    bool introStarted = false;

    void Awake() override;
    void Start() override;

    void OnTriggerTargetEvent(std::string eventName, TriggerTarget* target);
    void OnBossEndingStart();
    void OnDialogTriggerEvent(std::string eventName);
    void OnSkipLevel();

    engine::Task<void> StartIntro();
    void ResetBoss();
    engine::Task<void> Ending();
    void FinishLevel();
    void PlayerJumpOnPaddleL();
    void PlayerJumpOnPaddleR();
    // Chains each side's paddles' trigger to that side's stretch; each paddle once, however often it
    // is called.
    void BindPaddles();

    // The boss of the live copy, or none.
    BossJellyFish* CurrentBoss() const;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::GameObject* SpawnCopy();
    void SetInput(bool on);
    void SetNameAlpha(float alpha);

    bool started_ = false;
    std::vector<engine::Ref<ButterPaddle>> boundPaddles_;
};
