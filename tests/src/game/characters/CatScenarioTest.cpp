// Scripted play of the cat on levels built through the level model: input actions only (an input
// script), each scenario run twice with one trace, every position finite every frame.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/abilities/KittyCharacterEnterTube.h"
#include "game/characters/abilities/KittyCharacterFollowTarget.h"
#include "game/characters/abilities/KittyCharacterSwapPos.h"
#include "game/characters/abilities/ZuriAbilitySwap.h"
#include "game/characters/abilities/ZuriCharacterCarryCopyCat.h"
#include "game/characters/abilities/ZuriCharacterFloat.h"
#include "game/characters/presentation/PopEmoji.h"
#include "game/characters/presentation/PopEmojiSprite.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/gadgets/CarriableObject.h"
#include "game/gadgets/KittyEntrance.h"
#include "game/services/SlowMotion.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Both halves turn a height above the floor into a centre position: with the floor's top at y = 0,
// a cat spawned at y = 0.45 has its bottom on the floor, and subtracting the half again gives the
// height of its feet.
constexpr float kCatHalf = 0.45f;
constexpr float kToastHalf = 0.3f;

// One NaN or infinite coordinate fails the check. The scenarios ask after each stepped frame, so a
// failure points at the first bad frame and not at a later symptom.
bool Finite(const Component* component) {
    const Vector3 p = component->transform()->position();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Counts lines, not occurrences, by plain substring: a line that holds the text twice counts once,
// and a text that begins a longer name, such as Play_sfx_zuri_climb in Play_sfx_zuri_climb_pro,
// counts the longer one too.
int Lines(const std::vector<std::string>& trace, const std::string& text) {
    return int(std::count_if(trace.begin(), trace.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// The game events of the trace with the frame cut off, in order.
std::vector<std::string> Events(const std::vector<std::string>& trace) {
    // The leading " event " is 7 characters long, so cutting at `at + 7` keeps the text from
    // "GameEvent." on, payload included. Lines without that marker, sounds for example, are
    // dropped.
    std::vector<std::string> events;
    for (const std::string& line : trace)
        if (const size_t at = line.find(" event GameEvent."); at != std::string::npos)
            events.push_back(line.substr(at + 7));
    return events;
}

// Each scenario hands its whole play to RunTwice as a lambda that builds the level, scripts the
// keys, steps the frames and checks the state, and afterwards examines the returned trace. As the
// body runs twice, it has to create its objects itself, and a local captured by reference carries
// its value from the first run into the second unless the body sets it again.
class CatScenario : public engine::testing::LevelPlayTest {
protected:
    // A floor whose top is y = 0; the cat at x = 0, the toast `toastAt` with its bottom `toastHeight`
    // above the floor; assembled or separate after the first frame.
    void Pair(float toastX, float toastHeight, bool assembled) {
        PlaceWall(GridRect({-10, -2}, {20, -1}));
        // The characters link the input manager that exists when they start.
        input();
        cat = SpawnCat(Vector3(0, kCatHalf, 0));
        toast = SpawnToast(Vector3(toastX, toastHeight + kToastHalf, 0));
        // The link to the toast is in place before the first stepped frame, while orgToast, the
        // control flag and the assemble state are set after it.
        cat->playerToast = toast;
        TraceCat(cat);
        StepFrames(1);
        cat->orgToast = toast;
        toast->SetInControl(true);
        // 1 starts the pair assembled, 0 separate. It comes last because it works on a cat that
        // already has its toast and has been through a frame.
        cat->InitAssembleState(assembled ? 1 : 0);
    }
    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            StepFrames(1);
            // A failed ASSERT returns from Run only; the calling scenario goes on with its next
            // statement. The frame count in the message tells where the play broke.
            ASSERT_TRUE(Finite(cat) && Finite(toast)) << Time::frameCount();
        }
    }
    // A missing float ability counts as not active, so the null test comes before the object is
    // asked for its state.
    bool FloatActive() const {
        const ZuriCharacterFloat* jump = cat->zuriAbilitySwap()->zuriFloatAbility.Get();
        return jump && jump->gameObject()->activeInHierarchy();
    }

    // The fixture does not delete these; each run points them at freshly spawned characters. In
    // the copy cat's walking scenario `cat` is the copy and the player's cat is a local.
    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
};

TEST_F(CatScenario, AToastDroppedOnTheSeparateCatIsCaughtOnContact) {
    const auto trace = RunTwice([&] {
        // The toast's bottom starts at 2 + 0.9 = 2.9 and the cat's top is at 0.9, which leaves a
        // fall of 2 units straight onto the cat.
        Pair(0, 2 + 2 * kCatHalf, false);
        Run(60);
        EXPECT_TRUE(cat->IsAssembled);
        // Once caught, the toast is present but passive: hidden, frozen, and with an empty
        // platform mask, so no platform layer is left for it to collide with.
        EXPECT_FALSE(toast->isVisible);
        EXPECT_EQ(toast->ConditionState.CurrentState, platformer::CharacterConditions::Frozen);
        EXPECT_EQ(toast->controller()->PlatformMask.value, 0u);
        EXPECT_TRUE(FloatActive());
        // The walk speed shows which state the cat is in: 24 assembled here, 12 after the throw in
        // the next scenario.
        EXPECT_EQ(cat->horizontalMovement()->WalkSpeed, 24);
    });
    // The list is compared whole, so an extra, missing or reordered game event in the 60 frames
    // fails as well, including a second catch.
    EXPECT_EQ(Events(trace),
              (std::vector<std::string>{"GameEvent.PlayerAssemblePro", "GameEvent.PlayerAssemble",
                                        "GameEvent.CloudWallOff"}));
    EXPECT_EQ(Lines(trace, "sound Play_sfx_zuri_climb_pro"), 1);
}

TEST_F(CatScenario, QThrowsTheRidingToastOnceWhileHeld) {
    int throws = 0;
    const auto trace = RunTwice([&] {
        Pair(8, 0, true);
        // DisassembleTimes is a running total that outlives a run, so only the difference counts.
        // It is read after Pair, which keeps the set-up out of the number.
        const int before = GameStats::DisassembleTimes;
        // Q is down for 30 frames, from 10 up to the release at 40, so a throw that repeated while
        // the key is held would show up as more than one.
        ASSERT_TRUE(Script("10 key down Q\n40 key up Q\n"));
        Run(50);
        throws = GameStats::DisassembleTimes - before;
        EXPECT_FALSE(cat->IsAssembled);
        EXPECT_TRUE(toast->isVisible);
        EXPECT_EQ(cat->horizontalMovement()->WalkSpeed, 12);
        EXPECT_FALSE(FloatActive());
    });
    EXPECT_EQ(throws, 1);
    const std::vector<std::string> events = Events(trace);
    // Fatal on purpose: the two lines below index the vector and must not run on a shorter one.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "GameEvent.PlayerDisassemble true");
    EXPECT_EQ(events[1], "GameEvent.CloudWallOn");
    EXPECT_EQ(Lines(trace, "PlayerDisassemble"), 1);
}

TEST_F(CatScenario, TheAssembledCatJumpsThreeUnitsThenFloats) {
    float rise = 0;
    const auto trace = RunTwice([&] {
        Pair(8, 0, true);
        // The first press is a jump watched on its own, the second starts a new jump from the
        // floor, and the third comes 19 frames later, while the cat is still in the air, and asks
        // for the float.
        ASSERT_TRUE(Script("10 key down Space\n12 key up Space\n80 key down Space\n82 key up Space\n"
                           "99 key down Space\n101 key up Space\n"));
        float peak = 0;
        // These 70 frames end before the second press at frame 80, so the peak belongs to the
        // first jump alone.
        for (int frame = 0; frame < 70; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            peak = std::max(peak, cat->transform()->position().y - kCatHalf);
        }
        rise = peak;
        Run(40);
    });
    EXPECT_NEAR(rise, 3, 0.005);
    // Three presses give two jump sounds and one float sound: the press in the air floats and does
    // not jump again.
    EXPECT_EQ(Lines(trace, "sound Play_sfx_zuri_jump"), 2);
    EXPECT_EQ(Lines(trace, "sound Play_sfx_zuri_float"), 1);
}

TEST_F(CatScenario, TheSeparateCatsSpaceMovesNothing) {
    const auto trace = RunTwice([&] {
        Pair(8, 0, false);
        ASSERT_TRUE(Script("10 key down Space\n12 key up Space\n"));
        Run(40);
        EXPECT_NEAR(cat->transform()->position().y, kCatHalf, 1e-4);
    });
    EXPECT_EQ(Lines(trace, "Play_sfx_zuri_jump"), 0);
}

TEST_F(CatScenario, MeowPlaysTheSameOneOfThreeInBothRuns) {
    const auto trace = RunTwice([&] {
        // The bubble follows the cat's point on the screen.
        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>()->orthographic = true;
        // The emoji component exists before Pair steps the first frame, so it is already there
        // when the cat goes through its start.
        auto* emoji = GameObject::Create("Emoji")->AddComponent<PopEmoji>();
        Pair(8, 0, false);
        ASSERT_TRUE(Script("10 key down M\n12 key up M\n"));
        Run(20);
        // Emoji 1 follows the cat: 1.5 s shown after its 0.5 s pop-in, then 0.3 s to shrink away.
        auto shown = [&] {
            // Uses find because operator[] would insert an empty entry. No entry, a null entry and
            // an inactive bubble all count as not shown.
            auto it = emoji->emojiDict.find(cat->transform());
            return it != emoji->emojiDict.end() && it->second &&
                   it->second->gameObject()->activeInHierarchy();
        };
        // Fatal, as the next line looks the cat up with operator[] and follows the pointer it
        // finds.
        ASSERT_TRUE(shown());
        EXPECT_EQ(emoji->emojiDict[cat->transform()]->mainImage, emoji->emojiSprites[1]);
        // 2.5 s is longer than the bubble's whole life of 0.5 + 1.5 + 0.3 = 2.3 s, so it must be
        // gone even though some frames have passed already.
        StepSeconds(2.5);
        EXPECT_FALSE(shown());
    });
    EXPECT_EQ(Lines(trace, "GameEvent.KittyMeow"), 1);
    // The sum lets any one of the three voices pass but not two of them; that the choice is the
    // same in both runs comes from RunTwice's single trace.
    EXPECT_EQ(Lines(trace, "sound Play_sfx_zuri_voice_5") + Lines(trace, "sound Play_sfx_zuri_voice_6") +
                  Lines(trace, "sound Play_sfx_zuri_voice_10"),
              1);
}

TEST_F(CatScenario, TheSeparateCatClimbsAScratcherWallAndHopsOverItsTop) {
    const auto trace = RunTwice([&] {
        Pair(-8, 0, false);
        // Centre (1.5, 2) and size (1, 4) make a wall from x = 1 to 2 and y = 0 to 4, standing on
        // the floor to the right of the cat. The toast waits at x = -8, out of the way.
        engine::testing::MakeBlock("Scracher", Vector2(1.5f, 2), Vector2(1, 4))->gameObject()->tag =
            "Scracher";
        // D brings the cat to the wall and is released at 40; W goes down at 45 and stays down, so
        // the climb runs on until the wall ends.
        ASSERT_TRUE(Script("5 key down D\n40 key up D\n45 key down W\n"));
        bool climbed = false;
        for (int frame = 0; frame < 160; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            // The flag is gathered over all frames because the climb is over by the end of the
            // loop; the final state alone could not prove that it took place.
            climbed = climbed || cat->ZuriState()->IsWallClimbing;
        }
        EXPECT_TRUE(climbed);
        EXPECT_FALSE(cat->ZuriState()->IsWallClimbing) << "over the top";
        EXPECT_GT(cat->transform()->position().y, 4);
    });
    EXPECT_GE(Lines(trace, "sound Play_sfx_zuri_climb"), 1);
    EXPECT_GE(Lines(trace, "sound Stop_sfx_zuri_climb"), 1);
}

TEST_F(CatScenario, TheCatEntersACatEntranceAndTheStandInPutsItOutAgain) {
    const auto trace = RunTwice([&] {
        Pair(-8, 0, false);
        engine::testing::MakeBlock("Mouth wall", Vector2(3.5f, 1), Vector2(1, 2));
        // The mouth covers x = 2 to 3 and y = 0 to 1 and ends at the left face of the wall, so a
        // cat walking right meets the mouth and is stopped there.
        phys2d::BoxCollider2D* mouth = engine::testing::MakeBlock("Mouth", Vector2(2.5f, 0.5f), Vector2(1, 1),
                                                                  engine::testing::PlatformerLayers::Tube);
        // Turning a square by 180 degrees about its centre leaves its area the same; only the
        // direction the entrance faces changes.
        mouth->transform()->SetEulerAngles(Vector3(0, 0, 180));
        auto* entrance = mouth->gameObject()->AddComponent<KittyEntrance>();
        // D is held for 95 frames, well beyond the contact time the entrance needs, and is
        // released before the loop ends, so the cat does not walk straight back in after it is put
        // out.
        ASSERT_TRUE(Script("5 key down D\n100 key up D\n"));
        for (int frame = 0; frame < 110; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
        }
        // While inside, the cat is parked at this far but finite point, which is why the Finite
        // check still passes in the loop.
        EXPECT_EQ(cat->transform()->position(), Vector3(9999, 9999, 0));
        // The event carries the entrance the cat is to leave by; one frame later the cat must be
        // left of the mouth's near edge at x = 2.
        GameUtil::Dispatch(nullptr, GameEvent::ExitTubeEntrance, engine::Ref<KittyEntrance>(entrance));
        StepFrames(1);
        EXPECT_LT(cat->transform()->position().x, 2);
    });
    EXPECT_EQ(Lines(trace, "GameEvent.EnterTubeEntrance"), 1);
    EXPECT_EQ(Lines(trace, "sound Play_sfx_kitty_enter_tube"), 1);
}

TEST_F(CatScenario, TheSwapTradesPlacesInRealTime) {
    const auto trace = RunTwice([&] {
        GameObject::Create("Slow Motion")->AddComponent<SlowMotion>();
        Pair(5, 0, false);
        ASSERT_TRUE(Script("20 key down Tab\n24 key up Tab\n"));
        for (int frame = 0; frame < 80; ++frame) {
            // The swap droid's stand-in finds the cat.
            if (Time::frameCount() == 10)
                GameUtil::Dispatch(nullptr, GameEvent::SwapAreaEnter);
            StepFrames(1);
            ASSERT_TRUE(Finite(cat) && Finite(toast));
        }
        // The cat started at x = 0 and the toast at 5, so a full trade puts them at 5 and 0.
        EXPECT_NEAR(cat->transform()->position().x, 5, 1e-3);
        EXPECT_NEAR(toast->transform()->position().x, 0, 1e-3);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    });
    std::vector<std::string> names;
    for (const std::string& event : Events(trace))
        names.push_back(event.substr(0, event.find(' ')));
    EXPECT_EQ(names,
              (std::vector<std::string>{"GameEvent.SwapAreaEnter", "GameEvent.EnterSwapSlowMotion",
                                        "GameEvent.SwapDroidTrigger", "GameEvent.SwapDroidWorking",
                                        "GameEvent.ExitSwapSlowMotion", "GameEvent.SwapDroidRecover"}));
    EXPECT_EQ(Lines(trace, "GameEvent.SwapDroidRecover"), 1);
    EXPECT_EQ(Lines(trace, "GameEvent.KillPlayer"), 0);
}

TEST_F(CatScenario, AFloorPaddleBouncesTheCatFromTwelveUnitsToItsEstimate) {
    float apex = 0;
    RunTwice([&] {
        // Centre y = -0.5 with height 1 puts the paddle's top at y = 0, level with the floor. It
        // spans x = -10 to 10, so the toast at 15 stands beside it and is not bounced.
        phys2d::BoxCollider2D* box = engine::testing::MakeBlock("Paddle", Vector2(0, -0.5f), Vector2(20, 1),
                                                                engine::testing::PlatformerLayers::Props);
        box->gameObject()->tag = ButterPaddle::TAG;
        box->gameObject()->AddComponent<ButterPaddle>();
        PlaceWall(GridRect({-10, -2}, {20, -1}));
        input();
        cat = SpawnCat(Vector3(0, 12 + kCatHalf, 0));
        toast = SpawnToast(Vector3(15, kToastHalf, 0));
        TraceCat(cat);
        bool landed = false;
        for (int frame = 0; frame < 200; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            landed = landed || cat->controller()->State.IsGrounded();
            // Heights count only from the first landing, so the drop itself can never pass for the
            // bounce.
            if (landed)
                apex = std::max(apex, cat->transform()->position().y - kCatHalf);
        }
    });
    EXPECT_NEAR(apex, 15.32f, 0.02f);
}

TEST_F(CatScenario, TheCopyCatNoticesASettledToastAndWalksToIt) {
    int64_t noticed = 0, walking = 0;
    RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {20, -1}));
        input();
        PlayerZuri* player = SpawnCat(Vector3(-8, kCatHalf, 0));
        toast = SpawnToast(Vector3(5, kToastHalf, 0));
        player->playerToast = toast;
        // From here on `cat` is the copy, standing between the player's cat at -8 and the toast at
        // 5, so the shared tracing and checks follow the copy.
        cat = SpawnCat(Vector3(0, kCatHalf, 0), "Characters/Copy Cat");
        TraceCat(cat);
        StepFrames(1);
        toast->SetInControl(true);
        player->InitAssembleState(0);
        // Frames are counted from the moment the toast is in control and the pair is separate, not
        // from the start of the run.
        const int64_t start = Time::frameCount();
        for (int frame = 0; frame < 120; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            const auto condition = cat->ConditionState.CurrentState;
            if (!noticed && condition == platformer::CharacterConditions::Stunned)
                noticed = Time::frameCount() - start;
            if (!walking && condition == platformer::CharacterConditions::ControlledMovement)
                walking = Time::frameCount() - start;
        }
        EXPECT_TRUE(cat->CharacterAnimator->GetTrigger(KittyCharacterFollowTarget::FIND_TOAST));
        EXPECT_LT(std::fabs(cat->transform()->position().x - 5), 1.2f);
    });
    EXPECT_GT(noticed, 0);
    // The two moments lie 0.5 - 0.1 = 0.4 s apart; at 64 frames a second that is 25.6 frames, so
    // the walk shows on the 26th.
    EXPECT_EQ(walking - noticed, 26) << "notice after 0.1 s, walk after 0.5 s of the count";
}

