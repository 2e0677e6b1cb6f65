// The gravity level's flow on events alone: a death in phase 3 with the right half on brings a new
// boss at phase 3 with the right half on and the left off; resets before the intro has ended and
// after the ending began do nothing.

#include "game/bosses/gravity/BossGravityFlow.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/bosses/gravity/BossGravity.h"
#include "game/bosses/gravity/BossGravityTemplate.h"
#include "game/gadgets/gates/GravityTriggerZone.h"
#include "support/LevelPlay.h"

#include <memory>

using namespace engine;

namespace {

// Steers the level flow by dispatched events and checks which boss instance it holds afterwards.
// The single test walks one path in order: intro, dialog, fight, a reset in the middle of the
// fight, then the ending and a reset after it. The flow's three zones are real components, so a
// resumed half can be checked on the zone as well as on the boss.
class GravityFlow : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GameObject* object = GameObject::Create("Flow");
        // The object stays inactive until its template, spawn node and zones are set, so the flow
        // does not start on empty fields.
        object->SetActive(false);
        flow = object->AddComponent<BossGravityFlow>();
        flow->bossGravityTemplate = std::make_shared<Template>(
            Template{"Boss Gravity", [](GameObject& top) { BossGravityTemplate::Build(top); }});
        flow->spawnNode = GameObject::Create("Spawn")->transform();
        for (auto* zone : {&flow->zoneLeft, &flow->zoneRight, &flow->zoneOne})
            *zone = GameObject::Create("Zone")->AddComponent<GravityTriggerZone>();
        object->SetActive(true);
        StepFrames(2);
    }
    void Send(const char* name) {
        GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string(name));
    }

    BossGravityFlow* flow = nullptr;
};

TEST_F(GravityFlow, ADeathResumesThePhaseAndTheHalves) {
    GameObject* first = flow->currentInstance.Get();
    Send("start boss 709");
    StepFrames(10);
    Send("reset boss");
    StepFrames(1);
    EXPECT_EQ(flow->currentInstance.Get(), first) << "ignored during the intro";
    // The intro halts at a dialog. The test answers with the same key the fight was started with,
    // and only then waits for passIntro.
    ASSERT_TRUE(StepUntil([&] { return EventCount("GameEvent.TriggerDialogByKey") == 1; }, 64 * 8));
    GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("start boss 709"));
    ASSERT_TRUE(StepUntil([&] { return flow->passIntro; }, 64 * 5));
    ASSERT_EQ(flow->CurrentBoss()->AttackPhase(), 1);

    // The phase loop is stopped first, so it cannot change the phase and the half set by hand
    // below.
    GameUtil::CancelToken(flow->CurrentBoss(), BossGravity::PHASE_LOOP_TASK);
    flow->CurrentBoss()->attackPhase = 3;
    flow->CurrentBoss()->SetZoneRight(true);
    Send("reset boss");
    StepFrames(2);
    // Fetched again, because the reset replaced the instance.
    BossGravity* again = flow->CurrentBoss();
    ASSERT_NE(flow->currentInstance.Get(), first);
    EXPECT_EQ(again->AttackPhase(), 3);
    EXPECT_TRUE(again->IsZoneRightOn());
    EXPECT_FALSE(again->IsZoneLeftOn());
    EXPECT_TRUE(flow->zoneRight.Get()->State());
    EXPECT_FALSE(flow->zoneLeft.Get()->State());

    GameUtil::Dispatch(nullptr, GameEvent::BossEndingStart);
    // Taken after the ending event, so the check accepts this boss or none at all, but not a new
    // one.
    GameObject* beaten = flow->currentInstance.Get();
    Send("reset boss");
    StepFrames(1);
    EXPECT_TRUE(!flow->currentInstance || flow->currentInstance.Get() == beaten)
        << "no new boss after it died";
    // The ignored reset must not stall the ending: one ResetPlayer still follows within 10 s.
    ASSERT_TRUE(StepUntil([&] { return EventCount("GameEvent.ResetPlayer") == 1; }, 64 * 10));
}

} // namespace
