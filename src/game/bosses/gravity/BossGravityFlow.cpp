#include "game/bosses/gravity/BossGravityFlow.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/DollyZoom.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Volume.h"
#include "game/bosses/BossEndingExplosion.h"
#include "game/bosses/BossScenes.h"
#include "game/bosses/gravity/BossGravity.h"
#include "game/bosses/gravity/BossGravityConnector.h"
#include "game/bosses/gravity/BossGravityTemplate.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/presentation/ScreenShake.h"
#include "game/flow/level/LevelScene.h"
#include "game/gadgets/GadgetLook.h"
#include "game/gadgets/collectibles/UnlockableItemUnit.h"
#include "game/gadgets/exits/ExitPortal.h"
#include "game/gadgets/gates/GravityGroundRack.h"
#include "game/gadgets/gates/GravityTriggerZone.h"
#include "game/gadgets/tubes/SpeedyTubeConnector.h"
#include "game/services/GameProgress.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriAchievement.h"
#include "game/services/ZuriSoundManager.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtRendering.h"
#include "tween/TweenExtSystem.h"

using engine::Vector3;

const engine::ListenerTable& BossGravityFlow::Listeners() const {
    using F = BossGravityFlow;
    static const engine::ListenerTable table{
        engine::On<&F::OnTriggerTargetEvent>("OnTriggerTargetEvent", {GameEvent::TriggerTargetEvent}),
        engine::On<&F::OnDialogTriggerEvent>("OnDialogTriggerEvent", {GameEvent::DialogTriggerEvent}),
        engine::On<&F::OnCollectUnlockableItem>("OnCollectUnlockableItem",
                                                {GameEvent::CollectUnlockableItem}),
        engine::On<&F::OnPlayerEnterExitPortal>("OnPlayerEnterExitPortal",
                                                {GameEvent::PlayerEnterExitPortal}),
        engine::On<&F::OnSkipLevel>("OnSkipLevel", {GameEvent::SkipLevel}),
        engine::On<&F::OnBossEndingStart>("OnBossEndingStart", {GameEvent::BossEndingStart}),
    };
    return table;
}

void BossGravityFlow::Awake() {
    inputManager = VeInputManager::GetInstance();
    playerManager = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    warpOffsetSpeed = warpTilingOffsetSeped1;
    // Made at wake: the arena's trigger may send "start boss 709" before this component starts.
    if (BossGravity* boss = MakeCopy())
        boss->SetUpForIntro();
}

void BossGravityFlow::Start() {
    ZuriSoundManager::StopBGM();
    if (engine::Transform* earth = earthTF.Get())
        if (engine::Transform* near = earthNearPos.Get())
            TweenExt::setTweenId(TweenExt::TweenPos(earth, near->position(), earthNearDuration),
                                 earthMoveTween);
}

void BossGravityFlow::Update() {
    warpOffset += engine::Time::deltaTime() * warpOffsetSpeed;
    if (engine::MeshRenderer* warp = warpRenderer.Get())
        warp->material()->SetFloat(warpTiling, warpOffset);
}

BossGravity* BossGravityFlow::MakeCopy() {
    if (!bossGravityTemplate)
        return nullptr;
    engine::GameObject* copy = engine::Instantiate(*bossGravityTemplate, spawnNode.Get());
    copy->SetActive(true);
    currentInstance = copy;
    auto* boss = copy->GetComponentInChildren<BossGravity>(true);
    if (boss) {
        boss->zoneLeft = zoneLeft;
        boss->zoneRight = zoneRight;
        boss->zoneOne = zoneOne;
        boss->zoneRacksLeft = zoneRacksLeft;
        boss->zoneRacksRight = zoneRacksRight;
        boss->connectors = connectors;
    }
    return boss;
}

BossGravity* BossGravityFlow::CurrentBoss() const {
    engine::GameObject* copy = currentInstance.Get();
    return copy ? copy->GetComponentInChildren<BossGravity>(true) : nullptr;
}

void BossGravityFlow::SetInput(bool on) {
    if (VeInputManager* input = inputManager.Get())
        input->SetActive(on);
}

void BossGravityFlow::ShowBossVolume() {
    if (engine::Volume* volume = bossIntroVolume.Get())
        TweenExtRendering::TweenWeight(volume, 1).SetTime(1);
}

void BossGravityFlow::HideBossVolume() {
    if (engine::Volume* volume = bossIntroVolume.Get())
        TweenExtRendering::TweenWeight(volume, 0).SetTime(1);
}

void BossGravityFlow::OnTriggerTargetEvent(std::string eventName) {
    if (eventName == "start boss 709") {
        // The arena's trigger sends its enter again after each respawn; the intro plays once.
        if (introStarted)
            return;
        introStarted = true;
        GameUtil::Run(StartIntro1());
    } else if (eventName == "reset boss") {
        ResetBoss();
    }
}