TEST_F(CatScenario, TheAssembledCatHoldingDPushesACrateByTenTimesTheFrameTime) {
    std::vector<float> speeds;
    RunTwice([&] {
        Pair(-8, 0, true);
        GameObject* crateObject = GameObject::Create("Crate");
        // A crate 0.5 high with its centre at 0.25 rests exactly on the floor, in the path of the
        // cat walking right.
        crateObject->transform()->SetPosition(Vector3(3, 0.25f, 0));
        CarriableObject* crate = CarriableObject::AddBody(*crateObject, Vector2(0.5f, 0.5f));
        ASSERT_TRUE(Script("6 key down D\n"));
        // Without this the second run would begin with the four speeds of the first and its loop
        // would not step a single frame.
        speeds.clear();
        for (int frame = 0; frame < 80 && speeds.size() < 4; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat) && Finite(crate));
            if (crate->controller->Speed().x > 0)
                speeds.push_back(crate->controller->Speed().x);
        }
        EXPECT_FALSE(cat->IsCarrying);
    });
    ASSERT_GE(speeds.size(), 3u);
    // Each pushed frame adds 10 times the frame time of 1/64 s, so two neighbouring samples differ
    // by 0.15625. The fatal size check above guards the index 2.
    EXPECT_NEAR(speeds[2] - speeds[1], 10.0f / 64, 1e-4);
}

