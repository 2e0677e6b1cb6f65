// The ride's perspective picture, rasterised headless: the track under and behind the camera is cut at
// the near plane and still reaches the picture's bottom edge, nearer shapes cover farther ones, and a
// shape behind the camera draws nothing.

#include "game/hub/ride/course/RollerTrackRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Rectangle.h"
#include "engine/render/RenderSystem.h"
#include "engine/spline/Spline.h"
#include "support/EngineTest.h"

#include <map>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

class RollerTrackRendererTest : public engine::testing::EngineTest {
protected:
    static engine::Rectangle* Board(const char* name, Vector3 at, Color color) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        auto* board = object->AddComponent<engine::Rectangle>();
        board->width = 2;
        board->height = 2;
        board->color = color;
        return board;
    }
    static bool Near(engine::Color32 pixel, Color color) {
        const engine::Color32 want = color;
        return std::abs(pixel.r - want.r) < 8 && std::abs(pixel.g - want.g) < 8 &&
               std::abs(pixel.b - want.b) < 8;
    }
};

TEST_F(RollerTrackRendererTest, TheTrackReachesThePicturesEdgeAndNearerShapesCoverFartherOnes) {
    ASSERT_TRUE(engine::RenderSystem::Get().UseHeadless(320, 180));
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 2, 0});
    eye->transform()->SetRotation(engine::Quaternion::Euler(10, 0, 0));
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = false;
    camera->fieldOfView = 60;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();

    GameObject* path = GameObject::Create("Track");
    auto* spline = path->AddComponent<engine::Spline>();
    spline->SetPoints(std::vector<Vector3>{{0, 0, -20}, {0, 0, 200}});
    // The piece's place is its far end, so the piece running under the camera is drawn.
    auto* track = GameObject::Create("Track Piece")->AddComponent<RollerTrackRenderer>();
    track->spline = spline;
    track->width = 6;
    track->color = Color::red();
    track->railColor = Color::red();
    track->sortingOrder = -100;

    Board("Far", {0, 2, 40}, Color::green());
    Board("Near", {0, 2, 20}, Color::blue());
    // Behind the camera: culled whole.
    Board("Behind", {0, 2, -3}, Color(1, 0, 1, 1))->width = 50;

    std::map<int64_t, engine::RenderSystem::Picture> pictures;
    const int64_t frame = engine::Time::frameCount() + 2;
    ASSERT_TRUE(engine::RenderSystem::Get().RequestPicture(
        frame, [&](const engine::RenderSystem::Picture& picture) { pictures[picture.frame] = picture; }));
    StepFrames(3);
    ASSERT_EQ(pictures.count(frame), 1u);
    const auto& picture = pictures[frame];
    const auto at = [&](int x, int y) {
        return picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
    };
    // The bottom row beside the track's darker core is track; the far corners are sky.
    EXPECT_TRUE(Near(at(picture.width / 2 + picture.width / 6, picture.height - 1), Color::red()));
    EXPECT_TRUE(Near(at(0, 0), Color::black()));
    // Where both boards project, the nearer shows.
    const Vector3 centre = camera->WorldToScreenPoint({0, 2, 20});
    const int x = static_cast<int>(centre.x), y = picture.height - 1 - static_cast<int>(centre.y);
    EXPECT_TRUE(Near(at(x, y), Color::blue()));
    for (int column = 0; column < picture.width; ++column)
        EXPECT_FALSE(Near(at(column, picture.height / 4), Color(1, 0, 1, 1))) << column;
}

} // namespace
