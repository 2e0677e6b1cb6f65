// The gravity boss on a code-built pod with the shipped cat and toast: the connectors by phase and
// zones (seeds giving each random outcome), port 0 winning a shared frame, the core's 0.1 s dash
// window, a missed window keeping its flip, the quarter turn kept into the last phase, resuming at
// phase 3 and phase 5, the last hit, and the racks found by key reference.

#include "game/bosses/gravity/BossGravity.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/KeyReferenceHolder.h"
#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platformer/CharacterStates.h"
#include "game/bosses/gravity/BossGravityConnector.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/gadgets/gates/GravityGroundRack.h"
#include "game/gadgets/gates/GravityTriggerZone.h"
#include "game/gadgets/players/PlayerUnit.h"
#include "game/gadgets/tubes/SpeedyTubeConnector.h"
#include "support/LevelPlay.h"

#include <cmath>

using namespace engine;
using engine::platformer::MovementStates;

namespace {

class GravityFight : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        cat = SpawnCat({-30, 0, 0});
        toast = SpawnToast({30, 0, 0});
        spare = SpawnToast({34, 0, 0});
        GameObject* players = GameObject::Create("Players");
        auto* registry = players->AddComponent<ZuriPlayerManager>();
        auto* catUnit = GameObject::Create("Cat Unit")->AddComponent<PlayerZuriUnit>();
        catUnit->playerZuri = cat;
        registry->mainPlayerUnit = catUnit;

        GameObject* top = GameObject::Create("Boss Gravity");
        top->transform()->SetPosition({0, 20, 0});
        boss = top->AddComponent<BossGravity>();
        GameObject* body = GameObject::Create("Body", top->transform());
        boss->mainBodyTF = body->transform();
        boss->visualTF = GameObject::Create("Visual", body->transform())->transform();
        boss->spinPod = GameObject::Create("Pod", body->transform())->transform();
        for (size_t i = 0; i < 2; ++i) {
            GameObject* port = GameObject::Create(i == 0 ? "Port L" : "Port R", body->transform());
            auto* box = port->AddComponent<phys2d::BoxCollider2D>();
            box->SetSize({2, 2});
            box->SetEnabled(false);
            port->SetActive(false);
            boss->weakness1s[i] = port;
            boss->weaknessCollider1s[i] = box;
            boss->weaknessShowOffset1s[i] = {i == 0 ? -4.0f : 4.0f, 0, 0};
            auto& anchors = i == 0 ? boss->toastInjectInsideAnchors0 : boss->toastInjectInsideAnchors1;
            anchors[0] = GameObject::Create("Low", port->transform())->transform();
            anchors[1] = GameObject::Create("High", port->transform())->transform();
        }
        GameObject* core = GameObject::Create("Core", body->transform());
        auto* coreBox = core->AddComponent<phys2d::BoxCollider2D>();
        coreBox->SetSize({3, 3});
        coreBox->SetEnabled(false);
        boss->weaknessCollider2 = coreBox;
        for (auto* zone : {&boss->zoneLeft, &boss->zoneRight, &boss->zoneOne})
            *zone = GameObject::Create("Zone")->AddComponent<GravityTriggerZone>();
        for (size_t i = 0; i < 2; ++i) {
            GameObject* root = GameObject::Create("Connector");
            auto* mover = root->AddComponent<BossGravityConnector>();
            mover->speedyTubeConnector =
                GameObject::Create("Speedy", root->transform())->AddComponent<SpeedyTubeConnector>();
            mover->upPosTF = GameObject::Create("Up", root->transform())->transform();
            mover->upPosTF.Get()->SetLocalPosition({0, 5, 0});
            mover->lowerPosTF = GameObject::Create("Low", root->transform())->transform();
            mover->lowerPosTF.Get()->SetLocalPosition({0, -5, 0});
            mover->midPosTF = GameObject::Create("Mid", root->transform())->transform();
            boss->connectors[i] = mover;
        }
        StepFrames(2);
    }
    float ConnectorY(size_t i) const {
        return boss->connectors[i].Get()->speedyTubeConnector.Get()->transform()->localPosition().y;
    }
    float BodyTurn() const { return boss->mainBodyTF.Get()->localEulerAngles().z; }
    static bool IsQuarter(float z) { return std::fabs(z - 90.0f) < 1 || std::fabs(z - 270.0f) < 1; }
    static bool IsUpright(float z) { return std::fabs(z) < 1 || std::fabs(z - 360.0f) < 1; }
    void DashInto(engine::phys2d::BoxCollider2D* core) {
        cat->MovementState.ChangeState(MovementStates::Dashing);
        PutAt(cat, core);
        boss->Update();
        cat->MovementState.ChangeState(MovementStates::Idle);
        cat->transform()->SetPosition({-30, 0, 0});
    }
    void PutAt(Component* who, engine::phys2d::BoxCollider2D* box) {
        who->transform()->SetPosition(box->transform()->position());
    }
    void Swallow(PlayerToast* t, size_t port) {
        ASSERT_TRUE(StepUntil([&] { return boss->isWeaknessExpose1; }, 64 * 60));
        StepFrames(40);
        PutAt(t, boss->weaknessCollider1s[port].Get());
        boss->Update();
        ASSERT_EQ(boss->weakness1Index, int(port));
    }

    BossGravity* boss = nullptr;
    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
    PlayerToast* spare = nullptr;
};

