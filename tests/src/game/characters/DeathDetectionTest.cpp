// Death by the level's geometry on the shipped cat and toast, against real colliders: the deadly
// layer, a mover that crushes the cat (and cancels its gadget) or holds a container toast frozen
// until it has gone, the three checks inside a wall, and the level bounds taken from a room.

#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platformer/CharacterHorizontalMovement.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterCrushDetection.h"
#include "game/characters/ZuriCharacterLevelBounds.h"
#include "game/characters/ZuriCharacterWallDeathDetection.h"
#include "game/gadgets/MovingMotion.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

// Counts the calls and still forwards each one to the base class, so the target reacts to a cancel
// just as it would without the counter.
class CancelCounter : public TriggerTarget {
public:
    int cancels = 0;
    void Cancel() override {
        ++cancels;
        TriggerTarget::Cancel();
    }
};

class DeathDetection : public engine::testing::LevelPlayTest {
protected:
    // The floor block is centred at y -0.5 and is 1 high, so its top face lies at y 0. Spawn
    // heights in the tests are therefore distances from the floor to the body's centre.
    void SetUp() override {
        LevelPlayTest::SetUp();
        MakeBlock("Floor", {0, -0.5f}, {80, 1});
    }
    // A moving platform whose motion record says it moves at `speed`.
    static MovingMotion* MakeMover(Vector2 center, Vector3 speed) {
        // The block is 0.5 high, so its underside is 0.25 below the centre passed in. Crush
        // distances have to be reckoned from that underside.
        GameObject* object =
            MakeBlock("Mover", center, {2, 0.5f}, PlatformerLayers::MovingPlatforms)->gameObject();
        auto* motion = object->AddComponent<MovingMotion>();
        SetMotion(*motion, speed);
        return motion;
    }
    // Speed, flag and direction are set together so that the record never contradicts itself. A
    // zero vector gives InMotion false, which is how a test stops a mover where it stands.
    static void SetMotion(MovingMotion& motion, Vector3 speed) {
        motion.CurrentSpeed = speed;
        motion.InMotion = speed.sqrMagnitude() > 0;
        motion.SetDirection(speed);
    }
};

TEST_F(DeathDetection, TheCatDiesOnceInADeadlyStrip) {
    MakeBlock("Spikes", {3, 0.25f}, {1, 0.5f}, PlatformerLayers::Deadly);
    PlayerZuri* cat = SpawnCat(Vector3(0, 0.45f, 0));
    StepFrames(2);
    cat->horizontalMovement()->SetHorizontalMove(1);
    ASSERT_TRUE(
        StepUntil([&] { return cat->ConditionState.CurrentState == CharacterConditions::Dead; }, 120));
    // Thirty more frames after the death give a second one time to show up; the counts of exactly
    // one below would then fail.
    StepFrames(30);
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 1);
    EXPECT_EQ(EventCount("GameEvent.MiniGameGameOver"), 1);
    EXPECT_EQ(SoundPosts("Play_sfx_die"), 1);
}

TEST_F(DeathDetection, AMoverDescendingOntoTheCatKillsItAndIsCancelled) {
    PlayerZuri* cat = SpawnCat(Vector3(0, 0.45f, 0));
    StepFrames(4);
    MovingMotion* mover = MakeMover({0, 3}, Vector3(0, -2, 0));
    // The counter sits on the same object as the motion record, so a cancel sent to the mover that
    // did the crushing reaches it.
    auto* target = mover->gameObject()->AddComponent<CancelCounter>();
    ASSERT_TRUE(
        StepUntil([&] { return cat->ConditionState.CurrentState == CharacterConditions::Dead; }, 120));
    // The cat's centre is at 0.45 and its half height is 0.45, so its top is at 0.9. With a reach
    // of 0.4 the mover's underside must be below 1.3, which puts its centre below 1.55.
    EXPECT_LT(mover->transform()->position().y - 0.25f, 0.9f + 0.4f) << "caught within the ray's reach";
    StepFrames(10);
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 1);
    EXPECT_EQ(target->cancels, 1);
}

