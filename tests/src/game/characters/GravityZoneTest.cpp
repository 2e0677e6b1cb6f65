// The game's gravity zones on the shipped cat and toast, against real colliders: the flip state and
// its readers' values, the zone sounds, the model mirrored at each transition, the force kept across
// the turn, a toast kept out of zones while not in control or hidden, and zones entered by code.

#include "engine/platformer/GravityZone.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platformer/CharacterHorizontalMovement.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <cmath>

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

constexpr const char* kZoneSound = "Play_sfx_gravity_zone_enter";

// A trigger on the test-block layer whose gravity points along −up of its transform.
GravityZone* MakeZone(Vector2 center, Vector2 size, float angle) {
    phys2d::BoxCollider2D* box = MakeBlock("Zone", center, size, PlatformerLayers::TestBlock);
    // MakeBlock gives a box used elsewhere as a solid obstacle; as a trigger it can be entered
    // instead of stopping the body.
    box->SetIsTrigger(true);
    // At 180 degrees the transform's up points down, so the zone pulls towards the ceiling; at 0
    // it pulls down as usual.
    box->transform()->SetEulerAngles(Vector3(0, 0, angle));
    return box->gameObject()->AddComponent<GravityZone>();
}

class GravityZones : public engine::testing::LevelPlayTest {
protected:
    // The floor's top is at y 0 and the ceiling's underside at 6.5 - 0.5 = 6, which gives a body a
    // surface to stand on either way up.
    void SetUp() override {
        LevelPlayTest::SetUp();
        MakeBlock("Floor", {0, -0.5f}, {80, 1});
        MakeBlock("Ceiling", {0, 6.5f}, {80, 1});
    }
};

TEST_F(GravityZones, TheCatWalksIntoAnUpZoneAlongTheCeilingAndOutAgain) {
    // The zone covers x 4 to 12 and the whole height from floor to ceiling, so a cat walking right
    // from x 0 cannot pass over or under it.
    GravityZone* zone = MakeZone({8, 3}, {8, 6}, 180);
    PlayerZuri* cat = SpawnCat(Vector3(0, 0.45f, 0));
    ZuriCharacterGravity* gravity = cat->characterGravity();
    StepFrames(2);
    // The input is set once and never changed. Walking on to the right while upside down must come
    // from the movement itself, not from the test reversing the input.
    cat->horizontalMovement()->SetHorizontalMove(1);
    int mirrors = 0;
    bool facing = cat->IsFacingRight;
    bool flippedSeen = false;
    float lastX = cat->transform()->position().x;
    // Runs until a flip has been seen and undone again, with 240 passes as the limit. The forty
    // frames stepped inside the flip branch come on top of that limit.
    for (int frame = 0; frame < 240 && !(flippedSeen && !gravity->IsFlipped); ++frame) {
        StepFrames(1);
        const Vector3 p = cat->transform()->position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_GE(p.x, lastX - 1e-4f) << "world-right all along, frame " << frame;
        lastX = p.x;
        // Counted before the flip is examined, so a mirror made in the very frame of the flip is
        // already included when the count is expected to be 1.
        if (cat->IsFacingRight != facing) {
            ++mirrors;
            facing = cat->IsFacingRight;
        }
        if (gravity->IsFlipped && !flippedSeen) {
            flippedSeen = true;
            EXPECT_EQ(gravity->CurrentGravityZone.Get(), zone);
            EXPECT_EQ(gravity->Sign, -1.0f);
            EXPECT_EQ(gravity->CharacterUp, Vector3(0, -1, 0));
            EXPECT_EQ(SoundPosts(kZoneSound), 1);
            EXPECT_EQ(mirrors, 1);
            EXPECT_EQ(cat->CharacterModel->transform()->localEulerAngles().y, 180.0f) << "mirrored";
            StepFrames(40);
            EXPECT_TRUE(cat->controller()->State.IsGrounded()) << "on the ceiling";
            // The ceiling's underside at 6 less the cat's half height of 0.45 puts its centre at
            // 5.55.
            EXPECT_NEAR(cat->transform()->position().y, 6.0f - 0.45f, 1e-3f);
        }
    }
    ASSERT_TRUE(flippedSeen);
    EXPECT_FALSE(gravity->IsFlipped);
    EXPECT_EQ(gravity->Sign, 1.0f);
    // One mirror on entering and one on leaving, so the cat ends up facing as it began.
    EXPECT_EQ(mirrors, 2);
    EXPECT_EQ(SoundPosts(kZoneSound), 2) << "leaving plays the same sound";
    // The zone's right edge is at 8 + 4 = 12, so the cat must have left by the far side and not
    // dropped back out where it came in.
    EXPECT_GT(cat->transform()->position().x, 12.0f);
}

TEST_F(GravityZones, ManualSetToNoneOutsideAnyZoneStillTransitions) {
    PlayerZuri* cat = SpawnCat(Vector3(0, 3, 0));
    ZuriCharacterGravity* gravity = cat->characterGravity();
    StepFrames(3);
    // Copied before the transition, since the check below needs the force of the last frame as it
    // was before the turn.
    const Vector2 applied = cat->controller()->ForcesApplied;
    ASSERT_LT(applied.y, 0) << "falling";
    const bool facing = cat->IsFacingRight;
    // The cat is in no zone already, so nothing about its gravity changes. The call must still run
    // the whole transition: force reversed, model mirrored and sound played.
    gravity->ManualSetGravityZone(nullptr);
    EXPECT_EQ(cat->controller()->Speed(), -applied) << "last frame's force reversed";
    EXPECT_NE(cat->IsFacingRight, facing) << "the cat mirrors at every transition";
    EXPECT_FALSE(gravity->IsFlipped);
    EXPECT_EQ(SoundPosts(kZoneSound), 1);
}

