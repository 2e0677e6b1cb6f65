// The two scrolling flows on a small fixture (a layer, a start point, a stand-in player, the frame's
// score manager): the first point at the start point, four new obstacles and then the oldest moved
// ahead, one point a frame with the rest caught up, throws scoring only while the round runs, the
// backgrounds leapfrogging, the starting floor gone 0.3 s after the start, and the pool's trace.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/hub/minigames/scrolling/FlappyZuriPipe.h"
#include "game/hub/minigames/scrolling/MiniGameFlowFlappyZuri.h"
#include "game/hub/minigames/scrolling/MiniGameFlowWallKick.h"
#include "game/hub/minigames/scrolling/WallKickThreat.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Each test builds a flow with Make or Pipes, calls Start to begin the round, then places the
// player and steps frames, since a passed point is only counted when a frame runs. Tests that set
// the speed, the backgrounds or the floor do so between Make and Start.
class ScrollingFlowTest : public engine::testing::EngineTest {
protected:
    // The templates are registered first because Make loads them by path. The trace is opened
    // before a flow exists, so that the lines of the first obstacles are in it too.
    void SetUp() override {
        EngineTest::SetUp();
        FlappyZuriPipe::RegisterTemplate();
        WallKickThreat::RegisterTemplate();
        PlayTrace::OpenMemory();
    }
    // The trace is reached through static calls rather than owned by the fixture, so it is closed
    // here, before the engine is torn down.
    void TearDown() override {
        PlayTrace::Close();
        EngineTest::TearDown();
    }

    // A flow of the kind over a layer at the origin with its start point at `start`, gap `gap`.
    template <class Flow>
    Flow* Make(const char* key, const char* prefab, Vector3 start, float gap) {
        GameObject* object = GameObject::Create("Flow");
        // Kept inactive until every reference below is set, so that the flow does not wake up half
        // wired.
        object->SetActive(false);
        auto* flow = object->AddComponent<Flow>();
        auto* scores = GameObject::Create("Scores")->AddComponent<MiniGameScoreManager>();
        scores->miniGameKey = key;
        scores->scoreLabel = engine::testing::UiDriver::MakeCanvas()->AddComponent<ui::Text>();
        flow->scoreManager = scores;
        score = scores;
        flow->movingParent = GameObject::Create("Layer")->transform();
        // The start point is a child of the layer and moves with it. The layer is still at the
        // origin here, so the world position set next is also its place in the layer.
        GameObject* point = GameObject::Create("Start", flow->movingParent.Get());
        point->transform()->SetPosition(start);
        flow->startGeneratePoint = point->transform();
        player = GameObject::Create("Player")->transform();
        flow->playerTF = player;
        flow->obstaclePrefab = Template::Load(prefab);
        flow->generateGap = gap;
        object->SetActive(true);
        // Scene start: the first obstacles one frame in, the characters' step the next.
        StepFrames(3);
        return flow;
    }
    MiniGameFlowFlappyZuri* Pipes() {
        auto* flow = Make<MiniGameFlowFlappyZuri>("FlappyZuri", FlappyZuriPipe::kTemplatePath, {4, 0, 0}, 3);
        // Slow enough that a few frames of movement stay far below the 0.1 by which the tests
        // place the player before or past a point.
        flow->movingSpeed = 0.001f;
        return flow;
    }
    void Start() {
        GameUtil::Dispatch(nullptr, GameEvent::MiniGameStart);
        StepFrames(1);
    }
    // The player's place in the layer's space: the player moves instead of the nearly still layer.
    void PlaceInLayer(MiniGameScrollingFlow* flow, Vector3 local) {
        // Goes through the layer's transform as it is now, so any drift of the layer since the
        // start does not shift the place asked for.
        player->SetPosition(flow->movingParent.Get()->TransformPoint(local));
    }
    std::vector<std::string> Trace(const std::string& prefix) {
        std::vector<std::string> found;
        // Keeps the lines that hold the text anywhere, not just at their start, and cuts each one
        // after its first space, which drops the leading word.
        for (const std::string& line : PlayTrace::Lines())
            if (line.find(prefix) != std::string::npos)
                found.push_back(line.substr(line.find(' ') + 1));
        return found;
    }

    // Both pointers are set by Make and are null before it.
    MiniGameScoreManager* score = nullptr;
    Transform* player = nullptr;
};

