/*
 * Directs the stove fight from the intro to the reward, driven by game events. A trigger starts
 * StartIntro1, which ends by asking for a dialog; a dialog event then starts StartIntro2, which
 * activates the boss. The fight runs on copies made from a template, and ResetBoss swaps in a
 * fresh one until PlayEnding removes the last. The flags introStarted, passIntro, bossDie and
 * originBodyShowUp decide which events count at each stage. Register builds the component and its
 * props from level data and adds a content check for the same data.
 */
#include "game/bosses/stove/BossStoveFlow.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Volume.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "game/bosses/BossEndingExplosion.h"
#include "game/bosses/BossScenes.h"
#include "game/bosses/stove/BossStove.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/flow/level/LevelScene.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/collectibles/UnlockableItemUnit.h"
#include "game/gadgets/exits/ExitPortal.h"
#include "game/services/GameProgress.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriAchievement.h"
#include "game/services/ZuriSoundManager.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtRendering.h"
#include "tween/TweenExtSystem.h"

#include <fmt/format.h>

#include <filesystem>

using engine::Vector3;

const engine::ListenerTable& BossStoveFlow::Listeners() const {
    using F = BossStoveFlow;
    // Built once on the first call and shared by all instances, since it holds only
    // event-to-method bindings.
    static const engine::ListenerTable table{
        engine::On<&F::OnTriggerTargetEvent>("OnTriggerTargetEvent", {GameEvent::TriggerTargetEvent}),
        engine::On<&F::OnDialogTriggerEvent>("OnDialogTriggerEvent", {GameEvent::DialogTriggerEvent}),
        engine::On<&F::OnBossEndingStart>("OnBossEndingStart", {GameEvent::BossEndingStart}),
        engine::On<&F::OnPlayerAssemble>("OnPlayerAssemble", {GameEvent::PlayerAssemble}),
        engine::On<&F::OnCollectUnlockableItem>("OnCollectUnlockableItem",
                                                {GameEvent::CollectUnlockableItem}),
        engine::On<&F::OnSkipLevel>("OnSkipLevel", {GameEvent::SkipLevel}),
    };
    return table;
}

void BossStoveFlow::Awake() {
    if (engine::GameObject* stove = bossStove.Get())
        stove->SetActive(false);
    inputManager = VeInputManager::GetInstance();
    playerManager = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    // Made at wake rather than at start: the arena's trigger may send "start boss intro" in the
    // contact pass of the first frame, before this component's start.
    if (BossStove* stove = MakeCopy())
        stove->SetUpForIntro();
}

void BossStoveFlow::Start() {
    // The arena stays without music until StartIntro1 starts the boss track.
    ZuriSoundManager::StopBGM();
    // A level brings its extra toasts into play only after a death; the arena's must stand ready for
    // the first swallow.
    for (const auto& ref : arenaToasts)
        if (Unit* unit = ref.Get())
            unit->EnterPlayState();
}

// Makes a stove from the template, remembers it in currentInstance and hands it the arena's
// toasters, which belong to the level and outlive each copy. It does not remove an earlier copy,
// so the caller must do that first. Returns null without a template or when the copy holds no
// BossStove.
BossStove* BossStoveFlow::MakeCopy() {
    if (!bossStoveTemplate)
        return nullptr;
    engine::GameObject* copy = engine::Instantiate(*bossStoveTemplate, spawnNode.Get());
    copy->SetActive(true);
    currentInstance = copy;
    auto* stove = copy->GetComponentInChildren<BossStove>(true);
    if (stove) {
        stove->toastersHorizontals = toastersHorizontals;
        stove->toastersVerticals = toastersVerticals;
    }
    return stove;
}

// Searches the present copy on each call instead of caching the component, so callers get null
// once the copy is gone and the new stove after a reset.
BossStove* BossStoveFlow::CurrentStove() const {
    engine::GameObject* copy = currentInstance.Get();
    return copy ? copy->GetComponentInChildren<BossStove>(true) : nullptr;
}

