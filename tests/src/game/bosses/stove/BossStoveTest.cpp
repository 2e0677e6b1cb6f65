// The stove fight on its shipped template with the shipped toast: the phase table driven by toasts
// at the weakness boxes, the lapsed window, one swallow per frame, the bounce-off, the swallowed
// toast in a sweep and the single dynamic cycle after an out-of-sweep vertical hit.

#include "game/bosses/stove/BossStove.h"
#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platformer/CharacterStates.h"
#include "game/bosses/stove/BossStoveFirePattern.h"
#include "game/bosses/stove/BossStoveFirePatternControl.h"
#include "game/bosses/stove/BossStoveTemplate.h"
#include "game/characters/PlayerState.h"
#include "game/characters/PlayerToast.h"
#include "support/LevelPlay.h"

#include <memory>

using namespace engine;
using engine::platformer::MovementStates;

namespace {

BossStovePatternRecord Pattern(const char* name, int column) {
    BossStovePatternRecord record;
    record.name = name;
    BoolArray2D mask(7, 5);
    mask.Set(column, 0, true);
    record.mask = BoolMatrix(mask);
    record.showUpTime = 0.25f;
    record.sustainTime = 0.25f;
    record.disappearTime = 0.25f;
    return record;
}

class StoveFight : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        BossStoveSetup setup;
        setup.phaseRoots[0] = {{Pattern("phase 1", 0)}};
        setup.phaseRoots[1] = {{Pattern("phase 2", 1)}};
        setup.phaseRoots[2] = {{Pattern("phase 3 left", 2)}, {Pattern("phase 3 right", 3)}};
        setup.phaseRoots[3] = {{Pattern("phase 4 left", 4)}, {Pattern("phase 4 right", 5)}};
        setup.preLeft = Pattern("pre left", 6);
        setup.preRight = Pattern("pre right", 6);
        Template source{"Boss Stove", [setup](GameObject& top) { BossStoveTemplate::Build(top, setup); }};
        GameObject* top = Instantiate(source);
        top->transform()->SetPosition({0, 20, 0});
        stove = top->GetComponentInChildren<BossStove>();
        for (int i = 0; i < 2; ++i) {
            horizontal.push_back(GameObject::Create("Horizontal Toaster"));
            vertical.push_back(GameObject::Create("Vertical Toaster"));
        }
        for (GameObject* t : horizontal)
            stove->toastersHorizontals.emplace_back(t);
        for (GameObject* t : vertical)
            stove->toastersVerticals.emplace_back(t);
        toast = SpawnToast({-30, 0, 0});
        spare = SpawnToast({30, 0, 0});
        StepFrames(2);
    }

    void At(PlayerToast* t, engine::phys2d::BoxCollider2D* box) {
        t->transform()->SetPosition(box->transform()->position());
    }
    // A check of the weaknesses with the toast dashing along the direction.
    void Strike(PlayerToast* t, Direction direction) {
        At(t, stove->weaknessCollider2.Get());
        t->MovementState.ChangeState(MovementStates::Dashing);
        t->playerState()->SpeedLaunchDirection = direction;
        t->playerState()->SpeedLaunchWorldDirection = direction;
        stove->Update();
        t->MovementState.ChangeState(MovementStates::Idle);
        t->transform()->SetPosition({30, 0, 0});
    }
    // Waits for weakness 1 to pop out, then swallows `t` there.
    void Swallow(PlayerToast* t) {
        ASSERT_TRUE(StepUntil(
            [&] { return stove->isWeaknessExpose1 && stove->weakness1.Get()->activeSelf(); }, 64 * 30));
        StepFrames(40);
        At(t, stove->weaknessCollider1.Get());
        stove->Update();
        ASSERT_TRUE(stove->isToastInside);
    }
    bool On(const std::vector<GameObject*>& set) const {
        for (GameObject* t : set)
            if (!t->activeSelf())
                return false;
        return true;
    }
    bool Off(const std::vector<GameObject*>& set) const {
        for (GameObject* t : set)
            if (t->activeSelf())
                return false;
        return true;
    }

    BossStove* stove = nullptr;
    PlayerToast* toast = nullptr;
    PlayerToast* spare = nullptr;
    std::vector<GameObject*> horizontal, vertical;
};

