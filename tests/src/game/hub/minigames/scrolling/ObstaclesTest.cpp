// The two obstacle templates on their own: the pipe pair's height drawn from the run's generator
// within its range, and the wall-kick row that shows one shape at a time and spins that shape's saw
// two turns a second about the saw's own up axis, endlessly.

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/hub/minigames/scrolling/FlappyZuriPipe.h"
#include "game/hub/minigames/scrolling/WallKickThreat.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

class ObstaclesTest : public engine::testing::EngineTest {
protected:
    template <class T>
    T* Make(void (*registerTemplate)(), const char* path) {
        registerTemplate();
        GameObject* object = Instantiate(*Template::Load(path));
        object->SetActive(true);
        return object->GetComponent<T>();
    }
};

TEST_F(ObstaclesTest, APipePairDrawsItsHeightFromTheRunsGeneratorWithinItsRange) {
    auto* pipe = Make<FlappyZuriPipe>(&FlappyZuriPipe::RegisterTemplate, FlappyZuriPipe::kTemplatePath);
    ASSERT_TRUE(pipe);
    pipe->posYRange = {-2, 3};
    pipe->transform()->SetLocalPosition({7, 0, 0});
    Random::InitState(42);
    pipe->RandomPosY();
    const float first = pipe->normalizePosY;
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 1);
    EXPECT_NEAR(pipe->transform()->localPosition().y, -2 + 5 * first, 1e-5f);
    EXPECT_FLOAT_EQ(pipe->transform()->localPosition().x, 7) << "only the height moves";
    Random::InitState(42);
    pipe->RandomPosY();
    EXPECT_FLOAT_EQ(pipe->normalizePosY, first) << "the seed decides";

    pipe->normalizeHeight = 0.5f;
    pipe->heightRange = {2, 4};
    pipe->OnPipeHeightChanged();
    EXPECT_FLOAT_EQ(pipe->topPipe.Get()->localPosition().y, 3);
    for (Transform* part : {pipe->topPipe.Get(), pipe->bottomPipe.Get()})
        EXPECT_EQ(part->gameObject()->layer(), phys2d::PhysicsLayers::Deadly);
}

TEST_F(ObstaclesTest, ARowShowsOneShapeAndSpinsItsSawTwoTurnsASecondForEver) {
    auto* row = Make<WallKickThreat>(&WallKickThreat::RegisterTemplate, WallKickThreat::kTemplatePath);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->threats.size(), 3u);
    ASSERT_EQ(row->spinSaw.size(), 3u);
    EXPECT_EQ(row->shown(), -1);
    for (const auto& shape : row->threats)
        EXPECT_FALSE(shape.Get()->activeSelf()) << "nothing shows before the first draw";

    row->Random();
    const int shown = row->shown();
    ASSERT_GE(shown, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(row->threats[static_cast<size_t>(i)].Get()->activeSelf(), i == shown) << i;
    Transform* saw = row->spinSaw[static_cast<size_t>(shown)].Get();
    const Quaternion rest = saw->localRotation();
    const Vector3 axis = saw->up();
    // A quarter of a second is half a turn about the saw's own up axis, which stays where it was.
    StepFrames(16);
    EXPECT_NEAR(Quaternion::Angle(rest, saw->localRotation()), 180, 0.5f);
    EXPECT_NEAR(Vector3::Dot(saw->up(), axis), 1, 1e-4f);
    StepFrames(16);
    EXPECT_NEAR(Quaternion::Angle(rest, saw->localRotation()), 0, 0.5f) << "a whole turn in half a second";
    StepFrames(64 * 3 + 8);
    EXPECT_NEAR(Quaternion::Angle(rest, saw->localRotation()), 90, 0.5f) << "still spinning";

    // A new draw stops the old spin: only one saw turns.
    row->Random();
    if (row->shown() != shown) {
        Transform* old = saw;
        const Quaternion stopped = old->localRotation();
        StepFrames(5);
        EXPECT_NEAR(Quaternion::Angle(stopped, old->localRotation()), 0, 1e-3f);
    }
    EXPECT_TRUE(row->spinTween.isTweening());
}

TEST_F(ObstaclesTest, TheDrawnShapesFollowTheSeedAndCoverEveryShape) {
    auto* row = Make<WallKickThreat>(&WallKickThreat::RegisterTemplate, WallKickThreat::kTemplatePath);
    const auto draws = [row](uint64_t seed) {
        Random::InitState(seed);
        std::vector<int> shapes;
        for (int i = 0; i < 30; ++i) {
            row->Random();
            shapes.push_back(row->shown());
        }
        return shapes;
    };
    const std::vector<int> first = draws(7);
    EXPECT_EQ(draws(7), first);
    for (int shape = 0; shape < 3; ++shape)
        EXPECT_NE(std::find(first.begin(), first.end(), shape), first.end()) << shape;
}

} // namespace
