// Edge cases of the cat's abilities: swap presses that must do nothing, swimming in jelly and out,
// the float's pause after a zone change, side paddles, the eat-toast test character, tube exits into
// jelly and out of speed mode, and copy-cat drops that find no room above.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/KittyCharacterEatToast.h"
#include "game/characters/abilities/KittyCharacterEnterTube.h"
#include "game/characters/abilities/KittyCharacterSwapPos.h"
#include "game/characters/abilities/ZuriCharacterCarryCopyCat.h"
#include "game/characters/abilities/ZuriCharacterFloat.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/services/SlowMotion.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <cmath>
#include <memory>

using namespace engine;
using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

// Puts the cat into situations where an ability must refuse, fall back or end early, and checks
// state, speed and events afterwards. Pair() builds the cat and its toast in a chosen assemble
// state, Press() taps a key and runs the frames it needs, and longer holds go straight to the
// script. Several tests set up a refusal and then show the same action working, so that a missing
// precondition cannot pass for a refusal. SetUp also creates the slow motion object, since a swap
// press can start slow motion. The key script must be released before the base fixture is torn
// down.
class CatEdgeCasesTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GameObject::Create("Input")->AddComponent<ZuriInputManager>();
        GameObject::Create("Slow Motion")->AddComponent<SlowMotion>();
        scriptOwner = std::make_unique<input::ScriptedInputBackend>();
    }
    void TearDown() override {
        scriptOwner.reset();
        LevelPlayTest::TearDown();
    }

    // State 0 is separate and 1 assembled. The playerToast link is made before the first frame and
    // the orgToast link after it; control and the assemble state come last, once both links exist.
    void Pair(Vector3 catAt, Vector3 toastAt, int state = 0) {
        cat = SpawnCat(catAt);
        toast = SpawnToast(toastAt);
        cat->playerToast = toast;
        StepFrames(1);
        cat->orgToast = toast;
        toast->SetInControl(true);
        cat->InitAssembleState(state);
    }

    // Taps a key and returns one frame after its release. With the default hold of 2 the key goes
    // down on frame 1, up on frame 3, and the call ends on frame 4, so presses can follow each
    // other without overlapping.
    void Press(const char* key, int hold = 2) {
        script().Key(Now() + 1, key, true);
        script().Key(Now() + 1 + hold, key, false);
        StepFrames(hold + 2);
    }

    input::ScriptedInputBackend& script() { return *scriptOwner; }
    int64_t Now() const { return Time::frameCount(); }
    float X() const { return cat->transform()->position().x; }
    float Y() const { return cat->transform()->position().y; }

    std::unique_ptr<input::ScriptedInputBackend> scriptOwner;
    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
};

TEST_F(CatEdgeCasesTest, SwapPressesThatDoNothing) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(60, 1));
    Pair(Vector3(0, 0.45f, 0), Vector3(5, 0.3f, 0));
    StepFrames(20);
    // Swapping needs this permit. Without it each case below would do nothing for the wrong
    // reason.
    GameUtil::Dispatch(nullptr, GameEvent::SwapAreaEnter);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> undo;
    };
    // Each row puts one obstacle in the way and takes it away again. The lambdas capture the
    // fixture, so they act on the pair made above.
    const Case cases[] = {
        {"assembled", [&] { cat->InitAssembleState(1); }, [&] { cat->InitAssembleState(0); }},
        {"the cat frozen", [&] { cat->Freeze(); }, [&] { cat->UnFreeze(); }},
        {"the partner frozen out of jelly", [&] { toast->Freeze(); }, [&] { toast->UnFreeze(); }},
        {"the partner a container", [&] { toast->SetInControl(false); }, [&] { toast->SetInControl(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Compared with the count after the press, so that one case does not depend on what the
        // others sent.
        const int aims = EventCount("GameEvent.EnterSwapSlowMotion");
        Press("Tab");
        EXPECT_EQ(EventCount("GameEvent.EnterSwapSlowMotion"), aims);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        // Undone before the next row, so obstacles do not add up, with two frames for the change
        // to settle.
        c.undo();
        StepFrames(2);
    }
    Press("Tab");
    EXPECT_EQ(EventCount("GameEvent.EnterSwapSlowMotion"), 1) << "and the control case aims";
}

TEST_F(CatEdgeCasesTest, TheCatSwimsWithTheInputInJellyAndWalksOutOfIt) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(60, 1));
    // The jelly covers x from -2 to 2 and y from 1 to 5, with the cat at its centre.
    MakeBlock("Jelly", Vector2(0, 3), Vector2(4, 4), PlatformerLayers::JellyBlock);
    Pair(Vector3(0, 3, 0), Vector3(20, 0.3f, 0));
    cat->EnterJelly();
    EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::SwimmingIdle);
    EXPECT_FALSE(cat->controller()->GravityActive());
    script().Key(Now() + 1, "W", true);
    script().Key(Now() + 1, "D", true);
    StepFrames(3);
    // Both axes reach the full 10 at once: a diagonal swim is not scaled down to the speed of a
    // straight one.
    EXPECT_NEAR(cat->controller()->Speed().x, 10, 1e-4);
    EXPECT_NEAR(cat->controller()->Speed().y, 10, 1e-4);
    // With the keys still held the cat swims out by itself. The limit of 120 frames only guards
    // against it never leaving.
    for (int i = 0; i < 120 && cat->MovementState.CurrentState == MovementStates::SwimmingIdle; ++i)
        StepFrames(1);
    EXPECT_NE(cat->MovementState.CurrentState, MovementStates::SwimmingIdle);
    EXPECT_TRUE(cat->controller()->GravityActive());
    EXPECT_NE(cat->controller()->PlatformMask.value, 0u) << "collisions back on";
}

