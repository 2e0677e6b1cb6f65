/*
 * Tests the grid's geometry, the tracking of the cursor, the level bounds and the drawn grid. Much
 * of the state, such as the cell size and the cursor's cell, is static and shared by all grids, so
 * tests set it before they use it. The cursor goes through a fixed sequence: set the mouse, step a
 * frame so that the input is polled, then update the grid by hand.
 */
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "Vesk.LD.Runtime/model/WorldGridRenderer.h"
#include "engine/physics3d/BoxCollider.h"
#include "support/EngineTest.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <limits>

using engine::Vector2Int;
using engine::Vector3;

class WorldGridTest : public engine::testing::EngineTest {};

TEST_F(WorldGridTest, CellConversionsRoundHalvesToEven) {
    struct Case {
        float cellSize;
        Vector3 world;
        Vector2Int cell;
    };
    // A position is divided by the cell size, lowered by a half and rounded, with ties going to
    // the even number. For size 1, 1.0 gives 0.5 and so 0, while both 2.0 and 3.0 give 2. For size
    // 2, 6.0 gives 3 - 0.5 = 2.5 and so 2. Points on a cell border can thus fall to either side.
    const Case cases[] = {
        {1, {0.2f, 0.9f, 0}, {0, 0}},   {1, {-0.2f, 0.1f, 0}, {-1, 0}},   {1, {1.0f, 0.0f, 5}, {0, 0}},
        {1, {2.0f, 3.0f, 0}, {2, 2}},   {1, {-1.0f, -2.0f, 0}, {-2, -2}}, {2, {3.0f, 3.0f, 0}, {1, 1}},
        {2, {-0.1f, 6.0f, 0}, {-1, 2}},
    };
    for (const Case& c : cases) {
        WorldGrid::CellSize = c.cellSize;
        EXPECT_EQ(WorldGrid::GetGridPosByWorldPos(c.world), c.cell) << c.world.x << "," << c.world.y;
    }
    WorldGrid::CellSize = 1;
    // Cells map to their centres: 3 + 0.5 is 3.5 and -2 + 0.5 is -1.5. With a cell size of 2, cell
    // 1 gives 1.5 * 2 = 3.
    EXPECT_EQ(WorldGrid::GetWorldPosByGridPos({3, -2}), Vector3(3.5f, -1.5f, 0));
    WorldGrid::CellSize = 2;
    EXPECT_EQ(WorldGrid::GetWorldPosByGridPos({1, 1}), Vector3(3, 3, 0));
    // Vectors are differences, so no half cell is taken off: 3 / 2 = 1.5 rounds to 2, and -1 / 2 =
    // -0.5 rounds to 0.
    EXPECT_EQ(WorldGrid::GetGridVector({3, -1}), Vector2Int(2, 0));
    EXPECT_EQ(WorldGrid::GetWorldVector({3, -1}), engine::Vector2(6, -2));
    EXPECT_EQ(GridRect({0, 0}, {1, 2}).worldSize(), engine::Vector2(4, 6));
}

TEST_F(WorldGridTest, PlaneInsertion) {
    EXPECT_EQ(WorldGrid::GetGridPlaneInsertion(engine::Ray({1, 2, -10}, {0, 0, 1})), Vector3(1, 2, 0));
    // A ray that runs along the plane, points away from it or starts on it yields the zero vector,
    // the same value as a hit at the origin.
    EXPECT_EQ(WorldGrid::GetGridPlaneInsertion(engine::Ray({0, 0, -10}, {1, 0, 0})), Vector3::zero());
    EXPECT_EQ(WorldGrid::GetGridPlaneInsertion(engine::Ray({0, 0, -10}, {0, 0, -1})), Vector3::zero());
    EXPECT_EQ(WorldGrid::GetGridPlaneInsertion(engine::Ray({0, 0, 0}, {0, 0, 1})), Vector3::zero());
    // From height 4 the ray falls by 4 while moving 3 sideways, so it meets the plane at x = 3.
    const Vector3 slanted = WorldGrid::GetGridPlaneInsertion(engine::Ray({0, 0, 4}, {3, 0, -4}));
    EXPECT_NEAR(slanted.x, 3.0f, 1e-5f);
    EXPECT_NEAR(slanted.z, 0.0f, 1e-5f);
}