TEST_F(CatScenario, HoldingAwayFromTheClimbedWallNineteenFramesKeepsItTheTwentiethLetsGo) {
    int64_t climbing = 0, letGo = 0;
    RunTwice([&] {
        Pair(-8, 0, false);
        // This wall reaches up to y = 30, so the cat cannot leave it over the top within the 100
        // frames; only the held A can end the climb.
        engine::testing::MakeBlock("Scracher", Vector2(1.5f, 15), Vector2(1, 30))->gameObject()->tag =
            "Scracher";
        ASSERT_TRUE(Script("5 key down D\n60 key up D\n62 key down A\n"));
        // Both must be zero at the start of each run, because the tests below record a frame only
        // while its variable is still 0.
        climbing = letGo = 0;
        for (int frame = 0; frame < 100; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            const bool on = cat->ZuriState()->IsWallClimbing;
            if (on && !climbing)
                climbing = Time::frameCount();
            if (climbing && !on && !letGo)
                letGo = Time::frameCount();
        }
    });
    ASSERT_GT(climbing, 0);
    // The cat has to be on the wall before D is released at 60; otherwise the frames counted from
    // A would not measure a climb that was under way.
    ASSERT_LT(climbing, 60);
    // A held from frame 62: on the wall through its 19th frame, off on the 20th.
    EXPECT_EQ(letGo, 62 + 19);
}