void BossGravityFlow::OnDialogTriggerEvent(std::string eventName) {
    if (eventName == "start boss 709") {
        GameUtil::Run(StartIntro2());
    } else if (eventName == "W05 M05") {
        GameUtil::Dispatch(this, GameEvent::LookCameraOffset, Vector3::zero());
        if (!GameProgress::IsCurrentLevelFinished()) {
            GameProgress::SetEnterWorldBaseReason(EnterWorldBaseReason::Finish_W05);
            GameProgress::FinishCurrentLevel();
        }
        if (ExitPortal* portal = exitPortal.Get()) {
            portal->gameObject()->SetActive(true);
            portal->SetEnable(false);
            portal->SetState(true);
        }
        TweenExt::After(this, 1.5f, [this] {
            GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, std::string("W05_M06"));
        });
    }
}

engine::Task<void> BossGravityFlow::StartIntro1() {
    engine::Ref<BossGravity> boss = CurrentBoss();
    ShowBossVolume();
    ScreenShake::MediumShake();
    ZuriSoundManager::PlayBossBGM();
    SetInput(false);
    if (BossGravity* b = boss.Get())
        co_await b->PlayIntro();
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, std::string("W05_S02"));
}

engine::Task<void> BossGravityFlow::StartIntro2() {
    engine::Ref<BossGravity> boss = CurrentBoss();
    SetInput(false);
    if (engine::SpriteRenderer* name = bossName.Get()) {
        name->gameObject()->SetActive(true);
        TweenExtSystem::TweenAlpha(name, 1).SetTime(1);
    }
    co_await GameUtil::TaskDelay(this, 2.0f);
    HideBossVolume();
    SetInput(true);
    if (BossGravity* b = boss.Get())
        b->GotoOrgPos();
    if (engine::SpriteRenderer* name = bossName.Get())
        TweenExtSystem::TweenAlpha(name, 0).SetTime(1);
    co_await GameUtil::TaskDelay(this, 1.0f);
    if (engine::SpriteRenderer* name = bossName.Get())
        name->gameObject()->SetActive(false);
    if (BossGravity* b = boss.Get())
        b->Activate(-1, false, false);
    passIntro = true;
}

void BossGravityFlow::ResetBoss() {
    if (!passIntro || bossDie)
        return;
    BossGravity* old = CurrentBoss();
    const int phase = old ? old->AttackPhase() : 1;
    const bool left = old && old->IsZoneLeftOn();
    const bool right = old && old->IsZoneRightOn();
    if (engine::GameObject* copy = currentInstance.Get())
        engine::Object::Destroy(copy);
    if (BossGravity* boss = MakeCopy())
        boss->Activate(phase, left, right);
}

void BossGravityFlow::OnBossEndingStart() {
    GameUtil::Run(PlayEnding());
}

engine::Task<void> BossGravityFlow::PlayEnding() {
    bossDie = true;
    ZuriSoundManager::StopBGM();
    SetInput(false);
    GameUtil::Dispatch(this, GameEvent::DisableAllCameraBoundsReset);
    engine::Ref<BossEndingExplosion> boom = explosion;
    if (BossEndingExplosion* e = boom.Get())
        if (engine::GameObject* copy = currentInstance.Get())
            e->transform()->SetPosition(copy->transform()->position());
    VeskSFXUtil::PlaySFX(this, sfxExplode);
    if (BossEndingExplosion* e = boom.Get())
        co_await e->Play();
    if (engine::GameObject* copy = currentInstance.Get())
        engine::Object::Destroy(copy);
    if (engine::Transform* drop = bossDrop.Get()) {
        drop->gameObject()->SetActive(true);
        if (engine::Transform* end = bossDropEndAnchor.Get())
            TweenExt::TweenPos(drop, end->position(), 2).SetDelay(0.5f).SetEase(engine::Easing::OutBounce);
    }
    GameUtil::Dispatch(this, GameEvent::LookCameraOffset, Vector3{0, -3, 0});
    GameUtil::Dispatch(this, GameEvent::ResetPlayer);
    if (BossEndingExplosion* e = boom.Get())
        co_await e->Hide();
    co_await GameUtil::TaskDelay(this, 1.0f);
    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_12");
    SetInput(true);
    GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, std::string("W05_M04"));
}

