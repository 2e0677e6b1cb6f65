/*
 * Feeds scripted pad and keyboard input to the input manager frame by frame and checks what it
 * reports. Input becomes visible only after a frame step, so each check follows one.
 */
#include "game/services/LdInputManager.h"
#include "engine/input/ScriptedInputBackend.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::input;

namespace {

class LdInputManagerTest : public engine::testing::EngineTest {};

// A value up to and including 0.2 passes through unchanged; beyond that only the sign counts, so
// 0.25 gives 1 and -0.9 gives -1.
TEST_F(LdInputManagerTest, PullAxisSnapsAboveTheThreshold) {
    LdInputManager* manager = GameObject::Create("Ld")->AddComponent<LdInputManager>();
    ScriptedInputBackend script;
    script.AddPad(1, 1, "Pad", 2);
    StepFrames(1);
    Controller& pad = *InputMapping::Get().GetJoystick(1);
    AxisCalibration none = pad.GetCalibration(0);
    // With a dead zone, the pad itself could swallow small values such as 0.15 before the manager
    // sees them.
    none.deadZone = 0;
    pad.SetCalibration(0, none);
    struct Case {
        float raw;
        float expected;
    } cases[] = {{0.15f, 0.15f}, {0.2f, 0.2f}, {0.25f, 1}, {-0.9f, -1}, {0, 0}};
    for (const Case& c : cases) {
        pad.SetAxis(0, c.raw);
        StepFrames(1);
        manager->PullAxis();
        EXPECT_FLOAT_EQ(manager->HorizontalAxis(), c.expected) << c.raw;
    }
}

TEST_F(LdInputManagerTest, NumberInputTakesTheLowestDigitAndEditMapsSwitch) {
    LdInputManager* manager = GameObject::Create("Ld")->AddComponent<LdInputManager>();
    ScriptedInputBackend script;
    script.Key(2, "3", true);
    script.Key(2, "7", true);
    StepFrames(2);
    EXPECT_EQ(manager->GetNumInput(), 3);
    StepFrames(1);
    // The digit counts only in the frame of the press; afterwards -1 means none.
    EXPECT_EQ(manager->GetNumInput(), -1);
    manager->SetEnable(false);
    script.Key(4, "Delete", true);
    StepFrames(1);
    EXPECT_FALSE(manager->DeleteButtonDown());
    manager->SetEnable(true);
    // No new press is scripted: the key still held from before counts as pressed once the manager
    // is enabled again.
    StepFrames(1);
    EXPECT_TRUE(manager->DeleteButtonDown());
}

} // namespace