TEST_F(CatScenario, TheTubeTakesTheCatOnThe52ndFrameOfContactAndLettingGoAt40StartsAgain) {
    int64_t contact = 0, entered = 0;
    const auto trace = RunTwice([&] {
        Pair(-8, 0, false);
        engine::testing::MakeBlock("Mouth wall", Vector2(3.5f, 1), Vector2(1, 2));
        phys2d::BoxCollider2D* mouth = engine::testing::MakeBlock("Mouth", Vector2(2.5f, 0.5f), Vector2(1, 1),
                                                                  engine::testing::PlatformerLayers::Tube);
        mouth->transform()->SetEulerAngles(Vector3(0, 0, 180));
        mouth->gameObject()->AddComponent<KittyEntrance>();
        KittyCharacterEnterTube* tube = cat->enterTube();
        ASSERT_NE(tube, nullptr);
        // Contact begins within the first frames of holding D; let go at its 40th frame.
        ASSERT_TRUE(Script("5 key down D\n"));
        contact = entered = 0;
        // The first contact frame is found by stepping, not written down, so the rest of the
        // scenario does not depend on how long the walk takes.
        for (int frame = 0; frame < 60 && !contact; ++frame) {
            StepFrames(1);
            if (tube->collidingTube())
                contact = Time::frameCount();
        }
        ASSERT_GT(contact, 0);
        // Script frames and Time::frameCount share one count. With `contact` as the first frame,
        // contact + 39 is the 40th, and D is pressed again 6 frames later.
        ASSERT_TRUE(Script(std::to_string(contact + 39) + " key up D\n" + std::to_string(contact + 45) +
                           " key down D\n"));
        for (int frame = 0; frame < 140 && !entered; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            if (EventCount("GameEvent.EnterTubeEntrance"))
                entered = Time::frameCount();
        }
        EXPECT_EQ(cat->transform()->position(), Vector3(9999, 9999, 0));
    });
    ASSERT_GT(entered, 0);
    // The second contact starts at the second press; the cat goes in on its 52nd frame.
    EXPECT_EQ(entered - (contact + 45), 51);
    EXPECT_EQ(Lines(trace, "sound Play_sfx_kitty_enter_tube"), 1);
    EXPECT_EQ(Lines(trace, "sound Play_sfx_kitty_loop_tube_start"), 1);
}

