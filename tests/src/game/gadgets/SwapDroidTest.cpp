// The swap droid against real contacts: connecting only the player's cat, the follow point on the
// side facing the body (also under flipped gravity), the stop short of a dead zone, the loss beyond
// 14 units, a swap keeping the connection (its wire struck, its line fading in and out), the effects
// opaque again at quit, and the copy-cat zone killing a walking copy cat while leaving the player's
// cat alone.

#include "game/gadgets/droid/SwapDroid.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Disc.h"
#include "engine/render/Line.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/abilities/KittyCharacterFollowTarget.h"
#include "game/characters/presentation/PopEmoji.h"
#include "game/characters/presentation/PopEmojiSprite.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/droid/CopyCatForbitZone.h"
#include "game/gadgets/droid/DroidDeadZoneUnit.h"
#include "game/gadgets/droid/SwapDroidUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

using namespace engine;
using namespace gadget_testing;
using engine::platformer::CharacterConditions;

namespace {

class SwapDroidTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
    }
    template <class U>
    U* Place(const char* path, GridRect rect) {
        auto* unit = Instantiate(*Template::Load(path))->GetComponent<U>();
        unit->InitUnitData(rect);
        return unit;
    }
};

TEST_F(SwapDroidTest, TheFollowPointFacesTheBody) {
    SwapDroid* droid = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0))->swapDroid.Get();
    struct Row {
        const char* name;
        Vector3 cat, body, up, expected;
    };
    const Vector3 stay{7, 7, 0};
    for (const Row& row : {
             Row{"cat to the right", {5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {4, 1, 0}},
             Row{"cat to the left", {-5, 0, 0}, {0, 0, 0}, {0, 1, 0}, {-4, 1, 0}},
             Row{"straight above counts as right", {0, 5, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 6, 0}},
             Row{"flipped gravity", {5, 0, 0}, {0, 0, 0}, {0, -1, 0}, {4, -1, 0}},
             Row{"within reach stays", {0.5f, 0.5f, 0}, {0, 0, 0}, {0, 1, 0}, stay},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(droid->FollowPoint(row.cat, row.body, row.up, stay), row.expected);
    }
}

TEST_F(SwapDroidTest, ConnectsThePlayersCatStopsShortOfADeadZoneAndLosesItBeyondFourteen) {
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroid* droid = unit->swapDroid.Get();
    // A dead zone from x 10 to 12, high enough that the droid cannot pass over it.
    Place<DroidDeadZoneUnit>(DroidDeadZoneUnit::kTemplatePath, GridRect({10, -5}, {11, 10}));
    // A copy cat touching it connects nothing.
    PlayerZuri* copy = MakeCat({0.5f, 0.5f}, "Copy Cat");
    StepFrames(2);
    EXPECT_EQ(EventCount("GameEvent.SwapAreaEnter"), 0);
    DestroyImmediate(copy->gameObject());
    PlayerZuri* cat = MakeCat({1, 0.5f});
    StepFrames(2);
    EXPECT_TRUE(droid->HaveConnectionToPlayer());
    EXPECT_EQ(EventCount("GameEvent.SwapAreaEnter"), 1);
    EXPECT_EQ(SoundPosts("Play_sfx_zizeri_activate"), 1);

    // The cat walks right in steps the droid keeps up with: it stays one to the cat's left, one up.
    for (float x = 1; x <= 6; x += 0.5f) {
        MoveTo(cat, {x, 0.5f});
        StepFrames(1);
    }
    StepFrames(1);
    EXPECT_NEAR(droid->transform()->position().x, 5, 1e-3f);
    EXPECT_NEAR(droid->transform()->position().y, cat->transform()->position().y + 1, 0.15f);
    // On through the zone: the droid never enters it, and once its way leads into the zone it stops
    // 2 before the edge.
    for (float x = 6; x <= 13; x += 0.5f) {
        MoveTo(cat, {x, 0.5f});
        StepFrames(1);
        EXPECT_LT(droid->transform()->position().x, 10.0f);
    }
    EXPECT_NEAR(droid->transform()->position().x, 8, 1e-3f);
    // The swap area would have let go by now; the distance rule is what this checks.
    EXPECT_EQ(EventCount("GameEvent.SwapAreaExit"), 1);
}

TEST_F(SwapDroidTest, TheDistanceRuleLosesAHeldDroidBeyondFourteen) {
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroid* droid = unit->swapDroid.Get();
    droid->mainCollider->SetRadius(30);
    Place<DroidDeadZoneUnit>(DroidDeadZoneUnit::kTemplatePath, GridRect({10, -5}, {11, 10}));
    PlayerZuri* cat = MakeCat({1, 0.5f});
    StepFrames(2);
    ASSERT_TRUE(droid->HaveConnectionToPlayer());
    for (float x = 1; x <= 21.5f; x += 0.5f) {
        MoveTo(cat, {x, 0.5f});
        StepFrames(1);
        ASSERT_TRUE(droid->HaveConnectionToPlayer()) << x;
    }
    // Held at x 8: 14 units on is about x 22.
    EXPECT_TRUE(droid->HaveConnectionToPlayer());
    MoveTo(cat, {22.5f, 0.5f});
    StepFrames(1);
    EXPECT_FALSE(droid->HaveConnectionToPlayer());
    EXPECT_EQ(EventCount("GameEvent.SwapAreaExit"), 1);
}

TEST_F(SwapDroidTest, ADeadZoneStopInsideAnotherZoneLeavesTheDroidWhereItIs) {
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroid* droid = unit->swapDroid.Get();
    Place<DroidDeadZoneUnit>(DroidDeadZoneUnit::kTemplatePath, GridRect({10, -5}, {11, 10}));
    Place<DroidDeadZoneUnit>(DroidDeadZoneUnit::kTemplatePath, GridRect({7, -5}, {8, 10}));
    StepFrames(1);
    Vector3 stop;
    ASSERT_TRUE(droid->IsHittingForbitArea({0.5f, 0, 0}, {15, 0, 0}, stop));
    // The first zone's edge at 7: 2 before it.
    EXPECT_EQ(stop, Vector3(5, 0, 0));
    ASSERT_TRUE(droid->IsHittingForbitArea({9.5f, 0, 0}, {15, 0, 0}, stop));
    EXPECT_EQ(stop, Vector3(9.5f, 0, 0));
    EXPECT_FALSE(droid->IsHittingForbitArea({0.5f, 0, 0}, {3, 0, 0}, stop));
}

TEST_F(SwapDroidTest, ASwapKeepsTheConnection) {
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroid* droid = unit->swapDroid.Get();
    PlayerZuri* cat = MakeCat({1, 0.5f});
    StepFrames(2);
    ASSERT_TRUE(droid->HaveConnectionToPlayer());
    GameUtil::Dispatch(cat, GameEvent::SwapDroidTrigger);
    EXPECT_FALSE(droid->isFollowingPlayer);
    EXPECT_EQ(SoundPosts("Play_sfx_zizeri_use_skill"), 1);
    // The cat is swapped far off in the swap's frame: no loss in that frame.
    MoveTo(cat, {6, 0.5f});
    StepFrames(1);
    GameUtil::Dispatch(cat, GameEvent::SwapDroidRecover);
    EXPECT_TRUE(droid->HaveConnectionToPlayer());
    EXPECT_TRUE(droid->isFollowingPlayer);
    EXPECT_FLOAT_EQ(droid->currentFollowSmoothTime, droid->followSmoothTime);
    StepSeconds(2.1);
    EXPECT_NEAR(droid->currentFollowSmoothTime, droid->followSmoothTimeMin, 1e-4f);
    // The reset puts it back on its unit, unconnected.
    unit->ResetRespawnState();
    EXPECT_FALSE(droid->HaveConnectionToPlayer());
    EXPECT_EQ(droid->transform()->localPosition(), Vector3::zero());
}

TEST_F(SwapDroidTest, TheDroidsEmojiFollowItsCues) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>()->orthographic = true;
    if (!PopEmoji::instance)
        GameObject::Create("Emoji")->AddComponent<PopEmoji>();
    PopEmoji* pop = PopEmoji::instance.Get();
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroid* droid = unit->swapDroid.Get();
    SwapDroidAnimation* look = droid->mainAnimation.Get();
    Transform* over = look->transform();
    auto shown = [&]() -> const PopEmojiData* {
        auto it = pop->emojiDict.find(over);
        return it != pop->emojiDict.end() && it->second ? &it->second->data : nullptr;
    };
    auto expectShown = [&](const char* cue, int index, float seconds) {
        SCOPED_TRACE(cue);
        const PopEmojiData* data = shown();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->emojiIndex, index);
        EXPECT_FLOAT_EQ(data->duration, seconds);
        EXPECT_TRUE(data->shouldFollow);
    };

    // Not following: the emoji event shows nothing and makes no sound.
    GameUtil::Dispatch(droid, GameEvent::SwapDroidEmoji, 5);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(SoundPosts("Play_sfx_zizeri_activate"), 0);

    PlayerZuri* cat = MakeCat({1, 0.5f});
    StepFrames(2);
    ASSERT_TRUE(droid->isFollowingPlayer);
    expectShown("connecting", look->activeEmojiIndex, 1.5f);
    EXPECT_EQ(SoundPosts("Play_sfx_zizeri_activate"), 1);

    GameUtil::Dispatch(cat, GameEvent::SwapDroidEmoji, 9);
    expectShown("the emoji event", 9, 0.8f);
    EXPECT_EQ(SoundPosts("Play_sfx_zizeri_activate"), 2);

    GameUtil::Dispatch(cat, GameEvent::EnterSwapSlowMotion);
    expectShown("the swap aim", 4, 0.1f);

    GameUtil::Dispatch(cat, GameEvent::SwapDroidForbit);
    expectShown("a refused swap", look->forbitEmojiIndex, 1.5f);
    EXPECT_EQ(SoundPosts("Play_sfx_zizeri_cant_use_skill"), 1);

    // A respawn clears the bubble, as for every followed character.
    GameUtil::Dispatch(cat, GameEvent::RespawnPlayer);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(SwapDroidTest, TheClockworkSpinsWithMovementAndTheBodyTiltsAgainstIt) {
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroid* droid = unit->swapDroid.Get();
    SwapDroidAnimation* look = droid->mainAnimation.Get();
    EXPECT_FALSE(look->isClockWorkActive) << "waiting for the cat";
    // A wide swap area, so that large steps keep the cat connected.
    droid->mainCollider->SetRadius(30);
    PlayerZuri* cat = MakeCat({1, 0.5f});
    StepFrames(2);
    ASSERT_TRUE(look->isClockWorkActive);
    // At rest the clockwork settles at its idle speed and the body stands straight.
    for (int i = 0; i < 128; ++i) {
        MoveTo(cat, {1, 0.5f});
        StepFrames(1);
    }
    EXPECT_NEAR(look->spinSpeed, look->idleSpinSpeed, 0.05f);
    EXPECT_NEAR(look->tiltAngle, 0, 1e-3f);
    // Moving steadily right, a unit and a half a frame: full spin.
    float x = 1;
    for (int i = 0; i < 64; ++i) {
        x += 1.5f;
        MoveTo(cat, {x, 0.5f});
        StepFrames(1);
    }
    EXPECT_NEAR(look->spinSpeed, look->maxSpingSpeed, 0.1f);
    // Speeding up to the right tilts to the negative side, to the left the positive side.
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        for (int i = 1; i <= 32; ++i) {
            x += sign * 0.5f * static_cast<float>(i);
            MoveTo(cat, {x, 0.5f});
            StepFrames(1);
        }
        EXPECT_GT(-sign * look->tiltAngle, 1.0f);
        EXPECT_LE(std::fabs(look->tiltAngle), look->maxTiltAngle);
        EXPECT_NEAR(Mathf::DeltaAngle(0, look->tiltTF->localEulerAngles().z), look->tiltAngle, 1e-2f);
    }
    // A refused swap stops the clockwork in its skill pose for a second.
    GameUtil::Dispatch(cat, GameEvent::SwapDroidForbit);
    EXPECT_FALSE(look->isClockWorkActive);
    EXPECT_EQ(look->tiltTF->localEulerAngles(), Vector3::zero());
    StepSeconds(1.05);
    EXPECT_TRUE(look->isClockWorkActive);
    unit->ResetRespawnState();
    EXPECT_FALSE(look->isClockWorkActive);
}