void BossStoveFlow::SetInput(bool on) {
    if (VeInputManager* input = inputManager.Get())
        input->SetActive(on);
}

void BossStoveFlow::OnTriggerTargetEvent(std::string eventName) {
    if (eventName == "start boss intro") {
        // The arena's trigger sends its enter again after each respawn; the intro plays once.
        if (introStarted)
            return;
        introStarted = true;
        GameUtil::Run(StartIntro1());
    } else if (eventName == "reset boss") {
        ResetBoss();
    }
}

void BossStoveFlow::OnDialogTriggerEvent(std::string eventName) {
    // Second half of the intro: input has been off since StartIntro1 and comes back only in
    // StartIntro2.
    if (eventName == "start boss 701")
        GameUtil::Run(StartIntro2());
}

engine::Task<void> BossStoveFlow::StartIntro1() {
    // Held as a Ref because the copy could be destroyed while PlayIntro is awaited; a plain
    // pointer would then dangle.
    engine::Ref<BossStove> stove = CurrentStove();
    if (engine::Volume* volume = bossIntroVolume.Get())
        TweenExtRendering::TweenWeight(volume, 1).SetTime(1);
    ScreenShake::MediumShake();
    ZuriSoundManager::PlayBossBGM();
    SetInput(false);
    if (BossStove* s = stove.Get())
        co_await s->PlayIntro();
    // Sent even when there is no stove, so that the dialog leading to the second half is still
    // requested.
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, introDialogKey);
}

engine::Task<void> BossStoveFlow::StartIntro2() {
    engine::Ref<BossStove> stove = CurrentStove();
    SetInput(false);
    if (engine::SpriteRenderer* name = bossName.Get()) {
        name->gameObject()->SetActive(true);
        TweenExtSystem::TweenAlpha(name, 1).SetTime(1);
    }
    // The first second covers the name's fade-in and the next one holds it. Input returns at 2 s
    // as name and volume start to fade, and the boss becomes active at 3 s, so the player can move
    // for a second before the fight.
    co_await GameUtil::TaskDelay(this, 1.0f);
    co_await GameUtil::TaskDelay(this, 1.0f);
    if (engine::Volume* volume = bossIntroVolume.Get())
        TweenExtRendering::TweenWeight(volume, 0).SetTime(1);
    SetInput(true);
    if (engine::SpriteRenderer* name = bossName.Get())
        TweenExtSystem::TweenAlpha(name, 0).SetTime(1);
    co_await GameUtil::TaskDelay(this, 1.0f);
    if (engine::SpriteRenderer* name = bossName.Get())
        name->gameObject()->SetActive(false);
    if (BossStove* s = stove.Get())
        s->Activate();
    // Set last, so that "reset boss" is ignored during the intro and cannot replace the stove this
    // task is about to activate.
    passIntro = true;
}

// Replaces the stove with a fresh copy that goes straight to Activate, skipping the intro set-up
// done in Awake. Nothing happens before the intro has finished or once the ending has begun.
void BossStoveFlow::ResetBoss() {
    if (!passIntro || bossDie)
        return;
    // The stove's own Destroy runs while its object still exists; the object itself is removed
    // after it.
    if (BossStove* stove = CurrentStove())
        stove->Destroy();
    if (engine::GameObject* copy = currentInstance.Get())
        engine::Object::Destroy(copy);
    if (BossStove* stove = MakeCopy())
        stove->Activate();
}

void BossStoveFlow::OnBossEndingStart() {
    GameUtil::Run(PlayEnding());
}