TEST_F(CatScenario, TheSwapGlidesIn26FramesAtScale04AndRecovers20FramesLater) {
    float glideScale = 0, endScale = 0;
    int64_t released = 0, recovered = 0;
    Vector3 catAt, toastAt;
    RunTwice([&] {
        GameObject::Create("Slow Motion")->AddComponent<SlowMotion>();
        Pair(5, 0, false);
        ASSERT_TRUE(Script("20 key down Tab\n24 key up Tab\n"));
        recovered = 0;
        for (int frame = 0; frame < 90; ++frame) {
            if (Time::frameCount() == 10)
                GameUtil::Dispatch(nullptr, GameEvent::SwapAreaEnter);
            StepFrames(1);
            ASSERT_TRUE(Finite(cat) && Finite(toast));
            // Tab is still down at frame 22, so this samples the slow motion of the choosing
            // phase; the release at 24 starts the glide, with the cat frozen.
            if (Time::frameCount() == 22) {
                EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
            }
            if (Time::frameCount() == 24) {
                released = 24;
                EXPECT_EQ(cat->ConditionState.CurrentState, platformer::CharacterConditions::Frozen);
            }
            // Frame 50 is the end of the glide: both stand on each other's place and the cat is no
            // longer frozen, yet the scale is still 0.4, as the recovery has not come.
            if (Time::frameCount() == 24 + 26) {
                glideScale = Time::timeScale();
                catAt = cat->transform()->position();
                toastAt = toast->transform()->position();
                EXPECT_NE(cat->ConditionState.CurrentState, platformer::CharacterConditions::Frozen);
            }
            if (!recovered && EventCount("GameEvent.SwapDroidRecover"))
                recovered = Time::frameCount();
        }
        endScale = Time::timeScale();
    });
    EXPECT_FLOAT_EQ(glideScale, 0.4f);
    EXPECT_NEAR(catAt.x, 5, 1e-3);
    EXPECT_NEAR(toastAt.x, 0, 1e-3);
    // The recovery is due at frame 24 + 26 + 20 = 70, inside the 90 stepped frames. The event is
    // noted only the first time it is seen.
    EXPECT_EQ(recovered - (released + 26), 20);
    EXPECT_FLOAT_EQ(endScale, 1);
}

