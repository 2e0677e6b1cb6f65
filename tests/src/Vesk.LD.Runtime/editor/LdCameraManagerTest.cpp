// The editor camera: zoom by lerp clamped to its range, pan speed by zoom and frame time, whole-cell
// key steps, the framing point counted from the top, world points pinned under the pointer, the zoom
// about the screen centre and saved views restored bit for bit.

#include "src/Vesk.LD.Runtime/editor/EditorRig.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "engine/core/PlayTrace.h"
#include "engine/render/Outline.h"
#include "engine/render/VirtualCamera.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Each test starts from the rig's state: zoom lerp 0, so an orthographic size of 10, the agent at
// the origin and one frame already run. Setters change the view or the agent at once, but the main
// camera takes that over in a frame, so the tests step one before reading world points through it.
class LdCameraManagerTest : public editor_test::EditorRigTest {};

TEST_F(LdCameraManagerTest, TheEditorCameraIsLiveAndFollowsTheAgentWithoutDamping) {
    ASSERT_EQ(VirtualCamera::Live(), view->ldCam.Get());
    EXPECT_EQ(view->ldCam->follow.Get(), agent);
    EXPECT_EQ(view->ldCam->body.xDamping, 0.0f);
    EXPECT_EQ(view->mainCam.Get(), mainCamera);
    CameraManager::HardLookAt({7, -3, 0});
    StepFrames(1);
    EXPECT_FLOAT_EQ(mainCamera->transform()->position().x, 7.0f);
    EXPECT_FLOAT_EQ(mainCamera->transform()->position().y, -3.0f);
    EXPECT_FLOAT_EQ(mainCamera->orthographicSize, 10.0f);
}

TEST_F(LdCameraManagerTest, ZoomByLerpClampsAndTheResetReadsTheLerpBackFromTheSize) {
    // The size is 10 + 30 × lerp, so 0.25 gives 17.5. A lerp outside 0 to 1 is clamped as it is
    // stored, so 1.5 reads back as 1.
    struct Case {
        float lerp;
        float size;
        float stored;
    } cases[] = {{1.5f, 40, 1}, {-0.5f, 10, 0}, {0.5f, 25, 0.5f}, {0.25f, 17.5f, 0.25f}, {1, 40, 1}};
    for (const Case& c : cases) {
        view->SetZoomByLerp(c.lerp);
        EXPECT_FLOAT_EQ(view->GetLdCamOrthSize(), c.size) << c.lerp;
        EXPECT_FLOAT_EQ(view->zoomLerp, c.stored) << c.lerp;
    }
    view->SetZoomByLerp(0.2f);
    view->SetZoomByOffset(0.3f);
    EXPECT_FLOAT_EQ(view->zoomLerp, 0.5f);
    view->SetZoomByOffset(2);
    EXPECT_FLOAT_EQ(view->zoomLerp, 1);

    // A size set directly leaves the lerp alone until the reset reads it back.
    view->SetLdCamOrthSize(25);
    EXPECT_FLOAT_EQ(view->zoomLerp, 1);
    // The reset turns the size back into a lerp: (25 - 10) / 30 = 0.5. The size of 60 further down
    // would give 1.67 and is clamped to 1.
    view->ResetLdCamOffset();
    EXPECT_FLOAT_EQ(view->zoomLerp, 0.5f);
    view->SetLdCamOrthSize(60);
    view->ResetLdCamOffset();
    EXPECT_FLOAT_EQ(view->zoomLerp, 1);
}

