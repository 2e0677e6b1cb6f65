/*
 * Checks how a pixel height is chosen from the screen size and what happens to it while the
 * picture blurs, the outline setting varies or the resolution changes. The tests call the control
 * directly, then read the result from the PixelCamera on the same object, from an outline or from
 * the log. A height set with SetPixelHeight is the one a blur returns to, so it is set before the
 * blur starts. Blurs and the delayed resolution change advance by stepping frames.
 */
#include "game/flow/level/PixelCameraControl.h"

#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "game/flow/level/VirtualHandheldScreen.h"
#include "game/services/GameSettings.h"
#include "support/EngineTest.h"

using engine::GameObject;

namespace {

class PixelCameraControlTest : public engine::testing::EngineTest {
protected:
    // The control is never handed its PixelCamera here, yet the blur test sees that camera's
    // height change, so both must sit on one object.
    PixelCameraControl* Make() {
        GameObject* object = GameObject::Create("Pixel Camera");
        object->AddComponent<PixelCamera>();
        auto* control = object->AddComponent<PixelCameraControl>();
        control->virtualHandheldScreen = object->AddComponent<VirtualHandheldScreen>();
        return control;
    }
};

TEST_F(PixelCameraControlTest, PixelHeightByScreenSize) {
    PixelCameraControl* control = Make();
    struct Case {
        int width, height, expected;
    };
    const Case cases[] = {
        {1920, 1080, 324},
        {2400, 1080, 324},
        {1920, 1200, 360},
        {2048, 1536, 438},
        {2732, 2048, 438},
        {2388, 1668, 402},
        {2560, 1080, 324},
        // Upright: the small screen's formula, ⌈438 / 0.3375⌉.
        {1080, 2400, 1298},
    };
    for (const Case& c : cases)
        EXPECT_EQ(control->PixelHeightFor(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST_F(PixelCameraControlTest, ClosestEntryTakesTheEarlierOnATieAndTheTableIsWhole) {
    EXPECT_EQ(PixelCameraControl::referencePixelHeightArray.size(), 33u);
    EXPECT_EQ(PixelCameraControl::FindClosestNumber(422), 424);
    // 431 lies 7 from both 424 and 438; the answer 438 shows that a tie does not go to the smaller
    // number.
    EXPECT_EQ(PixelCameraControl::FindClosestNumber(431), 438);
    EXPECT_EQ(PixelCameraControl::FindClosestNumber(1000), 456);
    EXPECT_EQ(PixelCameraControl::FindClosestNumber(0), 324);
}

TEST_F(PixelCameraControlTest, AScreenWithoutPixelsKeepsTheLastHeightWithOneWarning) {
    PixelCameraControl* control = Make();
    control->SetPixelHeight(360);
    EXPECT_EQ(control->PixelHeightFor(0, 0), 360);
    EXPECT_EQ(control->PixelHeightFor(1920, 0), 360);
    // Two calls, two warnings: each call warns once, and a zero height alone is enough.
    EXPECT_EQ(CountLogs("has no pixels", engine::LogLevel::Warning), 2);
}

TEST_F(PixelCameraControlTest, OutlinesFollowTheSettingAndKeepTheChosenHeight) {
    for (int setting : {1, 2, 0}) {
        GameSettings::instance()->Outline = setting;
        GameObject* holder = GameObject::Create("Outliner");
        auto* outline = holder->AddComponent<engine::Outline>();
        GameObject* object = GameObject::Create("Pixel Camera");
        // Switched off while it is put together, so outlinerGO is already set when the object
        // becomes active.
        object->SetActive(false);
        object->AddComponent<PixelCamera>();
        auto* control = object->AddComponent<PixelCameraControl>();
        control->outlinerGO = holder;
        object->SetActive(true);
        control->SetPixelHeight(402);
        EXPECT_EQ(outline->enabled(), setting == 1) << setting;
        EXPECT_EQ(outline->primarySizeReference, 402);
        control->BlurOut();
        StepFrames(5);
        EXPECT_EQ(outline->primarySizeReference, 402);
    }
}

TEST_F(PixelCameraControlTest, BlurGoesToTenAndBackAndAResolutionChangeWaitsRealTime) {
    PixelCameraControl* control = Make();
    auto* pixel = control->GetComponent<PixelCamera>();
    control->SetPixelHeight(324);
    control->BlurOut();
    StepSeconds(0.31);
    EXPECT_EQ(pixel->PixelHeight, 10);
    control->BlurIn();
    EXPECT_EQ(pixel->PixelHeight, 10);
    StepSeconds(0.31);
    EXPECT_EQ(pixel->PixelHeight, 324);
    engine::Time::SetTimeScale(0);
    control->OnGameResolutionChanged();
    StepSeconds(0.3);
    EXPECT_FALSE(HasLog("Resolution Changed apply"));
    StepSeconds(0.15);
    EXPECT_TRUE(HasLog("Resolution Changed apply"));
    // Failed EXPECTs do not end a test, so the global scale is put back either way.
    engine::Time::SetTimeScale(1);
}

} // namespace