TEST_F(DeathDetection, AMoverGoingAwayNeverCrushes) {
    PlayerZuri* cat = SpawnCat(Vector3(0, 0.45f, 0));
    StepFrames(4);
    // The underside starts at 1.2 - 0.25 = 0.95, only 0.05 above the cat's top and well inside the
    // 0.4 reach. Distance alone would allow a crush here, so the upward speed is what has to
    // prevent it.
    MakeMover({0, 1.2f}, Vector3(0, 2, 0));
    StepFrames(30);
    EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Normal);
}

TEST_F(DeathDetection, AContainerToastIsHeldFrozenUntilTheMoverHasGone) {
    PlayerToast* toast = SpawnToast(Vector3(0, 0.3f, 0));
    toast->SetVisible(true);
    // Being out of control is what makes this a container toast: the same crush that kills a cat
    // must freeze it, disable its controller and send no KillPlayer event.
    toast->SetInControl(false);
    StepFrames(4);
    MovingMotion* mover = MakeMover({0, 2}, Vector3(0, -2, 0));
    auto* crush = toast->GetComponent<ZuriCharacterCrushDetection>();
    ASSERT_TRUE(StepUntil([&] { return crush->IsCrushed(); }, 120));
    const double frozenAt = Time::time();
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Frozen);
    EXPECT_FALSE(toast->controller()->enabled());
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
    // The mover presses on for a while, then goes back up.
    StepFrames(10);
    // Only the record is changed, on the same mover, so the hold has to end because this mover
    // goes away and not because it was destroyed.
    SetMotion(*mover, Vector3(0, 4, 0));
    ASSERT_TRUE(StepUntil([&] { return !crush->IsCrushed(); }, 200));
    // The hold lasts at least half a second even if the mover leaves sooner. The 1e-9 absorbs
    // rounding in the subtraction of the two times.
    EXPECT_GE(Time::time() - frozenAt, 0.5 - 1e-9);
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Normal);
    EXPECT_TRUE(toast->controller()->enabled());
    // Checked on the frame of recovery and again one frame later, so that coming back is neither
    // reported as a crush nor followed at once by a new one.
    EXPECT_FALSE(crush->CrushedThisFrame);
    StepFrames(1);
    EXPECT_FALSE(crush->CrushedThisFrame);
}

TEST_F(DeathDetection, ARecoveryWaitsForTheMoverToLeaveEvenAfterTheDelay) {
    PlayerToast* toast = SpawnToast(Vector3(0, 0.3f, 0));
    toast->SetVisible(true);
    toast->SetInControl(false);
    StepFrames(4);
    MovingMotion* mover = MakeMover({0, 2}, Vector3(0, -2, 0));
    auto* crush = toast->GetComponent<ZuriCharacterCrushDetection>();
    ASSERT_TRUE(StepUntil([&] { return crush->IsCrushed(); }, 120));
    StepFrames(12);
    // Zero speed leaves the mover standing on the toast. The second that follows is twice the
    // half-second hold, so the delay has run out and the overlap alone must keep the toast frozen.
    SetMotion(*mover, Vector3());
    StepSeconds(1);
    EXPECT_TRUE(crush->IsCrushed()) << "the mover still overlaps the toast";
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Frozen);
}

TEST_F(DeathDetection, ThreeChecksInsideAWallInARowKill) {
    // Each case: whether the body is inside the wall at checks 1, 2, ... and the check that kills.
    struct Case {
        std::vector<bool> inside;
        int deathAt;
    };
    // In the second case checks 1 and 2 count up to two, check 3 finds the body free and starts
    // the count over, and checks 4, 5 and 6 make three in a row, so death comes at 6.
    for (const Case& c : {Case{{true, true, true}, 3}, Case{{true, true, false, true, true, true}, 6}}) {
        SCOPED_TRACE(c.deathAt);
        GameObject* wall = MakeBlock("Wall", {20, 5}, {4, 4})->gameObject();
        PlayerZuri* cat = SpawnCat(Vector3(20, 5, 0));
        // Held in place, as a body wedged in geometry is.
        cat->SetControllerEnable(false);
        auto* wallDeath = cat->FindAbility<ZuriCharacterWallDeathDetection>();
        // Every case starts inside: the first check is the first positive one.
        ASSERT_TRUE(StepUntil([&] { return wallDeath->checkCounter() == 1; }, 60));
        int death = 0;
        for (size_t check = 1; check < c.inside.size(); ++check) {
            // The cat stays at the wall's centre throughout; switching the wall off and on is what
            // takes the body out of it and puts it back.
            wall->SetActive(c.inside[check]);
            // The first frame more than 0.4 s after the last check.
            StepFrames(26);
            // Only the first check that finds the cat dead is kept. The index counts from zero,
            // hence the added one: index 2 is check 3.
            if (!death && cat->ConditionState.CurrentState == CharacterConditions::Dead)
                death = int(check) + 1;
        }
        EXPECT_EQ(death, c.deathAt);
        // The fatal check is the last in both cases, so the zero read here is the count cleared by
        // the kill.
        EXPECT_EQ(wallDeath->checkCounter(), 0);
        // Both go immediately, because the next case puts a new wall and a new cat at the same
        // place.
        Object::DestroyImmediate(cat->gameObject());
        Object::DestroyImmediate(wall);
    }
}