TEST_F(WorldGridTest, CursorThroughTheMainCamera) {
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    // The tag marks this camera as the main one, which the grid looks through.
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* world = engine::GameObject::Create("World Grid")->AddComponent<WorldGrid>();
    StepFrames(1);

    // Projecting a known world point to the screen and placing the mouse there makes the expected
    // cell independent of the window size. 2.3 lies in cell 2 and -1.2 in cell -2, whose centre is
    // (2.5, -1.5).
    const Vector3 target(2.3f, -1.2f, 0);
    const Vector3 screen = camera->WorldToScreenPoint(target);
    SetMouse({screen.x, screen.y});
    StepFrames(1); // the pointer is read at the frame's input poll
    world->ManualUpdate();
    EXPECT_EQ(WorldGrid::CurrentPos, Vector2Int(2, -2));
    EXPECT_EQ(WorldGrid::CursorWorldPos, Vector3(2.5f, -1.5f, 0));
    EXPECT_NEAR(WorldGrid::CursorWorldPosRaw.x, 2.3f, 1e-3f);
    EXPECT_TRUE(WorldGrid::CursorMoved);
    // The mouse has not moved since the last update, so the flag must drop.
    world->ManualUpdate();
    EXPECT_FALSE(WorldGrid::CursorMoved);
    WorldGrid::ResetCursorMoved();
    // The reset sets the last cell to the current one minus (1, 1), here (1, -3). The next update
    // then sees a difference and reports a move although the mouse is still.
    EXPECT_EQ(WorldGrid::LastCursorPos, Vector2Int(1, -3));
    world->ManualUpdate();
    EXPECT_TRUE(WorldGrid::CursorMoved);

    WorldGrid::UpdateScreenToWorldRatio();
    EXPECT_NEAR(WorldGrid::ScreenToWorldRatio, camera->WorldUnitsPerPixel(10), 1e-4f);
    const Vector3 middle = WorldGrid::ScreenMidPointToWorldPos();
    EXPECT_NEAR(middle.x, 0.0f, 0.05f);
}

TEST_F(WorldGridTest, ThroughThePixelCameraScreenPointsAreTheScreensPixels) {
    // The main camera draws into the pixel camera's small texture, which is shown over the screen.
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    cameraObject->transform()->SetPosition({3, 2, -10});
    auto* pixelObject = engine::GameObject::Create("Pixel Camera");
    auto* screen = pixelObject->AddComponent<engine::Camera>();
    screen->depth = 1;
    auto* pixel = pixelObject->AddComponent<PixelCamera>();
    pixel->sourceCamera = camera;
    pixel->SetPixelRes(324);
    ASSERT_TRUE(camera->targetTexture);
    // The texture must be narrower than the screen; at equal widths the two kinds of pixel could
    // not be told apart.
    ASSERT_LT(camera->pixelWidth(), screen->pixelWidth());
    auto* world = engine::GameObject::Create("World Grid")->AddComponent<WorldGrid>();
    StepFrames(1);

    EXPECT_EQ(WorldGrid::ScreenPixelSize(), Vector2Int(screen->pixelWidth(), screen->pixelHeight()));
    const Vector3 target(5.3f, 3.6f, 0);
    const Vector3 viewport = camera->WorldToViewportPoint(target);
    // The viewport position is a fraction of the view, so it is scaled by the size of the screen
    // and not by that of the main camera's texture.
    SetMouse({viewport.x * float(screen->pixelWidth()), viewport.y * float(screen->pixelHeight())});
    StepFrames(1);
    world->ManualUpdate();
    EXPECT_EQ(WorldGrid::CurrentPos, Vector2Int(5, 3));
    EXPECT_NEAR(WorldGrid::CursorWorldPosRaw.x, 5.3f, 1e-3f);
    EXPECT_NEAR(WorldGrid::CursorWorldPosRaw.y, 3.6f, 1e-3f);
    const Vector3 middle = WorldGrid::ScreenMidPointToWorldPos();
    EXPECT_NEAR(middle.x, 3.0f, 0.05f);
    EXPECT_NEAR(middle.y, 2.0f, 0.05f);
    WorldGrid::UpdateScreenToWorldRatio();
    // World units per texture pixel are scaled by texture width over screen width, since one
    // texture pixel covers several on the screen.
    EXPECT_NEAR(WorldGrid::ScreenToWorldRatio,
                camera->WorldUnitsPerPixel(10) * float(camera->pixelWidth()) / float(screen->pixelWidth()),
                1e-4f);
}