// Phase 1, or exactly one half on: both rise. None or both on: the run's generator picks which
// connector drops.
TEST_F(GravityFight, ConnectorsFollowThePhaseAndTheZones) {
    struct Case {
        int phase;
        bool left, right;
        uint32_t seed;
        float y0, y1;
    };
    // The first seeds whose first pick goes each way.
    uint32_t upSeed = 0, downSeed = 0;
    for (uint32_t seed = 1; seed < 64 && (!upSeed || !downSeed); ++seed) {
        Random::InitState(seed);
        uint32_t& slot = GameUtil::RandomBool() ? upSeed : downSeed;
        if (!slot)
            slot = seed;
    }
    ASSERT_TRUE(upSeed && downSeed);
    const Case cases[] = {
        {1, false, false, 1, 5, 5},       {2, true, false, 1, 5, 5},        {3, false, true, 1, 5, 5},
        {2, false, false, upSeed, 5, -5}, {4, true, true, downSeed, -5, 5},
    };
    for (const Case& c : cases) {
        boss->isZoneLeftOn = c.left;
        boss->isZoneRightOn = c.right;
        boss->attackPhase = c.phase;
        Random::InitState(c.seed);
        boss->PlayPhase();
        StepFrames(70);
        EXPECT_NEAR(ConnectorY(0), c.y0, 1e-3f) << "phase " << c.phase << " seed " << c.seed;
        EXPECT_NEAR(ConnectorY(1), c.y1, 1e-3f) << "phase " << c.phase << " seed " << c.seed;
        GameUtil::CancelToken(boss, BossGravity::PHASE_LOOP_TASK);
    }
}

// Toasts in both ports in one frame: port 0 takes its toast; a missed core window ejects it, closes
// the ports and restarts the phase, and the half it flipped stays flipped.
TEST_F(GravityFight, PortZeroWinsAndAMissedWindowKeepsTheFlip) {
    boss->Activate(-1, false, false);
    EXPECT_EQ(boss->AttackPhase(), 1);
    ASSERT_TRUE(StepUntil([&] { return boss->isWeaknessExpose1; }, 64 * 60));
    StepFrames(40);
    PutAt(toast, boss->weaknessCollider1s[0].Get());
    PutAt(spare, boss->weaknessCollider1s[1].Get());
    boss->Update();
    EXPECT_EQ(boss->weakness1Index, 0);
    EXPECT_EQ(boss->injectedToast.Get(), toast);
    EXPECT_TRUE(boss->IsZoneLeftOn());
    EXPECT_FALSE(boss->IsZoneRightOn());
    EXPECT_TRUE(boss->isWeaknessExpose2);
    ASSERT_TRUE(StepUntil([&] { return !boss->injectedToast; }, 64 * 12));
    EXPECT_FALSE(boss->isWeaknessExpose2);
    EXPECT_TRUE(boss->IsZoneLeftOn()) << "the flipped half stays flipped";
    EXPECT_EQ(boss->AttackPhase(), 1);
    EXPECT_TRUE(boss->zoneLeft.Get()->State());
}

// A core hit turns the body back to its set-up angles before the next phase, except the hit in phase
// 4: the body keeps its quarter turn into the last phase.
TEST_F(GravityFight, OnlyTheHitInPhaseFourKeepsTheQuarterTurn) {
    for (const int phase : {3, 4}) {
        boss->Activate(phase, false, false);
        Swallow(toast, 1);
        StepSeconds(1.2f);
        ASSERT_TRUE(boss->isWeaknessExpose2);
        EXPECT_TRUE(IsQuarter(BodyTurn())) << "the swallow's quarter turn, at " << BodyTurn();
        DashInto(boss->weaknessCollider2.Get());
        ASSERT_TRUE(StepUntil([&] { return boss->AttackPhase() == phase + 1; }, 64 * 10));
        if (phase == 4)
            EXPECT_TRUE(IsQuarter(BodyTurn())) << "kept into phase 5, at " << BodyTurn();
        else
            EXPECT_TRUE(IsUpright(BodyTurn()))
                << "turned back after phase " << phase << ", at " << BodyTurn();
        for (int token :
             {BossGravity::PHASE_LOOP_TASK, BossGravity::PHASE_5_TASK, BossGravity::WEAKNESS_1_TASK})
            GameUtil::CancelToken(boss, token);
        boss->ResetRotation();
        boss->isWeaknessExpose1 = boss->isWeaknessExpose2 = false;
        toast->transform()->SetParent(nullptr, true);
        toast->transform()->SetPosition({30, 0, 0});
        StepFrames(2);
    }
}