TEST_F(CatScenario, FromFiveUnitsAFloorPaddleBouncesTheCatToThirteen) {
    float apex = 0;
    RunTwice([&] {
        phys2d::BoxCollider2D* box = engine::testing::MakeBlock("Paddle", Vector2(0, -0.5f), Vector2(20, 1),
                                                                engine::testing::PlatformerLayers::Props);
        box->gameObject()->tag = ButterPaddle::TAG;
        box->gameObject()->AddComponent<ButterPaddle>();
        PlaceWall(GridRect({-10, -2}, {20, -1}));
        input();
        cat = SpawnCat(Vector3(0, 5 + kCatHalf, 0));
        toast = SpawnToast(Vector3(15, kToastHalf, 0));
        TraceCat(cat);
        bool landed = false;
        // The apex is a running maximum, so it starts from zero in each run.
        apex = 0;
        for (int frame = 0; frame < 200; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            landed = landed || cat->controller()->State.IsGrounded();
            if (landed)
                apex = std::max(apex, cat->transform()->position().y - kCatHalf);
        }
    });
    // Below the paddle's least bounce the cat rises to the least height plus the extra.
    EXPECT_NEAR(apex, 13, 0.02f);
}

TEST_F(CatScenario, TheAssembledCatPicksTheCopyCatUpOnContactAndQDropsItAbove) {
    bool carried = false, dropped = false, pauseAfter = false;
    RunTwice([&] {
        Pair(20, 0, true);
        PlayerZuri* copy = SpawnCat(Vector3(1.5f, kCatHalf, 0), "Characters/Copy Cat");
        // Seven frames of D carry the cat into the copy at x = 1.5; the long gap before Q at 40
        // leaves the pick-up time to finish.
        ASSERT_TRUE(Script("5 key down D\n12 key up D\n40 key down Q\n42 key up Q\n"));
        carried = dropped = pauseAfter = false;
        for (int frame = 0; frame < 70; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            carried = carried || cat->IsDurezoFollow;
            // Sampled on the very frame Q goes down: the copy must already be released, active and
            // higher than the cat, with the cat still assembled, and the pause before another
            // pick-up must be running.
            if (Time::frameCount() == 40) {
                dropped = !cat->IsDurezoFollow && cat->IsAssembled && copy->gameObject()->activeSelf() &&
                          copy->transform()->position().y > cat->transform()->position().y;
                pauseAfter = copy->InCopyCatPickUpCD();
            }
        }
    });
    EXPECT_TRUE(carried);
    EXPECT_TRUE(dropped) << "Q drops the copy cat above, not the toast";
    EXPECT_TRUE(pauseAfter);
}

