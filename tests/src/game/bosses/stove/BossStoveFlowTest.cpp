// The stove level's flow on events alone: "reset boss" ignored before the intro has ended and after
// the ending began, a stove lost at phase 4 coming back at phase 1, and the closing dialogs: the
// first after the ending, the second on the first assembly after it and only once; a toast still
// swallowed at the last hit outlives the stove.

#include "game/bosses/stove/BossStoveFlow.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/bosses/stove/BossStove.h"
#include "game/bosses/stove/BossStoveTemplate.h"
#include "game/characters/PlayerToast.h"
#include "support/LevelPlay.h"

#include <memory>

using namespace engine;

namespace {

// Fixture for driving the flow by events alone: each test dispatches a trigger, steps frames, then
// reads the flow's public state and the dialogs recorded in events(). The stove is built from a
// template with very short patterns, and no test here fights through the phases.
class StoveFlow : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        BossStoveSetup setup;
        BossStovePatternRecord record;
        BoolArray2D mask(7, 5);
        mask.Set(3, 0, true);
        record.mask = BoolMatrix(mask);
        // Each stage lasts a quarter second, so a whole pattern takes 0.75 s. The same record
        // serves every phase, since these tests never tell patterns apart.
        record.showUpTime = record.sustainTime = record.disappearTime = 0.25f;
        // Index 0 holds phase 1. Phases 1 and 2 get one root each, phases 3 and 4 get two.
        setup.phaseRoots[0] = {{record}};
        setup.phaseRoots[1] = {{record}};
        setup.phaseRoots[2] = {{record}, {record}};
        setup.phaseRoots[3] = {{record}, {record}};
        setup.preLeft = setup.preRight = record;
        GameObject* object = GameObject::Create("Flow");
        // Kept inactive until the template and spawn node are assigned, so the component does not
        // start with them unset.
        object->SetActive(false);
        flow = object->AddComponent<BossStoveFlow>();
        // The lambda captures setup by value because the template is used again after SetUp
        // returns, when a reset builds another stove.
        flow->bossStoveTemplate = std::make_shared<Template>(
            Template{"Boss Stove", [setup](GameObject& top) { BossStoveTemplate::Build(top, setup); }});
        flow->spawnNode = GameObject::Create("Spawn")->transform();
        object->SetActive(true);
        StepFrames(2);
    }
    void Send(const char* name) {
        GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string(name));
    }
    // Counts every matching event recorded so far, so a result of 1 also proves there was no
    // repeat. The recorded argument includes its quotes: the key W03_M02 matches only "W03_M02"
    // with the quotes around it.
    int Dialogs(const std::string& key) const {
        int count = 0;
        for (const auto& e : events())
            count += e.name == "GameEvent.TriggerDialogByKey" && e.args == "\"" + key + "\"";
        return count;
    }

    BossStoveFlow* flow = nullptr;
};

TEST_F(StoveFlow, ResetIsIgnoredInTheIntroAndADeathAtPhaseFourComesBackAtPhaseOne) {
    // Kept only to compare identity; it must not be dereferenced after the accepted reset, which
    // replaces the stove.
    GameObject* first = flow->currentInstance.Get();
    ASSERT_NE(first, nullptr);
    Send("start boss intro");
    StepFrames(10);
    Send("reset boss");
    StepFrames(1);
    EXPECT_EQ(flow->currentInstance.Get(), first) << "ignored during the intro";
    // Waits at most 5 * 64 = 320 frames. The dialog has to appear before its "start boss 701"
    // reply is sent, which starts the second half of the intro.
    ASSERT_TRUE(StepUntil([&] { return Dialogs("W03_M02") == 1; }, 64 * 5));
    GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("start boss 701"));
    ASSERT_TRUE(StepUntil([&] { return flow->passIntro; }, 64 * 5));
    EXPECT_EQ(flow->currentInstance.Get(), first) << "the second half activates the first stove";
    EXPECT_EQ(flow->CurrentStove()->attackPhase, 1);

    // Set by hand to stand in for three won phases, so that reading 1 after the reset shows a
    // fresh start and not a phase that never moved.
    flow->CurrentStove()->attackPhase = 4;
    Send("reset boss");
    StepFrames(2);
    ASSERT_NE(flow->currentInstance.Get(), nullptr);
    EXPECT_NE(flow->currentInstance.Get(), first);
    EXPECT_EQ(flow->CurrentStove()->attackPhase, 1);
    EXPECT_TRUE(flow->CurrentStove()->isFullyActive);
}

