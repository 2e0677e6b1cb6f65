/*
 * Checks short visual effects that run for a fixed time and must leave their object in a known
 * state: blinking by scale, activity or colour, a growing and shrinking disc, a shine and a
 * scrolling texture. Each test starts an effect, steps a chosen number of frames and samples the
 * visible result. A frame is 1/64 s, so the frame counts are picked to land just after or just
 * before a change.
 */
#include "DrumelRunTime/Blip.h"
#include "DrumelRunTime/ColorFlicker.h"
#include "DrumelRunTime/ModelFlicker.h"
#include "DrumelRunTime/MovingTexture.h"
#include "DrumelRunTime/ScaleFlicker.h"
#include "DrumelRunTime/ShinyShader.h"
#include "engine/render/Disc.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class FlickerTest : public engine::testing::EngineTest {
protected:
    ScaleFlicker* MakeFlicker() {
        GameObject* object = GameObject::Create("blinker");
        auto* flicker = object->AddComponent<ScaleFlicker>();
        flicker->mainRenderer = object->transform();
        flicker->callback = [this] { ++calls; };
        // Gives the flicker its first frame before a test blinks it, with the renderer and
        // callback already set.
        StepFrames(1);
        return flicker;
    }
    // The on/off state at 0, 0.1, 0.2, 0.3 and 0.35 s after the blink.
    std::vector<bool> Trace(ScaleFlicker* flicker) {
        std::vector<bool> states;
        // 0.1 s is 6.4 frames: sample just after each toggle.
        const int frames[] = {0, 7, 7, 6, 3};
        for (int step : frames) {
            StepFrames(step);
            states.push_back(flicker->stateOn);
        }
        return states;
    }
    int calls = 0;
};

TEST_F(FlickerTest, TogglesFourTimesEndsInItsStartingLookAndCallsBackAtTheEnd) {
    for (bool unscaled : {false, true}) {
        ScaleFlicker* flicker = MakeFlicker();
        // Cleared in each pass, since the counter is shared by both flickers.
        calls = 0;
        flicker->ignoreTimeScale = unscaled;
        // In the unscaled pass the game's time stands still, so the toggles can only come from
        // unscaled time.
        Time::SetTimeScale(unscaled ? 0.0f : 1.0f);
        flicker->Blink();
        EXPECT_EQ(flicker->transform()->localScale(), Vector3::one() * 1.2f);
        EXPECT_EQ(Trace(flicker), (std::vector<bool>{true, false, true, false, false})) << unscaled;
        EXPECT_EQ(calls, 1) << unscaled;
        EXPECT_EQ(flicker->transform()->localScale(), Vector3::one());
    }
}

TEST_F(FlickerTest, ABlinkDuringABlinkIsDroppedUnlessItResets) {
    ScaleFlicker* flicker = MakeFlicker();
    flicker->Blink();
    StepFrames(10); // 0.156 s: off
    // Without resetWhenStart a blink in progress wins: the state stays off and no callback is
    // made.
    flicker->Blink();
    EXPECT_FALSE(flicker->stateOn);
    EXPECT_EQ(calls, 0);
    flicker->resetWhenStart = true;
    // The running blink is ended first, which makes its callback, and the new one begins in the on
    // state.
    flicker->Blink();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(flicker->stateOn);
    StepFrames(20); // 0.31 s after the restart
    EXPECT_EQ(calls, 2);
    // Reset makes the callback even when no blink is running.
    flicker->Reset();
    EXPECT_EQ(calls, 3);
}

// The model starts hidden, so "on" means shown, and after the last toggle it must be hidden again
// as it was.
TEST_F(FlickerTest, ModelFlickerShowsAHiddenObjectInTheOnPhases) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* model = GameObject::Create("model");
    model->SetActive(false);
    auto* flicker = holder->AddComponent<ModelFlicker>();
    flicker->go = model;
    StepFrames(1);
    flicker->Blink();
    EXPECT_TRUE(model->activeSelf());
    StepFrames(7);
    EXPECT_FALSE(model->activeSelf());
    StepFrames(20);
    EXPECT_FALSE(model->activeSelf());
}

