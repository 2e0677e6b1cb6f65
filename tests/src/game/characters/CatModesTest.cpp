// The cat's modes against real colliders and the shipped character files: the catch and the throw
// with their events, sounds and speeds, the refusals, clones thrown first, the assemble state set at
// once, the cat's listeners and the emoji index from outside.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/KittyCharacterEnterTube.h"
#include "game/characters/abilities/KittyCharacterSwapPos.h"
#include "game/characters/abilities/ZuriAbilitySwap.h"
#include "game/characters/abilities/ZuriCharacterFloat.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <string>
#include <vector>

using namespace engine;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

// Checks how the cat changes between separate and assembled, mostly by comparing the exact list of
// game events with what happened to toast, speed and float. Pair() starts a test with a separate
// cat and a toast in control. A test then notes the length of the event log, acts by key or by a
// direct call, and reads what was added through EventsSince(). The log is not cleared between
// steps, so the mark must be taken just before the action. Tests that need keys make their own
// script after Pair().
class CatModesTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GameObject::Create("Input")->AddComponent<ZuriInputManager>();
        MakeBlock("Floor", Vector2(0, -0.5f), Vector2(40, 1));
    }

    // A separate cat at the origin paired with a toast in control at `toastAt`.
    void Pair(Vector3 toastAt) {
        // The cat is linked to its toast before the first frame, and orgToast is set after it.
        // State 0 is applied last, when both links are in place.
        cat = SpawnCat(Vector3(0, 0.45f, 0));
        toast = SpawnToast(toastAt);
        cat->playerToast = toast;
        StepFrames(1);
        cat->orgToast = toast;
        toast->SetInControl(true);
        cat->InitAssembleState(0);
    }

    // The names of the game events sent since the mark, in order.
    std::vector<std::string> EventsSince(size_t mark) const {
        // Keeps entries whose name starts with the prefix and adds the arguments after a space, as
        // in "GameEvent.PlayerDisassemble true". Comparing whole lists therefore also catches
        // extra events and a wrong order.
        std::vector<std::string> names;
        for (size_t i = mark; i < events().size(); ++i)
            if (events()[i].name.rfind("GameEvent.", 0) == 0)
                names.push_back(events()[i].name + (events()[i].args.empty() ? "" : " " + events()[i].args));
        return names;
    }

    bool FloatActive() const {
        // The reference may be empty, which counts as inactive. Looking at the hierarchy means
        // that a switched-off parent also makes the float inactive.
        ZuriCharacterFloat* jump = cat->zuriAbilitySwap()->zuriFloatAbility.Get();
        return jump && jump->gameObject()->activeInHierarchy();
    }

    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
};

TEST_F(CatModesTest, AToastDroppedOnTheSeparateCatIsCaughtInTheAir) {
    Pair(Vector3(0, 2.5f, 0));
    const size_t mark = events().size();
    ASSERT_FALSE(cat->IsAssembled);
    EXPECT_FALSE(FloatActive());
    // The toast falls from 2.5 with no key pressed; 64 frames give it one second to be caught.
    for (int frame = 0; frame < 64 && !cat->IsAssembled; ++frame)
        StepFrames(1);
    ASSERT_TRUE(cat->IsAssembled);
    EXPECT_EQ(EventsSince(mark),
              (std::vector<std::string>{"GameEvent.PlayerAssemblePro", "GameEvent.PlayerAssemble",
                                        "GameEvent.CloudWallOff"}));
    // The assembled cat has its own climb sound, and the one of the separate cat must stay silent.
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_climb_pro"), 1);
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_climb"), 0);
    EXPECT_FALSE(toast->isVisible);
    EXPECT_EQ(toast->ConditionState.CurrentState, platformer::CharacterConditions::Frozen);
    EXPECT_EQ(toast->controller()->PlatformMask.value, 0u) << "collisions off";
    EXPECT_TRUE(FloatActive());
    // Twice the separate cat's 12, the value the throw test expects back.
    EXPECT_EQ(cat->horizontalMovement()->WalkSpeed, 24);
    EXPECT_FLOAT_EQ(cat->Weight(), 5);
}