void BossGravityFlow::BlendWarp(const std::shared_ptr<engine::Material>& from,
                                const std::shared_ptr<engine::Material>& to, float time, float delay,
                                engine::Easing ease) {
    engine::MeshRenderer* warp = warpRenderer.Get();
    if (!warp || !from || !to)
        return;
    warpBlend_ = warp->material();
    std::shared_ptr<engine::Material> blend = warpBlend_;
    TweenExt::Tween(this, 0.0f, 1.0f)
        .SetTime(time)
        .SetDelay(delay)
        .SetEase(ease)
        .SetOnUpdate([blend, from, to, this](float t) {
            const float tiling = blend->GetFloat(warpTiling);
            blend->Lerp(*from, *to, t);
            blend->SetFloat(warpTiling, tiling);
        });
}

void BossGravityFlow::PlayWarpingStart() {
    TweenExt::Tween(this, warpTilingOffsetSeped1, warpTilingOffsetSeped2)
        .SetTime(warpShowingDuration)
        .SetEase(warpEase2)
        .SetOnUpdate([this](float v) { warpOffsetSpeed = v; });
    BlendWarp(warpMaterial1, warpMaterial2, warpShowingDuration, 0, warpEase2);
    if (engine::Transform* earth = earthTF.Get())
        if (engine::Transform* away = earthAwayPos.Get())
            TweenExt::setTweenId(TweenExt::TweenPos(earth, away->position(), earthAwayDuration),
                                 earthMoveTween);
}

engine::Task<void> BossGravityFlow::PlayWarpingEnd() {
    co_await GameUtil::TaskDelay(this, exitPortalPlayEndingDelay);
    warpOffsetSpeed = warpTilingOffsetSeped3;
    BlendWarp(warpMaterial2, warpMaterial3, warpEndingDuration, warpEndingDelay, warpEase3);
    if (engine::Transform* agent = camAgent.Get())
        TweenExt::TweenLocalPosByZ(agent, camAgentZposOffset, dollyZoomDuration);
    if (DollyZoom* zoom = dollyZoom.Get()) {
        zoom->StoreWidth();
        engine::Ref<DollyZoom> keep = zoom;
        TweenExt::Tween(this, zoom->distance, dollyZoomEndValue)
            .SetTime(dollyZoomDuration)
            .SetEase(doZoomEase)
            .SetOnUpdate([keep](float v) {
                if (DollyZoom* z = keep.Get())
                    z->SetDistance(v);
            });
    }
}

void BossGravityFlow::OnCollectUnlockableItem(std::string itemKey) {
    if (itemKey != kRewardItemKey)
        return;
    PlayWarpingStart();
    TweenExt::After(
        this, 2, [this] { GameUtil::Dispatch(this, GameEvent::TriggerDialogByKey, std::string("W05_M05")); });
}

void BossGravityFlow::OnPlayerEnterExitPortal() {
    GameUtil::Run(PlayWarpingEnd());
}

void BossGravityFlow::OnSkipLevel() {
    if (!GameProgress::IsCurrentLevelFinished()) {
        GameProgress::SetEnterWorldBaseReason(EnterWorldBaseReason::Finish_W05);
        GameProgress::ShouldSave = true;
    }
    GameProgress::PlayNextLevel(false, true);
}

namespace {

std::shared_ptr<engine::Material> WarpMaterial(const char* name, engine::Color color) {
    auto material = GadgetLook::PlainMaterial(name, color);
    material->SetFloat("_Tiling", 0);
    return material;
}

} // namespace