TEST_F(FlickerTest, ColorFlickerOfAlphaKeepsTheColourAndGivesTheMaterialBackWhenRemoved) {
    GameObject* object = GameObject::Create("tinted");
    auto* renderer = object->AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>();
    shared->SetColor(ColorFlicker::BASE, Color(0.2f, 0.4f, 0.6f, 1.0f));
    renderer->SetSharedMaterial(shared);
    auto* flicker = object->AddComponent<ColorFlicker>();
    flicker->mainRenderer = renderer;
    flicker->type = ColorFlickerType::Alpha;
    flicker->toAlpha = 0.25f;
    StepFrames(1);
    flicker->Blink();
    // Only alpha changes. The renderer works on a copy during the blink, so other users of the
    // shared material are not affected.
    EXPECT_EQ(renderer->sharedMaterial()->GetColor(ColorFlicker::BASE), Color(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_EQ(shared->GetColor(ColorFlicker::BASE), Color(0.2f, 0.4f, 0.6f, 1.0f));
    // Removed in the middle of the blink, when the copy is still in place and has to be swapped
    // back.
    DestroyImmediate(flicker);
    EXPECT_EQ(renderer->sharedMaterial(), shared);
}

using BlipTest = engine::testing::EngineTest;

TEST_F(BlipTest, HideCancelsThePendingExitAndABlipMarkedToGoIsDestroyedAfterItsExit) {
    GameObject* object = GameObject::Create("blip");
    auto* disc = object->AddComponent<Disc>();
    auto* blip = object->AddComponent<Blip>();
    blip->Play({1, 0, 0});
    StepSeconds(0.15);
    EXPECT_NEAR(disc->radius, 1.0f, 1e-5f);
    // Called while the exit is still pending. Half a second later the radius must still be 0, so
    // no leftover step has touched the disc.
    blip->Hide();
    StepSeconds(0.5);
    EXPECT_EQ(disc->radius, 0.0f);
    EXPECT_EQ(disc->thickness, 0.0f);

    blip->destroyOnComplete = true;
    Ref<GameObject> self(object);
    blip->Play();
    StepFrames(19); // 0.297 s: still staying
    blip->Play();   // a replay restarts the stay instead of being cut short
    // Now 38 frames, 0.594 s, have passed since the first Play, but only 0.297 s since the second,
    // so the disc is still at full size.
    StepFrames(19);
    EXPECT_NEAR(disc->radius, 1.0f, 1e-5f);
    // Enough for the rest of the stay and the exit. The Ref then reads as empty because the object
    // has been destroyed.
    StepSeconds(0.35);
    EXPECT_FALSE(self);
}

} // namespace

namespace {

using ShineTest = engine::testing::EngineTest;

// At a time scale of 2 the sweep takes 0.15 s, which lies between frame 9 (0.141 s) and frame 10
// (0.156 s). The object hides itself after its first frame and is active only while it shines.
TEST_F(ShineTest, ShineDurationsShrinkWithItsTimeScaleAndTheBandHidesAtTheEnd) {
    GameObject* object = GameObject::Create("shine");
    object->AddComponent<MeshRenderer>();
    auto* shine = object->AddComponent<ShinyShader>();
    shine->timeScale = 2.0f;
    StepFrames(1);
    EXPECT_FALSE(object->activeSelf());
    shine->Shine();
    EXPECT_TRUE(object->activeSelf());
    StepFrames(9); // 0.14 s of the 0.15 s sweep
    EXPECT_TRUE(object->activeSelf());
    StepFrames(1);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(shine->edgeStart(), 1.0f);
}

TEST_F(ShineTest, MovingTextureScrollsByPhysicsSteps) {
    GameObject* object = GameObject::Create("belt");
    auto* renderer = object->AddComponent<MeshRenderer>();
    auto* moving = object->AddComponent<MovingTexture>();
    moving->mainRenderer = renderer;
    moving->offset = {1, 0};
    StepSeconds(1.0);
    EXPECT_NEAR(renderer->sharedMaterial()->GetTextureOffset("_BaseMap").x, moving->matOffsetVec.x, 1e-6f);
    // The offset grows by whole physics steps, so after one second it may be slightly off 1.
    EXPECT_NEAR(moving->matOffsetVec.x, 1.0f, 0.05f);
}

} // namespace
