/*
 * Drives the boss level from four events, whose handlers act at once or start a task. `Start`
 * makes the first copy of the boss; the intro task wakes it, a reset swaps it for a fresh one, and
 * the ending task removes it. `started_` and `introStarted` let `Start` and the entrance trigger
 * come in either order, while `passIntro` and `bossDie` mark the span in which a reset counts.
 * `CurrentBoss` finds the boss through `currentInstance`, because copies come and go.
 */
#include "game/bosses/BossJellyFishFlow.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Volume.h"
#include "game/bosses/BossEndingExplosion.h"
#include "game/bosses/BossJellyFish.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/gadgets/exits/ExitPortal.h"
#include "game/services/GameProgress.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriAchievement.h"
#include "game/services/ZuriSoundManager.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtRendering.h"
#include "tween/TweenExtSystem.h"

#include <algorithm>

const engine::ListenerTable& BossJellyFishFlow::Listeners() const {
    using F = BossJellyFishFlow;
    // Built on the first call and then reused; it holds member functions, not objects, so one
    // table serves any instance.
    static const engine::ListenerTable table{
        engine::On<&F::OnTriggerTargetEvent>("OnTriggerTargetEvent", {GameEvent::TriggerTargetEvent}),
        engine::On<&F::OnBossEndingStart>("OnBossEndingStart", {GameEvent::BossEndingStart}),
        engine::On<&F::OnDialogTriggerEvent>("OnDialogTriggerEvent", {GameEvent::DialogTriggerEvent}),
        engine::On<&F::OnSkipLevel>("OnSkipLevel", {GameEvent::SkipLevel}),
    };
    return table;
}

void BossJellyFishFlow::Awake() {
    inputManager = ZuriInputManager::GetInstance();
}

void BossJellyFishFlow::Start() {
    BindPaddles();
    // The exit stays away until the reward is taken.
    if (ExitPortal* portal = exitPortal.Get())
        portal->gameObject()->SetActive(false);
    if (engine::GameObject* copy = SpawnCopy()) {
        currentInstance = copy;
        if (BossJellyFish* boss = CurrentBoss())
            boss->SetIntroFloat(1);
    }
    ZuriSoundManager::StopBGM();
    // Set only after the copy has been made. If the trigger came first, `introStarted` is already
    // true and the intro starts here; if not, the trigger starts it later.
    started_ = true;
    if (introStarted)
        GameUtil::Run(StartIntro());
}

engine::GameObject* BossJellyFishFlow::SpawnCopy() {
    if (!bossJellyFish)
        return nullptr;
    engine::GameObject* copy = engine::Instantiate(*bossJellyFish, spawnNode.Get());
    copy->SetActive(true);
    if (BossJellyFish* boss = copy->GetComponentInChildren<BossJellyFish>(true)) {
        // Names that `Tunable` doesn't know are skipped, and of two entries with the same name the
        // later one wins. This has to happen before the caller's `Activate`, so that the fight
        // starts on the level's numbers.
        for (const auto& [name, value] : bossTunables)
            if (float BossJellyFish::*field = BossJellyFish::Tunable(name))
                boss->*field = value;
        if (phase1Paddles)
            boss->phase1Paddles = phase1Paddles;
        if (phase2Paddles)
            boss->phase2Paddles = phase2Paddles;
    }
    return copy;
}

void BossJellyFishFlow::BindPaddles() {
    const engine::Ref<BossJellyFishFlow> self(this);
    const auto bind = [this, &self](const std::vector<engine::Ref<ButterPaddle>>& paddles,
                                    void (BossJellyFishFlow::*jump)()) {
        for (const engine::Ref<ButterPaddle>& held : paddles) {
            ButterPaddle* paddle = held.Get();
            // A paddle in `boundPaddles_` already calls this flow; wrapping its trigger again
            // would stretch the boss's paddle twice per bounce. A paddle listed on both sides
            // answers for the left only, as that list is bound first.
            if (!paddle || std::find(boundPaddles_.begin(), boundPaddles_.end(), held) != boundPaddles_.end())
                continue;
            boundPaddles_.push_back(held);
            // The unit's own reaction (a hang under a downward paddle) stays.
            paddle->onTrigger = [self, jump, before = std::move(paddle->onTrigger)] {
                if (before)
                    before();
                // The callback lives in the paddle and may outlast the flow, so it holds a `Ref`
                // and checks it on each bounce.
                if (BossJellyFishFlow* flow = self.Get())
                    (flow->*jump)();
            };
        }
    };
    bind(paddlesL, &BossJellyFishFlow::PlayerJumpOnPaddleL);
    bind(paddlesR, &BossJellyFishFlow::PlayerJumpOnPaddleR);
}

