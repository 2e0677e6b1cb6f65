// Scripted play of the cat on levels built through the level model: input actions only (an input
// script), each scenario run twice with one trace, every position finite every frame.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/abilities/KittyCharacterFollowTarget.h"
#include "game/characters/abilities/ZuriAbilitySwap.h"
#include "game/characters/abilities/ZuriCharacterFloat.h"
#include "game/gadgets/ButterPaddle.h"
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

constexpr float kCatHalf = 0.45f;
constexpr float kToastHalf = 0.3f;

bool Finite(const Component* component) {
    const Vector3 p = component->transform()->position();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

int Lines(const std::vector<std::string>& trace, const std::string& text) {
    return int(std::count_if(trace.begin(), trace.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// The game events of the trace with the frame cut off, in order.
std::vector<std::string> Events(const std::vector<std::string>& trace) {
    std::vector<std::string> events;
    for (const std::string& line : trace)
        if (const size_t at = line.find(" event GameEvent."); at != std::string::npos)
            events.push_back(line.substr(at + 7));
    return events;
}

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
        cat->playerToast = toast;
        TraceCat(cat);
        StepFrames(1);
        cat->orgToast = toast;
        toast->SetInControl(true);
        cat->InitAssembleState(assembled ? 1 : 0);
    }
    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat) && Finite(toast)) << Time::frameCount();
        }
    }
    bool FloatActive() const {
        const ZuriCharacterFloat* jump = cat->zuriAbilitySwap()->zuriFloatAbility.Get();
        return jump && jump->gameObject()->activeInHierarchy();
    }

    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
};

TEST_F(CatScenario, AToastDroppedOnTheSeparateCatIsCaughtOnContact) {
    const auto trace = RunTwice([&] {
        Pair(0, 2 + 2 * kCatHalf, false);
        Run(60);
        EXPECT_TRUE(cat->IsAssembled);
        EXPECT_FALSE(toast->isVisible);
        EXPECT_EQ(toast->ConditionState.CurrentState, platformer::CharacterConditions::Frozen);
        EXPECT_EQ(toast->controller()->PlatformMask.value, 0u);
        EXPECT_TRUE(FloatActive());
        EXPECT_EQ(cat->horizontalMovement()->WalkSpeed, 24);
    });
    EXPECT_EQ(Events(trace),
              (std::vector<std::string>{"GameEvent.PlayerAssemblePro", "GameEvent.PlayerAssemble",
                                        "GameEvent.CloudWallOff"}));
    EXPECT_EQ(Lines(trace, "sound Play_sfx_zuri_climb_pro"), 1);
}

TEST_F(CatScenario, QThrowsTheRidingToastOnceWhileHeld) {
    int throws = 0;
    const auto trace = RunTwice([&] {
        Pair(8, 0, true);
        const int before = GameStats::DisassembleTimes;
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
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "GameEvent.PlayerDisassemble true");
    EXPECT_EQ(events[1], "GameEvent.CloudWallOn");
    EXPECT_EQ(Lines(trace, "PlayerDisassemble"), 1);
}

TEST_F(CatScenario, TheAssembledCatJumpsThreeUnitsThenFloats) {
    float rise = 0;
    const auto trace = RunTwice([&] {
        Pair(8, 0, true);
        ASSERT_TRUE(Script("10 key down Space\n12 key up Space\n80 key down Space\n82 key up Space\n"
                           "99 key down Space\n101 key up Space\n"));
        float peak = 0;
        for (int frame = 0; frame < 70; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            peak = std::max(peak, cat->transform()->position().y - kCatHalf);
        }
        rise = peak;
        Run(40);
    });
    EXPECT_NEAR(rise, 3, 0.005);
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
        Pair(8, 0, false);
        ASSERT_TRUE(Script("10 key down M\n12 key up M\n"));
        Run(20);
    });
    EXPECT_EQ(Lines(trace, "GameEvent.KittyMeow"), 1);
    EXPECT_EQ(Lines(trace, "sound Play_sfx_zuri_voice_5") + Lines(trace, "sound Play_sfx_zuri_voice_6") +
                  Lines(trace, "sound Play_sfx_zuri_voice_10"),
              1);
}

TEST_F(CatScenario, TheSeparateCatClimbsAScratcherWallAndHopsOverItsTop) {
    const auto trace = RunTwice([&] {
        Pair(-8, 0, false);
        engine::testing::MakeBlock("Scracher", Vector2(1.5f, 2), Vector2(1, 4))->gameObject()->tag =
            "Scracher";
        ASSERT_TRUE(Script("5 key down D\n40 key up D\n45 key down W\n"));
        bool climbed = false;
        for (int frame = 0; frame < 160; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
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
        phys2d::BoxCollider2D* mouth = engine::testing::MakeBlock("Mouth", Vector2(2.5f, 0.5f), Vector2(1, 1),
                                                                  engine::testing::PlatformerLayers::Tube);
        mouth->transform()->SetEulerAngles(Vector3(0, 0, 180));
        auto* entrance = mouth->gameObject()->AddComponent<KittyEntrance>();
        ASSERT_TRUE(Script("5 key down D\n100 key up D\n"));
        for (int frame = 0; frame < 110; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
        }
        EXPECT_EQ(cat->transform()->position(), Vector3(9999, 9999, 0));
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
        cat = SpawnCat(Vector3(0, kCatHalf, 0), "Characters/Copy Cat");
        TraceCat(cat);
        StepFrames(1);
        toast->SetInControl(true);
        player->InitAssembleState(0);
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
    EXPECT_EQ(walking - noticed, 26) << "notice after 0.1 s, walk after 0.5 s of the count";
}

} // namespace