TEST_F(CatEdgeCasesTest, JumpsAreIgnoredForAMomentAfterAZoneChange) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(60, 1));
    Pair(Vector3(0, 0.45f, 0), Vector3(20, 0.3f, 0), 1);
    StepFrames(5);
    ZuriCharacterFloat* jump = cat->zuriFloat();
    ASSERT_NE(jump, nullptr);
    // Starts the pause directly, without building a gravity zone.
    jump->TriggerGravitySwitchCD();
    Press("Space");
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_jump"), 0) << "within 0.2 s";
    // Press() took 4 frames and these are 10 more, so the next key goes down on frame 15, about
    // 0.23 s after the pause began and past its 0.2 s.
    StepFrames(10);
    Press("Space");
    EXPECT_EQ(SoundPosts("Play_sfx_zuri_jump"), 1);
}

TEST_F(CatEdgeCasesTest, ASidePaddleSendsTheCatBackAtLeastAtTwoHundred) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(60, 1));
    MakeBlock("Wall", Vector2(1.5f, 1), Vector2(1, 2));
    phys2d::BoxCollider2D* box =
        MakeBlock("Paddle", Vector2(1.5f, 1), Vector2(2, 1), PlatformerLayers::Props);
    box->gameObject()->tag = ButterPaddle::TAG;
    // A quarter turn makes the 2 by 1 box stand upright, so it fills the same space as the wall
    // and bounces to the left.
    box->transform()->SetEulerAngles(Vector3(0, 0, 90));
    auto* paddle = box->gameObject()->AddComponent<ButterPaddle>();
    ASSERT_EQ(paddle->bounceDirection(), Direction::LEFT);
    int triggers = 0;
    paddle->onTrigger = [&] { ++triggers; };
    Pair(Vector3(0, 0.45f, 0), Vector3(-20, 0.3f, 0));
    script().Key(Now() + 1, "D", true);
    for (int i = 0; i < 60 && !triggers; ++i)
        StepFrames(1);
    ASSERT_EQ(triggers, 1);
    // At least 200 back, which the controller's maximum velocity then bounds in its move.
    EXPECT_FLOAT_EQ(cat->controller()->Speed().x, -cat->controller()->Parameters.MaxVelocity.x);
    // Five frames are about 0.08 s. D is still held, so the cat is free to press against the
    // paddle again, yet the pause stops a second trigger.
    StepFrames(5);
    EXPECT_EQ(triggers, 1) << "0.2 s between triggers";
}

TEST_F(CatEdgeCasesTest, TheEatToastCatKillsOnlyTheToastInControl) {
    MakeBlock("Floor", Vector2(0, -0.5f), Vector2(60, 1));
    Pair(Vector3(-10, 0.45f, 0), Vector3(0.3f, 0.3f, 0));
    // This toast stands 0.3 to the right of the eater, the same offset the controlled toast has
    // later. Being in control is the difference between the two.
    PlayerToast* container = SpawnToast(Vector3(10.3f, 0.3f, 0));
    PlayerZuri* eater = SpawnCat(Vector3(10, 0.45f, 0), "Characters/Copy Cat");
    eater->abilityNode->AddComponent<KittyCharacterEatToast>();
    StepFrames(1);
    // The ability was added after the cat was spawned, so the cat has to collect its abilities
    // again to include it.
    eater->CacheAbilities();
    container->SetInControl(false);
    StepFrames(3);
    EXPECT_NE(container->ConditionState.CurrentState, CharacterConditions::Dead) << "a container is ignored";
    // Moves the eater next to the toast in control, away from the container.
    eater->transform()->SetPosition(Vector3(0, 0.45f, 0));
    StepFrames(2);
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Dead);
}