TEST_F(CatScenario, QInsideACloudWallOrJellyThrowsNothing) {
    const auto trace = RunTwice([&] {
        Pair(8, 0, true);
        // The block spans x = -1.5 to 1.5 and y = -1.05 to 1.95, so the standing cat is wholly
        // inside it.
        phys2d::BoxCollider2D* cloud = engine::testing::MakeBlock(
            "Cloud", Vector2(0, 0.45f), Vector2(3, 3), engine::testing::PlatformerLayers::TestBlock);
        cloud->gameObject()->tag = "Cloud Wall";
        ASSERT_TRUE(Script("10 key down Q\n12 key up Q\n"));
        Run(20);
        EXPECT_TRUE(cat->IsAssembled) << "inside the cloud wall";
        // The cloud wall has to go before the jelly is placed on the same spot, or the second
        // refusal could still be the cloud's doing.
        GameObject::DestroyImmediate(cloud->gameObject());
        engine::testing::MakeBlock("Jelly", Vector2(0, 0.45f), Vector2(3, 3),
                                   engine::testing::PlatformerLayers::JellyBlock);
        ASSERT_TRUE(Script("30 key down Q\n32 key up Q\n"));
        Run(20);
        EXPECT_TRUE(cat->IsAssembled) << "inside jelly";
    });
    EXPECT_EQ(Lines(trace, "GameEvent.PlayerDisassemble"), 0);
}

TEST_F(CatScenario, AToastDroppedOnTheCatInsideACloudWallIsRefusedWithPlayerAssembleForbit) {
    const auto caught = RunTwice([&] {
        Pair(0, 2 + 2 * kCatHalf, false);
        // The cloud reaches from y = -1 to 3 and so covers the cat and the whole fall of the
        // toast, whose bottom starts at 2.9; the contact happens inside it.
        engine::testing::MakeBlock("Cloud", Vector2(0, 1), Vector2(3, 4),
                                   engine::testing::PlatformerLayers::TestBlock)
            ->gameObject()
            ->tag = "Cloud Wall";
        Run(60);
        EXPECT_FALSE(cat->IsAssembled);
    });
    // At least one and not exactly one, since the toast may touch the cat on more than one frame
    // and be refused again.
    EXPECT_GE(Lines(caught, "GameEvent.PlayerAssembleForbit false"), 1);
    EXPECT_EQ(Lines(caught, "GameEvent.PlayerAssemble "), 0);
}

} // namespace