// The key references "zone left" and "zone right" give each half one rack entry per target, an empty
// one for a target that is not a rack; other keys are left alone.
TEST_F(GravityFight, RacksComeFromTheZonesKeyReferences) {
    auto reference = [](const char* key, std::vector<TriggerTarget*> targets) {
        GameObject* object = GameObject::Create(key);
        auto* unit = object->AddComponent<KeyReferenceUnit>();
        unit->referenceKey = key;
        auto* holder = object->AddComponent<KeyReferenceHolder>();
        holder->targets.emplace();
        for (TriggerTarget* target : targets)
            holder->targets->emplace_back(target);
        unit->holder = holder;
    };
    auto* rackA = GameObject::Create("Rack A")->AddComponent<GravityGroundRack>();
    auto* rackB = GameObject::Create("Rack B")->AddComponent<GravityGroundRack>();
    auto* rackC = GameObject::Create("Rack C")->AddComponent<GravityGroundRack>();
    reference("zone left", {rackA, boss->zoneOne.Get(), rackB});
    reference("zone right", {rackC});
    reference("zone middle", {rackA});
    boss->zoneRacksRight = {rackA, rackB};
    boss->RefreshReference();
    ASSERT_EQ(boss->zoneRacksLeft.size(), 3u);
    EXPECT_EQ(boss->zoneRacksLeft[0].Get(), rackA);
    EXPECT_FALSE(boss->zoneRacksLeft[1]) << "a target that is not a rack keeps its place, empty";
    EXPECT_EQ(boss->zoneRacksLeft[2].Get(), rackB);
    ASSERT_EQ(boss->zoneRacksRight.size(), 1u);
    EXPECT_EQ(boss->zoneRacksRight[0].Get(), rackC);
}

// The core counts only within 0.1 s of the cat's last dashing frame: the sixth frame after it at
// 1/64 s still counts, the seventh does not.
TEST_F(GravityFight, CoreWindowIsATenthOfASecondAfterTheDash) {
    for (int late : {6, 7}) {
        boss->attackPhase = 2;
        boss->isWeaknessExpose2 = true;
        cat->MovementState.ChangeState(MovementStates::Dashing);
        boss->FlagZuriDashingTime();
        cat->MovementState.ChangeState(MovementStates::Idle);
        StepFrames(late);
        PutAt(cat, boss->weaknessCollider2.Get());
        const int hitsBefore = EventCount("GameEvent.BossEndingStart");
        boss->CheckWeakness2();
        const bool hit = !boss->isWeaknessExpose2;
        EXPECT_EQ(hit, late == 6) << late << " frames after the dash";
        EXPECT_EQ(EventCount("GameEvent.BossEndingStart"), hitsBefore);
        cat->transform()->SetPosition({-30, 0, 0});
        StepSeconds(8);
        GameUtil::CancelToken(boss, BossGravity::PHASE_LOOP_TASK);
    }
}

// Resuming: phase 3 with the right half keeps the halves as they were and raises both connectors;
// phase 5 turns a quarter, opens the core and shows the whole-arena zone; its hit ends the fight once
// with the counter at 7 and both halves off.
TEST_F(GravityFight, ResumesAtThreeAndFiveAndTheLastHitEndsOnce) {
    boss->Activate(3, false, true);
    EXPECT_EQ(boss->AttackPhase(), 3);
    EXPECT_TRUE(boss->IsZoneRightOn());
    EXPECT_FALSE(boss->IsZoneLeftOn());
    EXPECT_TRUE(boss->zoneRight.Get()->State());
    EXPECT_FALSE(boss->zoneOne.Get()->State());
    StepFrames(70);
    EXPECT_NEAR(ConnectorY(0), 5, 1e-3f);
    EXPECT_NEAR(ConnectorY(1), 5, 1e-3f);
    GameUtil::CancelToken(boss, BossGravity::PHASE_LOOP_TASK);

    boss->Activate(5, false, false);
    EXPECT_TRUE(boss->isWeaknessExpose2);
    EXPECT_TRUE(boss->zoneOne.Get()->State()) << "both halves on show as the whole arena";
    EXPECT_FALSE(boss->zoneLeft.Get()->State());
    EXPECT_TRUE(boss->connectors[0].Get()->usePingPong);
    StepFrames(70);
    const float z = boss->mainBodyTF.Get()->localEulerAngles().z;
    EXPECT_TRUE(std::fabs(z - 90.0f) < 1 || std::fabs(z - 270.0f) < 1) << "a quarter turn, at " << z;
    cat->MovementState.ChangeState(MovementStates::Dashing);
    PutAt(cat, boss->weaknessCollider2.Get());
    boss->Update();
    cat->MovementState.ChangeState(MovementStates::Idle);
    cat->transform()->SetPosition({-30, 0, 0});
    boss->Update();
    StepSeconds(6);
    EXPECT_EQ(boss->AttackPhase(), 7);
    EXPECT_EQ(EventCount("GameEvent.BossEndingStart"), 1);
    EXPECT_FALSE(boss->IsZoneLeftOn());
    EXPECT_FALSE(boss->IsZoneRightOn());
    EXPECT_FALSE(boss->zoneOne.Get()->State());
}

} // namespace
