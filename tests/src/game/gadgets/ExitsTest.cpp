/*
 * Takes exit portals, red portals, exit signs, entrance tubes and spawn portals through play and
 * reset, checking what opens, what is drawn and which events are sent. Units are made from the
 * prefabs in UnitSettings, so each test sets up that singleton first. Contacts are simulated by
 * calling OnTriggerEnter2D with a cat's collider, and their outcome is read from event counts. A
 * portal's state is read from its scale and its main collider. Spawn portals have no unit: their
 * manager makes them in answer to dispatched events.
 */
#include "game/gadgets/exits/ExitPortal.h"
#include "game/gadgets/exits/ExitPortalUnit.h"
#include "game/gadgets/exits/ExitSign.h"
#include "game/gadgets/exits/ExitSignUnit.h"
#include "game/gadgets/exits/LevelEntranceTube.h"
#include "game/gadgets/exits/LevelEntranceTubeUnit.h"
#include "game/gadgets/exits/RedPortalUnit.h"
#include "game/gadgets/exits/SpawnPortalManager.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Renderer.h"
#include "game/characters/PlayerZuri.h"
#include "game/services/GameProgress.h"
#include "support/LevelPlay.h"

using engine::GameObject;

namespace {

class ExitsTest : public engine::testing::LevelPlayTest {
protected:
    template <class U>
    U* Make(UnitType type) {
        // The unit comes back as the prefab has it, with no grid rect and not in play. Tests wire
        // it and set its toggles first, then call EnterPlayState.
        auto prefab = UnitSettings::GetPrefab(type);
        EXPECT_TRUE(prefab);
        GameObject* object = engine::Instantiate(*prefab);
        return object->GetComponent<U>();
    }
    // A collider on a cat's object, the way a contact reaches the portal.
    engine::phys2d::Collider2D* CatCollider(PlayerZuri* cat) {
        return cat->GetComponentInChildren<engine::phys2d::Collider2D>(true);
    }
};

TEST_F(ExitsTest, OnlyTheAssembledCatEntersThePortal) {
    UnitSettings::InitSingleton();
    auto* unit = Make<ExitPortalUnit>(UnitType::ExitPortal);
    ASSERT_TRUE(unit && unit->exitPortal);
    PlayerZuri* cat = SpawnCat({0, 0, 0});
    ASSERT_TRUE(cat);
    engine::phys2d::Collider2D* body = CatCollider(cat);
    ASSERT_TRUE(body);
    // The same collider is used for both contacts, so the assembled flag alone decides whether the
    // event is sent.
    cat->IsAssembled = false;
    unit->exitPortal->OnTriggerEnter2D(*body);
    EXPECT_EQ(EventCount("GameEvent.PlayerEnterExitPortal"), 0);
    cat->IsAssembled = true;
    unit->exitPortal->OnTriggerEnter2D(*body);
    EXPECT_EQ(EventCount("GameEvent.PlayerEnterExitPortal"), 1);
    StepSeconds(1.1);
    // The portal ends slightly enlarged, at 1.1 and not 1, after the cat has gone in.
    EXPECT_NEAR(unit->exitPortal->transform()->localScale().x, 1.1f, 1e-3f);
}

TEST_F(ExitsTest, AWiredPortalStartsClosedOpensWithItsSourceAndClosesAgain) {
    UnitSettings::InitSingleton();
    auto* unit = Make<ExitPortalUnit>(UnitType::ExitPortal);
    ExitPortal* portal = unit->exitPortal.Get();
    auto* source = GameObject::Create("Button")->AddComponent<TriggerSource>();
    // The source is added before play starts, because EnterPlayState is where a wired portal
    // closes itself.
    portal->AddSource(source);
    unit->EnterPlayState();
    EXPECT_EQ(unit->exitPortal->transform()->localScale(), engine::Vector3::zero());
    EXPECT_FALSE(portal->mainCollider->enabled());
    EXPECT_TRUE(portal->unopenVisuals.front()->activeSelf());
    // The cross stands beside the shrunk portal, so that a closed portal is seen as closed.
    auto crossDrawn = [&] {
        const auto* mark = portal->unopenVisuals.front()->GetComponent<PortalClosedMark>();
        // A mark without looks counts as not drawn; otherwise the loop below would have nothing to
        // reject and the result would stay true.
        bool drawn = mark && !mark->looks.empty() && portal->unopenVisuals.front()->activeInHierarchy();
        // Each look must be enabled and keep more than half its size in world scale, which fails
        // if the cross shrinks along with the portal. Without a mark the loop runs over an empty
        // list.
        for (const auto& look : mark ? mark->looks : decltype(mark->looks){})
            drawn = drawn && look->enabled() && look->transform()->lossyScale().x > 0.5f;
        return drawn;
    };
    StepFrames(1);
    EXPECT_TRUE(crossDrawn());
    portal->Activate();
    // Opening is over within 0.32 s and closing, below, within 0.16 s.
    StepSeconds(0.32);
    EXPECT_NEAR(unit->exitPortal->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(portal->mainCollider->enabled());
    // The closed visuals are left as they are, but the cross is not drawn over the open portal.
    EXPECT_TRUE(portal->unopenVisuals.front()->activeSelf());
    EXPECT_FALSE(crossDrawn());
    portal->DeActivate();
    // No time has passed since DeActivate: the collider goes off at once, while the portal still
    // has to shrink.
    EXPECT_FALSE(portal->mainCollider->enabled());
    StepSeconds(0.16);
    EXPECT_NEAR(unit->exitPortal->transform()->localScale().x, 0.0f, 1e-4f);
    EXPECT_TRUE(crossDrawn());
    unit->ResetState();
    // Reset shows the portal at full size with its collider on, although its source is still wired
    // and off.
    EXPECT_EQ(unit->exitPortal->transform()->localScale(), engine::Vector3::one());
    EXPECT_TRUE(portal->mainCollider->enabled());
}

TEST_F(ExitsTest, AnUnwiredPortalIsOpenAndItsTargetSceneIsStored) {
    UnitSettings::InitSingleton();
    auto* unit = Make<ExitPortalUnit>(UnitType::ExitPortal);
    // The scene name is kept as given, can be read as a property and as string data, and also
    // reaches the portal.
    unit->SetProperty(ExitPortalUnit::TARGET_SCENE, "Level W02-L01");
    EXPECT_EQ(unit->GetStringData(ExitPortalUnit::TARGET_SCENE), "Level W02-L01");
    EXPECT_EQ(unit->GetProperty(ExitPortalUnit::TARGET_SCENE), "Level W02-L01");
    EXPECT_TRUE(unit->exitPortal->hasTargetScene());
    unit->EnterPlayState();
    // With no source to wait for, play leaves the portal at full size and hides the closed visual.
    EXPECT_EQ(unit->exitPortal->transform()->localScale(), engine::Vector3::one());
    EXPECT_FALSE(unit->exitPortal->unopenVisuals.front()->activeSelf());
}

TEST_F(ExitsTest, ARedPortalLeadsToTheBranchAndWaitsForTheSwapDroidWhenItsToggleSaysSo) {
    UnitSettings::InitSingleton();
    struct Case {
        const char* name;
        bool wired;
        int toggle;
        bool feature;
        bool open;
    };
    // A portal opens when no source is wired and it either does not wait for the droid or the
    // droid is unlocked. In the last row the droid is unlocked, but the wired source is still off,
    // so the portal stays closed.
    for (const Case& c :
         {Case{"unwired", false, 0, false, true}, Case{"waits, no droid", false, 1, false, false},
          // The droid stays unlocked from here on.
          Case{"wired", true, 0, true, false}, Case{"waits, droid unlocked", false, 1, true, true},
          Case{"wired and waiting", true, 1, true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.feature)
            GameProgress::SetFeatureOn(ExitPortal::FEATURE_ZIZERI);
        auto* unit = Make<RedPortalUnit>(UnitType::RedPortal);
        ASSERT_TRUE(unit && unit->exitPortal);
        ExitPortal* portal = unit->exitPortal.Get();
        EXPECT_TRUE(portal->toBranch);
        unit->SetToggleStateData(RedPortalUnit::TOGGLE_CHECK_ZIZERI, c.toggle);
        // Only toggle index 1 makes the portal wait.
        EXPECT_EQ(portal->checkZizeriUnlock, c.toggle == 1);
        if (c.wired)
            portal->AddSource(GameObject::Create("Button")->AddComponent<TriggerSource>());
        unit->EnterPlayState();
        EXPECT_EQ(unit->exitPortal->transform()->localScale(),
                  c.open ? engine::Vector3::one() : engine::Vector3::zero());
        EXPECT_EQ(portal->mainCollider->enabled(), c.open);
        // The base shows only under a portal that waits for the droid, left where it was.
        EXPECT_EQ(portal->zizeriBaseVisual->activeSelf(), c.toggle == 1);
        // Whatever the row left, open or closed, reset brings the portal back to full size.
        unit->ResetState();
        EXPECT_EQ(unit->exitPortal->transform()->localScale(), engine::Vector3::one());
        // The portal is removed at once, so that none is left standing when the next row makes its
        // own.
        engine::DestroyImmediate(unit->gameObject());
    }
}

TEST_F(ExitsTest, TheExitSignLightsWithItsSource) {
    UnitSettings::InitSingleton();
    auto* unit = Make<ExitSignUnit>(UnitType::ExitSign);
    ASSERT_TRUE(unit && unit->exitSign);
    ExitSign* sign = unit->exitSign.Get();
    // The sign itself is the trigger target, so SetState below is the call that a wired source
    // would reach.
    EXPECT_EQ(unit->TriggerTarget(), sign);
    EXPECT_EQ(sign->mainRenderer->sharedMaterial(), sign->offMat);
    sign->SetState(true);
    EXPECT_EQ(sign->mainRenderer->sharedMaterial(), sign->onMat);
    sign->SetState(false);
    EXPECT_EQ(sign->mainRenderer->sharedMaterial(), sign->offMat);
}

TEST_F(ExitsTest, AnyCatEntersAnExitTubeAndTheFirstEntranceGivesTheStartPoint) {
    UnitSettings::InitSingleton();
    // Starts away from zero, to show that a failed lookup still writes the point: it returns false
    // and sets zero.
    engine::Vector3 point{9, 9, 9};
    EXPECT_FALSE(LevelEntranceTube::GetEntracePoint(point));
    EXPECT_EQ(point, engine::Vector3::zero());
    auto* exit = Make<LevelEntranceTubeUnit>(UnitType::LevelEntranceTube);
    auto* first = Make<LevelEntranceTubeUnit>(UnitType::LevelEntranceTube);
    auto* second = Make<LevelEntranceTubeUnit>(UnitType::LevelEntranceTube);
    first->SetToggleStateData(LevelEntranceTubeUnit::TOGGLE_IS_ENTRANCE, 1);
    // Both are entrances, but the lookup must give the one made first, at x 3 and not 30. The tube
    // that keeps its default toggle is passed over.
    second->SetToggleStateData(LevelEntranceTubeUnit::TOGGLE_IS_ENTRANCE, 1);
    first->transform()->SetPosition({3, 4, 0});
    second->transform()->SetPosition({30, 4, 0});
    ASSERT_TRUE(LevelEntranceTube::GetEntracePoint(point));
    // The start point lies one unit above the tube: (3, 4, 0) gives (3, 5, 0).
    EXPECT_EQ(point, (engine::Vector3{3, 5, 0}));
    // Made part of a level scene, each tube starts itself on its first frame.
    for (auto* unit : {exit, first})
        unit->EnterContainerMode();
    StepFrames(1);
    EXPECT_TRUE(exit->entrance->mainCollider->enabled());
    // An entrance has its collider off once started, so cats can enter only a tube that serves as
    // an exit.
    EXPECT_FALSE(first->entrance->mainCollider->enabled());
    PlayerZuri* cat = SpawnCat({0, 0, 0});
    // Unlike the portal, the tube also takes a cat that is not assembled.
    cat->IsAssembled = false;
    exit->entrance->OnTriggerEnter2D(*CatCollider(cat));
    EXPECT_EQ(EventCount("GameEvent.PlayerEnterEntranceTube"), 1);
}

TEST_F(ExitsTest, SpawnPortalsLiveTheirDurationAndPlayEndRemovesThemAll) {
    UnitSettings::InitSingleton();
    // The manager has to exist before the events are dispatched, as it is what answers them.
    auto* manager = GameObject::Create("Spawn Portals")->AddComponent<SpawnPortalManager>();
    GameUtil::Dispatch(nullptr, GameEvent::ShowSpawnPortal, engine::Vector3{1, 2, 0});
    GameUtil::Dispatch(nullptr, GameEvent::ShowSpawnPortal, engine::Vector3{4, 2, 0});
    // The portals are there as soon as Dispatch returns, with no frame in between.
    ASSERT_EQ(manager->spawnPortals.size(), 2u);
    EXPECT_EQ(manager->spawnPortals[0]->transform()->position(), (engine::Vector3{1, 2, 0}));
    // Half a second is well short of the 1.05 s used below, so it is the hide event that has to
    // clear them.
    StepSeconds(0.5);
    GameUtil::Dispatch(nullptr, GameEvent::HideAllSpawnPortal);
    StepFrames(1);
    EXPECT_TRUE(manager->spawnPortals.empty());
    EXPECT_EQ(manager->transform()->childCount(), 0);
    GameUtil::Dispatch(nullptr, GameEvent::ShowSpawnPortal, engine::Vector3{1, 2, 0});
    // No hide event this time: the portal must end by itself within this time and leave no child
    // behind.
    StepSeconds(1.05);
    EXPECT_EQ(manager->transform()->childCount(), 0);
}

} // namespace
