// The snake: steering against the last move, its cells and the tail cell, the collision test (a
// growing move keeps its tail), growth at the move after a toast, the round's last move, the spline
// and clip arithmetic, the segment count, the skin events it takes, and one mesh rebuild per frame.

#include "game/hub/minigames/snake/SnakeCat.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/events/BusObserver.h"
#include "engine/render/Material.h"
#include "engine/render/SplineMeshRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePositioner.h"
#include "game/characters/presentation/KittySkinChanger.h"
#include "game/hub/minigames/frame/MiniGameEvent.h"
#include "game/hub/minigames/snake/MiniGameFlowSnakeCat.h"
#include "support/EngineTest.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Cell = SnakeCat::Cell;

class SnakeCatTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        flow = engine::GameObject::Create("Snake Flow")->AddComponent<MiniGameFlowSnakeCat>();
        flow->gridSize = 4;
        flow->gridWidth = 2;
        engine::GameObject* body = engine::GameObject::Create("Snake");
        snake = body->AddComponent<SnakeCat>();
        snake->brain = flow;
        snake->gridSize = 4;
        snake->moveInterval = 0.5f;
        flow->snakeCat = snake;
        auto* spline =
            engine::GameObject::Create("Spline", body->transform())->AddComponent<engine::Spline>();
        snake->splineComputer = spline;
        engine::GameObject* meshObject = engine::GameObject::Create("Body", body->transform());
        mesh = meshObject->AddComponent<engine::SplineMesh>();
        mesh->spline = spline;
        mesh->sizeKey.size = 1.5f;
        renderer = meshObject->AddComponent<engine::SplineMeshRenderer>();
        renderer->mesh = mesh;
        snake->bodyMesh = mesh;
        snake->meshRenderer = renderer;
        for (auto [name, slot] :
             {std::pair{"Head", &snake->headPositioner}, {"Butt", &snake->buttPositioner}}) {
            auto* positioner =
                engine::GameObject::Create(name, body->transform())->AddComponent<engine::SplinePositioner>();
            positioner->spline = spline;
            *slot = positioner;
        }
        observer_ = engine::BusObserver::Add([this](engine::EventKey event, const engine::EventArgs&) {
            if (event == engine::EventKey(GameEvent::MiniGameGameOver))
                ++gameOvers;
            if (event == engine::EventKey(MiniGameEvent::SnakeCatStartMovement))
                ++moves;
        });
        // The flow makes the snake and places its toast as the scene starts; the cases then set
        // their own snake, with the toast out of its way.
        StepFrames(3);
        flow->toastCoordinates = {-9, -9};
    }
    void TearDown() override {
        engine::BusObserver::Remove(observer_);
        EngineTest::TearDown();
    }
    // Steps frames until the snake has moved `count` more times (each within a second).
    void Moves(int count) {
        const int target = moves + count;
        ASSERT_TRUE(StepUntil([&] { return moves >= target; }, 64 * count + 64));
    }

    MiniGameFlowSnakeCat* flow = nullptr;
    SnakeCat* snake = nullptr;
    engine::SplineMesh* mesh = nullptr;
    engine::SplineMeshRenderer* renderer = nullptr;
    int gameOvers = 0;
    int moves = 0;
    int observer_ = 0;
};

TEST_F(SnakeCatTest, TurnsAreTestedAgainstTheLastMoveAndTheFirstMatchWins) {
    struct Case {
        engine::Vector3 moving;
        std::vector<SnakeCat::Presses> presses;
        engine::Vector3 chosen;
    };
    const engine::Vector3 up = engine::Vector3::up(), left = engine::Vector3::left(),
                          right = engine::Vector3::right();
    const Case cases[] = {
        // The reverse of the move is refused.
        {right, {{false, false, true, false}}, right},
        // Up, then left within one interval: left still reverses the last move, right.
        {right, {{true, false, false, false}, {false, false, true, false}}, up},
        // Up and down in one frame: the first that fits wins.
        {left, {{true, true, false, false}}, up},
        {up, {{true, true, false, false}}, up},
        {up, {{false, true, true, false}}, left},
        // The last accepted press before a move wins.
        {up, {{false, false, true, false}, {false, false, false, true}}, right},
    };
    for (const Case& c : cases) {
        snake->moveDirection = c.moving;
        snake->inputDirection = c.moving;
        for (const SnakeCat::Presses& p : c.presses)
            snake->Steer(p);
        EXPECT_EQ(snake->inputDirection, c.chosen);
    }
}

