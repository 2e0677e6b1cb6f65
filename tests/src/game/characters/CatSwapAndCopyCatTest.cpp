// The position swap and the copy cat against real colliders and the shipped character files: the
// aim and the glide with their events and time scales, refusals, a cat destroyed mid-swap; the copy
// cat noticing and walking to a settled toast, ignoring a riding one, being carried and dropped; the
// crate carry and the dangling grab holding one body.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/KittyCharacterCarry.h"
#include "game/characters/abilities/KittyCharacterDanglingGrabing.h"
#include "game/characters/abilities/KittyCharacterFollowTarget.h"
#include "game/characters/abilities/KittyCharacterSwapPos.h"
#include "game/characters/abilities/ZuriCharacterCarryCopyCat.h"
#include "game/gadgets/CarriableObject.h"
#include "game/services/SlowMotion.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

// Each test places a pair, lets it settle, then scripts keys for coming frames and compares the
// events sent since a mark. The input manager and the slow motion are real components made in
// SetUp before any character, so keys and time scales take the game's own path.
class CatSwapAndCopyCatTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GameObject::Create("Input")->AddComponent<ZuriInputManager>();
        GameObject::Create("Slow Motion")->AddComponent<SlowMotion>();
        scriptOwner = std::make_unique<input::ScriptedInputBackend>();
        MakeBlock("Floor", Vector2(0, -0.5f), Vector2(60, 1));
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the script goes before the base fixture takes its
        // own things down.
        scriptOwner.reset();
        LevelPlayTest::TearDown();
    }

    // Places the cat and the toast apart, with the toast in control. As the spawned characters
    // need a frame before the rest of the setup, playerToast is linked before that frame and
    // orgToast, control and the assemble state are set after it.
    void Pair(Vector3 catAt, Vector3 toastAt) {
        cat = SpawnCat(catAt);
        toast = SpawnToast(toastAt);
        cat->playerToast = toast;
        StepFrames(1);
        cat->orgToast = toast;
        toast->SetInControl(true);
        cat->InitAssembleState(0);
    }

    // Names of the events sent since mark, which is the size of the event list taken before the
    // action. Comparing the whole list checks the order and also fails on an extra event.
    std::vector<std::string> EventsSince(size_t mark) const {
        std::vector<std::string> names;
        for (size_t i = mark; i < events().size(); ++i)
            names.push_back(events()[i].name);
        return names;
    }

    input::ScriptedInputBackend& script() { return *scriptOwner; }
    int64_t Now() const { return Time::frameCount(); }
    static Vector3 At(const Component* component) { return component->transform()->position(); }

    std::unique_ptr<input::ScriptedInputBackend> scriptOwner;
    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
};

// Holding Tab aims at time scale 0.1, letting it go starts the swap, and the glide freezes the
// cat. After arrival the game runs at 0.4 for a while before the normal speed returns. The marks
// split the events by phase, so each phase must send exactly its own.
TEST_F(CatSwapAndCopyCatTest, TheSwapAimsInSlowMotionAndGlidesBothIntoEachOthersPlace) {
    Pair(Vector3(0, 0.45f, 0), Vector3(5, 0.3f, 0));
    StepFrames(30);
    // The permit to swap comes from this event; without it Tab is refused, as the next test shows.
    GameUtil::Dispatch(nullptr, GameEvent::SwapAreaEnter);
    ASSERT_TRUE(cat->swapPos()->AbilityPermitted);
    // Read after the 30 settling frames, since these places, not the spawn points, are what the
    // two exchange.
    const Vector3 catAt = At(cat), toastAt = At(toast);
    const float halfToast = toast->controller()->Height() * 0.5f;

    size_t mark = events().size();
    const int64_t down = Now() + 1;
    script().Key(down, "Tab", true);
    StepFrames(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_EQ(EventsSince(mark), std::vector<std::string>{"GameEvent.EnterSwapSlowMotion"});

    mark = events().size();
    const int64_t up = Now() + 1;
    script().Key(up, "Tab", false);
    StepFrames(1);
    ASSERT_EQ(EventsSince(mark),
              (std::vector<std::string>{"GameEvent.SwapDroidTrigger", "GameEvent.SwapDroidWorking"}));
    // The index is within the list because the ASSERT above has fixed its length at two. The
    // second event carries the places swapped, among them the cat's x written with four decimals.
    const std::string& targets = events()[mark + 1].args;
    EXPECT_NE(targets.find(fmt::format("{:.4f}", catAt.x)), std::string::npos) << targets;
    EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Frozen);

    StepFrames(26);
    EXPECT_NEAR(At(cat).x, toastAt.x, 1e-3);
    // The cat does not take the toast's exact height but half a toast more: for a toast 0.6 high
    // resting at 0.3 that is 0.6, so the larger cat arrives clear of the floor. The toast takes
    // the cat's place unchanged.
    EXPECT_NEAR(At(cat).y, toastAt.y + halfToast, 1e-3);
    EXPECT_NEAR(At(toast).x, catAt.x, 1e-3);
    EXPECT_NEAR(At(toast).y, catAt.y, 1e-3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.4f);
    // Both are free again while time is still slowed: the freeze ends with the glide, not with the
    // slow motion.
    EXPECT_NE(cat->ConditionState.CurrentState, CharacterConditions::Frozen);
    EXPECT_NE(toast->ConditionState.CurrentState, CharacterConditions::Frozen);

    mark = events().size();
    StepFrames(20);
    EXPECT_EQ(EventsSince(mark),
              (std::vector<std::string>{"GameEvent.ExitSwapSlowMotion", "GameEvent.SwapDroidRecover"}));
    // The exit event comes first and the time scale is read a frame later, when it has taken
    // effect.
    StepFrames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(cat->swapPos()->IsSwapping());
}