TEST_F(CatModesTest, QThrowsTheToastOnceAndOnlyOnTheFrameItGoesDown) {
    Pair(Vector3(0, 2.5f, 0));
    while (!cat->IsAssembled)
        StepFrames(1);
    StepFrames(10);
    const int throwsBefore = GameStats::DisassembleTimes;
    const size_t mark = events().size();
    input::ScriptedInputBackend script;
    // Two frames ahead, so the loop below stops exactly on the frame Q goes down and the checks
    // see the throw as it happens.
    const int64_t press = Time::frameCount() + 2;
    script.Key(press, "Q", true);
    script.Key(press + 30, "Q", false);
    while (Time::frameCount() < press)
        StepFrames(1);
    EXPECT_FALSE(cat->IsAssembled);
    EXPECT_EQ(EventsSince(mark),
              (std::vector<std::string>{"GameEvent.PlayerDisassemble true", "GameEvent.CloudWallOn"}));
    EXPECT_EQ(GameStats::DisassembleTimes, throwsBefore + 1);
    EXPECT_TRUE(toast->isVisible);
    EXPECT_NE(toast->ConditionState.CurrentState, platformer::CharacterConditions::Frozen);
    // Both pauses already run on the frame of the throw, while the toast is still right at the
    // cat's top.
    EXPECT_TRUE(toast->InPickUpCD());
    EXPECT_TRUE(toast->InEnterToasterCD());
    const Vector2 top = cat->kittyController()->BoundsTop();
    EXPECT_NEAR(toast->transform()->position().x, top.x, 1e-4);
    EXPECT_GE(toast->transform()->position().y, top.y - 0.05) << "shown at the top, then thrown";
    EXPECT_EQ(cat->horizontalMovement()->WalkSpeed, 12);
    EXPECT_FALSE(FloatActive());
    // Q is released 30 frames after the press, so it is still down for these 20 and a throw tied
    // to the held key would raise the count again.
    StepFrames(20);
    EXPECT_EQ(GameStats::DisassembleTimes, throwsBefore + 1) << "holding Q throws nothing more";
}

TEST_F(CatModesTest, RefusedThrowsAndTheCatchInsideACloudWall) {
    Pair(Vector3(6, 0.3f, 0));
    const int throwsBefore = GameStats::DisassembleTimes;
    {
        SCOPED_TRACE("Q while separate");
        // The inner scope ends this script before another one is created further down.
        input::ScriptedInputBackend script;
        script.Key(Time::frameCount() + 1, "Q", true);
        StepFrames(3);
        EXPECT_EQ(GameStats::DisassembleTimes, throwsBefore);
    }
    phys2d::BoxCollider2D* cloud =
        MakeBlock("Cloud", Vector2(0, 0.45f), Vector2(3, 3), PlatformerLayers::TestBlock);
    // The tag marks the block as a cloud wall. It is 3 by 3 around the cat, so the cat is inside
    // it from the start.
    cloud->gameObject()->tag = "Cloud Wall";
    const size_t mark = events().size();
    // Refused with one event and no change to cat or toast. The direct call means the toast need
    // not touch the cat.
    cat->TryAssemble(toast);
    EXPECT_EQ(EventsSince(mark), std::vector<std::string>{"GameEvent.PlayerAssembleForbit false"});
    EXPECT_FALSE(cat->IsAssembled);
    EXPECT_TRUE(toast->isVisible);

    // With the wall gone the same call succeeds, which shows that the wall was the reason for the
    // refusal. It is then built again around the assembled cat to test the throw.
    GameObject::DestroyImmediate(cloud->gameObject());
    cat->TryAssemble(toast);
    ASSERT_TRUE(cat->IsAssembled);
    cloud = MakeBlock("Cloud", Vector2(0, 0.45f), Vector2(3, 3), PlatformerLayers::TestBlock);
    cloud->gameObject()->tag = "Cloud Wall";
    input::ScriptedInputBackend script;
    script.Key(Time::frameCount() + 1, "Q", true);
    StepFrames(3);
    EXPECT_TRUE(cat->IsAssembled) << "no throw inside a cloud wall";
    GameObject::DestroyImmediate(cloud->gameObject());

    MakeBlock("Jelly", Vector2(0, 0.45f), Vector2(3, 3), PlatformerLayers::JellyBlock);
    // Q is still down from the attempt in the cloud. A throw needs the key to go down, so it is
    // released for one frame first; otherwise the jelly would not be tested at all.
    script.Key(Time::frameCount() + 2, "Q", false);
    script.Key(Time::frameCount() + 3, "Q", true);
    StepFrames(5);
    EXPECT_TRUE(cat->IsAssembled) << "no throw inside jelly";
    EXPECT_EQ(GameStats::DisassembleTimes, throwsBefore);
}

