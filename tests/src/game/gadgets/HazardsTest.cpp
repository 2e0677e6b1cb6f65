// Hazards and props against real contacts: the deadly strip's sizes and particles, the damagable
// block broken by an attacking toast and deadly to the toast in control, and the knock-down prop
// brushed, leaned on and stood up again at the respawn.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Template.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/PlayerToastState.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/surfaces/DamagableObject.h"
#include "game/gadgets/surfaces/DamagableUnit.h"
#include "game/gadgets/surfaces/DeadlyObjectUnit.h"
#include "game/gadgets/surfaces/KnockDownableObject.h"
#include "game/gadgets/surfaces/PropUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace gadget_testing;

namespace {

// Templates are registered after the base SetUp and before a test body runs, because Place looks
// its units up by path.
class HazardsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GadgetTemplates::RegisterAll();
    }
    // The cells must be set before UpdateVisual, which sizes the parts from them. U has to sit on
    // the template's root, as the result of GetComponent is used unchecked.
    template <class U>
    U* Place(const char* path, GridRect rect) {
        GameObject* object = Instantiate(*Template::Load(path));
        auto* unit = object->GetComponent<U>();
        unit->InitUnitData(rect);
        unit->UpdateVisual();
        return unit;
    }
    // A toast in control (or not) whose state record says whether it attacks.
    PlayerToast* Toast(Vector2 at, bool inControl, bool attacking) {
        // IsImmutable is the opposite of inControl here, so a toast in control can be hurt. The
        // record is read after one frame has run; if it is still null, attacking has no effect.
        PlayerToast* toast = MakeToast(at);
        toast->IsImmutable = !inControl;
        toast->inControl = inControl;
        StepFrames(1);
        if (PlayerToastState* state = toast->ToastState())
            state->InAttack = attacking;
        return toast;
    }
};

TEST_F(HazardsTest, DeadlyStripSizesItsTriggerAndParticlesByItsCells) {
    struct Row {
        int w, h;
        float rate;
    };
    // The rate is twice the width and ignores the height: 6 wide gives 12, while 3 by 4 gives 6.
    for (const Row& row : {Row{6, 1, 12}, Row{1, 1, 2}, Row{3, 4, 6}}) {
        SCOPED_TRACE(row.w);
        // Both corners of a GridRect belong to it, hence the minus one: 6 by 1 cells run from (0,
        // 0) to (5, 0).
        auto* unit = Place<DeadlyObjectUnit>("Units/Deadly", GridRect({0, 0}, {row.w - 1, row.h - 1}));
        const Vector2 size = unit->boxCollider2D->size();
        // The trigger is 0.4 smaller than the cells on each axis, so 6 by 1 gives 5.6 by 0.6 and
        // touching the rim does not count.
        EXPECT_FLOAT_EQ(size.x, static_cast<float>(row.w) - 0.4f);
        EXPECT_FLOAT_EQ(size.y, static_cast<float>(row.h) - 0.4f);
        EXPECT_FLOAT_EQ(unit->mainPS->rateOverTime, row.rate);
        // The emitter's x scale is half the width, 3 for 6 cells, and it sits at half the height,
        // 2 for 4 cells.
        EXPECT_FLOAT_EQ(unit->mainPS->shapeScale.x, static_cast<float>(row.w) / 2);
        EXPECT_FLOAT_EQ(unit->mainPS->transform()->localPosition().y, static_cast<float>(row.h) / 2);
        EXPECT_FLOAT_EQ(unit->visualTF->localScale().x, static_cast<float>(row.w));
    }
}

TEST_F(HazardsTest, DeadlyStripKillsCatAndToastWhoeverIsInControl) {
    auto* unit = Place<DeadlyObjectUnit>("Units/Deadly", GridRect({0, 0}, {5, 0}));
    const Vector3 centre = unit->transform()->position();
    // Both start 20 units off to the sides and enter only after frames have run, so the contact
    // begins in the one frame stepped after the moves.
    PlayerToast* passive = Toast({centre.x + 20, centre.y}, false, false);
    PlayerZuri* cat = MakeCat({centre.x - 20, centre.y});
    StepFrames(1);
    MoveTo(passive, {centre.x, centre.y});
    MoveTo(cat, {centre.x + 1, centre.y});
    StepFrames(1);
    // This toast is immutable as well as out of control, and the strip kills it all the same.
    EXPECT_EQ(passive->ConditionState.CurrentState, platformer::CharacterConditions::Dead);
    EXPECT_EQ(cat->ConditionState.CurrentState, platformer::CharacterConditions::Dead);
}