// Horizontal hits take phases 1 → 2 → 3 (toasters switch at 3), vertical hits 3 → 4 → the ending,
// dispatched once, before the lid's recovery.
TEST_F(StoveFight, PhaseTableFromOneToTheEnding) {
    stove->Activate();
    EXPECT_EQ(stove->attackPhase, 1);
    StepFrames(40);
    EXPECT_TRUE(On(horizontal));
    EXPECT_TRUE(Off(vertical));
    for (int phase : {1, 2}) {
        Swallow(toast);
        EXPECT_TRUE(stove->isWeaknessExpose2);
        Strike(spare, Direction::RIGHT);
        EXPECT_FALSE(stove->isWeaknessExpose2);
        ASSERT_TRUE(StepUntil([&] { return stove->attackPhase == phase + 1; }, 64 * 10));
        EXPECT_FALSE(stove->isToastInside) << "the swallowed toast is thrown out";
    }
    StepFrames(40);
    EXPECT_TRUE(Off(horizontal));
    EXPECT_TRUE(On(vertical));
    for (int phase : {3, 4}) {
        Swallow(toast);
        Strike(spare, Direction::UP);
        const int endings = EventCount("GameEvent.BossEndingStart");
        if (phase == 4) {
            EXPECT_EQ(endings, 0) << "the event waits for the hit pause";
            StepFrames(14);
            EXPECT_EQ(EventCount("GameEvent.BossEndingStart"), 1) << "before the lid's recovery";
            break;
        }
        ASSERT_TRUE(StepUntil([&] { return stove->attackPhase == phase + 1; }, 64 * 20));
        EXPECT_EQ(stove->RunningCycles(), 1);
    }
    StepSeconds(20);
    EXPECT_EQ(EventCount("GameEvent.BossEndingStart"), 1);
    EXPECT_EQ(stove->RunningCycles(), 0) << "no cycle after the ending";
    EXPECT_EQ(stove->attackPhase, 4);
}

// A window that lapses in phase 2 throws the toast out straight down and replays the phase-1 set.
TEST_F(StoveFight, LapsedWindowInPhaseTwoReplaysThePhaseOneSet) {
    stove->Activate();
    Swallow(toast);
    Strike(spare, Direction::LEFT);
    ASSERT_TRUE(StepUntil([&] { return stove->attackPhase == 2; }, 64 * 10));
    Swallow(toast);
    StepSeconds(stove->openMouthDurationPhase1 + 0.1f);
    EXPECT_FALSE(stove->isToastInside);
    EXPECT_FALSE(stove->isWeaknessExpose2);
    EXPECT_LT(toast->transform()->position().y, stove->toastEjectAnchor.Get()->position().y) << "thrown down";
    ASSERT_TRUE(StepUntil([&] { return stove->fireControl.Get()->patternUsing.Get() != nullptr; }, 64 * 10));
    ASSERT_TRUE(StepUntil(
        [&] {
            auto* p = stove->fireControl.Get()->patternUsing.Get();
            return p && p->gameObject()->name != "phase 2";
        },
        64 * 10));
    EXPECT_EQ(stove->fireControl.Get()->patternUsing.Get()->gameObject()->name, "phase 1");
    EXPECT_EQ(stove->attackPhase, 2);
}

