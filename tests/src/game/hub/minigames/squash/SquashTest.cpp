// The squash ball on a court of blocks: the toast scores once per return to the cat, turns the ball
// and speeds it up; the cat is passed; only a contact whose normal reads as up (45 degrees included)
// ends the round; the ball leaves a wall it bounced off and never ends up in or beyond one. And the
// shipped court, committed in the stored format.

#include "src/game/hub/minigames/squash/SquashLevel.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/hub/minigames/squash/MgSquashBall.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::testing::MakeBlock;

namespace {

constexpr float kToastHalf = 0.3f;
constexpr float kCatHalf = 0.45f;

class SquashTest : public engine::testing::LevelPlayTest {
protected:
    // Floor top y = 0, ceiling bottom y = `ceiling`, walls inside x = ±10.
    void Court(float ceiling = 12) {
        MakeBlock("Floor", {0, -0.5f}, {40, 1});
        MakeBlock("Ceiling", {0, ceiling + 0.1f}, {40, 0.2f});
        MakeBlock("Left Wall", {-10.5f, 6}, {1, 30});
        MakeBlock("Right Wall", {10.5f, 6}, {1, 30});
        scores = GameObject::Create("Scores")->AddComponent<MiniGameScoreManager>();
        scores->miniGameKey = "Test";
    }
    MgSquashBall* Ball(Vector2 at, Vector2 way, float size = 1) {
        GameObject* object = GameObject::Create("Ball");
        object->transform()->SetPosition({at.x, at.y, 0});
        object->transform()->SetLocalScale({size, size, size});
        auto* ball = object->AddComponent<MgSquashBall>();
        ball->scoreManager = scores;
        StepFrames(1);
        ball->moveDirection = Vector3(way.x, way.y, 0).normalized();
        ball->isMoving = true;
        return ball;
    }
    static Vector2 At(const MgSquashBall* ball) {
        const Vector3 p = ball->transform()->position();
        return {p.x, p.y};
    }
    int Overs() const { return EventCount("GameEvent.MiniGameGameOver"); }

    MiniGameScoreManager* scores = nullptr;
};

TEST_F(SquashTest, TheToastScoresOncePerReturnAndSpeedsTheBallUp) {
    struct Case {
        int returns;
        int points;
    };
    // Straight down onto a toast on the floor: up to the ceiling and down again, each time.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{3, 4}}) {
        // A fresh engine per case.
        TearDown();
        SetUp();
        Court();
        SpawnToast({0, kToastHalf, 0});
        StepFrames(5);
        MgSquashBall* ball = Ball({0, 4}, {0, -1});
        int returns = 0;
        int lastScore = 0;
        for (int frame = 0; frame < 64 * 30 && ball->isMoving; ++frame) {
            StepFrames(1);
            if (scores->Score() != lastScore) {
                lastScore = scores->Score();
                EXPECT_FALSE(ball->checkPlayer);
                EXPECT_GT(ball->moveDirection.y, 0);
                // Placed two units from the contact on the toast's top, along the new way.
                EXPECT_NEAR(At(ball).y, 2 * kToastHalf + 2, 1e-3f);
                if (returns < c.returns) {
                    ++returns;
                    GameUtil::Dispatch(ball, GameEvent::PlayerAssemble);
                }
            }
        }
        EXPECT_FALSE(ball->isMoving);
        EXPECT_EQ(scores->Score(), c.points) << c.returns;
        EXPECT_FLOAT_EQ(ball->moveSpeed, 5 + 0.2f * static_cast<float>(c.points)) << c.returns;
        // Without a return the toast is passed and the floor ends the round.
        EXPECT_EQ(Overs(), 1);
        EXPECT_LT(At(ball).y, 1.0f);
    }
}

TEST_F(SquashTest, TheCatIsPassed) {
    Court();
    SpawnCat({0, kCatHalf, 0});
    StepFrames(5);
    MgSquashBall* ball = Ball({0, 4}, {0, -1});
    StepSeconds(1.5);
    EXPECT_EQ(scores->Score(), 0);
    EXPECT_FALSE(ball->isMoving);
    EXPECT_EQ(Overs(), 1);
    EXPECT_NEAR(At(ball).y, 0.5f, 0.1f);
}

TEST_F(SquashTest, OnlyAContactReadAsUpIsTheFloor) {
    struct Case {
        float degrees;
        bool floor;
    };
    for (const Case c : {Case{0, true}, Case{30, true}, Case{45, true}, Case{60, false}}) {
        TearDown();
        SetUp();
        // A slab whose top faces `degrees` off up, its centre at the origin, and no court.
        engine::phys2d::BoxCollider2D* slab = MakeBlock("Slab", {0, 0}, {6, 1});
        slab->transform()->SetRotation(engine::Quaternion::Euler(0, 0, c.degrees));
        MgSquashBall* ball = Ball({0, 4}, {0, -1});
        StepSeconds(1);
        EXPECT_EQ(Overs(), c.floor ? 1 : 0) << c.degrees;
        EXPECT_EQ(ball->isMoving, !c.floor) << c.degrees;
        if (!c.floor) {
            EXPECT_LT(ball->moveDirection.x, -0.5f) << c.degrees;
        }
    }
}

TEST_F(SquashTest, ABallLeavesTheWallItBouncedOff) {
    Court();
    MgSquashBall* ball = Ball({7, 6}, {1, 0});
    StepSeconds(1);
    EXPECT_LT(ball->moveDirection.x, 0);
    float last = At(ball).x;
    for (int frame = 0; frame < 64; ++frame) {
        StepFrames(1);
        EXPECT_LT(At(ball).x, last) << frame;
        last = At(ball).x;
    }
    EXPECT_LT(last, 10 - 0.5f - 4);
    EXPECT_EQ(Overs(), 0);
}

TEST_F(SquashTest, AToastHitUnderTheCeilingKeepsTheBallInTheCourt) {
    // The placement two units up would put the ball beyond a ceiling 1.4 above the toast.
    constexpr float kCeiling = 2 * kToastHalf + 1.4f;
    Court(kCeiling);
    SpawnToast({0, kToastHalf, 0});
    StepFrames(5);
    MgSquashBall* ball = Ball({-0.9f, 1.6f}, {1, -1}, 0.4f);
    bool scored = false;
    for (int frame = 0; frame < 64 * 20 && ball->isMoving; ++frame) {
        StepFrames(1);
        scored = scored || scores->Score() > 0;
        const Vector2 at = At(ball);
        ASSERT_LE(at.y, kCeiling - 0.2f + 1e-3f) << frame;
        ASSERT_GE(at.y, 0.2f - 1e-3f) << frame;
        ASSERT_LE(std::fabs(at.x), 10 - 0.2f + 1e-3f) << frame;
    }
    EXPECT_TRUE(scored);
    EXPECT_FALSE(ball->isMoving);
    EXPECT_EQ(Overs(), 1);
}

std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SquashLevel, TheShippedCourtIsCommittedInTheStoredFormat) {
    const std::filesystem::path file = std::filesystem::path(ZURI_SOURCE_DIR) / squash_level::kFile;
    const std::string bytes = squash_level::Build().WriteFile();
    if (const char* write = std::getenv("ZURI_WRITE_LEVELS"); write && std::string(write) == "1")
        std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(ReadFileText(file), bytes) << squash_level::kFile << " (ZURI_WRITE_LEVELS=1 writes it)";
}

} // namespace