// Entering and then leaving the area takes the permit back. The press then sends the refusal
// alone, and neither the slow motion nor the release adds anything.
TEST_F(CatSwapAndCopyCatTest, APressOutsideTheDroidsAreaOnlyRefuses) {
    Pair(Vector3(0, 0.45f, 0), Vector3(5, 0.3f, 0));
    StepFrames(30);
    GameUtil::Dispatch(nullptr, GameEvent::SwapAreaEnter);
    GameUtil::Dispatch(nullptr, GameEvent::SwapAreaExit);
    const size_t mark = events().size();
    script().Key(Now() + 1, "Tab", true);
    script().Key(Now() + 3, "Tab", false);
    StepFrames(5);
    EXPECT_EQ(EventsSince(mark), std::vector<std::string>{"GameEvent.SwapDroidForbit"});
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    cat->Respawn();
    script().Key(Now() + 1, "Tab", true);
    StepFrames(3);
    // The count covers the whole test, so 1 is the refusal from the first press: after the respawn
    // a press sends no second one.
    EXPECT_EQ(EventCount("GameEvent.SwapDroidForbit"), 1) << "no permit after a respawn";
}

TEST_F(CatSwapAndCopyCatTest, DestroyingTheCatMidSwapGivesTheTimeScaleBack) {
    Pair(Vector3(0, 0.45f, 0), Vector3(5, 0.3f, 0));
    StepFrames(30);
    GameUtil::Dispatch(nullptr, GameEvent::SwapAreaEnter);
    script().Key(Now() + 1, "Tab", true);
    script().Key(Now() + 3, "Tab", false);
    // Tab goes down on the first of these frames and up on the third, so eight frames end in the
    // middle of the swap.
    StepFrames(8);
    ASSERT_TRUE(cat->swapPos()->IsSwapping());
    const size_t mark = events().size();
    Object::Destroy(cat->gameObject());
    StepFrames(40);
    EXPECT_FALSE(SlowMotion::InSwapSlowMotion);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // Slow motion is ended on behalf of the destroyed cat, and nothing else is sent: there is no
    // recover event when the swap was cut short.
    EXPECT_EQ(EventsSince(mark), std::vector<std::string>{"GameEvent.ExitSwapSlowMotion"});
}