void BossJellyFishFlow::PlayerJumpOnPaddleL() {
    if (BossJellyFish* boss = CurrentBoss())
        boss->PlayerJumpOnPaddleL();
}

void BossJellyFishFlow::PlayerJumpOnPaddleR() {
    if (BossJellyFish* boss = CurrentBoss())
        boss->PlayerJumpOnPaddleR();
}

BossJellyFish* BossJellyFishFlow::CurrentBoss() const {
    engine::GameObject* copy = currentInstance.Get();
    return copy ? copy->GetComponentInChildren<BossJellyFish>(true) : nullptr;
}

void BossJellyFishFlow::SetInput(bool on) {
    // The scene's input manager may register after this flow wakes.
    if (!inputManager)
        inputManager = ZuriInputManager::GetInstance();
    if (ZuriInputManager* input = inputManager.Get())
        input->SetActive(on);
}

void BossJellyFishFlow::OnTriggerTargetEvent(std::string eventName, TriggerTarget*) {
    if (eventName == START_BOSS_INTRO) {
        if (introStarted)
            return;
        introStarted = true;
        // A trigger the player starts in fires before this flow has made the boss: the intro then
        // waits for it.
        if (!started_)
            return;
        GameUtil::Run(StartIntro());
    } else if (eventName == RESET_BOSS) {
        ResetBoss();
    }
}

engine::Task<void> BossJellyFishFlow::StartIntro() {
    const engine::CancellationToken token = destroyToken();
    engine::Ref<BossJellyFish> boss = CurrentBoss();
    if (engine::Volume* volume = bossIntroVolume.Get())
        TweenExtRendering::TweenWeight(volume, 1).SetTime(1);
    ScreenShake::MediumShake();
    if (BossJellyFish* live = boss.Get())
        if (Vibrator* shake = live->overallVibrator.Get())
            shake->Shake();
    ZuriSoundManager::PlayBossBGM();
    SetInput(false);
    const engine::Vector3 full =
        deadlyObjectsRefTf ? deadlyObjectsRefTf->localScale() : engine::Vector3::one();
    const size_t count = deadlyObjects.size();
    // The last hazard in the list grows first: with three of them `count - i` runs 3, 2, 1, which
    // gives delays of 0.45, 0.30 and 0.15 seconds.
    for (size_t i = 0; i < count; ++i)
        if (engine::Transform* hazard = deadlyObjects[i].Get())
            TweenExt::TweenScale(hazard, full, 1).SetDelay(static_cast<float>(count - i) * kHazardStagger);
    TweenExt::After(this, kDialogDelay, [self = engine::Ref<BossJellyFishFlow>(this)] {
        if (self)
            GameUtil::Dispatch(self.Get(), GameEvent::TriggerDialogByKeyExtra, std::string(INTRO_DIALOG),
                               false, false);
    });
    if (BossJellyFish* live = boss.Get())
        co_await live->PlayIntro();
    GameUtil::Dispatch(this, GameEvent::HideDialog, false);
    co_await GameUtil::TaskDelay(0.3f, token);
    if (engine::SpriteRenderer* card = bossName.Get()) {
        card->gameObject()->SetActive(true);
        engine::Color start = card->color;
        // Cleared before the next wait, so the card doesn't show at its old alpha before the fade
        // begins. The rest of its colour is kept.
        start.a = 0;
        card->color = start;
        co_await TweenExtSystem::GetUnitTask(
            TweenExt::Tween(this, 0.0f, 1.0f).SetTime(1).SetOnUpdate([this](float a) { SetNameAlpha(a); }),
            token);
    }
    co_await GameUtil::TaskDelay(1, token);
    if (engine::Volume* volume = bossIntroVolume.Get())
        TweenExtRendering::TweenWeight(volume, 0).SetTime(1);
    // Input comes back before the name fades out, so with a name card the player can move for
    // about a second before the boss wakes.
    SetInput(true);
    if (engine::SpriteRenderer* card = bossName.Get())
        co_await TweenExtSystem::GetUnitTask(
            TweenExt::Tween(this, card->color.a, 0.0f).SetTime(1).SetOnUpdate([this](float a) {
                SetNameAlpha(a);
            }),
            token);
    if (engine::SpriteRenderer* card = bossName.Get())
        card->gameObject()->SetActive(false);
    if (BossJellyFish* live = CurrentBoss())
        live->Activate();
    for (const engine::Ref<engine::GameObject>& collider : deadlyColliders)
        if (engine::GameObject* on = collider.Get())
            on->SetActive(true);
    // Lets `ResetBoss` through from now on. Set any earlier, a reset could swap out the copy that
    // the intro still has to activate.
    passIntro = true;
}

