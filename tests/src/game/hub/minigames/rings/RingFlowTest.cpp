// The ring-threat flow in its shipped scene: the ring interval from 4 s to 2 s over 30 s (also after
// the end), the first ring 4 s plus the interval after the start, the once-a-frame decision over the
// rings in list order (a cat within the end radius never reached, a ring passed by the cat, a thrown
// toast within the opening or exactly at its edge, a toast on the cat's back deciding nothing), and
// the points of a catch.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platformer/CharacterFile.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/hub/minigames/MiniGames.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/hub/minigames/rings/MiniGameFlowVesk.h"
#include "game/hub/minigames/rings/VeskThreat.h"
#include "src/game/hub/minigames/rings/RingLevel.h"
#include "support/LevelPlay.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using engine::Vector3;

namespace {

const fs::path kRoot = ZURI_SOURCE_DIR;

class RingFlowTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        MiniGames::Register();
        engine::platformer::CharacterFile::RegisterAll();
        LoadLevelFile(kRoot / ring_level::kFile, true);
        flow = engine::GameObject::FindObjectOfType<MiniGameFlowVesk>();
        ASSERT_TRUE(flow);
        ASSERT_TRUE(StepUntil([&] { return flow->isReady(); }, 64));
        StepFrames(2);
        cat = flow->playerManager.Get()->playerZuri();
        toast = flow->playerManager.Get()->playerToast();
        ASSERT_TRUE(cat && toast);
    }
    void Start() {
        GameUtil::Dispatch(nullptr, GameEvent::MiniGameStart);
        ASSERT_TRUE(flow->isGameStarted());
    }
    Vector3 Centre() const { return flow->spawnRoot.Get()->position(); }
    // A still ring of that radius and opening, facing the direction, last in the list.
    VeskThreat* Ring(float radius, float angle, Vector3 facing) {
        VeskThreat* ring = flow->GenerateThreat();
        ring->Stop();
        ring->SetRadius(radius);
        ring->SetThreatAngle(angle);
        ring->SetFacing(facing);
        return ring;
    }
    // The thrown toast at that offset from the centre.
    void ThrownToastAt(Vector3 offset) {
        toast->isVisible = true;
        toast->transform()->SetPosition(Centre() + offset);
    }
    int Score() const { return flow->scoreManager.Get()->Score(); }

    MiniGameFlowVesk* flow = nullptr;
    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
};

TEST_F(RingFlowTest, TheLevelIsCommittedInTheStoredFormat) {
    const std::string bytes = ring_level::Build().WriteFile();
    if (const char* write = std::getenv("ZURI_WRITE_LEVELS"); write && std::string(write) == "1")
        std::ofstream(kRoot / ring_level::kFile, std::ios::binary) << bytes;
    std::ifstream in(kRoot / ring_level::kFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), bytes) << ring_level::kFile << " (ZURI_WRITE_LEVELS=1 writes it)";
    EXPECT_TRUE(cat->IsAssembled) << "the pair starts assembled";
    EXPECT_LT((cat->transform()->position() - Centre()).magnitude(), flow->inRadius);
}

TEST_F(RingFlowTest, TheFirstRingComesFourSecondsPlusTheIntervalAfterTheStart) {
    EXPECT_FLOAT_EQ(flow->threatGap, 4);
    Start();
    const double start = engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return !flow->veskThreats.empty(); }, 64 * 10));
    // 4 + gap(t) with the gap shrinking by 1/15 a second meet at 7.5 s.
    EXPECT_NEAR(engine::Time::time() - start, 7.5, 0.05);
    EXPECT_NEAR(flow->veskThreats.front().Get()->Radius(), flow->outRadius, 0.1f)
        << "closing from the start radius";
}

TEST_F(RingFlowTest, TheIntervalGoesFromFourToTwoOverThirtySecondsAlsoAfterTheEnd) {
    Start();
    StepSeconds(15);
    EXPECT_NEAR(flow->threatGap, 3, 0.01f);
    flow->EndRound();
    ASSERT_TRUE(flow->isGameOvered());
    StepSeconds(16);
    EXPECT_FLOAT_EQ(flow->threatGap, 2);
    StepSeconds(5);
    EXPECT_FLOAT_EQ(flow->threatGap, 2) << "and stays there";
}