TEST_F(WorldGridTest, LevelBoundsAndTheirCollider) {
    auto* world = engine::GameObject::Create("World Grid")->AddComponent<WorldGrid>();
    world->transform()->SetPosition({0, 0, 7});
    world->UpdateLevelBounds(GridRect({0, 0}, {3, 1}));
    EXPECT_TRUE(world->boundsColliderEnabled);
    // The rect covers 4 by 2 cells, and the collider is 100 larger on both axes. Its centre is (2,
    // 1), and the grid object moves there but keeps its depth of 7.
    EXPECT_EQ(world->boundsColliderSize, Vector3(104, 102, 1));
    auto* box = world->GetComponent<engine::phys3d::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vector3(104, 102, 1));
    EXPECT_EQ(box->transform()->position(), Vector3(2, 1, world->transform()->position().z));
    EXPECT_EQ(world->transform()->position(), Vector3(2, 1, 7));
    // New bounds are merged with the old ones, so the result runs from (0, 0) to (10, 10).
    world->UpdateLevelBounds(GridRect({10, 10}, {10, 10}));
    EXPECT_TRUE(world->levelBounds.Equals(GridRect({0, 0}, {10, 10})));
    world->DisableLevelBounds();
    EXPECT_FALSE(world->boundsColliderEnabled);
    EXPECT_FALSE(box->enabled());
    // Without the reset the next rect would be merged with the earlier bounds instead of replacing
    // them.
    world->ResetLevelBounds();
    world->UpdateLevelBounds(GridRect({-2, -2}, {-2, -2}));
    EXPECT_TRUE(world->levelBounds.Equals(GridRect(-2, -2)));
}

TEST_F(WorldGridTest, ComponentSetsTheCellSize) {
    auto* object = engine::GameObject::Create("World Grid");
    // The object is inactive while the component is added, so the field can be set before the
    // component starts. Activation then copies it to the static cell size.
    object->SetActive(false);
    auto* world = object->AddComponent<WorldGrid>();
    world->_cellSize = 2;
    object->SetActive(true);
    EXPECT_EQ(WorldGrid::CellSize, 2.0f);
}

TEST_F(WorldGridTest, RendererTilesFollowsAndRestores) {
    auto material = std::make_shared<engine::Material>();
    // The scale to be restored at the end. The quad uses this material as shared, so the grid's
    // changes land on this very object.
    material->SetTextureScale(WorldGridRenderer::BASEMAP, {3, 3});
    auto* root = engine::GameObject::Create("Grid");
    root->SetActive(false);
    auto* quad = engine::GameObject::Create("Base Grid", root->transform())->AddComponent<WorldGridLines>();
    quad->SetSharedMaterial(material);
    auto* target = engine::GameObject::Create("Camera Target");
    target->transform()->SetPosition({2.5f, -3.5f, 0});
    auto* grid = root->AddComponent<WorldGridRenderer>();
    grid->baseGrid = quad;
    grid->followTarget = target->transform();
    root->transform()->SetPosition({0, 0, 4});
    root->SetActive(true);

    // The texture repeats once per two units: 40 by 20 gives 20 by 10, and the later 10 by 4 gives
    // 5 by 2.
    EXPECT_EQ(material->GetTextureScale(WorldGridRenderer::BASEMAP), engine::Vector2(20, 10));
    EXPECT_EQ(quad->transform()->localScale(), Vector3(40, 20, 1));
    StepFrames(1);
    // The grid follows the target in whole steps, from (2.5, -3.5) to (2, -4), so its lines do not
    // slide with the target. Its own depth of 4 stays.
    EXPECT_EQ(root->transform()->position(), Vector3(2, -4, 4));
    grid->SetGridSize({10, 4});
    EXPECT_EQ(material->GetTextureScale(WorldGridRenderer::BASEMAP), engine::Vector2(5, 2));
    // Destroyed at once and not at the end of the frame, so the restored scale can be checked on
    // the next line.
    engine::DestroyImmediate(root);
    EXPECT_EQ(material->GetTextureScale(WorldGridRenderer::BASEMAP), engine::Vector2(3, 3));
}