TEST_F(LdCameraManagerTest, PanSpeedGrowsSixfoldFromZoomInToZoomOutAndKeysStepOneCell) {
    struct Case {
        float zoom;
        float horizontal;
        float vertical;
        Vector2Int keys;
        Vector2 moved;
    } cases[] = {
        {0, 0, 1, {0, 0}, {0, 0.3f}},       // 18 / 60 cells a frame
        {1, 0, 1, {0, 0}, {0, 1.8f}},       // six times that fully zoomed out
        {0.5f, 0, -1, {0, 0}, {0, -1.05f}}, // (0.5 × 5 + 1) × 0.3
        {0, 1, 0, {0, 0}, {0.3f, 0}},       // right on screen is +x
        {0, -1, 0, {0, 0}, {-0.3f, 0}},     //
        {1, 0, 0, {1, 0}, {1, 0}},          // a key moves one cell, zoom or not
        {0, 0, 0, {0, -1}, {0, -1}},        //
        {0, 1, 0, {0, 1}, {0.3f, 1}},       // both add up
        {0, 0, 0, {0, 0}, {0, 0}},          //
    };
    for (const Case& c : cases) {
        // Each row starts again at (2, 3), so one row's movement does not carry into the next. The
        // frame time is passed in, so the agent moves without a frame being run.
        CameraManager::HardLookAt({2, 3, 0});
        view->SetZoomByLerp(c.zoom);
        view->PanAndZoom(c.horizontal, c.vertical, 0, c.keys, 1.0f / 60.0f);
        EXPECT_NEAR(agent->position().x - 2, c.moved.x, 1e-5f) << c.zoom << " " << c.horizontal;
        EXPECT_NEAR(agent->position().y - 3, c.moved.y, 1e-5f) << c.zoom << " " << c.vertical;
    }
}

TEST_F(LdCameraManagerTest, TheFramingPointCountsFromTheTopAndPinsTheGrabbedPointUnderThePointer) {
    // Screen y counts from the bottom and the framing from the top, so a quarter of the height
    // gives 1 - 0.25 = 0.75.
    view->SetLdCamScreenOffsetBy({Width() / 4, Height() / 4, 0});
    EXPECT_FLOAT_EQ(view->FramingPoint().x, 0.25f);
    EXPECT_FLOAT_EQ(view->FramingPoint().y, 0.75f);
    view->ResetLdCamOffset();
    StepFrames(1);

    // Grab at one point, drag through others: the grabbed world point follows the pointer.
    const Vector2 grab{Width() * 0.3f, Height() * 0.6f};
    const Vector3 grabbed = WorldUnder(grab);
    // SetLdCamOffsetBy takes hold of the world point under the pointer, and the picture must not
    // jump when it does. SetLdCamScreenOffsetBy then moves the framing, which carries that point
    // along.
    view->SetLdCamOffsetBy({grab.x, grab.y, 0});
    StepFrames(1);
    EXPECT_NEAR(WorldUnder(grab).x, grabbed.x, 1e-3f);
    EXPECT_NEAR(WorldUnder(grab).y, grabbed.y, 1e-3f);
    const Vector2 path[] = {{Width() * 0.5f, Height() * 0.5f}, {Width() * 0.9f, Height() * 0.1f}, {10, 700}};
    for (Vector2 pointer : path) {
        view->SetLdCamScreenOffsetBy({pointer.x, pointer.y, 0});
        StepFrames(1);
        EXPECT_NEAR(WorldUnder(pointer).x, grabbed.x, 1e-3f) << pointer.x;
        EXPECT_NEAR(WorldUnder(pointer).y, grabbed.y, 1e-3f) << pointer.y;
    }
    // The agent never moved: the framing alone carried the view.
    EXPECT_EQ(agent->position(), Vector3::zero());
}