TEST_F(RingFlowTest, ACatWithinTheEndRadiusIsNeverReachedAndTheRingVanishesThere) {
    Start();
    VeskThreat* ring = flow->GenerateThreat();
    engine::Ref<VeskThreat> kept(ring);
    StepSeconds(flow->radiusShrinkTime + 0.1);
    EXPECT_FALSE(kept) << "gone at the end radius";
    EXPECT_TRUE(flow->veskThreats.empty());
    EXPECT_EQ(EventCount("GameEvent.MiniGameGameOver"), 0);
    EXPECT_FALSE(flow->isGameOvered());
}

TEST_F(RingFlowTest, OneRingIsDecidedAFrameInListOrder) {
    Start();
    // Both rings lie inside the toast, both open towards it.
    VeskThreat* first = Ring(2, 40, {0, 1, 0});
    VeskThreat* second = Ring(1.5f, 40, {0, 1, 0});
    ThrownToastAt({0, 3, 0});
    flow->KillTest();
    ASSERT_EQ(flow->veskThreats.size(), 1u);
    EXPECT_EQ(flow->veskThreats.front().Get(), second);
    EXPECT_EQ(Score(), 1);
    EXPECT_FALSE(first->raidusTween.isTweening());
    flow->KillTest();
    EXPECT_TRUE(flow->veskThreats.empty());
    EXPECT_EQ(Score(), 2);
    EXPECT_EQ(EventCount("GameEvent.MiniGameGameOver"), 0);
}

TEST_F(RingFlowTest, WhatTheToastMeets) {
    struct Case {
        const char* what;
        float angle;
        Vector3 facing;
        Vector3 toastAt;
        bool visible;
        bool breaks;
        bool dies;
    };
    const Case cases[] = {
        {"within the opening", 30, {0, 1, 0}, {0.5f, 3, 0}, true, true, false},
        {"at the solid part", 30, {0, -1, 0}, {0, 3, 0}, true, false, true},
        // cos 0 is 1 and the toast straight along the facing gives a dot of exactly 1: not within.
        {"exactly at the opening's edge", 0, {0, 1, 0}, {0, 3, 0}, true, false, true},
        {"on the cat's back", 30, {0, -1, 0}, {0, 3, 0}, false, false, false},
        {"inside the ring", 30, {0, -1, 0}, {0, 1, 0}, true, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        LoadLevelFile(kRoot / ring_level::kFile, true);
        flow = engine::GameObject::FindObjectOfType<MiniGameFlowVesk>();
        ASSERT_TRUE(StepUntil([&] { return flow->isReady(); }, 64));
        toast = flow->playerManager.Get()->playerToast();
        const int overs = EventCount("GameEvent.MiniGameGameOver");
        Start();
        Ring(2, test.angle, test.facing);
        toast->isVisible = test.visible;
        toast->transform()->SetPosition(Centre() + test.toastAt);
        flow->KillTest();
        EXPECT_EQ(Score(), test.breaks ? 1 : 0);
        EXPECT_EQ(flow->veskThreats.empty(), test.breaks);
        EXPECT_EQ(EventCount("GameEvent.MiniGameGameOver") - overs, test.dies ? 1 : 0);
        EXPECT_EQ(flow->isGameOvered(), test.dies);
    }
}

TEST_F(RingFlowTest, ARingThatPassedTheCatKillsIt) {
    Start();
    Ring(0.5f, 30, {0, 1, 0});
    cat->transform()->SetPosition(Centre() + Vector3{0.8f, 0, 0});
    flow->KillTest();
    EXPECT_EQ(EventCount("GameEvent.MiniGameGameOver"), 1);
    EXPECT_TRUE(flow->isGameOvered());
    EXPECT_EQ(Score(), 0);
}

TEST_F(RingFlowTest, ACatchScoresOnceTheRoundRuns) {
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssemblePro);
    EXPECT_EQ(Score(), 0);
    Start();
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssemblePro);
    EXPECT_EQ(Score(), 1);
}

} // namespace