TEST_F(StoveFlow, EndingIgnoresResetsAndTheFirstAssemblyAfterItPlaysTheSecondDialogOnce) {
    Send("start boss intro");
    ASSERT_TRUE(StepUntil([&] { return Dialogs("W03_M02") == 1; }, 64 * 5));
    GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("start boss 701"));
    ASSERT_TRUE(StepUntil([&] { return flow->passIntro; }, 64 * 5));

    GameUtil::Dispatch(nullptr, GameEvent::BossEndingStart);
    GameObject* beaten = flow->currentInstance.Get();
    Send("reset boss");
    StepFrames(1);
    EXPECT_EQ(flow->currentInstance.Get(), beaten) << "ignored after the last hit";
    // Sent while the ending is still running. If it used up the one-time dialog, the final count
    // of 1 below would fail.
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssemble);
    EXPECT_EQ(Dialogs("W03_M03"), 0) << "an assembly before the ending has ended plays nothing";
    ASSERT_TRUE(StepUntil([&] { return Dialogs("W03_M04") == 1; }, 64 * 20));
    EXPECT_EQ(flow->currentInstance.Get(), nullptr) << "the stove is gone";
    EXPECT_EQ(Dialogs("W03_M03"), 0);
    // Two assemblies before one check: a dialog played on each would give 2.
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssemble);
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssemble);
    EXPECT_EQ(Dialogs("W03_M03"), 1);
}

// The last hit throws nothing out: the toast still inside goes back to its own parent and place and
// wakes there, rather than going with the stove's object.
TEST_F(StoveFlow, ToastStillInsideAtTheEndingOutlivesTheStove) {
    Send("start boss intro");
    ASSERT_TRUE(StepUntil([&] { return Dialogs("W03_M02") == 1; }, 64 * 5));
    GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("start boss 701"));
    ASSERT_TRUE(StepUntil([&] { return flow->passIntro; }, 64 * 5));
    GameObject* holder = GameObject::Create("Toast Holder");
    PlayerToast* spawned = SpawnToast({12, 3, 0});
    ASSERT_NE(spawned, nullptr);
    spawned->transform()->SetParent(holder->transform(), true);
    // Must follow SetParent, so that the saved place is the one under the holder, which the checks
    // at the end expect.
    spawned->SaveTransform();
    // The Ref tests false once its object is destroyed, so survival can be checked without
    // touching a dangling pointer.
    Ref<PlayerToast> toast = spawned;
    flow->CurrentStove()->InjectToast(spawned);
    // Confirms that swallowing really moved the toast away; otherwise the parent check at the end
    // would pass without any return.
    ASSERT_NE(spawned->transform()->parent(), holder->transform());

    GameUtil::Dispatch(nullptr, GameEvent::BossEndingStart);
    ASSERT_TRUE(StepUntil([&] { return Dialogs("W03_M04") == 1; }, 64 * 20));
    EXPECT_EQ(flow->currentInstance.Get(), nullptr) << "the stove is gone";
    ASSERT_TRUE(toast) << "the toast is not";
    EXPECT_EQ(toast.Get()->transform()->parent(), holder->transform());
    EXPECT_NEAR(toast.Get()->transform()->position().x, 12, 1e-4f);
    EXPECT_NE(toast.Get()->ConditionState.CurrentState, engine::platformer::CharacterConditions::Frozen);
}

} // namespace
