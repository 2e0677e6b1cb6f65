/*
 * Checks how a camera maps world points to screen pixels and back, which rays it casts, and which
 * camera counts as the main one. The conversion test runs a table through both directions, feeding
 * the computed screen point back in, so an error in either direction shows. The second test uses
 * one tagged camera, switched between projections and then disabled.
 */
#include "engine/render/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class CameraTest : public testing::EngineTest {};

struct ConversionCase {
    const char* name;
    bool orthographic;
    Rect rect;
    bool target;
    Vector3 world;
    // The z part is the distance in front of the camera, not a pixel: 0 - (-10) = 10 for all rows.
    Vector3 screen;
};

// The rows rely on the camera's default sizes. Orthographic half-height 5 gives 720 / 10 = 72
// pixels per unit, so y = 5 lands on 360 + 5 * 72 = 720. In perspective the half-height at depth
// 10 is 10 * tan 30° = 5.77.
TEST_F(CameraTest, WorldToScreenAndBackAcrossProjectionsViewportsAndTargets) {
    // Screen 1280x720 (the null back-end's size), camera at z = -10 looking along +z.
    const ConversionCase cases[] = {
        {"ortho centre", true, {0, 0, 1, 1}, false, {0, 0, 0}, {640, 360, 10}},
        {"ortho top edge is screen height", true, {0, 0, 1, 1}, false, {0, 5, 0}, {640, 720, 10}},
        {"ortho right edge", true, {0, 0, 1, 1}, false, {5 * 16 / 9.0f, 0, 0}, {1280, 360, 10}},
        {"ortho half viewport on the right", true, {0.5f, 0, 0.5f, 1}, false, {0, 0, 0}, {960, 360, 10}},
        {"ortho into a 320x180 target", true, {0, 0, 1, 1}, true, {0, 5, 0}, {160, 180, 10}},
        {"perspective centre", false, {0, 0, 1, 1}, false, {0, 0, 0}, {640, 360, 10}},
        {"perspective top edge", false, {0, 0, 1, 1}, false, {0, 10 * 0.57735027f, 0}, {640, 720, 10}},
        {"perspective lower-left quarter", false, {0, 0, 0.5f, 0.5f}, false, {0, 0, 0}, {320, 180, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* object = GameObject::Create("Camera");
        object->transform()->SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<Camera>();
        camera->orthographic = c.orthographic;
        camera->rect = c.rect;
        if (c.target)
            camera->targetTexture = std::make_shared<RenderTexture>(320, 180);
        Vector3 screen = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(screen.z, c.screen.z, 1e-4f);
        // The depth in screen.z has to go back in, since in perspective a pixel alone fits a whole
        // line of points.
        Vector3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
        EXPECT_NEAR(back.z, c.world.z, 1e-3f);
        DestroyImmediate(object);
    }
}

TEST_F(CameraTest, RaysAndMainCamera) {
    // Made first and left untagged, so main() must choose by tag and not by age.
    auto* plain = GameObject::Create("Plain")->AddComponent<Camera>();
    auto* object = GameObject::Create("Main");
    object->tag = "MainCamera";
    object->transform()->SetPosition({0, 0, -10});
    auto* camera = object->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    (void)plain;

    camera->orthographic = true;
    Ray ortho = camera->ScreenPointToRay({640, 720, 0});
    EXPECT_TRUE(ortho.direction == Vector3::forward());
    // Pixel row 720 is the top edge, 5 units above the camera's axis.
    EXPECT_NEAR(ortho.origin.y, 5.0f, 1e-4f);

    camera->orthographic = false;
    Ray persp = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_TRUE(persp.direction == Vector3::forward());
    Ray corner = camera->ViewportPointToRay({1, 1, 0});
    EXPECT_GT(corner.direction.x, 0);
    EXPECT_GT(corner.direction.y, 0);

    // The untagged camera is still enabled but does not take over.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
} // namespace engine
