// The DualSense test screen over pads made in-process: the motors of every DualSense of the player,
// the trigger effect on the first pad only, the status line's three cases, and the effect report
// that reaches the pad.

#include "devtools/ControllerTest.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/input/InputMapping.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace {

using engine::input::Controller;
using engine::input::InputMapping;
using engine::input::JoystickInfo;
using engine::input::TriggerEffectState;
using engine::input::TriggerSide;

class ControllerTestTest : public engine::testing::EngineTest {
protected:
    // Plugs in a pad with two motors and a sink that records each effect report under the pad's
    // id, so a test can tell which pad was addressed. Pads that are not DualSense get the sink
    // too, which is what gives an empty `reports` its meaning for them.
    Controller& Pad(int id, const char* name, bool dualSense) {
        JoystickInfo info;
        info.id = id;
        info.name = name;
        info.supportsVibration = true;
        info.motors = 2;
        Controller& pad = InputMapping::Get().AddJoystick(info);
        pad.SetDualSense(dualSense);
        pad.SetEffectSink([this, id](const uint8_t* data, int size) {
            // The bytes are copied, so a report can still be read after the call that delivered
            // it.
            reports.push_back({id, std::vector<uint8_t>(data, data + size)});
        });
        return pad;
    }
    ControllerTest* Screen() { return engine::GameObject::Create("Test")->AddComponent<ControllerTest>(); }
    std::vector<std::pair<int, std::vector<uint8_t>>> reports;
};

TEST_F(ControllerTestTest, TwoDualSensePadsBothVibrateAndOnlyTheFirstTakesTheTriggerEffect) {
    Controller& first = Pad(0, "DualSense", true);
    Controller& second = Pad(1, "DualSense", true);
    Controller& other = Pad(2, "Xbox Pad", false);
    ControllerTest* test = Screen();

    test->SetVibration(0, 0.5f, 1);
    test->SetVibration(1, 1, 0.5f);
    // No frame has passed since the two calls, so the levels are read just as they were set.
    for (Controller* pad : {&first, &second}) {
        EXPECT_FLOAT_EQ(pad->GetVibration(0), 0.5f) << "the other motor keeps its level";
        EXPECT_FLOAT_EQ(pad->GetVibration(1), 1);
    }
    EXPECT_FLOAT_EQ(other.GetVibration(0), 0) << "only DualSense pads";

    EXPECT_EQ(ControllerTest::StatusText(), "Vibration Level: leftTrigger : Off, rightTrigger : Off");
    test->SetTriggerEffect();
    EXPECT_EQ(ControllerTest::StatusText(),
              "Vibration Level: leftTrigger : FeedbackIdle, rightTrigger : FeedbackIdle");
    EXPECT_EQ(second.GetTriggerEffectState(TriggerSide::Left), TriggerEffectState::Off);
    // One call sends two reports, in line with both triggers changing in the status line. Both
    // carry id 0, so the second DualSense received nothing.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, 0);
    EXPECT_EQ(reports[1].first, 0);

    test->StopAllVibration();
    EXPECT_FLOAT_EQ(first.GetVibration(0), 0);
    EXPECT_FLOAT_EQ(second.GetVibration(1), 0);
}

TEST_F(ControllerTestTest, TheLineFollowsThePadsAndARemovedPadLeavesNoExtension) {
    ControllerTest* test = Screen();
    EXPECT_EQ(ControllerTest::StatusText(), ControllerTest::kNoExtension) << "no pad";
    // With no pad connected both calls must simply return.
    test->SetVibration(0, 1, 1);
    test->SetTriggerEffect();

    Pad(3, "Xbox Pad", false);
    EXPECT_EQ(ControllerTest::StatusText(), "") << "a first pad that is not a DualSense draws nothing";
    test->SetTriggerEffect();
    EXPECT_TRUE(reports.empty());

    // Pad 3 has to go first, or the DualSense would not be the first pad.
    InputMapping::Get().RemoveJoystick(3);
    Controller& pad = Pad(4, "DualSense", true);
    test->SetVibration(0, 1, 2);
    InputMapping::Get().RemoveJoystick(4);
    // The frames run after the pad is gone, so a vibration still under way meets the missing pad
    // here.
    StepFrames(2);
    EXPECT_EQ(ControllerTest::StatusText(), ControllerTest::kNoExtension) << "removed while it vibrates";
    (void)pad;
}

TEST_F(ControllerTestTest, FeedbackReportsNameTheTriggerItsZonesAndStrength) {
    const std::vector<uint8_t> right = Controller::FeedbackReport(TriggerSide::Right, 6, 3);
    ASSERT_EQ(right.size(), size_t(Controller::kEffectReportSize));
    // Byte 0 selects the trigger, 0x04 for the right and 0x08 for the left. Byte 10 holds the
    // mode, 0x21 for feedback.
    EXPECT_EQ(right[0], 0x04);
    EXPECT_EQ(right[10], 0x21);
    // Zones 6 to 9 resist, each with strength 3 stored as 2.
    EXPECT_EQ(right[11] | (right[12] << 8), 0x3c0);
    // Each zone takes three bits, lowest zone first, in a little-endian word over bytes 13 to 16.
    // Zones 6 to 9 therefore fill bits 18 to 29. The last byte is widened before its shift so that
    // it cannot run into the sign bit of an int.
    const uint32_t forces = right[13] | (right[14] << 8) | (right[15] << 16) | (uint32_t(right[16]) << 24);
    for (int zone = 0; zone < 10; ++zone)
        EXPECT_EQ((forces >> (3 * zone)) & 7u, zone >= 6 ? 2u : 0u) << zone;
    const std::vector<uint8_t> left = Controller::FeedbackReport(TriggerSide::Left, 0, 0);
    EXPECT_EQ(left[0], 0x08);
    EXPECT_EQ(left[21], 0x05) << "strength 0 turns it off";

    Controller& pad = Pad(0, "DualSense", true);
    engine::PlayTrace::OpenMemory();
    // Zone 10 is one past the last of the ten zones. Strength is stored less one, so 9 would
    // become 8, which does not fit in three bits.
    EXPECT_FALSE(pad.SetTriggerFeedback(TriggerSide::Left, 10, 3));
    EXPECT_FALSE(pad.SetTriggerFeedback(TriggerSide::Left, 6, 9));
    EXPECT_TRUE(reports.empty()) << "out of range sends nothing";
    EXPECT_TRUE(pad.SetTriggerFeedback(TriggerSide::Left, 6, 3));
    engine::PlayTrace::Close();
    bool traced = false;
    for (const std::string& line : engine::PlayTrace::Lines())
        traced |= line.find(R"(haptic trigger "DualSense" left feedback 6 3)") != std::string::npos;
    EXPECT_TRUE(traced);
}

} // namespace