void BossGravityFlow::Register() {
    UnlockableItemUnit::RegisterRewardKey(kRewardItemKey);
    LevelScene::RegisterComponent(FullName, [](LevelScene::Context& context,
                                               const engine::save::Json& fields) {
        engine::GameObject* object = engine::GameObject::Create("Boss Gravity Flow");
        object->SetActive(false);
        auto* flow = object->AddComponent<BossGravityFlow>();
        flow->bossGravityTemplate = std::make_shared<engine::Template>(engine::Template{
            "Boss Gravity", [](engine::GameObject& top) { BossGravityTemplate::Build(top); }});
        engine::GameObject* spawn = engine::GameObject::Create("Boss Spawn");
        spawn->transform()->SetPosition(BossScenes::ReadPoint(fields, "bossAt"));
        flow->spawnNode = spawn->transform();
        engine::GameObject* name = engine::GameObject::Create("Boss Name", spawn->transform());
        name->transform()->SetLocalPosition({0, 8, -1});
        auto* card = name->AddComponent<engine::SpriteRenderer>();
        card->size = {14, 2.5f};
        card->color = {0.5f, 0.7f, 1, 0};
        name->SetActive(false);
        flow->bossName = card;
        flow->bossIntroVolume =
            engine::GameObject::Create("Boss Intro Volume")->AddComponent<engine::Volume>();
        flow->bossIntroVolume.Get()->weight = 0;
        flow->explosion =
            engine::GameObject::Create("Boss Ending Explosion")->AddComponent<BossEndingExplosion>();

        engine::GameObject* warp = engine::GameObject::Create("Warp Tunnel");
        warp->transform()->SetPosition(BossScenes::ReadPoint(fields, "bossAt") + Vector3{0, 0, 30});
        warp->transform()->SetLocalScale({200, 120, 1});
        flow->warpMaterial1 = WarpMaterial("Warp Rest", {0.05f, 0.05f, 0.15f, 1});
        flow->warpMaterial2 = WarpMaterial("Warp Warping", {0.2f, 0.1f, 0.45f, 1});
        flow->warpMaterial3 = WarpMaterial("Warp End", {0.9f, 0.9f, 1, 1});
        auto* warpRenderer = warp->AddComponent<engine::MeshRenderer>();
        warpRenderer->SetSharedMaterial(flow->warpMaterial1);
        // The tunnel is the arena's backdrop: drawn before the walls and the characters.
        warpRenderer->sortingLayer = -100;
        flow->warpRenderer = warpRenderer;
        engine::GameObject* earth = engine::GameObject::Create("Earth");
        earth->transform()->SetPosition(BossScenes::ReadPoint(fields, "earthFrom", {80, 80, 25}));
        earth->transform()->SetLocalScale({6, 6, 1});
        auto* earthLook = earth->AddComponent<engine::MeshRenderer>();
        earthLook->SetSharedMaterial(GadgetLook::PlainMaterial("Earth", {0.2f, 0.5f, 0.9f, 1}));
        earthLook->sortingLayer = -100;
        earthLook->sortingOrder = 1;
        flow->earthTF = earth->transform();
        flow->earthNearPos = engine::GameObject::Create("Earth Near")->transform();
        flow->earthNearPos.Get()->SetPosition(BossScenes::ReadPoint(fields, "earthNear", {70, 72, 25}));
        flow->earthAwayPos = engine::GameObject::Create("Earth Away")->transform();
        flow->earthAwayPos.Get()->SetPosition(BossScenes::ReadPoint(fields, "earthAway", {120, 100, 25}));

        for (auto [key, zone] : {std::pair{"zoneLeft", &flow->zoneLeft},
                                 {"zoneRight", &flow->zoneRight},
                                 {"zoneOne", &flow->zoneOne}})
            if (fields.contains(key))
                if (engine::GameObject* unit =
                        BossScenes::UnitObject(context, fields[key], "BossGravityFlow", key))
                    *zone = unit->GetComponentInChildren<GravityTriggerZone>(true);
        for (auto [key, list] :
             {std::pair{"racksLeft", &flow->zoneRacksLeft}, {"racksRight", &flow->zoneRacksRight}})
            for (const auto& uid : fields.value(key, engine::save::Json::array()))
                if (engine::GameObject* unit = BossScenes::UnitObject(context, uid, "BossGravityFlow", key))
                    if (auto* rack = unit->GetComponentInChildren<GravityGroundRack>(true))
                        list->emplace_back(rack);
        // The connectors' heights above (below, when negative) where they are placed.
        const float travel = fields.value("connectorTravel", 4.0f);
        const float upHeight = fields.value("connectorUp", travel);
        const float midHeight = fields.value("connectorMid", 0.0f);
        const float lowerHeight = fields.value("connectorLower", -travel);
        const auto& connectorUids = fields.value("connectors", engine::save::Json::array());
        for (size_t i = 0; i < 2 && i < connectorUids.size(); ++i) {
            engine::GameObject* unit =
                BossScenes::UnitObject(context, connectorUids[i], "BossGravityFlow", "connectors");
            auto* speedy = unit ? unit->GetComponentInChildren<SpeedyTubeConnector>(true) : nullptr;
            if (!speedy)
                continue;
            engine::Transform* moved = speedy->transform();
            engine::Transform* parent = moved->parent();
            engine::GameObject* holder = engine::GameObject::Create("Boss Gravity Connector", parent);
            auto* mover = holder->AddComponent<BossGravityConnector>();
            mover->speedyTubeConnector = speedy;
            const Vector3 rest = moved->localPosition();
            for (auto [height, offset] : {std::pair{&mover->midPosTF, midHeight},
                                          {&mover->upPosTF, upHeight},
                                          {&mover->lowerPosTF, lowerHeight}}) {
                engine::GameObject* mark = engine::GameObject::Create("Height", parent);
                mark->transform()->SetLocalPosition(rest + Vector3{0, offset, 0});
                *height = mark->transform();
            }
            flow->connectors[i] = mover;
        }
        BossScenes::ReadBossDrop(context, fields, "BossGravityFlow", flow->bossDrop, flow->bossDropEndAnchor);
        BossScenes::ReadExitPortal(context, fields, "BossGravityFlow", flow->exitPortal);
        object->SetActive(true);
    });
}