TEST_F(SwapDroidTest, TheSwapFlashesStandAtBothDestinationsAndFade) {
    PlaceWall(GridRect({-10, -2}, {10, -1}));
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroid* droid = unit->swapDroid.Get();
    SwapDroidAnimation* look = droid->mainAnimation.Get();
    PlayerZuri* cat = MakeCat({1, 0.5f});
    StepFrames(2);
    ASSERT_TRUE(droid->HaveConnectionToPlayer());
    const Vector3 toast{6, 2, 0}, kitty{-2, 1, 0};
    GameUtil::Dispatch(cat, GameEvent::SwapDroidTrigger);
    GameUtil::Dispatch(cat, GameEvent::SwapDroidWorking, toast, kitty);
    Disc* flashes[2] = {look->droidTriggerVFX.Get(), look->kittyTriggerVFX.Get()};
    const Vector3 at[2] = {toast, kitty};
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(flashes[i], nullptr);
        EXPECT_TRUE(flashes[i]->gameObject()->activeSelf());
        EXPECT_EQ(flashes[i]->transform()->position(), at[i]);
        EXPECT_FLOAT_EQ(flashes[i]->color.a, 1);
    }
    auto* line = look->lineVFX->GetComponent<Line>();
    EXPECT_TRUE(look->lineVFX->activeSelf());
    EXPECT_EQ(line->transform()->position() + line->start, toast);
    EXPECT_EQ(line->transform()->position() + line->end, kitty);
    EXPECT_FLOAT_EQ(line->color.a, look->lineVFXTriggerValue);
    EXPECT_EQ(look->wireTF->localPosition(), look->wireActivePos) << "struck";
    StepSeconds(0.25);
    EXPECT_GT(flashes[0]->color.a, 0.1f);
    EXPECT_LT(flashes[0]->color.a, 0.9f);
    // The skill pose ends with the fades: the flashes go, the line stays at its idle alpha.
    StepSeconds(0.3);
    EXPECT_FALSE(flashes[0]->gameObject()->activeSelf());
    EXPECT_FALSE(flashes[1]->gameObject()->activeSelf());
    EXPECT_NEAR(line->color.a, look->lineVFXIdleValue, 1e-4f);
    EXPECT_TRUE(look->lineVFX->activeSelf());
    // The swap over, the line fades out from its idle alpha and goes.
    GameUtil::Dispatch(cat, GameEvent::SwapDroidRecover);
    StepSeconds(0.25);
    EXPECT_GT(line->color.a, 0.1f);
    EXPECT_LT(line->color.a, look->lineVFXIdleValue - 0.1f);
    EXPECT_TRUE(look->lineVFX->activeSelf());
    StepSeconds(0.3);
    EXPECT_FALSE(look->lineVFX->activeSelf());
    EXPECT_EQ(EventCount("GameEvent.SwapAreaExit"), 0) << "still connected";
    EXPECT_EQ(look->wireTF->localPosition(), look->wireIdlePos) << "the wire sprang back to rest";
}