TEST_F(LdCameraManagerTest, ThroughThePixelCameraScreenPointsStillPinTheirWorldPoints) {
    // The main camera draws into the pixel camera's small texture, shown over the whole screen.
    GameObject* pixelObject = GameObject::Create("Pixel Camera");
    auto* screen = pixelObject->AddComponent<Camera>();
    screen->depth = 1;
    auto* pixel = pixelObject->AddComponent<PixelCamera>();
    pixel->sourceCamera = mainCamera;
    pixel->SetPixelRes(324);
    view->pixelCam = pixel;
    ASSERT_TRUE(mainCamera->targetTexture);
    // The texture has to be smaller than the screen, otherwise a mix-up of the two pixel sizes
    // would not show. From here on points are in screen pixels, taken from the pixel camera's own
    // Camera and not from Width() and Height().
    ASSERT_LT(mainCamera->pixelWidth(), screen->pixelWidth());
    StepFrames(1);
    const float width = float(screen->pixelWidth());
    const float height = float(screen->pixelHeight());

    view->SetLdCamScreenOffsetBy({width / 4, height / 4, 0});
    EXPECT_FLOAT_EQ(view->FramingPoint().x, 0.25f);
    EXPECT_FLOAT_EQ(view->FramingPoint().y, 0.75f);
    view->ResetLdCamOffset();
    StepFrames(1);
    const Vector3 grab{width * 0.3f, height * 0.6f, 0};
    const Vector3 grabbed = WorldGrid::ScreenPointToWorldPos(grab);
    // Unlike in the previous test, no frame runs between the grab and the drag, so the offsets
    // must work out before the main camera has caught up.
    view->SetLdCamOffsetBy(grab);
    const Vector3 pointer{width * 0.8f, height * 0.2f, 0};
    view->SetLdCamScreenOffsetBy(pointer);
    StepFrames(1);
    EXPECT_NEAR(WorldGrid::ScreenPointToWorldPos(pointer).x, grabbed.x, 1e-3f);
    EXPECT_NEAR(WorldGrid::ScreenPointToWorldPos(pointer).y, grabbed.y, 1e-3f);

    // The zoom keeps the screen's centre.
    const Vector3 mid{float(screen->pixelWidth() / 2), float(screen->pixelHeight() / 2), 0};
    const Vector3 centre = WorldGrid::ScreenPointToWorldPos(mid);
    // Half a second of full zoom takes the lerp from 0 to 0.5 and the size from 10 to 25.
    view->PanAndZoom(0, 0, 1, {0, 0}, 0.5f);
    StepFrames(1);
    EXPECT_NEAR(WorldGrid::ScreenPointToWorldPos(mid).x, centre.x, 1e-3f);
    EXPECT_NEAR(WorldGrid::ScreenPointToWorldPos(mid).y, centre.y, 1e-3f);
}

TEST_F(LdCameraManagerTest, TheZoomAxisZoomsAboutTheScreenCentre) {
    // A framing left off-centre by a drag is re-centred first, so the centre stays put.
    view->SetLdCamOffsetBy({Width() * 0.2f, Height() * 0.8f, 0});
    view->SetLdCamScreenOffsetBy({Width() * 0.7f, Height() * 0.4f, 0});
    StepFrames(1);
    const Vector3 centre = WorldGrid::ScreenMidPointToWorldPos();
    // An axis of 1 for 0.25 s adds 0.25 to the lerp, so the size is 10 + 0.25 × 30 = 17.5. The
    // view's values change at once, the main camera's size is read after the next frame.
    view->PanAndZoom(0, 0, 1, {0, 0}, 0.25f);
    EXPECT_FLOAT_EQ(view->zoomLerp, 0.25f);
    EXPECT_FLOAT_EQ(view->GetLdCamOrthSize(), 17.5f);
    EXPECT_FLOAT_EQ(view->FramingPoint().x, float(mainCamera->pixelWidth() / 2) / Width());
    StepFrames(1);
    EXPECT_FLOAT_EQ(mainCamera->orthographicSize, 17.5f);
    EXPECT_NEAR(WorldGrid::ScreenMidPointToWorldPos().x, centre.x, 1e-3f);
    EXPECT_NEAR(WorldGrid::ScreenMidPointToWorldPos().y, centre.y, 1e-3f);
    // A full axis sweeps the range in a second.
    view->PanAndZoom(0, 0, -1, {0, 0}, 1.0f);
    EXPECT_FLOAT_EQ(view->zoomLerp, 0);
}