engine::Task<void> BossStoveFlow::PlayEnding() {
    // Set before the first wait, so a "reset boss" arriving during the ending cannot bring in a
    // new stove.
    bossDie = true;
    ZuriSoundManager::StopBGM();
    SetInput(false);
    GameUtil::Dispatch(this, GameEvent::DisableAllCameraBoundsReset);
    BossStove* stove = CurrentStove();
    engine::Ref<BossEndingExplosion> boom = explosion;
    if (BossEndingExplosion* e = boom.Get())
        if (stove && stove->bossUpperPart) {
            // The explosion starts at the upper part and follows it, as the stove may still move
            // during the delay and the blast.
            e->transform()->SetPosition(stove->bossUpperPart.Get()->position());
            e->SetFollowTarget(stove->bossUpperPart.Get());
        }
    co_await GameUtil::TaskDelay(this, 1.5f);
    VeskSFXUtil::PlaySFX(this, sfxExplode);
    if (BossEndingExplosion* e = boom.Get())
        co_await e->Play();
    // Released here because the followed transform belongs to the stove, which is destroyed
    // further down.
    if (BossEndingExplosion* e = boom.Get())
        e->SetFollowTarget(nullptr);
    // Declared outside the block because the toast is used across several later waits; it stays
    // empty without a player manager, and each use checks it.
    engine::Ref<PlayerToast> toast;
    if (ZuriPlayerManager* players = playerManager.Get()) {
        if (PlayerZuri* cat = players->playerZuri()) {
            cat->InitAssembleState(0);
            if (engine::Transform* anchor = endingKittyAnchor.Get())
                cat->ShowUpPos(anchor->position());
            // The cat has to face right for the ending, so it is flipped only when it faces left.
            if (!cat->IsFacingRight) {
                cat->Flip();
                cat->UpdateFlip();
            }
        }
        toast = players->playerToast();
    }
    // Put back in order and frozen so that it can be carried by the sphere; UnFreeze near the end
    // of this task is the counterpart.
    if (PlayerToast* t = toast.Get()) {
        t->RestoreTransform();
        t->SetVisible(true);
        t->SetInControl(true);
        t->Freeze();
    }
    GameUtil::Dispatch(this, GameEvent::ResetCameraBoundsManager);
    // The final hit throws nothing out: a toast still swallowed goes back to its own place and wakes
    // there instead of being destroyed with the stove.
    engine::Ref<PlayerToast> held;
    // Read before the stove is destroyed, since injectedToast is reached through it.
    if (BossStove* s = CurrentStove(); s && s->isToastInside)
        held = s->injectedToast;
    if (PlayerToast* h = held.Get()) {
        h->RestoreTransform();
        // The player's own toast is left out because it rides the sphere first and respawns at the
        // end of this task.
        if (h != toast.Get())
            h->Respawn();
    }
    if (BossStove* s = CurrentStove())
        s->Destroy();
    if (engine::GameObject* copy = currentInstance.Get())
        engine::Object::Destroy(copy);
    if (engine::GameObject* sphere = endingSphere.Get()) {
        sphere->SetActive(true);
        // The sphere drifts for 3 s without being awaited. The toast becomes its child at local
        // zero, so it travels at the sphere's centre.
        TweenExt::TweenLocalPosBy(sphere->transform(), endingSphereMoveOffset, 3);
        if (PlayerToast* t = toast.Get()) {
            t->transform()->SetParent(sphere->transform(), true);
            t->transform()->SetLocalPosition(Vector3::zero());
        }
    }
    if (engine::Transform* drop = bossDrop.Get()) {
        drop->gameObject()->SetActive(true);
        // The drop starts after 0.5 s and lands at 2.5 s, alongside the steps that follow.
        if (engine::Transform* end = bossDropEndAnchor.Get())
            TweenExt::TweenPos(drop, end->position(), 2).SetDelay(0.5f).SetEase(engine::Easing::OutBounce);
    }
    if (BossEndingExplosion* e = boom.Get())
        co_await e->Hide();
    co_await GameUtil::TaskDelay(this, 1.0f);
    if (PlayerToast* t = toast.Get()) {
        // Detached before the sphere shrinks, or the toast would be scaled down to zero with it.
        // The world position is kept, so it comes free where the sphere has carried it.
        t->transform()->SetParent(nullptr, true);
        t->UnFreeze();
        t->Respawn();
    }
    if (engine::GameObject* sphere = endingSphere.Get())
        TweenExt::TweenScale(sphere->transform(), Vector3::zero(), 0.6f).SetEase(engine::Easing::InBack);
    co_await GameUtil::TaskDelay(this, 0.2f);
    // Raised before input returns, so the player's first assemble cannot come too early to be
    // noticed.
    originBodyShowUp = true;
    SetInput(true);
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, endingDialogKey1);
    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_8");
}