TEST_F(HazardsTest, AttackingToastBreaksTheBlockAndTheControlledToastDiesOnIt) {
    auto* unit = Place<DamagableUnit>("Units/Damagable", GridRect(0, 0));
    DamagableObject* block = unit->damagableObject.Get();
    unit->EnterPlayState();
    const Vector3 at = block->transform()->position();
    // Taken before anything breaks the block; both the fall and the reset are measured from it.
    const float restY = block->visualTF->localPosition().y;

    PlayerToast* passer = Toast({at.x + 10, at.y}, false, false);
    MoveTo(passer, {at.x, at.y});
    StepFrames(2);
    EXPECT_NE(passer->ConditionState.CurrentState, platformer::CharacterConditions::Dead)
        << "a toast not in control passes";
    EXPECT_EQ(block->damageCount(), 0);
    // Out of the way before the attacker arrives, so the count that follows can come from the
    // attacker alone.
    MoveTo(passer, {at.x + 10, at.y});

    PlayerToast* attacker = Toast({at.x - 10, at.y}, true, true);
    MoveTo(attacker, {at.x, at.y});
    // One frame is enough: the block counts the damage and drops its collider in the frame of the
    // contact, and the attacker survives although it is in control.
    StepFrames(1);
    EXPECT_EQ(block->damageCount(), 1);
    EXPECT_FALSE(block->mainCollider->enabled());
    EXPECT_NE(attacker->ConditionState.CurrentState, platformer::CharacterConditions::Dead);
    // With the contact frame above, this makes the three frames in which the visual must hold
    // still.
    StepFrames(2);
    EXPECT_FLOAT_EQ(block->visualTF->localPosition().y, restY) << "nothing moves for 3 frames";
    // Long enough for the whole fall, which ends 80 units below the rest height.
    StepSeconds(1.1);
    EXPECT_NEAR(block->visualTF->localPosition().y, restY - 80, 0.01f);
    EXPECT_EQ(block->damageCount(), 1) << "a second contact does nothing";

    // The reset must bring back both the collider and the visual's height, or the second half
    // would have no block to meet.
    unit->ResetState();
    EXPECT_TRUE(block->mainCollider->enabled());
    EXPECT_FLOAT_EQ(block->visualTF->localPosition().y, restY);

    // The attacker leaves before another frame runs, since it stands on the collider that was just
    // restored and could break it again.
    MoveTo(attacker, {at.x + 10, at.y});
    StepFrames(2);
    PlayerToast* walker = Toast({at.x - 10, at.y}, true, false);
    MoveTo(walker, {at.x, at.y});
    StepFrames(1);
    // In control but not attacking is the deadly case: the block kills this toast instead of
    // giving way.
    EXPECT_EQ(walker->ConditionState.CurrentState, platformer::CharacterConditions::Dead);
    EXPECT_EQ(block->damageCount(), 1);
}

TEST_F(HazardsTest, PropFallsWhenBrushedOrLeanedOnAndStandsAtRespawn) {
    auto* brushed = Place<PropUnit>("Units/Prop", GridRect(0, 0));
    // Ten cells from the first prop, so a visit to one never touches the other.
    auto* leaned = Place<PropUnit>("Units/Prop", GridRect(10, 0));
    // A body that stays where it is put.
    GameObject* cat = GameObject::Create("Brusher");
    cat->tag = "Player";
    cat->SetLayer(PhysicsLayers::Player);
    cat->AddComponent<phys2d::BoxCollider2D>()->SetSize({0.8f, 0.8f});
    // No controller or player component is added, so nothing but SetPosition moves this body. The
    // tag and layer make it count as a player.
    cat->AddComponent<phys2d::Rigidbody2D>()->bodyType = phys2d::RigidbodyType2D::Kinematic;
    cat->transform()->SetPosition({-20, 0.5f, 0});
    StepFrames(1);
    // One frame inside, then away: the exit knocks it over.
    cat->transform()->SetPosition({0.5f, 0.5f, 0});
    StepFrames(1);
    cat->transform()->SetPosition({-20, 0.5f, 0});
    StepFrames(1);
    // The collider goes off in the exit frame itself, while the visual stays until its spin is
    // over.
    EXPECT_FALSE(brushed->prop->thisCollider->enabled());
    StepSeconds(1.05);
    EXPECT_FALSE(brushed->prop->visualTF->gameObject()->activeSelf()) << "hidden when the spin ends";

    cat->transform()->SetPosition({10.5f, 0.5f, 0});
    // This time the body stays inside, so the fall comes from the time spent there and not from an
    // exit. The limit lies between 0.3 s and the 0.4 s reached below.
    StepSeconds(0.3);
    EXPECT_TRUE(leaned->prop->thisCollider->enabled()) << "0.3 s is not enough";
    StepSeconds(0.1);
    EXPECT_FALSE(leaned->prop->thisCollider->enabled());

    // One dispatch has to reach both props. No frame runs afterwards, so the checks see the
    // reset's own result, with playerStayTime at 0 although the body still stands in the second
    // prop.
    GameUtil::Dispatch(nullptr, GameEvent::RespawnPlayer);
    for (PropUnit* unit : {brushed, leaned}) {
        EXPECT_TRUE(unit->prop->thisCollider->enabled());
        EXPECT_TRUE(unit->prop->visualTF->gameObject()->activeSelf());
        EXPECT_EQ(unit->prop->visualTF->localPosition(), Vector3::zero());
        EXPECT_FLOAT_EQ(unit->prop->playerStayTime, 0);
    }
}

} // namespace
