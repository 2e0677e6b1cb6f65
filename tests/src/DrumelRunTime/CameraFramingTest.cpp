/*
 * Checks the geometry of two camera helpers and of a thrown object against values worked out by
 * hand. The camera tests set one quantity, such as the field of view or the width, and read back
 * the one derived from it. The throw tests start a tween, step past its peak and its end, and
 * compare positions.
 */
#include "DrumelRunTime/AdaptOrthoSize.h"
#include "DrumelRunTime/DollyZoom.h"
#include "DrumelRunTime/ThrowMotion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "support/EngineTest.h"

#include <cmath>

using namespace engine;

namespace {

class CameraFramingTest : public engine::testing::EngineTest {
protected:
    EngineConfig MakeConfig() override {
        EngineConfig config = EngineTest::MakeConfig();
        // Fixes the aspect at 16:9, on which the orthographic sizes below depend.
        config.windowWidth = 1920;
        config.windowHeight = 1080;
        return config;
    }
};

// Half the width over the tangent of half the angle gives the distance: 2.5 / tan 30° = 4.330. The
// other way round, distance 10 gives 2 * atan(0.25) = 28.07°, and StoreWidth gets the 5 back from
// that pair.
TEST_F(CameraFramingTest, DollyZoomKeepsTheFramedWidth) {
    GameObject* rig = GameObject::Create("rig");
    rig->AddComponent<VirtualCamera>();
    auto* zoom = rig->AddComponent<DollyZoom>();
    zoom->width = 5;
    zoom->SetFieldOfView(60);
    EXPECT_NEAR(zoom->distance, 4.330f, 1e-3f);
    EXPECT_NEAR(rig->GetComponent<VirtualCamera>()->body.cameraDistance, 4.330f, 1e-3f);
    zoom->SetDistance(10);
    EXPECT_NEAR(zoom->fieldOfView, 28.07f, 1e-2f);
    zoom->StoreWidth();
    EXPECT_NEAR(zoom->width, 5.0f, 1e-4f);
}

TEST_F(CameraFramingTest, OrthoSizeDividesTheAspectInFloat) {
    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>();
    GameObject* rig = GameObject::Create("rig");
    auto* virtualCamera = rig->AddComponent<VirtualCamera>();
    auto* adapt = rig->AddComponent<AdaptOrthoSize>();
    adapt->orthoWidth = 32;
    StepFrames(1);
    // Half of 32 / (16 / 9) is 9. Dividing 1920 by 1080 as integers would make the aspect 1 and
    // the size 16.
    EXPECT_NEAR(virtualCamera->lens.orthographicSize, 9.0f, 1e-4f);
    // A width of 0 means "not set": it is filled in from the current size, 9 * 2 * 16 / 9 = 32.
    adapt->orthoWidth = 0;
    adapt->EvaluateOrthoSize();
    EXPECT_NEAR(adapt->orthoWidth, 32.0f, 1e-3f);
}

class ThrowMotionTest : public engine::testing::EngineTest {
protected:
    ThrowMotion* Thrower(Vector3 offset) {
        GameObject* object = GameObject::Create("stone");
        object->transform()->SetPosition({1, 1, 0});
        auto* motion = object->AddComponent<ThrowMotion>();
        motion->offset = offset;
        return motion;
    }
};

// The throw rises 3 units in 0.3 s. Landing level takes as long again, 0.6 s. Landing 3 lower
// means falling 6, which takes sqrt(6 / 3) times 0.3 s. A target 4 higher lies above the peak,
// where the fall time would be the root of a negative number, so the duration stays 0.3 s and the
// result must not be NaN.
TEST_F(ThrowMotionTest, ArcPeaksAtTheHeightAndLandsAtTheOffset) {
    struct Case {
        Vector3 offset;
        double duration;
    };
    for (const Case test :
         {Case{{2, 0, 0}, 0.6}, Case{{2, -3, 0}, 0.3 + 0.3 * std::sqrt(2.0)}, Case{{2, 4, 0}, 0.3}}) {
        SCOPED_TRACE(test.offset.y);
        ThrowMotion* motion = Thrower(test.offset);
        Transform* at = motion->transform();
        motion->Play();
        ASSERT_TRUE(motion->mainTween.isTweening());
        EXPECT_NEAR(motion->mainTween.tween()->time(), test.duration, 1e-5);
        if (test.offset.y <= 0) {
            StepSeconds(0.3);
            EXPECT_NEAR(at->position().y, 4.0f, 0.01f);
        }
        StepSeconds(test.duration + 0.05);
        EXPECT_FALSE(motion->mainTween.isTweening());
        EXPECT_NEAR(at->position().x, 3.0f, 1e-4f);
        EXPECT_NEAR(at->position().y, 1.0f + test.offset.y, 1e-3f);
        EXPECT_FALSE(std::isnan(at->position().y));
        motion->gameObject()->transform()->SetPosition({1, 1, 0});
    }
}

// Without a rise time there is no arc to compute, so Play sets the end position at once, 1 + 2 =
// 3, and starts no tween.
TEST_F(ThrowMotionTest, NoTimeToHeightPlacesAtTheEndWithOneError) {
    ThrowMotion* motion = Thrower({2, 0, 0});
    motion->timeToHeight = 0;
    ExpectError("positive time to height");
    motion->Play();
    EXPECT_NEAR(motion->transform()->position().x, 3.0f, 1e-6f);
    EXPECT_FALSE(motion->mainTween.isTweening());
}

} // namespace