void BossStoveFlow::OnPlayerAssemble() {
    // Only the first assemble after the ending asks for the second dialog: the flag is lowered
    // below, and assembles during the fight find it still false.
    if (!originBodyShowUp)
        return;
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, endingDialogKey2);
    originBodyShowUp = false;
}

void BossStoveFlow::OnCollectUnlockableItem(std::string itemName) {
    if (itemName != rewardItemKey)
        return;
    // A level finished earlier is not finished again, but the exit portal is still shown, so a
    // replay can be left the same way.
    if (!GameProgress::IsCurrentLevelFinished()) {
        GameProgress::SetEnterWorldBaseReason(EnterWorldBaseReason::Finish_W03);
        GameProgress::FinishCurrentLevel();
    }
    if (ExitPortal* portal = exitPortal.Get()) {
        portal->gameObject()->SetActive(true);
        portal->SetEnable(false);
        portal->SetState(true);
    }
}

void BossStoveFlow::OnSkipLevel() {
    // The reason is set before the world base is loaded. For a level already finished, skipping
    // does nothing but load it.
    if (!GameProgress::IsCurrentLevelFinished()) {
        GameProgress::SetEnterWorldBaseReason(EnterWorldBaseReason::Finish_W03);
        GameProgress::ShouldSave = true;
    }
    GameLauncher::LoadWorldBase();
}

namespace {

// Goes through levels/<world>/<level>/scene.json and runs the stove settings of each BossStoveFlow
// component through the parser that Register uses, so that bad settings are reported without
// loading the level.
void CheckLevels(engine::ContentReport& report) {
    const std::filesystem::path levels = engine::Resources::ContentPath("levels");
    std::error_code error;
    // With an error code passed, a folder that cannot be opened gives an empty range instead of an
    // exception, so it is skipped.
    for (const auto& world : std::filesystem::directory_iterator(levels, error))
        for (const auto& level : std::filesystem::directory_iterator(world.path(), error)) {
            const std::filesystem::path file = level.path() / "scene.json";
            if (!std::filesystem::is_regular_file(file, error))
                continue;
            std::string text;
            try {
                // Files are read with a limit of 256 * 1024 = 262144 bytes.
                if (auto bytes = engine::save::ReadFileLimited(file, 256 * 1024, file.string()))
                    text = std::move(*bytes);
            } catch (const std::exception&) {
                // The level scene check reports a file that cannot be read.
                continue;
            }
            // With exceptions turned off, broken JSON gives a discarded value, which fails the
            // is_object test and is skipped.
            const auto json = engine::save::Json::parse(text, nullptr, false);
            if (!json.is_object() || !json.contains("components") || !json["components"].is_array())
                continue;
            for (const auto& component : json["components"]) {
                if (!component.is_object() || component.value("type", "") != BossStoveFlow::FullName)
                    continue;
                std::vector<std::string> problems;
                // A component without a "stove" entry passes null JSON to the parser, so what it
                // reports for missing settings is included.
                BossStoveSetup::Parse(component.value("stove", engine::save::Json()), problems);
                for (const std::string& problem : problems)
                    report.AddProblem(file.string(), "BossStoveFlow", problem);
            }
        }
}

} // namespace