TEST_F(CatEdgeCasesTest, LeavingATubeIntoJellySwimsAndLeavingItSpedUpEndsTheSpeedMode) {
    MakeBlock("Jelly", Vector2(0, 3), Vector2(4, 4), PlatformerLayers::JellyBlock);
    Pair(Vector3(-10, 0.45f, 0), Vector3(20, 0.3f, 0));
    KittyCharacterEnterTube* tube = cat->enterTube();
    cat->OnEnterTube();
    // The exit point is the centre of the jelly, so the cat swims at once and still keeps the
    // upward exit speed of 20.
    tube->ExitTube(Vector3(0, 3, 0), Direction::UP);
    EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::SwimmingIdle);
    EXPECT_FLOAT_EQ(cat->controller()->Speed().y, 20);

    // A second trip, this time with speed mode started inside the tube. The modifier goes from 1
    // to 10.
    cat->OnEnterTube();
    GameUtil::Dispatch(nullptr, GameEvent::KittySpeedUpStart);
    EXPECT_FLOAT_EQ(KittyCharacterEnterTube::KittySpeedyModifier, 10);
    const int ends = EventCount("GameEvent.KittySpeedUpEnd");
    // This exit lies outside the jelly, whose right edge is at x = 2. Leaving the tube must itself
    // send the end event and bring the modifier back to 1. It is read through the class, so a
    // leftover value could reach other tests.
    tube->ExitTube(Vector3(10, 3, 0), Direction::RIGHT);
    EXPECT_EQ(EventCount("GameEvent.KittySpeedUpEnd"), ends + 1);
    EXPECT_FALSE(tube->IsKittyInSpeedyMode);
    EXPECT_FLOAT_EQ(KittyCharacterEnterTube::KittySpeedyModifier, 1);
}

TEST_F(CatEdgeCasesTest, ACopyCatWithNoRoomAboveIsDroppedBelowOrInPlace) {
    struct Case {
        const char* what;
        bool ceiling;
        bool floor;
        // Counted in steps of two cat heights: -1 is one step below the cat, 0 is the cat's own
        // height.
        float expectedOffset;
    };
    const Case cases[] = {{"ceiling", true, false, -1}, {"ceiling and floor", true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float base = 10;
        // The roof's underside is at 10.7 and the ground's top at 9.3, each 0.7 from the cat's
        // centre at 10, which leaves no space for a second body.
        GameObject* roof =
            c.ceiling ? MakeBlock("Roof", Vector2(0, base + 1.2f), Vector2(4, 1))->gameObject() : nullptr;
        GameObject* ground =
            c.floor ? MakeBlock("Ground", Vector2(0, base - 1.2f), Vector2(4, 1))->gameObject() : nullptr;
        Pair(Vector3(0, base, 0), Vector3(20, 0.3f, 0), 1);
        for (ZuriCharacter* body : std::initializer_list<ZuriCharacter*>{cat})
            body->controller()->GravityActive(false);
        PlayerZuri* copy = SpawnCat(Vector3(0.2f, base, 0), "Characters/Copy Cat");
        StepFrames(2);
        // The copy was spawned almost on top of the cat and must have been picked up by now, or
        // there would be nothing to drop.
        ASSERT_TRUE(cat->IsDurezoFollow);
        cat->carryCopyCat()->DisassembleCopyCat();
        const float h = cat->controller()->Height();
        EXPECT_NEAR(copy->transform()->position().y, Y() + c.expectedOffset * 2 * h, 1e-3);
        EXPECT_FLOAT_EQ(copy->controller()->Speed().y, 0) << "no force unless dropped above";
        // Cleared for the next case, which builds at the same place. The ground is null in the
        // first case, hence the check.
        for (GameObject* object : {roof, ground, cat->gameObject(), toast->gameObject(), copy->gameObject()})
            if (object)
                Object::DestroyImmediate(object);
    }
}

} // namespace