TEST_F(ScrollingFlowTest, TheFirstPointComesAtTheStartPointThenOneEveryGap) {
    auto* flow = Pipes();
    ASSERT_EQ(flow->ObstacleCount(), MiniGameScrollingFlow::kInitCount);
    for (int i = 0; i < flow->ObstacleCount(); ++i)
        EXPECT_NEAR(flow->Obstacle(i)->transform()->position().x, 4 + 3 * i, 1e-4f) << i;
    // The start point is at 4 and the gap is 3, so points fall at 4, 7, 10 and so on. The places
    // used here lie 0.1 to either side of 4 and 7.
    PlaceInLayer(flow, {3.9f, 0, 0});
    StepFrames(3);
    EXPECT_EQ(score->Score(), 0) << "the round waits";
    Start();
    StepFrames(3);
    EXPECT_EQ(score->Score(), 0) << "not yet past the start point";
    PlaceInLayer(flow, {4.1f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(score->Score(), 1);
    PlaceInLayer(flow, {6.9f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(score->Score(), 1);
    PlaceInLayer(flow, {7.1f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(score->Score(), 2);
}

TEST_F(ScrollingFlowTest, FourPointsAddObstaclesUntilTenThenEachMovesTheOldestAheadWithANewHeight) {
    auto* flow = Pipes();
    Start();
    // Remembers the starting obstacles in order, to tell later which one was recycled and which
    // became the oldest.
    std::vector<Ref<GameObject>> made;
    for (int i = 0; i < flow->ObstacleCount(); ++i)
        made.emplace_back(flow->Obstacle(i));
    for (int point = 1; point <= 4; ++point) {
        // Places 4.1, 7.1, 10.1 and 13.1, each just past one more point, so each single frame
        // gives one point and one new obstacle.
        PlaceInLayer(flow, {4 + 3 * (point - 1) + 0.1f, 0, 0});
        StepFrames(1);
        EXPECT_EQ(score->Score(), point);
        EXPECT_EQ(flow->ObstacleCount(), MiniGameScrollingFlow::kInitCount + point);
    }
    GameObject* oldest = flow->Obstacle(0);
    ASSERT_EQ(oldest, made[0].Get());
    // Read before the fifth point, because recycling overwrites the value on the same object.
    const float height = oldest->GetComponent<FlappyZuriPipe>()->normalizePosY;
    PlaceInLayer(flow, {4 + 3 * 4 + 0.1f, 0, 0});
    StepFrames(1);
    EXPECT_EQ(score->Score(), 5);
    EXPECT_EQ(flow->ObstacleCount(), MiniGameScrollingFlow::kMaxCount) << "none is made past ten";
    EXPECT_EQ(flow->Obstacle(MiniGameScrollingFlow::kMaxCount - 1), oldest) << "the oldest went to the front";
    // Ten obstacles fill 4 to 31 in steps of 3, so the next free place is 34. It is checked in the
    // layer's space, where drift plays no part.
    EXPECT_NEAR(oldest->transform()->localPosition().x, 4 + 3 * 10, 1e-3f);
    EXPECT_NE(oldest->GetComponent<FlappyZuriPipe>()->normalizePosY, height) << "a recycled pipe draws again";
    EXPECT_EQ(flow->Obstacle(0), made[1].Get());
    // The pool's size is traced as it grows, never past ten.
    const std::vector<std::string> sizes = Trace("minigame \"FlappyZuri\" obstacles");
    ASSERT_FALSE(sizes.empty());
    EXPECT_NE(sizes.back().find("obstacles 10"), std::string::npos) << sizes.back();
    // One line for each obstacle made, the starting ones and the four added. Moving the oldest
    // ahead makes none and so adds no line.
    EXPECT_EQ(sizes.size(), 10u);
}

TEST_F(ScrollingFlowTest, AFrameFarAheadScoresOneAndTheNextFramesCatchUp) {
    auto* flow = Pipes();
    Start();
    // 13.1 lies past the points at 4, 7, 10 and 13 at once. The next is at 16, so the score has to
    // stop at four.
    PlaceInLayer(flow, {4 + 3 * 3 + 0.1f, 0, 0});
    StepFrames(1);
    EXPECT_EQ(score->Score(), 1);
    StepFrames(1);
    EXPECT_EQ(score->Score(), 2);
    StepFrames(1);
    EXPECT_EQ(score->Score(), 3);
    StepFrames(1);
    EXPECT_EQ(score->Score(), 4);
    StepFrames(5);
    EXPECT_EQ(score->Score(), 4) << "caught up";
    EXPECT_EQ(flow->ObstacleCount(), 10);
}

TEST_F(ScrollingFlowTest, ThrowsScoreOnlyWhileTheRoundRunsAndTheLayerStopsAtTheEnd) {
    auto* flow = Pipes();
    flow->movingSpeed = 2;
    GameUtil::Dispatch(nullptr, GameEvent::PlayerDisassemble);
    EXPECT_EQ(score->Score(), 0) << "before the start";
    Start();
    const float before = flow->movingParent.Get()->position().x;
    GameUtil::Dispatch(nullptr, GameEvent::PlayerDisassemble);
    EXPECT_EQ(score->Score(), 1) << "no pipe passed, still a point";
    StepFrames(32);
    // 32 frames of 1/64 s are half a second, which at speed 2 is one unit to the left.
    EXPECT_NEAR(flow->movingParent.Get()->position().x, before - 1, 0.05f) << "left at its speed";
    GameUtil::Dispatch(nullptr, GameEvent::MiniGameGameOver);
    // Read right after the event with no frame between, so even one more frame of movement would
    // show in the last check.
    const float stopped = flow->movingParent.Get()->position().x;
    GameUtil::Dispatch(nullptr, GameEvent::PlayerDisassemble);
    // Far past several points, which would score if the round were still running.
    PlaceInLayer(flow, {30, 0, 0});
    StepFrames(8);
    EXPECT_EQ(score->Score(), 1) << "after the end nothing scores";
    EXPECT_FLOAT_EQ(flow->movingParent.Get()->position().x, stopped);
}

TEST_F(ScrollingFlowTest, TheBackgroundsLeapfrog) {
    auto* flow = Pipes();
    Transform* layer = flow->movingParent.Get();
    // The pieces lie 10 apart. When the player passes the front one at 10, the back one goes to 10
    // + 10 = 20; passing 20 then sends the other to 30.
    for (auto [piece, x] : {std::pair{&flow->bg1, 0.0f}, {&flow->bg2, 10.0f}}) {
        GameObject* object = GameObject::Create("Background", layer);
        object->transform()->SetLocalPosition({x, 1, 5});
        *piece = object->transform();
    }
    Start();
    PlaceInLayer(flow, {9.9f, 0, 0});
    StepFrames(1);
    EXPECT_FLOAT_EQ(flow->bg1.Get()->localPosition().x, 0);
    PlaceInLayer(flow, {10.1f, 0, 0});
    StepFrames(1);
    EXPECT_FLOAT_EQ(flow->bg1.Get()->localPosition().x, 20) << "the back piece goes in front";
    EXPECT_FLOAT_EQ(flow->bg1.Get()->localPosition().y, 1);
    PlaceInLayer(flow, {20.1f, 0, 0});
    StepFrames(1);
    EXPECT_FLOAT_EQ(flow->bg2.Get()->localPosition().x, 30);
}

TEST_F(ScrollingFlowTest, WallKickRowsGoAboveRecycledOnesKeepShapeAndSpinAndTheFloorGoesAfterPointThree) {
    // The same pool turned upwards: rows start at height 6 and follow every 2 units, so points are
    // passed by climbing.
    auto* flow = Make<MiniGameFlowWallKick>("WallKick", WallKickThreat::kTemplatePath, {0, 6, 0}, 2);
    flow->threatMovingSpeed = 0.001f;
    for (int i = 0; i < flow->ObstacleCount(); ++i)
        EXPECT_NEAR(flow->Obstacle(i)->transform()->position().y, 6 + 2 * i, 1e-4f) << "above the start";
    GameObject* floor = GameObject::Create("Floor");
    flow->initPlatform = floor;
    Start();
    // Start has already run one frame, so this makes 19, just short of 19.2; the two after it make
    // 21.
    StepFrames(18);
    EXPECT_TRUE(floor->activeSelf()) << "0.3 s is 19.2 frames";
    StepFrames(2);
    EXPECT_FALSE(floor->activeSelf());

    // Heights 6.1, 8.1, 10.1 and 12.1 give four points and fill the pool to ten, so the next point
    // has to recycle.
    for (int point = 0; point < 4; ++point) {
        PlaceInLayer(flow, {0, 6 + 2 * point + 0.1f, 0});
        StepFrames(1);
    }
    ASSERT_EQ(flow->ObstacleCount(), 10);
    GameObject* oldest = flow->Obstacle(0);
    auto* row = oldest->GetComponent<WallKickThreat>();
    const int shape = row->shown();
    // A fresh draw could land on the same shape, so the shape alone would not prove that none was
    // made. The tween's value is kept as well, to show that the spin was not started anew.
    const int32_t spin = row->spinTween.unwrapValue();
    PlaceInLayer(flow, {0, 6 + 2 * 4 + 0.1f, 0});
    StepFrames(1);
    EXPECT_EQ(score->Score(), 5);
    EXPECT_EQ(flow->Obstacle(9), oldest);
    // Ten rows fill 6 to 24 in steps of 2, so the recycled one goes to 26.
    EXPECT_NEAR(oldest->transform()->localPosition().y, 6 + 2 * 10, 1e-3f);
    EXPECT_EQ(row->shown(), shape) << "a recycled row keeps its shape";
    EXPECT_EQ(row->spinTween.unwrapValue(), spin) << "and its spin";
    EXPECT_TRUE(row->spinTween.isTweening());
}

} // namespace