// Two toasts in the weakness-1 box in one frame: only the first is swallowed. A toast that bumps
// weakness 2 without a speed launch bounces back, squashes the visual and does no damage.
TEST_F(StoveFight, OneSwallowPerFrameAndBounceOffWithoutLaunch) {
    stove->Activate();
    ASSERT_TRUE(
        StepUntil([&] { return stove->isWeaknessExpose1 && stove->weakness1.Get()->activeSelf(); }, 64 * 30));
    StepFrames(40);
    At(toast, stove->weaknessCollider1.Get());
    At(spare, stove->weaknessCollider1.Get());
    stove->Update();
    ASSERT_TRUE(stove->isToastInside);
    const PlayerToast* inside = stove->injectedToast.Get();
    EXPECT_TRUE(inside == toast || inside == spare);
    PlayerToast* other = inside == toast ? spare : toast;
    EXPECT_NE(other->transform()->parent(), stove->toastInjectInsideAnchor.Get());

    // The boxes overlap (both meet the floor's toaster line): let a squash of that frame recover.
    other->transform()->SetPosition({30, 0, 0});
    StepSeconds(1.5f);
    other->transform()->SetPosition(stove->weaknessCollider2.Get()->transform()->position());
    other->zuriController()->SetForce({5, 0});
    const float scaleBefore = stove->weaknessVisualTF.Get()->localScale().x;
    stove->Update();
    EXPECT_TRUE(stove->isWeaknessExpose2) << "no damage";
    EXPECT_EQ(stove->attackPhase, 1);
    EXPECT_NE(stove->weaknessVisualTF.Get()->localScale().x, scaleBefore) << "squashed";
}

// In a sweep a swallowed toast stops the body while the lid completes both legs; the toast is
// thrown out when the sweep ends. A vertical hit outside a sweep leaves exactly one cycle running.
TEST_F(StoveFight, SwallowedInSweepAndOneCycleAfterAnOutOfSweepHit) {
    stove->Activate();
    for (int i = 0; i < 2; ++i) {
        Swallow(toast);
        Strike(spare, Direction::RIGHT);
        ASSERT_TRUE(StepUntil([&] { return stove->attackPhase == i + 2; }, 64 * 10));
    }
    Swallow(toast);
    const float bodyX = stove->bossLowerPart.Get()->localPosition().x;
    const float lidX = stove->bossUpperPart.Get()->localPosition().x;
    StepSeconds(2);
    EXPECT_FLOAT_EQ(stove->bossLowerPart.Get()->localPosition().x, bodyX) << "the body stopped";
    EXPECT_NE(stove->bossUpperPart.Get()->localPosition().x, lidX) << "the lid sweeps on";
    ASSERT_TRUE(StepUntil([&] { return !stove->isToastInside; }, 64 * 20));
    EXPECT_TRUE(stove->isWeaknessExpose2) << "no hit came: weakness 2 stays open";
    EXPECT_EQ(stove->attackPhase, 3);
    // Out of the sweep: once the mouth has closed the next cycle waits 1 s before its pre-pattern.
    ASSERT_TRUE(StepUntil(
        [&] {
            return Vector3::Distance(stove->bossUpperPart.Get()->localPosition(), stove->upperOrgPos) <
                       1e-4f &&
                   !stove->upperPosTween.isTweening();
        },
        64 * 10));
    StepFrames(16);
    EXPECT_EQ(stove->RunningCycles(), 1);
    Strike(spare, Direction::UP);
    ASSERT_TRUE(StepUntil([&] { return stove->attackPhase == 4; }, 64 * 20));
    for (int i = 0; i < 64 * 12; ++i) {
        StepFrames(1);
        ASSERT_LE(stove->RunningCycles(), 1) << "frame " << i;
    }
    EXPECT_EQ(stove->RunningCycles(), 1);
}

// A stove on its way out (destroyed, its object still there until the frame ends) swallows nothing:
// a toast respawning in its weakness box stays out.
TEST_F(StoveFight, DestroyedStoveSwallowsNothing) {
    stove->Activate();
    ASSERT_TRUE(
        StepUntil([&] { return stove->isWeaknessExpose1 && stove->weakness1.Get()->activeSelf(); }, 64 * 30));
    StepFrames(40);
    stove->Destroy();
    At(toast, stove->weaknessCollider1.Get());
    stove->Update();
    EXPECT_FALSE(stove->isToastInside);
    EXPECT_EQ(toast->transform()->parent(), nullptr);
}

} // namespace
