// The looks templates bind to the toast's moments and the butter ripple: the jump line's running
// dashes and direction, the thrown toast prop, the Toast Jump hint's delay and its end at the first
// press, and the ripple's punch and touch.

#include "game/gadgets/toasters/ToastHints.h"
#include "engine/core/Time.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Deformer.h"
#include "engine/render/Line.h"
#include "game/gadgets/surfaces/ButterBlockRipple.h"
#include "support/LevelPlay.h"

using namespace engine;

namespace {

// Drives the jump line, the thrown toast prop, the Toast Jump hint and the butter ripple as bare
// components on freshly created objects, with no level units. Each test wires the component's
// references by hand, calls its public method or scripts a key, then steps the clock and reads the
// result from the Line, Transform, active flag or RippleDeformer it acts on. The tests share
// nothing but the empty fixture. The time checks sample just before and just after the moment a
// change is due.
class ToastHints : public engine::testing::LevelPlayTest {};

TEST_F(ToastHints, TheJumpLinePointsTheWayWithRunningDashes) {
    GameObject* root = GameObject::Create("Jump Line");
    root->transform()->SetRotation(Quaternion::Euler(0, 0, 45));
    auto* line = root->AddComponent<Line>();
    line->dash.enabled = true;
    auto* jump = root->AddComponent<ToastJumpLine>();
    jump->jumpLine = line;
    StepSeconds(0.15);
    EXPECT_GT(line->dash.offset, 0.3f);
    EXPECT_LT(line->dash.offset, 0.7f);
    StepSeconds(0.3);
    // This sample comes 0.3 s after the first and must land in the same window, so the offset has
    // to wrap: one that kept growing at the same rate would read about three times as much.
    EXPECT_GT(line->dash.offset, 0.3f) << "it runs again and again";
    EXPECT_LT(line->dash.offset, 0.7f);

    jump->Hide();
    EXPECT_FALSE(root->activeSelf());
    jump->ShowLine({-1, 0, 0});
    EXPECT_TRUE(root->activeSelf());
    // The end is twice the given direction: (-1, 0, 0) gives (-2, 0, 0). The 45° set on the root
    // must be gone too, or the line would point elsewhere in the world.
    EXPECT_EQ(line->end, Vector3(-2, 0, 0));
    EXPECT_NEAR(root->transform()->eulerAngles().z, 0, 1e-3f) << "drawn in world axes";
}

TEST_F(ToastHints, TheToastPropFliesUpSpinningThreeTurns) {
    GameObject* root = GameObject::Create("Toast Prop");
    auto* body = root->AddComponent<phys3d::Rigidbody>();
    body->useGravity = false;
    GameObject* look = GameObject::Create("Look", root->transform());
    auto* prop = root->AddComponent<ToastProjectile>();
    prop->rigidbody = body;
    prop->rotationTF = look->transform();
    prop->launchVel = 12;
    prop->LaunchUp();
    EXPECT_EQ(body->velocity, Vector3(0, 12, 0)) << "a velocity change, whatever the mass";
    float turned = 0;
    float last = 0;
    for (int i = 0; i < 110; ++i) {
        StepFrames(1);
        const float z = look->transform()->localEulerAngles().z;
        // Euler angles wrap at 360, so each frame's step is folded into -180 to 180 before it is
        // summed. From 350 to 10: -340 + 540 = 200, less 180 is +20, not -340. This holds only
        // while the prop turns less than half a turn per frame.
        turned += std::fmod(z - last + 540.0f, 360.0f) - 180.0f;
        last = z;
    }
    EXPECT_NEAR(std::abs(turned), 3 * 360, 1) << "three turns in 1.6 s";
}

TEST_F(ToastHints, TheToastJumpHintComesAfterEightSecondsAndGoesForGoodAtAPress) {
    input();
    GameObject* hint = GameObject::Create("Hint");
    hint->SetActive(false);
    auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialToastJump>();
    tutorial->hintGO = hint;
    StepSeconds(7.9);
    EXPECT_FALSE(hint->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(hint->activeSelf());
    // The press lies two frames ahead and its release three, so the three frames stepped below
    // cover both.
    const int64_t press = Time::frameCount() + 2;
    ASSERT_TRUE(Script(fmt::format("{} key down K\n{} key up K\n", press, press + 1)));
    StepFrames(3);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(tutorial->enabled());

    // A press before the 8 s cancels the hint.
    GameObject* early = GameObject::Create("Early Hint");
    early->SetActive(false);
    auto* second = GameObject::Create("Tutorial 2")->AddComponent<TutorialToastJump>();
    second->hintGO = early;
    const int64_t soon = Time::frameCount() + 10;
    ASSERT_TRUE(Script(fmt::format("{} key down K\n{} key up K\n", soon, soon + 1)));
    StepSeconds(9);
    EXPECT_FALSE(early->activeSelf());
}

TEST_F(ToastHints, AButterPunchCalmsOverThreeSecondsAndATouchOnlyStirsTheSpeed) {
    GameObject* root = GameObject::Create("Butter Block");
    auto* deformer = root->AddComponent<RippleDeformer>();
    auto* ripple = root->AddComponent<ButterBlockRipple>();
    ripple->rippleDeformer = deformer;
    ripple->PunchRipple();
    EXPECT_FLOAT_EQ(deformer->Amplitude, 0.5f);
    EXPECT_FLOAT_EQ(deformer->Speed, 4);
    StepSeconds(1.5);
    EXPECT_LT(deformer->Amplitude, 0.5f);
    EXPECT_GT(deformer->Amplitude, 0.1f);
    // 3.1 s after the punch in all. The values must now equal the resting ones, so a decay that
    // merely creeps towards them would fail.
    StepSeconds(1.6);
    EXPECT_FLOAT_EQ(deformer->Amplitude, 0.1f);
    EXPECT_FLOAT_EQ(deformer->Speed, 0);
    EXPECT_FLOAT_EQ(deformer->Frequency, 1.2f);

    ripple->TouchRipple();
    EXPECT_FLOAT_EQ(deformer->Speed, 1);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(deformer->Speed, 0);
    EXPECT_FLOAT_EQ(deformer->Amplitude, 0.1f) << "a touch leaves the amplitude";
    EXPECT_FLOAT_EQ(deformer->Frequency, 1.2f);
}

} // namespace