void BossJellyFishFlow::SetNameAlpha(float alpha) {
    if (engine::SpriteRenderer* card = bossName.Get())
        card->color.a = alpha;
}

void BossJellyFishFlow::ResetBoss() {
    // From the last hit on, a reset would put a fresh boss into the middle of the ending, so
    // `bossDie` blocks it.
    if (!passIntro || bossDie)
        return;
    // Has to come before the object is destroyed: the component is what clears the detached hinges
    // and the sounds, and it goes away with the object.
    if (BossJellyFish* boss = CurrentBoss())
        boss->Destroy();
    if (engine::GameObject* old = currentInstance.Get())
        engine::Destroy(old);
    // The new boss starts at phase 0, where the arena has no paddles.
    for (engine::GameObject* group : {phase1Paddles.Get(), phase2Paddles.Get()})
        if (group)
            group->SetActive(false);
    currentInstance = SpawnCopy();
    // A replacement gets no intro and wakes at once.
    if (BossJellyFish* boss = CurrentBoss())
        boss->Activate();
}

void BossJellyFishFlow::OnBossEndingStart() {
    GameUtil::Run(Ending());
}

engine::Task<void> BossJellyFishFlow::Ending() {
    const engine::CancellationToken token = destroyToken();
    bossDie = true;
    ZuriSoundManager::StopBGM();
    SetInput(false);
    BossEndingExplosion* effect = explosion.Get();
    // Done while the boss still exists, so the effect has its place once the body is gone. If
    // either is missing, the effect isn't moved.
    if (BossJellyFish* boss = CurrentBoss(); boss && effect)
        effect->transform()->SetPosition(boss->transform()->position());
    co_await GameUtil::TaskDelay(1.5f, token);
    VeskSFXUtil::PlaySFX(this, sfxExplode);
    // A `Ref` is carried across the waits in place of the raw `effect` and checked before each
    // use, since the object may go away meanwhile.
    engine::Ref<BossEndingExplosion> held = explosion;
    if (BossEndingExplosion* live = held.Get())
        co_await live->Play();
    // The body is removed after `Play` has finished but before `Hide`.
    if (BossJellyFish* boss = CurrentBoss())
        boss->Destroy();
    if (engine::GameObject* old = currentInstance.Get())
        engine::Destroy(old);
    if (engine::Transform* drop = bossDrop.Get()) {
        drop->gameObject()->SetActive(true);
        // Not awaited: the drop waits 0.5 seconds and moves for 2, so it lands 2.5 seconds from
        // here, however long `Hide` takes.
        if (engine::Transform* end = bossDropEndAnchor.Get())
            TweenExt::TweenPos(drop, end->position(), 2).SetDelay(0.5f).SetEase(engine::Easing::OutBounce);
    }
    if (BossEndingExplosion* live = held.Get())
        co_await live->Hide();
    SetInput(true);
    ZuriAchievement::TryUnlock(ACHIEVEMENT);
}

void BossJellyFishFlow::OnDialogTriggerEvent(std::string eventName) {
    if (eventName == COLLECT_BOSS)
        FinishLevel();
}

void BossJellyFishFlow::FinishLevel() {
    // A level finished earlier keeps its recorded progress. The exit below comes back in both
    // cases, so it is there on a replay too.
    if (!GameProgress::IsCurrentLevelFinished()) {
        GameProgress::SetEnterWorldBaseReason(EnterWorldBaseReason::Finish_W02);
        GameProgress::FinishCurrentLevel();
    }
    if (ExitPortal* portal = exitPortal.Get()) {
        portal->gameObject()->SetActive(true);
        portal->SetEnable(false);
        portal->SetState(true);
    }
}

void BossJellyFishFlow::OnSkipLevel() {
    // A skip sets `ShouldSave` itself, because it doesn't go through `FinishCurrentLevel`. On a
    // finished level neither the reason nor the save flag is touched, and only the hub is loaded.
    if (!GameProgress::IsCurrentLevelFinished()) {
        GameProgress::SetEnterWorldBaseReason(EnterWorldBaseReason::Finish_W02);
        GameProgress::ShouldSave = true;
    }
    GameLauncher::LoadWorldBase();
}