TEST_F(DeathDetection, TheRoomGivesTheBoundsAndTooSmallARoomNone) {
    PlayerToast* toast = SpawnToast(Vector3(0, 0.3f, 0));
    toast->SetVisible(true);
    toast->SetInControl(true);
    GameObject* roomObject = GameObject::Create("Room");
    auto* room = roomObject->AddComponent<CameraBounds>();
    room->gridRect = GridRect({-5, 0}, {4, 9});
    ZuriCharacterLevelBounds* bounds = toast->characterLevelBounds();
    toast->SetLevelBounds(room);
    EXPECT_TRUE(toast->IsSameLevelBounds(room));
    // Held as a copy, so changing the room further down cannot alter the values being compared.
    const Bounds box = bounds->LevelBounds();
    EXPECT_EQ(box.extents.z, 5.0f);
    EXPECT_EQ(box.center, room->gridRect.GetWorldPos());
    // Extents are half sizes, so they are doubled before being compared with the room's full size.
    EXPECT_EQ(Vector2(box.extents.x * 2, box.extents.y * 2), room->gridRect.worldSize());
    // Both corners have x -5, which makes the room a single cell wide although it is still ten
    // cells high; one narrow side is enough to give zero extents.
    room->gridRect = GridRect({-5, 0}, {-5, 9});
    toast->SetLevelBounds(room);
    EXPECT_EQ(bounds->LevelBounds().extents, Vector3()) << "one cell wide: empty";
    toast->SetLevelBounds(nullptr);
    EXPECT_EQ(bounds->LevelBounds().extents, Vector3()) << "no room keeps the box";
}

TEST_F(DeathDetection, FallingOutOfTheRoomKillsThroughHealthWithoutKillPlayer) {
    PlayerToast* toast = SpawnToast(Vector3(0, 30, 0));
    toast->SetVisible(true);
    toast->SetInControl(true);
    GameObject* roomObject = GameObject::Create("Room");
    auto* room = roomObject->AddComponent<CameraBounds>();
    room->gridRect = GridRect({-10, 10}, {10, 40});
    toast->SetLevelBounds(room);
    const float bottom = toast->characterLevelBounds()->LevelBounds().min().y;
    // The floor's top is at y 0. The room's bottom must be above it, or the toast would land
    // before crossing the edge.
    ASSERT_GT(bottom, 0.0f);
    ASSERT_TRUE(
        StepUntil([&] { return toast->ConditionState.CurrentState == CharacterConditions::Dead; }, 400));
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
    toast->Respawn();
    toast->transform()->SetPosition(Vector3(0, 30, 0));
    // The same fall is repeated with only the bottom edge's behaviour changed, after reviving the
    // toast and lifting it back to its starting height.
    toast->characterLevelBounds()->Bottom = CharacterLevelBounds::BoundsBehavior::Constrain;
    StepFrames(200);
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Normal);
    // The toast's centre rests 0.3 above a surface, and 0.2 more is allowed for the gap over the
    // edge. The tolerance accepts heights from 0.1 below the edge to 1.1 above it.
    EXPECT_NEAR(toast->transform()->position().y, bottom + 0.3f + 0.2f, 0.6f) << "put back above the edge";
}

} // namespace
