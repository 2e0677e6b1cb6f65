// The jellyfish level flow in-process: a boss copied from its template under a spawn node, a bare
// explosion, the reward and the game's input manager. A death during the ending is pinned here: the
// level's respawn gives the input back at once and sends "reset boss", which the flow ignores; the
// reward still drops after the explosion, and the player can move during the rest of the effect.

#include "game/bosses/BossJellyFishFlow.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "game/bosses/BossEndingExplosion.h"
#include "game/bosses/BossJellyFish.h"
#include "game/bosses/BossJellyFishTemplate.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/gadgets/surfaces/ButterPaddleUnit.h"
#include "support/LevelPlay.h"

#include <string>

using namespace engine;

namespace {

class BossJellyFishFlowTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        BossJellyFishTemplate::Register();
        keys = input();
        auto* object = GameObject::Create("Flow");
        flow = object->AddComponent<BossJellyFishFlow>();
        flow->bossJellyFish = Template::Load(BossJellyFishTemplate::kPath);
        flow->spawnNode = GameObject::Create("Spawn")->transform();
        flow->spawnNode->SetPosition({0, 8, 0});
        auto* effect = GameObject::Create("Explosion")->AddComponent<BossEndingExplosion>();
        effect->canvasGroup = GameObject::Create("White Out")->AddComponent<ui::CanvasGroup>();
        flow->explosion = effect;
        flow->bossDrop = GameObject::Create("Drop")->transform();
        flow->bossDrop->gameObject()->SetActive(false);
        flow->bossDropEndAnchor = GameObject::Create("Drop End")->transform();
        StepFrames(1);
    }
    void Reset() { GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("reset boss")); }

    ZuriInputManager* keys = nullptr;
    Ref<BossJellyFishFlow> flow;
};

TEST_F(BossJellyFishFlowTest, AResetBeforeTheIntroEndsIsIgnoredAndAfterItAFreshBossIsActiveAtOnce) {
    Ref<GameObject> first = flow->currentInstance;
    ASSERT_TRUE(first);
    Reset();
    StepFrames(1);
    EXPECT_EQ(flow->currentInstance.Get(), first.Get()) << "before the intro has finished";
    flow->passIntro = true;
    Reset();
    StepFrames(2);
    EXPECT_FALSE(first);
    ASSERT_TRUE(flow->CurrentBoss());
    EXPECT_TRUE(flow->CurrentBoss()->isFullyActive);
    EXPECT_EQ(flow->CurrentBoss()->attackPhase, 0);
}

TEST_F(BossJellyFishFlowTest, ADeathDuringTheEndingLeavesTheBossAloneAndTheRewardStillDrops) {
    flow->passIntro = true;
    flow->CurrentBoss()->Activate();
    Ref<GameObject> boss = flow->currentInstance;
    GameUtil::Dispatch(nullptr, GameEvent::BossEndingStart);
    StepSeconds(0.1);
    EXPECT_TRUE(flow->bossDie);
    EXPECT_FALSE(keys->InputDetectionActive) << "the ending takes the input";
    // The level's respawn after a death in the effect: input on at once, then its reset event.
    StepSeconds(3);
    keys->Active();
    Reset();
    StepFrames(2);
    EXPECT_EQ(flow->currentInstance.Get(), boss.Get()) << "the ending's boss is kept";
    EXPECT_TRUE(keys->InputDetectionActive) << "the player can move during the rest of the effect";
    StepSeconds(1.5 + 7 - 3.1 + 1.7);
    EXPECT_FALSE(boss);
    EXPECT_TRUE(flow->bossDrop->gameObject()->activeSelf());
    EXPECT_TRUE(keys->InputDetectionActive);
}

// The arena's paddles outlive the boss's copies: a cat bouncing on a left paddle stretches the paddle
// of the live boss on that side only, and a copy made after a reset is bound and handed the arena's
// phase groups as well.
TEST_F(BossJellyFishFlowTest, ABounceOnAnArenaPaddleStretchesTheLiveBossPaddleOfItsSide) {
    auto* left = dynamic_cast<ButterPaddleUnit*>(Place(UnitType::ButterPaddle, GridRect({-12, 0}, {-10, 0})));
    auto* right = dynamic_cast<ButterPaddleUnit*>(Place(UnitType::ButterPaddle, GridRect({10, 0}, {12, 0})));
    ASSERT_TRUE(left && right && left->paddle && right->paddle);
    flow->paddlesL = {left->paddle};
    flow->paddlesR = {right->paddle};
    flow->phase1Paddles = GameObject::Create("Phase1 Paddles");
    left->transform()->SetParent(flow->phase1Paddles->transform(), true);
    flow->BindPaddles();
    flow->passIntro = true;
    Reset();
    StepFrames(2);
    BossJellyFish* boss = flow->CurrentBoss();
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->phase1Paddles.Get(), flow->phase1Paddles.Get()) << "the new copy takes the arena's group";
    EXPECT_FALSE(flow->phase1Paddles->activeSelf()) << "phase 0 has no paddles";
    flow->phase1Paddles->SetActive(true);

    int bounces = 0;
    left->paddle->onTrigger = [before = std::move(left->paddle->onTrigger), &bounces] {
        ++bounces;
        before();
    };
    ASSERT_TRUE(SpawnCat({-10.5f, 4, 0}));
    const auto bounce = [&](int count) {
        for (int i = 0; i < 400 && bounces < count; ++i)
            StepFrames(1);
        return bounces == count;
    };
    // Closed paddles (as activated) do not answer a bounce.
    ASSERT_FALSE(boss->paddleTriggerable);
    ASSERT_TRUE(bounce(1)) << "the cat lands on the paddle";
    EXPECT_FLOAT_EQ(boss->stretchPaddleL->localScale().z, 1);
    boss->paddleTriggerable = true;
    ASSERT_TRUE(bounce(2)) << "the cat bounces back onto it";
    EXPECT_FLOAT_EQ(boss->stretchPaddleL->localScale().z, boss->paddleStretchZ);
    EXPECT_FLOAT_EQ(boss->stretchPaddleR->localScale().z, 1);
}

} // namespace