TEST_F(CatModesTest, ClonesStackWithoutPlayerAssembleAndAreThrownFirst) {
    Pair(Vector3(6, 0.3f, 0));
    cat->TryAssemble(toast);
    ASSERT_TRUE(cat->IsAssembled);
    PlayerToast* second = SpawnToast(Vector3(-6, 0.3f, 0));
    StepFrames(1);
    size_t mark = events().size();
    // The cat already holds its main toast, so this one goes onto the clone list. No
    // PlayerAssemble is sent, and playerToast stays the same.
    cat->TryAssemble(second);
    EXPECT_EQ(EventsSince(mark), std::vector<std::string>{"GameEvent.CloudWallOff"});
    ASSERT_EQ(cat->cloneToastList.size(), 1u);
    EXPECT_FALSE(second->isVisible);
    EXPECT_EQ(cat->playerToast.Get(), toast);

    mark = events().size();
    // Saved to show that throwing a clone leaves the cat's own speed alone.
    const Vector2 before = cat->kittyController()->Speed();
    // The clone leaves first and the event carries false. The second call throws the main toast
    // with true and ends the assembled state.
    cat->TryDisAssemble();
    EXPECT_EQ(EventsSince(mark), std::vector<std::string>{"GameEvent.PlayerDisassemble false"});
    EXPECT_TRUE(cat->IsAssembled) << "a clone throw keeps the cat assembled";
    EXPECT_TRUE(second->isVisible);
    EXPECT_EQ(cat->kittyController()->Speed(), before) << "no push for a clone";
    EXPECT_TRUE(FloatActive());

    mark = events().size();
    cat->TryDisAssemble();
    EXPECT_EQ(EventsSince(mark),
              (std::vector<std::string>{"GameEvent.PlayerDisassemble true", "GameEvent.CloudWallOn"}));
    EXPECT_FALSE(cat->IsAssembled);
}

TEST_F(CatModesTest, MainToastUniqueSendsNoCloudWallEventsForOtherToasts) {
    Pair(Vector3(6, 0.3f, 0));
    cat->IsMainToastUnique = true;
    PlayerToast* other = SpawnToast(Vector3(-6, 0.3f, 0));
    StepFrames(1);
    size_t mark = events().size();
    cat->TryAssemble(other);
    // Both toasts print the same name, so the text shows that control moved but not between which
    // two.
    EXPECT_EQ(EventsSince(mark),
              (std::vector<std::string>{"GameEvent.ToastSoulTransfer \"Toast(Clone)\" \"Toast(Clone)\" none",
                                        "GameEvent.PlayerAssemble"}));
    mark = events().size();
    cat->TryDisAssemble();
    // No CloudWallOn follows, unlike the throw of the main toast in the other tests.
    EXPECT_EQ(EventsSince(mark), std::vector<std::string>{"GameEvent.PlayerDisassemble true"});
}

TEST_F(CatModesTest, ADeadBodyToastIsCaughtWithoutControlOrFloat) {
    Pair(Vector3(6, 0.3f, 0));
    PlayerToast* body = SpawnToast(Vector3(-6, 0.3f, 0));
    // Set before the catch, as the flag decides how the cat treats the toast it takes in.
    body->isDeadBody = true;
    StepFrames(1);
    const size_t mark = events().size();
    cat->TryAssemble(body);
    ASSERT_TRUE(cat->IsAssembled);
    // The cat may send other events here; the one that moves control must not be among them.
    for (size_t i = mark; i < events().size(); ++i)
        EXPECT_NE(events()[i].name, "GameEvent.ToastSoulTransfer");
    EXPECT_TRUE(toast->inControl) << "the paired toast keeps control";
    EXPECT_FALSE(body->inControl);
    EXPECT_FALSE(FloatActive());
}

