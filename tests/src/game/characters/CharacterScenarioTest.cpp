// Scripted play of the characters on levels built through the level model: input actions only (an
// input script), placement before the first frame, each scenario run twice with one trace, every
// position finite every frame.

#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platformer/GravityZone.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;
using namespace engine::platformer;
using engine::testing::PlatformerLayers;

namespace {

constexpr float kCatHalf = 0.45f;

bool Finite(const Component* component) {
    const Vector3 p = component->transform()->position();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

int Lines(const std::vector<std::string>& trace, const std::string& text) {
    return int(std::count_if(trace.begin(), trace.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

class WalkScenario : public engine::testing::LevelPlayTest {
protected:
    // Floor top at y = 0 and a wall whose face stands at x = 6, 6 units from the cat's right edge.
    void Level() {
        PlaceWall(GridRect({-10, -2}, {30, -1}));
        PlaceWall(GridRect({6, 0}, {7, 5}));
    }
    void Walk(bool assembled) {
        Level();
        PlayerZuri* cat = SpawnCat(Vector3(-kCatHalf, kCatHalf, 0));
        if (assembled) {
            PlayerToast* toast = SpawnToast(Vector3(-5, 0.3f, 0));
            cat->playerToast = toast;
            toast->SetInControl(true);
            cat->InitAssembleState(1);
        }
        TraceCat(cat);
        ASSERT_TRUE(Script("4 key down D\n"));
        const float walk = assembled ? 24.0f : 12.0f;
        int holding = 0;
        bool touched = false;
        for (int frame = 1; frame <= 160; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat)) << frame;
            EXPECT_NEAR(cat->transform()->position().y, kCatHalf, 1e-4f) << frame;
            if (Time::frameCount() >= 4)
                ++holding;
            BodyController* body = cat->controller();
            const float right = cat->transform()->position().x + kCatHalf;
            touched = touched || body->State.IsCollidingRight;
            if (touched) {
                EXPECT_TRUE(body->State.IsCollidingRight) << "pushing at frame " << frame;
                EXPECT_NEAR(right, 6.0f, 1e-3f) << "flush at frame " << frame;
            } else if (holding >= 10) {
                EXPECT_GE(body->Speed().x, walk * 0.95f) << "holding frame " << holding;
            }
        }
        EXPECT_TRUE(touched);
        EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Normal) << "no wall death";
    }
};

TEST_F(WalkScenario, TheSeparateCatWalksToTheWallAndStopsFlush) {
    const auto trace = RunTwice([&] { Walk(false); });
    EXPECT_EQ(Lines(trace, "GameEvent.KillPlayer"), 0);
    EXPECT_GT(Lines(trace, " pos cat "), 10) << "the cat's position on change";
    EXPECT_EQ(trace.back().substr(trace.back().find(' ')), " end");
}

TEST_F(WalkScenario, TheAssembledCatDoesTheSameAtItsOwnSpeed) {
    RunTwice([&] { Walk(true); });
}

class LandingScenario : public engine::testing::LevelPlayTest {
protected:
    // Dropped from 3 units; answers the landing frame's offset from the first falling frame and the
    // frame of the landing sound (or -1).
    void Drop(bool muted, int& landingOffset, int64_t& soundFrame, int64_t& landingFrame) {
        PlaceWall(GridRect({-10, -2}, {10, -1}));
        PlayerZuri* cat = SpawnCat(Vector3(0, 3 + kCatHalf, 0));
        if (muted)
            cat->ZuriState()->MuteSFXForAWhile(1);
        TraceCat(cat);
        int64_t firstFall = -1;
        int groundedFrames = 0;
        landingFrame = -1;
        for (int frame = 1; frame <= 96; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            if (firstFall < 0 && cat->transform()->position().y < 3 + kCatHalf)
                firstFall = Time::frameCount();
            if (cat->controller()->State.JustGotGrounded) {
                ++groundedFrames;
                if (landingFrame < 0)
                    landingFrame = Time::frameCount();
            }
        }
        EXPECT_EQ(groundedFrames, 1) << "JustGotGrounded holds for one frame";
        landingOffset = int(landingFrame - firstFall);
        soundFrame = -1;
        for (const audio::SoundEventRecord& record : audio::SoundEngine::Get().log())
            if (record.operation == "post" && record.name == "Play_sfx_kitty_land")
                soundFrame = record.frame;
    }
};

TEST_F(LandingScenario, TheCatLandsWhenTheFallPredictsAndSoundsInTheNextLatePass) {
    int offset = 0;
    int64_t sound = 0, landing = 0;
    const auto trace = RunTwice([&] { Drop(false, offset, sound, landing); });
    // 15 (k / 64)^2 first reaches 3 at k = 29: the 29th falling frame.
    int k = 1;
    while (15.0 * (k / 64.0) * (k / 64.0) < 3.0)
        ++k;
    EXPECT_EQ(offset, k - 1);
    EXPECT_EQ(sound, landing + 1);
    EXPECT_EQ(Lines(trace, "sound Play_sfx_kitty_land"), 1);
}

TEST_F(LandingScenario, AfterAMuteTheLandingIsSilent) {
    int offset = 0;
    int64_t sound = 0, landing = 0;
    const auto trace = RunTwice([&] { Drop(true, offset, sound, landing); });
    EXPECT_EQ(sound, -1);
    EXPECT_EQ(Lines(trace, "Play_sfx_kitty_land"), 0);
}

class GravityZoneScenario : public engine::testing::LevelPlayTest {};

TEST_F(GravityZoneScenario, TheCatWalksAlongTheCeilingOfAnUpZoneAndOut) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {40, -1}));
        PlaceWall(GridRect({-10, 6}, {40, 7}));
        // The zones are gadgets of their own; here a trigger of the kind they make.
        phys2d::BoxCollider2D* box =
            engine::testing::MakeBlock("Zone", {10, 3}, {8, 6}, PlatformerLayers::TestBlock);
        box->SetIsTrigger(true);
        box->transform()->SetEulerAngles(Vector3(0, 0, 180));
        box->gameObject()->AddComponent<GravityZone>();
        PlayerZuri* cat = SpawnCat(Vector3(0, kCatHalf, 0));
        TraceCat(cat);
        ASSERT_TRUE(Script("2 key down D\n"));
        ZuriCharacterGravity* gravity = cat->characterGravity();
        bool wasFlipped = false;
        int turns = 0;
        for (int frame = 0; frame < 200; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
            if (gravity->IsFlipped != wasFlipped) {
                ++turns;
                wasFlipped = gravity->IsFlipped;
                if (wasFlipped) {
                    EXPECT_EQ(gravity->Sign, -1.0f);
                    EXPECT_EQ(gravity->CharacterUp, Vector3(0, -1, 0));
                    EXPECT_NEAR(std::fabs(cat->transform()->eulerAngles().z), 180.0f, 1e-3f);
                }
            }
        }
        EXPECT_EQ(turns, 2);
        EXPECT_GT(cat->transform()->position().x, 14.0f) << "world-right all through";
    });
    EXPECT_EQ(Lines(trace, "sound Play_sfx_gravity_zone_enter"), 2);
}

class DeadlyScenario : public engine::testing::LevelPlayTest {};

TEST_F(DeadlyScenario, TheCatWalksIntoADeadlyStripAndDiesOnce) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {20, -1}));
        engine::testing::MakeBlock("Spikes", {4, 0.25f}, {1, 0.5f}, PlatformerLayers::Deadly);
        PlayerZuri* cat = SpawnCat(Vector3(0, kCatHalf, 0));
        TraceCat(cat);
        ASSERT_TRUE(Script("2 key down D\n"));
        for (int frame = 0; frame < 90; ++frame) {
            StepFrames(1);
            ASSERT_TRUE(Finite(cat));
        }
        EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Dead);
    });
    EXPECT_EQ(Lines(trace, "event GameEvent.KillPlayer"), 1);
    EXPECT_EQ(Lines(trace, "event GameEvent.MiniGameGameOver"), 1);
    EXPECT_EQ(Lines(trace, "sound Play_sfx_die"), 1);
}

} // namespace