// Two ways of stopping the ability differ. A freeze and unfreeze leave the aim's slow motion
// running, while disabling the ability itself ends it within the call, without waiting for a
// frame.
TEST_F(CatSwapAndCopyCatTest, SwitchingTheSwapOffWhileAimingEndsTheSlowMotionButAFreezeDoesNot) {
    Pair(Vector3(0, 0.45f, 0), Vector3(5, 0.3f, 0));
    StepFrames(30);
    GameUtil::Dispatch(nullptr, GameEvent::SwapAreaEnter);
    script().Key(Now() + 1, "Tab", true);
    StepFrames(3);
    ASSERT_TRUE(SlowMotion::InSwapSlowMotion);
    cat->Freeze();
    cat->UnFreeze();
    EXPECT_TRUE(SlowMotion::InSwapSlowMotion) << "a freeze deactivates the ability's node only";
    const size_t mark = events().size();
    cat->swapPos()->SetEnabled(false);
    EXPECT_FALSE(SlowMotion::InSwapSlowMotion);
    EXPECT_EQ(EventsSince(mark), std::vector<std::string>{"GameEvent.ExitSwapSlowMotion"});
    // The flag is cleared at once, but the time scale needs the following frames to return to 1.
    StepFrames(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// Follows the copy cat frame by frame: it waits, stands stunned on noticing the toast, then walks
// up to it under controlled movement. The player's own cat is parked at x = -20, away from the
// walk.
TEST_F(CatSwapAndCopyCatTest, TheCopyCatNoticesThenWalksToASettledToastAndStopsNearIt) {
    Pair(Vector3(-20, 0.45f, 0), Vector3(5, 0.3f, 0));
    PlayerZuri* copy = SpawnCat(Vector3(0, 0.45f, 0), "Characters/Copy Cat");
    StepFrames(1);
    auto* follow = copy->FindAbility<KittyCharacterFollowTarget>();
    ASSERT_NE(follow, nullptr);
    follow->followToast = toast;
    StepFrames(20);
    // Place, ability and condition are all put back after the settling frames, so the frame
    // numbers below count from a known start and not from whatever the follow did meanwhile.
    copy->transform()->SetPosition(Vector3(0, 0.45f, 0));
    follow->ResetAbility();
    copy->ConditionState.ChangeState(CharacterConditions::Normal);
    std::vector<CharacterConditions> conditions;
    std::vector<MovementStates> moves;
    std::vector<float> speeds;
    // Entry i - 1 holds what was seen after frame i, so conditions[5] belongs to frame 6.
    for (int i = 1; i <= 34; ++i) {
        StepFrames(1);
        conditions.push_back(copy->ConditionState.CurrentState);
        moves.push_back(copy->MovementState.CurrentState);
        speeds.push_back(copy->controller()->Speed().x);
    }
    EXPECT_EQ(conditions[5], CharacterConditions::Normal) << "frame 6";
    EXPECT_EQ(conditions[6], CharacterConditions::Stunned) << "frame 7";
    EXPECT_TRUE(copy->CharacterAnimator->GetTrigger(KittyCharacterFollowTarget::LOCATE_TOAST));
    // Stunned from frame 7 to frame 32 makes 26 frames, about 0.4 s.
    EXPECT_EQ(conditions[31], CharacterConditions::Stunned) << "frame 32";
    EXPECT_EQ(conditions[32], CharacterConditions::ControlledMovement) << "frame 33";
    EXPECT_EQ(moves[32], MovementStates::Walking) << "frame 33";
    EXPECT_FLOAT_EQ(speeds[32], 10);
    EXPECT_FLOAT_EQ(speeds[33], 10) << "the follow's force is the one the move uses";
    // Bounded so that a copy cat which never arrives fails the checks below instead of hanging the
    // test.
    for (int i = 0; i < 200 && copy->ConditionState.CurrentState == CharacterConditions::ControlledMovement;
         ++i)
        StepFrames(1);
    EXPECT_EQ(copy->ConditionState.CurrentState, CharacterConditions::Normal);
    EXPECT_TRUE(copy->CharacterAnimator->GetTrigger(KittyCharacterFollowTarget::FIND_TOAST));
    // Stops within one unit of the toast; the 0.2 leaves room for a frame's step of 10 / 64 =
    // 0.16.
    EXPECT_LT(std::fabs(At(copy).x - At(toast).x), 1.0f + 0.2f);
    EXPECT_NE(copy->MovementState.CurrentState, MovementStates::Walking);
}

TEST_F(CatSwapAndCopyCatTest, AToastRidingOnTheCatIsNotFollowed) {
    Pair(Vector3(5, 0.45f, 0), Vector3(5, 0.3f, 0));
    cat->TryAssemble(toast);
    ASSERT_TRUE(cat->IsAssembled);
    PlayerZuri* copy = SpawnCat(Vector3(-5, 0.45f, 0), "Characters/Copy Cat");
    StepFrames(1);
    auto* follow = copy->FindAbility<KittyCharacterFollowTarget>();
    follow->followToast = toast;
    // Far longer than the seven frames in which the previous test's copy cat notices a free toast,
    // and still not even the counter has started.
    StepFrames(60);
    EXPECT_EQ(follow->shouldMoveCounter(), 0);
    EXPECT_EQ(copy->ConditionState.CurrentState, CharacterConditions::Normal);
}

// The copy cat is spawned overlapping the assembled cat, which picks it up and deactivates it. Q
// then drops the carried one before the toast, so the same key would be needed again to part the
// pair.
TEST_F(CatSwapAndCopyCatTest, TheAssembledCatCarriesTheCopyCatAndDropsItAboveWithAPause) {
    Pair(Vector3(0, 0.45f, 0), Vector3(20, 0.3f, 0));
    cat->TryAssemble(toast);
    PlayerZuri* copy = SpawnCat(Vector3(0.3f, 0.45f, 0), "Characters/Copy Cat");
    StepFrames(3);
    ASSERT_TRUE(cat->IsDurezoFollow);
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    ZuriCharacterCarryCopyCat* carry = cat->carryCopyCat();
    ASSERT_EQ(carry->copyCat(), copy);

    script().Key(Now() + 1, "Q", true);
    StepFrames(1);
    EXPECT_FALSE(cat->IsDurezoFollow);
    EXPECT_TRUE(cat->IsAssembled) << "Q dropped the copy cat, not the toast";
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    const float h = cat->controller()->Height();
    // Placed, then one frame of its own move under gravity.
    const float gravityStep = 30.0f / 64;
    EXPECT_NEAR(copy->controller()->Speed().y, carry->disassembleForce.y - gravityStep, 1e-3);
    // Placed two cat heights up, then moved for one frame at the push's speed. The tolerance of
    // 0.01 takes in gravity's share of that frame, 0.47 / 64 = 0.007.
    EXPECT_NEAR(At(copy).y, At(cat).y + 2 * h + carry->disassembleForce.y / 64, 0.01f);
    EXPECT_TRUE(copy->InCopyCatPickUpCD());
    // 21 frames are 0.328 s, short of the 0.34 s pause; two more make 0.359 s, past it.
    StepFrames(21);
    EXPECT_TRUE(copy->InCopyCatPickUpCD()) << "0.34 s";
    StepFrames(2);
    EXPECT_FALSE(copy->InCopyCatPickUpCD());
}

// The crate stands on the floor with its left edge at 0.55, a gap of 0.1 from the cat's right edge
// at 0.45, and is picked up without a key. The toast waits at x = 20 to stay out of it.
TEST_F(CatSwapAndCopyCatTest, TheSeparateCatPicksACrateUpAndPutsItDownWithAPause) {
    Pair(Vector3(0, 0.45f, 0), Vector3(20, 0.3f, 0));
    GameObject* crateObject = GameObject::Create("Crate");
    crateObject->transform()->SetPosition(Vector3(0.8f, 0.25f, 0));
    CarriableObject* crate = CarriableObject::AddBody(*crateObject, Vector2(0.5f, 0.5f));
    StepFrames(2);
    ASSERT_TRUE(cat->IsCarrying);
    EXPECT_TRUE(crate->frozen());
    script().Key(Now() + 1, "Q", true);
    StepFrames(1);
    EXPECT_FALSE(cat->IsCarrying);
    EXPECT_FALSE(crate->frozen());
    EXPECT_NEAR(crate->controller->Speed().y, 30 - 30.0f / 64, 1e-3)
        << "the put-down push, one frame of gravity";
    // 20 frames are 0.31 s, so the pause of 0.4 s is still running.
    StepFrames(20);
    EXPECT_FALSE(cat->IsCarrying) << "within 0.4 s nothing is picked up";
}

// Both toasts are within reach below the cat, and the test leaves open which of them is taken.
TEST_F(CatSwapAndCopyCatTest, TheDanglingCatHoldsOneOfTwoBodiesBelowIt) {
    Pair(Vector3(0, 5, 0), Vector3(0, 3.6f, 0));
    PlayerToast* other = SpawnToast(Vector3(0.2f, 3.6f, 0));
    StepFrames(1);
    // Without gravity the three keep their places, and the cat can be put into the Dangling state
    // directly, with no paddle to hang from.
    for (ZuriCharacter* body : std::initializer_list<ZuriCharacter*>{cat, toast, other})
        body->controller()->GravityActive(false);
    cat->MovementState.ChangeState(MovementStates::Dangling);
    auto* grab = cat->FindAbility<KittyCharacterDanglingGrabing>();
    ASSERT_NE(grab, nullptr);
    StepFrames(1);
    ASSERT_TRUE(grab->HaveGrabbed());
    // Each comparison adds 0 or 1, so the sum counts the frozen bodies.
    const int frozen = (toast->ConditionState.CurrentState == CharacterConditions::Frozen) +
                       (other->ConditionState.CurrentState == CharacterConditions::Frozen);
    EXPECT_EQ(frozen, 1) << "one body held, the other left free";
    grab->ReleaseGrab();
    EXPECT_FALSE(grab->HaveGrabbed());
    EXPECT_NE(toast->ConditionState.CurrentState, CharacterConditions::Frozen);
    EXPECT_NE(other->ConditionState.CurrentState, CharacterConditions::Frozen);
    // Ten frames are 0.16 s. Both bodies are still floating below, so it is the 0.4 s pause that
    // keeps the grab empty.
    StepFrames(10);
    EXPECT_FALSE(grab->HaveGrabbed()) << "0.4 s before the next grab";
}

} // namespace