TEST_F(SnakeCatTest, ItsCellsRunFromHeadToTheCellTheTailHasLeft) {
    snake->headStartPos = {3, 1};
    snake->buttStartPos = {0, 1};
    snake->Init();
    EXPECT_EQ(snake->snakeLength, 3);
    EXPECT_EQ(snake->coordinates, (std::vector<Cell>{{3, 1}, {2, 1}, {1, 1}, {0, 1}}));
    EXPECT_FLOAT_EQ(snake->tweenSnakeLength, 3);
    EXPECT_EQ(snake->tailDirection, engine::Vector2(-1, 0));
    // Stopped until the round starts.
    EXPECT_LE(snake->nextMoveTime, 0);
    // A column works the same way, head above.
    snake->headStartPos = {2, 3};
    snake->buttStartPos = {2, 1};
    snake->Init();
    EXPECT_EQ(snake->coordinates, (std::vector<Cell>{{2, 3}, {2, 2}, {2, 1}}));
}

TEST_F(SnakeCatTest, TheCollisionTestKeepsAGrowingTail) {
    // Head (1,1) with the body bent round: (1,1) (2,1) (2,2) (1,2) (0,2); (0,2) is the cell left.
    snake->coordinates = {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {0, 2}};
    struct Case {
        Cell next;
        bool growing;
        bool free;
    };
    const Case cases[] = {
        {{1, 0}, false, true},
        {{0, 1}, false, true},
        // The walls of the snake's own 4 × 4 grid.
        {{-1, 1}, false, false},
        {{4, 1}, false, false},
        {{1, -1}, false, false},
        {{1, 4}, false, false},
        // Into the body.
        {{2, 1}, false, false},
        {{2, 2}, false, false},
        // The tail's cell is free on a plain move and taken on a growing one; the cell left always free.
        {{1, 2}, false, true},
        {{1, 2}, true, false},
        {{0, 2}, false, true},
        {{0, 2}, true, true},
    };
    for (const Case& c : cases) {
        snake->addLength = c.growing;
        EXPECT_EQ(snake->CanMoveTo(c.next), c.free)
            << c.next.x << "," << c.next.y << " growing " << c.growing;
    }
}

TEST_F(SnakeCatTest, AToastGrowsTheBodyAtTheNextMoveAndTheWallEndsTheRound) {
    snake->headStartPos = {1, 0};
    snake->buttStartPos = {0, 0};
    snake->Init();
    snake->Begin();
    Moves(1);
    EXPECT_EQ(snake->coordinates, (std::vector<Cell>{{2, 0}, {1, 0}}));
    snake->AddLength();
    EXPECT_EQ(snake->coordinates.size(), 2u);
    Moves(1);
    EXPECT_EQ(snake->snakeLength, 2);
    EXPECT_EQ(snake->coordinates, (std::vector<Cell>{{3, 0}, {2, 0}, {1, 0}}));
    EXPECT_FALSE(snake->addLength);
    // The clip keeps the tail end during a growing slide.
    EXPECT_NEAR(renderer->clipTo, 2.0 / 4.0, 1e-9);
    // Next the wall of the 4 × 4 grid: the round ends and nothing moves.
    ASSERT_TRUE(StepUntil([&] { return gameOvers > 0; }, 64));
    EXPECT_EQ(gameOvers, 1);
    // The flow takes the end once: the last move puts the head into the wall.
    EXPECT_TRUE(flow->IsGameOver());
    EXPECT_EQ(snake->coordinates, (std::vector<Cell>{{4, 0}, {3, 0}, {2, 0}}));
    EXPECT_LE(snake->nextMoveTime, 0);
    const int movesAtEnd = moves;
    StepSeconds(2);
    EXPECT_EQ(moves, movesAtEnd);
}