TEST_F(GravityZones, TheFlipStateFollowsTheAngle) {
    PlayerZuri* cat = SpawnCat(Vector3(0, 3, 0));
    ZuriCharacterGravity* gravity = cat->characterGravity();
    StepFrames(2);
    // The state flips only beyond 90 degrees to either side: exactly 90 and -90 stay upright, 91
    // and -91 flip. Ending on 0 after 180 also shows the state going back.
    for (auto [angle, flipped] : {std::pair{90.0f, false}, std::pair{91.0f, true}, std::pair{-90.0f, false},
                                  std::pair{-91.0f, true}, std::pair{180.0f, true}, std::pair{0.0f, false}}) {
        // The zone is created without a block around the cat, so it is entered through the call
        // below and not by contact.
        GravityZone* zone = GameObject::Create("Zone")->AddComponent<GravityZone>();
        zone->transform()->SetEulerAngles(Vector3(0, 0, angle));
        gravity->ManualSetGravityZone(zone);
        EXPECT_EQ(gravity->IsFlipped, flipped) << angle;
        EXPECT_EQ(gravity->Sign, flipped ? -1.0f : 1.0f) << angle;
        Object::DestroyImmediate(zone->gameObject());
    }
}

TEST_F(GravityZones, ATurnWhileClimbingLeavesTheCatsModel) {
    PlayerZuri* cat = SpawnCat(Vector3(0, 3, 0));
    StepFrames(2);
    // Set by hand, with no wall present. The null transition mirrors a cat that is not climbing,
    // so an unchanged facing here comes from this flag.
    cat->ZuriState()->IsWallClimbing = true;
    const bool facing = cat->IsFacingRight;
    cat->characterGravity()->ManualSetGravityZone(nullptr);
    EXPECT_EQ(cat->IsFacingRight, facing);
}

TEST_F(GravityZones, AToastOutOfControlOrHiddenIgnoresZonesAndARidingToastStillTakesTheCats) {
    // Covers x -2 to 2, so the toast at x 0 stands inside it from the start and ignores it only
    // because it is out of control.
    MakeZone({0, 3}, {4, 6}, 180);
    PlayerToast* toast = SpawnToast(Vector3(0, 0.3f, 0));
    toast->SetVisible(true);
    toast->SetInControl(false);
    StepFrames(10);
    EXPECT_EQ(toast->characterGravity()->CurrentGravityZone.Get(), nullptr);
    EXPECT_FALSE(toast->characterGravity()->IsFlipped);
    EXPECT_EQ(SoundPosts(kZoneSound), 0);

    PlayerZuri* cat = SpawnCat(Vector3(20, 0.45f, 0));
    cat->playerToast = toast;
    // No frame is stepped between giving control and assembling, so the toast gets no update in
    // between as a separate body in control.
    toast->SetInControl(true);
    cat->InitAssembleState(1);
    // Placed over the cat at x 20, far from the first zone, so finding this zone on the toast
    // shows that it came from the cat.
    GravityZone* catZone = MakeZone({20, 3}, {4, 6}, 180);
    StepFrames(3);
    EXPECT_EQ(cat->characterGravity()->CurrentGravityZone.Get(), catZone);
    EXPECT_EQ(toast->characterGravity()->CurrentGravityZone.Get(), catZone) << "handed on while riding";
    EXPECT_EQ(SoundPosts(kZoneSound), 1) << "the riding toast's entry is silent";
}

TEST_F(GravityZones, AToastShownIntoAZoneEntersItSilently) {
    GravityZone* zone = MakeZone({10, 3}, {4, 6}, 180);
    PlayerToast* toast = SpawnToast(Vector3(0, 0.3f, 0));
    toast->SetVisible(true);
    toast->SetInControl(true);
    StepFrames(2);
    toast->ShowUpPos(Vector3(10, 1, 0));
    // Called directly with the new position and without stepping a frame, so the zone must be
    // found and entered within the call itself.
    EXPECT_TRUE(toast->CheckAndProcessInGZone(Vector3(10, 1, 0)));
    EXPECT_EQ(toast->characterGravity()->CurrentGravityZone.Get(), zone);
    EXPECT_TRUE(toast->characterGravity()->IsFlipped);
    EXPECT_EQ(SoundPosts(kZoneSound), 0);
    // The silence belongs to the frame in which the toast was shown. Without this step the exit
    // would fall in that same frame.
    StepFrames(1);
    toast->characterGravity()->ManualSetGravityZone(nullptr);
    EXPECT_EQ(SoundPosts(kZoneSound), 1) << "leaving in a later frame sounds";
}

TEST_F(GravityZones, AStuckToastBesideAWallTurnsAndIsPushedAway) {
    // The wall's left face is at 0.8 - 0.5 = 0.3, just to the right of the toast's centre at x 0.
    MakeBlock("Wall", {0.8f, 3}, {1, 8});
    PlayerToast* toast = SpawnToast(Vector3(0, 0.3f, 0));
    toast->SetVisible(true);
    toast->SetInControl(true);
    StepFrames(4);
    // The hanging state is set by hand to stand for a stuck toast; the turn and the push are then
    // checked straight after the zone is set, with no frame in between.
    toast->MovementState.ChangeState(MovementStates::LedgeHanging);
    const bool facing = toast->IsFacingRight;
    GravityZone* zone = GameObject::Create("Zone")->AddComponent<GravityZone>();
    zone->transform()->SetEulerAngles(Vector3(0, 0, 180));
    toast->characterGravity()->ManualSetGravityZone(zone);
    EXPECT_NE(toast->IsFacingRight, facing);
    // Upside down, the wall on the world right lies on the toast's left.
    EXPECT_EQ(toast->controller()->Speed(), Vector2(15, 0));
}

} // namespace