TEST_F(CatModesTest, TheAssembleStateIsSetAtOnce) {
    struct Case {
        int index;
        bool assembled;
        bool toastVisible;
        float walkSpeed;
    };
    // State 2 is separate like 0 but leaves the toast hidden. The rows start with 1 because Pair()
    // has already applied 0, so the first row is a real change.
    const Case cases[] = {{1, true, false, 24}, {0, false, true, 12}, {2, false, false, 12}};
    Pair(Vector3(6, 0.3f, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const size_t mark = events().size();
        const size_t sounds = audio::SoundEngine::Get().log().size();
        cat->InitAssembleState(c.index);
        EXPECT_EQ(cat->IsAssembled, c.assembled);
        EXPECT_EQ(toast->isVisible, c.toastVisible);
        EXPECT_EQ(FloatActive(), c.assembled);
        EXPECT_EQ(cat->horizontalMovement()->WalkSpeed, c.walkSpeed);
        // Setting the state directly is silent, unlike a catch or throw, which send events.
        EXPECT_TRUE(EventsSince(mark).empty());
        EXPECT_EQ(audio::SoundEngine::Get().log().size(), sounds);
    }
}

TEST_F(CatModesTest, OnlyThePlayersCatHearsMoreThanTheSpeedUpEvents) {
    Pair(Vector3(6, 0.3f, 0));
    PlayerZuri* copy = SpawnCat(Vector3(-6, 0.45f, 0), "Characters/Copy Cat");
    StepFrames(1);
    ASSERT_FALSE(copy->IsPlayer());
    GameUtil::Dispatch(nullptr, GameEvent::KittyEmoji, 1);
    // Two cats are in the level, so a count of one shows that the copy did not answer.
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_voice_10"), 1) << "one cat answers the emoji";
    GameUtil::Dispatch(nullptr, GameEvent::SwapAreaEnter);
    EXPECT_TRUE(cat->swapPos()->AbilityPermitted);
    GameUtil::Dispatch(nullptr, GameEvent::KittySpeedUpStart);
    EXPECT_TRUE(cat->enterTube()->IsKittyInSpeedyMode);
    GameUtil::Dispatch(nullptr, GameEvent::KittySpeedUpEnd);
    EXPECT_FALSE(cat->enterTube()->IsKittyInSpeedyMode);

    cat->SetEnabled(false);
    GameUtil::Dispatch(nullptr, GameEvent::KittyEmoji, 1);
    // Still the one sound from the first emoji, since the count runs over the whole test.
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_voice_10"), 1) << "a disabled cat hears nothing";
    cat->SetEnabled(true);
    // The permit came from SwapAreaEnter above and lasted until now; respawning takes it away
    // without a leave event.
    cat->Respawn();
    EXPECT_FALSE(cat->swapPos()->AbilityPermitted) << "respawn withdraws the swap permit";
}

TEST_F(CatModesTest, AnEmojiIndexOutsideOneToSevenPlaysNothingAndWarns) {
    Pair(Vector3(6, 0.3f, 0));
    const size_t sounds = audio::SoundEngine::Get().log().size();
    // 0 and 8 lie just outside the valid range of 1 to 7, and -3 covers negative numbers. Each
    // gives one warning and no sound.
    for (int index : {0, 8, -3}) {
        GameUtil::Dispatch(nullptr, GameEvent::KittyEmoji, index);
        EXPECT_EQ(audio::SoundEngine::Get().log().size(), sounds) << index;
    }
    EXPECT_EQ(CountLogs("has no emoji", LogLevel::Warning), 3);
    // The upper end of the range still plays, so the limit is not one too low.
    GameUtil::Dispatch(nullptr, GameEvent::KittyEmoji, 7);
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_voice_9"), 1);
}

TEST_F(CatModesTest, ASecondKillOfTheDeadCatSendsNothing) {
    Pair(Vector3(6, 0.3f, 0));
    cat->Kill();
    cat->Kill();
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 1);
    EXPECT_EQ(SoundPosts("Play_sfx_die"), 1);
    // The separate cat weighs 3, against 5 when it carries the toast.
    EXPECT_FLOAT_EQ(cat->Weight(), 3);
}

// A player unit resets its character while the level is built, so the cat wakes with its ability
// node switched off; once it is unfrozen for play its abilities must run and follow the keys.
TEST_F(CatModesTest, ACatThatWakesFrozenWalksOnceUnfrozen) {
    GameObject* unit = GameObject::Create("Unit");
    // The parent is inactive before the cat is created under it, which holds back the cat's waking
    // until the unit is switched on.
    unit->SetActive(false);
    std::shared_ptr<Template> source = Template::Load("Characters/Cat");
    ASSERT_TRUE(source);
    cat = Instantiate(*source, unit->transform())->GetComponent<PlayerZuri>();
    ASSERT_TRUE(cat && cat->abilityNode);
    cat->transform()->SetPosition(Vector3(0, 0.45f, 0));
    // Must happen before the unit is activated, so that the cat wakes with its abilities off.
    cat->abilityNode->SetActive(false);
    unit->SetActive(true);
    // Two frames pass in the frozen state, so that unfreezing is tested on a cat that has already
    // woken and been stepped.
    StepFrames(2);

    cat->UnFreeze();
    const int64_t now = Time::frameCount();
    // The keys come from script text here: a frame number followed by the action. D goes down on
    // the next frame and stays down.
    ASSERT_TRUE(Script(std::to_string(now + 1) + " key down D\n"));
    StepFrames(30);
    EXPECT_GT(cat->transform()->position().x, 3.0f) << "the walking ability never saw the keys";
}

} // namespace