TEST_F(SnakeCatTest, SplinePointsRunOneCellBeyondEachEnd) {
    const std::vector<Cell> cells{{2, 1}, {1, 1}, {1, 0}};
    const auto points = SnakeCat::SplinePointsFor(cells, 2);
    ASSERT_EQ(points.size(), 7u);
    const engine::Vector3 expected[] = {{6, 2, 0}, {4, 2, 0}, {3, 2, 0}, {2, 2, 0},
                                        {2, 1, 0}, {2, 0, 0}, {2, -2, 0}};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].position, expected[i]) << i;
        EXPECT_EQ(points[i].normal, engine::Vector3::forward());
        EXPECT_FLOAT_EQ(points[i].size, 1);
    }
}

TEST_F(SnakeCatTest, ClipFractionsAreOverTheLengthAndTwoCells) {
    struct Case {
        SnakeCat::MeshForm form;
        float offset;
        float length;
        double from;
        double to;
    };
    using F = SnakeCat::MeshForm;
    const Case cases[] = {
        {F::Move, 0, 3, 2.0 / 5, 4.0 / 5},    {F::Move, 1, 3, 1.0 / 5, 3.0 / 5},
        {F::Move, 0.5f, 4, 1.5 / 6, 4.5 / 6}, {F::Growth, 0, 4, 2.0 / 6, 4.0 / 6},
        {F::Growth, 1, 4, 1.0 / 6, 4.0 / 6},
    };
    for (const Case& c : cases) {
        const SnakeCat::Clip clip = SnakeCat::ClipFor(c.form, c.offset, c.length);
        EXPECT_NEAR(clip.from, c.from, 1e-9);
        EXPECT_NEAR(clip.to, c.to, 1e-9);
    }
}

TEST_F(SnakeCatTest, TheSegmentCountRoundsHalfToEven) {
    const std::pair<float, int> cases[] = {{6, 2}, {10, 2}, {14, 4}, {2, 0}, {4, 1}};
    for (auto [length, count] : cases)
        EXPECT_EQ(SnakeCat::SegmentCount(length, 4), count) << length;
    snake->meshSegmentLength = 1;
    snake->headStartPos = {3, 0};
    snake->Init();
    EXPECT_EQ(mesh->repeatCount, 3);
    EXPECT_EQ(mesh->textureScale, engine::Vector2(2, 1));
}

TEST_F(SnakeCatTest, OnlyTubeAndTubeHeadChangersTouchTheSkin) {
    auto body = std::make_shared<engine::Material>();
    body->SetColor("_Shadow", engine::Color::HSVToRGB(0.5f, 0.5f, 0.25f));
    renderer->SetSharedMaterial(body);
    auto* headRenderer = engine::GameObject::Create("Head Model")->AddComponent<engine::SplineMeshRenderer>();
    auto headMat = std::make_shared<engine::Material>();
    headRenderer->SetSharedMaterial(headMat);
    snake->headRenderers[0] = headRenderer;
    auto* changer = engine::GameObject::Create("Changer")->AddComponent<KittySkinChanger>();
    for (KittySkinType kind :
         {KittySkinType::Main, KittySkinType::TubeConnector, KittySkinType::TrailSprite}) {
        changer->skinType = kind;
        GameUtil::Dispatch(changer, GameEvent::PlayerSkinChangedEnd, changer);
    }
    EXPECT_EQ(snake->orgMeshMat, nullptr);
    EXPECT_EQ(snake->orgHeadMat, nullptr);
    changer->skinType = KittySkinType::TubeHead;
    GameUtil::Dispatch(changer, GameEvent::PlayerSkinChangedEnd, changer);
    EXPECT_EQ(snake->orgHeadMat, headMat);
    EXPECT_EQ(snake->orgMeshMat, nullptr);
    changer->skinType = KittySkinType::Tube;
    GameUtil::Dispatch(changer, GameEvent::PlayerSkinChangedEnd, changer);
    ASSERT_NE(snake->orgMeshMat, nullptr);
    float h = 0, s = 0, v = 0;
    engine::Color::RGBToHSV(snake->orgMeshMat->GetColor("_Shadow"), h, s, v);
    EXPECT_NEAR(v, 1, 1e-5f);
    EXPECT_NEAR(h, 0.5f, 1e-4f);
    EXPECT_NEAR(s, 0.5f, 1e-4f);

    // A blink shows the flash on the body and the head for 0.1 s, then the skin's own again.
    snake->flashMat = std::make_shared<engine::Material>();
    snake->BlinkSkin();
    EXPECT_EQ(renderer->sharedMaterial(), snake->flashMat);
    EXPECT_EQ(headRenderer->sharedMaterial(), snake->flashMat);
    StepSeconds(0.12);
    EXPECT_EQ(renderer->sharedMaterial(), snake->orgMeshMat);
    EXPECT_EQ(headRenderer->sharedMaterial(), headMat);
}