// Makes the component known to the level loader. The callback below runs for each such component
// in a level and builds the flow object, its props and its links to level units from the JSON
// fields.
void BossStoveFlow::Register() {
    UnlockableItemUnit::RegisterRewardKey(kRewardItemKey);
    LevelScene::RegisterComponent(FullName, [](LevelScene::Context& context,
                                               const engine::save::Json& fields) {
        std::vector<std::string> problems;
        const BossStoveSetup setup =
            BossStoveSetup::Parse(fields.value("stove", engine::save::Json()), problems);
        // Problems are only logged here, and the level is still built with the setup that Parse
        // returned.
        for (const std::string& problem : problems)
            engine::Log::Warning("BossStoveFlow: {}", problem);
        engine::GameObject* object = engine::GameObject::Create("Boss Stove Flow");
        // Kept inactive while the fields are filled, because Awake makes the first stove from
        // bossStoveTemplate and spawnNode. The activation at the end of this callback lets it run.
        object->SetActive(false);
        auto* flow = object->AddComponent<BossStoveFlow>();
        // The builder captures setup by value because it is called later for each copy, after this
        // callback has returned.
        flow->bossStoveTemplate = std::make_shared<engine::Template>(engine::Template{
            "Boss Stove", [setup](engine::GameObject& top) { BossStoveTemplate::Build(top, setup); }});
        engine::GameObject* spawn = engine::GameObject::Create("Stove Spawn");
        spawn->transform()->SetPosition(BossScenes::ReadPoint(fields, "stoveAt"));
        flow->spawnNode = spawn->transform();

        engine::GameObject* name = engine::GameObject::Create("Boss Name", spawn->transform());
        name->transform()->SetLocalPosition({0, 8, -1});
        auto* card = name->AddComponent<engine::SpriteRenderer>();
        card->size = {14, 2.5f};
        // Alpha starts at 0 so that the tween in StartIntro2 fades the card in from nothing.
        card->color = {0.95f, 0.5f, 0.15f, 0};
        name->SetActive(false);
        flow->bossName = card;
        flow->bossIntroVolume =
            engine::GameObject::Create("Boss Intro Volume")->AddComponent<engine::Volume>();
        // Starts without effect; StartIntro1 raises the weight to 1 and StartIntro2 brings it back
        // to 0.
        flow->bossIntroVolume.Get()->weight = 0;

        engine::GameObject* boom = engine::GameObject::Create("Boss Ending Explosion");
        flow->explosion = boom->AddComponent<BossEndingExplosion>();

        engine::GameObject* sphere = engine::GameObject::Create("Ending Sphere");
        sphere->transform()->SetPosition(BossScenes::ReadPoint(fields, "endingSphereAt"));
        auto* ball = sphere->AddComponent<engine::SpriteRenderer>();
        ball->size = {3, 3};
        ball->color = {0.7f, 0.9f, 1, 0.5f};
        // Hidden until PlayEnding shows it with the toast inside.
        sphere->SetActive(false);
        flow->endingSphere = sphere;
        engine::GameObject* kitty = engine::GameObject::Create("Ending Kitty Anchor");
        kitty->transform()->SetPosition(BossScenes::ReadPoint(fields, "endingKittyAnchor"));
        flow->endingKittyAnchor = kitty->transform();

        // Both toaster lists are read the same way. A missing key counts as an empty array, and a
        // uid for which no object is found adds nothing.
        for (auto [key, list] : {std::pair{"horizontalToasters", &flow->toastersHorizontals},
                                 {"verticalToasters", &flow->toastersVerticals}})
            for (const auto& uid : fields.value(key, engine::save::Json::array()))
                if (engine::GameObject* toaster = BossScenes::UnitObject(context, uid, "BossStoveFlow", key))
                    list->emplace_back(toaster);
        for (const auto& uid : fields.value("arenaToasts", engine::save::Json::array()))
            if (engine::GameObject* body =
                    BossScenes::UnitObject(context, uid, "BossStoveFlow", "arenaToasts"))
                if (auto* unit = body->GetComponent<Unit>())
                    flow->arenaToasts.emplace_back(unit);
        BossScenes::ReadBossDrop(context, fields, "BossStoveFlow", flow->bossDrop, flow->bossDropEndAnchor);
        BossScenes::ReadExitPortal(context, fields, "BossStoveFlow", flow->exitPortal);
        // Must stay after the last field is set: activation is what allows Awake and Start to use
        // them.
        object->SetActive(true);
    });
    engine::ContentCheck::Register("stove boss", CheckLevels);
}