TEST_F(LdCameraManagerTest, ASavedViewComesBackBitForBit) {
    // These inputs give values such as a size of about 21.1 that floats cannot hold exactly, so a
    // restore that recomputed them could differ in the last bits. The checks therefore compare
    // without a tolerance.
    view->SetZoomByLerp(0.37f);
    view->SetLdCamOffsetBy({Width() * 0.13f, Height() * 0.71f, 0});
    view->SetLdCamScreenOffsetBy({Width() * 0.33f, 17, 0});
    LdCameraParameter saved;
    // With a pointer the view is written to the caller's struct, without one to the view's own
    // camParams; both must hold the same values.
    view->SaveLastCamParmas(&saved);
    view->SaveLastCamParmas();
    EXPECT_EQ(saved, view->camParams);

    // The picture's framing in between.
    view->ResetLdCamOffset();
    view->SetLdCamOrthSize(12.5f);
    view->RestoreLastCamParmas(&saved);
    LdCameraParameter again;
    view->SaveLastCamParmas(&again);
    EXPECT_EQ(again.ScreenX, saved.ScreenX);
    EXPECT_EQ(again.ScreenY, saved.ScreenY);
    EXPECT_EQ(again.OrthSize, saved.OrthSize);
    EXPECT_EQ(again.TrackOffset.x, saved.TrackOffset.x);
    EXPECT_EQ(again.TrackOffset.y, saved.TrackOffset.y);
    EXPECT_EQ(again.TrackOffset.z, saved.TrackOffset.z);
    // Reads the framing from the virtual camera itself, so that the second restore, from
    // camParams, is checked against what the first one set there.
    const float bodyY = view->ldCam->body.screenY;

    view->ResetLdCamOffset();
    view->RestoreLastCamParmas();
    EXPECT_EQ(view->ldCam->body.screenY, bodyY);
    EXPECT_EQ(view->GetLdCamOrthSize(), saved.OrthSize);
}

TEST_F(LdCameraManagerTest, TheGameMirrorActsOnlyOnAChangeAndOutlinesFollowTheSwitch) {
    view->pixelCam = GameObject::Create("Pixel Camera")->AddComponent<PixelCamera>();
    GameStats::IsMirrorX = false;
    GameUtil::Dispatch(nullptr, GameEvent::SetGameMirror, true);
    EXPECT_TRUE(GameStats::IsMirrorX);
    EXPECT_TRUE(PixelCamera::isMirror);
    // Clears the pixel camera's flag behind the handler's back. If the handler acted on the
    // repeated value, the flag would be true again.
    PixelCamera::isMirror = false;
    GameUtil::Dispatch(nullptr, GameEvent::SetGameMirror, true);
    EXPECT_FALSE(PixelCamera::isMirror) << "the same value again changes nothing";
    GameUtil::Dispatch(nullptr, GameEvent::SetGameMirror, false);
    EXPECT_FALSE(GameStats::IsMirrorX);
    view->SetMirror(true);
    EXPECT_TRUE(PixelCamera::isMirror);
    view->SetMirror(false);

    auto* outline = mainCamera->gameObject()->AddComponent<Outline>();
    view->SetOutlineEnable(false);
    EXPECT_FALSE(outline->enabled());
    view->SetOutlineEnable(true);
    EXPECT_TRUE(outline->enabled());
}

// A line is written for the first view after opening, and afterwards when position or size differs
// from the last one written. The two frames after the key step therefore add one line, not two.
TEST_F(LdCameraManagerTest, TheTraceWritesTheViewWhenItChanged) {
    PlayTrace::OpenMemory();
    StepFrames(1);
    view->PanAndZoom(0, 0, 0, {1, 0}, 1.0f / 64);
    StepFrames(2);
    view->SetZoomByLerp(1);
    StepFrames(1);
    // A play-test's camera is the game's.
    GameLauncher::GameMode = GameMode::LdPlayLevel;
    CameraManager::HardLookAt({5, 5, 0});
    StepFrames(1);
    GameLauncher::GameMode = GameMode::LdEditLevel;
    // Back in edit mode the view equals the last one written, (1, 0) at size 40, so no fourth line
    // follows, and the move to (5, 5) during the play-test leaves no trace.
    CameraManager::HardLookAt({1, 0, 0});
    StepFrames(1);
    PlayTrace::Close();
    // Keeps the text after the marker, which is 15 characters long; whatever stands before it in
    // the line is dropped.
    std::vector<std::string> camera;
    for (const std::string& line : PlayTrace::Lines())
        if (line.find(" editor camera ") != std::string::npos)
            camera.push_back(line.substr(line.find(" editor camera ") + 15));
    const std::vector<std::string> expected{"(0.0000,0.0000) 10.0000", "(1.0000,0.0000) 10.0000",
                                            "(1.0000,0.0000) 40.0000"};
    EXPECT_EQ(camera, expected);
}

} // namespace