TEST_F(SnakeCatTest, TheBodyIsRebuiltOnceAFrameWithASlideAndASwallow) {
    snake->headStartPos = {2, 0};
    snake->buttStartPos = {0, 0};
    snake->Init();
    snake->inputDirection = engine::Vector3::up();
    snake->Begin();
    Moves(1);
    // The slide and the swallow run in the same frames.
    snake->PlaySwallow();
    int64_t last = mesh->rebuildCount();
    int rebuiltFrames = 0;
    for (int frame = 0; frame < 40; ++frame) {
        StepFrames(1);
        const int64_t rebuilds = mesh->rebuildCount() - last;
        EXPECT_LE(rebuilds, 1) << frame;
        rebuiltFrames += rebuilds > 0;
        last = mesh->rebuildCount();
    }
    EXPECT_GE(rebuiltFrames, 25);
    // After the swallow the bulge lies inside the drawn body.
    EXPECT_GE(mesh->sizeKey.start, renderer->clipFrom - 1e-9);
    EXPECT_LE(mesh->sizeKey.end, renderer->clipTo + 1e-9);
    // The head and tail models sit at the clip's ends.
    EXPECT_DOUBLE_EQ(snake->headPositioner->percent, renderer->clipFrom);
    EXPECT_DOUBLE_EQ(snake->buttPositioner->percent, renderer->clipTo);
}

TEST_F(SnakeCatTest, TheHeadOnTheToastSwallowsItAndPlacesTheNextOffTheSnake) {
    flow->toastPrefab =
        std::make_shared<engine::Template>(engine::Template{"Toast", [](engine::GameObject&) {}});
    flow->toastSpawnNode = engine::GameObject::Create("Grid")->transform();
    snake->headStartPos = {1, 1};
    snake->buttStartPos = {0, 1};
    snake->Init();
    flow->toastCoordinates = {2, 1};
    flow->currentToast = engine::Instantiate(*flow->toastPrefab, flow->toastSpawnNode.Get());
    const engine::Ref<engine::GameObject> eaten = flow->currentToast;
    int eats = 0;
    const int listener = engine::BusObserver::Add([&](engine::EventKey event, const engine::EventArgs&) {
        eats += event == engine::EventKey(MiniGameEvent::SnakeCatEatToast);
    });
    snake->Begin();
    Moves(1);
    engine::BusObserver::Remove(listener);
    EXPECT_EQ(eats, 1);
    EXPECT_TRUE(snake->addLength);
    EXPECT_EQ(snake->coordinates.size(), 2u);
    // The next toast lies on none of the snake's cells, the one its tail has left included.
    ASSERT_TRUE(flow->currentToast);
    EXPECT_NE(flow->currentToast.Get(), eaten.Get());
    for (const Cell& cell : snake->coordinates)
        EXPECT_NE(flow->toastCoordinates, cell);
    EXPECT_EQ(flow->currentToast->transform()->localPosition(), flow->C2V(flow->toastCoordinates));
    // The eaten one shrinks away within 0.3 s.
    StepSeconds(0.35);
    EXPECT_FALSE(eaten);
}

TEST_F(SnakeCatTest, AFullGridEndsTheRound) {
    flow->gridSize = 2;
    snake->coordinates = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_FALSE(flow->GetUnemptyCell().has_value());
    flow->SpawnToast();
    EXPECT_TRUE(HasLog(MiniGameFlowSnakeCat::kNoEmptyCell, engine::LogLevel::Warning));
    EXPECT_EQ(gameOvers, 1);
    // One free cell is the one drawn, never a cell of the snake (the trailing one included).
    snake->coordinates = {{0, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(flow->GetUnemptyCell(), (engine::Vector2Int{1, 0}));
}

} // namespace