TEST_F(SwapDroidTest, AtQuitTheEffectsAreLeftOpaque) {
    auto* unit = Place<SwapDroidUnit>(SwapDroidUnit::kTemplatePath, GridRect(0, 0));
    SwapDroidAnimation* look = unit->swapDroid->mainAnimation.Get();
    look->PlaySwapVFX({3, 0, 0}, {-3, 0, 0});
    StepSeconds(0.6);
    look->OnApplicationQuit();
    EXPECT_FLOAT_EQ(look->droidTriggerVFX->color.a, 1);
    EXPECT_FLOAT_EQ(look->kittyTriggerVFX->color.a, 1);
    EXPECT_FLOAT_EQ(look->lineVFX->GetComponent<Line>()->color.a, 1);
}

TEST_F(SwapDroidTest, AWalkingCopyCatDiesInAForbiddenZoneThePlayersCatWalksThrough) {
    PlaceWall(GridRect({-30, -2}, {30, -1}));
    Place<Unit>(CopyCatForbitZone::kTemplatePath, GridRect({2, 0}, {3, 3}))->UpdateVisual();
    input();
    PlayerZuri* cat = SpawnCat({-20, 0.45f, 0});
    PlayerToast* toast = SpawnToast({8, 0.3f, 0});
    cat->playerToast = toast;
    StepFrames(1);
    cat->orgToast = toast;
    toast->SetInControl(true);
    cat->InitAssembleState(0);
    PlayerZuri* copy = SpawnCat({-2, 0.45f, 0}, "Characters/Copy Cat");
    StepFrames(1);
    auto* follow = copy->FindAbility<KittyCharacterFollowTarget>();
    ASSERT_NE(follow, nullptr);
    // The copy cat walks to the settled toast, through the zone.
    follow->followToast = toast;
    StepFrames(20);
    copy->transform()->SetPosition({-2, 0.45f, 0});
    follow->ResetAbility();
    copy->ConditionState.ChangeState(CharacterConditions::Normal);
    for (int i = 0; i < 200 && copy->ConditionState.CurrentState != CharacterConditions::Frozen; ++i)
        StepFrames(1);
    ASSERT_EQ(copy->ConditionState.CurrentState, CharacterConditions::Frozen) << "stopped in the zone";
    EXPECT_GT(copy->transform()->position().x, 1);
    EXPECT_LT(copy->transform()->position().x, 4.5f);
    StepSeconds(KittyCharacterFollowTarget::kKillShrinkSeconds +
                KittyCharacterFollowTarget::kKillWaitSeconds + 0.1);
    EXPECT_NE(copy->ConditionState.CurrentState, CharacterConditions::Frozen) << "back after its death";
    EXPECT_LT(copy->transform()->position().x, 2) << "shown again away from the zone";

    // The player's own cat, walking, is untouched by it.
    ASSERT_TRUE(Script(fmt::format("{} key down D\n", Time::frameCount() + 1)));
    for (int i = 0; i < 400 && cat->transform()->position().x < 5; ++i)
        StepFrames(1);
    EXPECT_GT(cat->transform()->position().x, 5) << "walked on through the zone";
    EXPECT_NE(cat->ConditionState.CurrentState, CharacterConditions::Frozen);
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
}

} // namespace
