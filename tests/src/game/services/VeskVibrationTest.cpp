/*
 * Plays haptic pulses and loops and checks what reaches the motors of a scripted pad or the
 * phone's haptics. Strength depends on the vibration level in the settings, and the device is the
 * controller that was active last, so a pad has to press a button before it can rumble. Loops are
 * held by owner objects and run until the last owner stops, while pulses play over them. Motor
 * values are read either straight from the controller or, after a frame, from the rumble calls the
 * backend received.
 */
#include "game/services/VeskVibration.h"
#include "engine/input/InputMapping.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/services/PhoneHaptics.h"
#include "support/EngineTest.h"

#include <memory>
#include <tuple>

using namespace engine;
using namespace engine::input;
using engine::services::PhoneHaptics;

namespace {

using Rumble = ScriptedInputBackend::RumbleCall;

class VeskVibrationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Connects the settings' vibration level to the phone haptics, which the settings test
        // below relies on.
        VeskVibration::RegisterSettingsOutput();
        scriptHolder_ = std::make_unique<ScriptedInputBackend>();
    }
    void TearDown() override {
        // The scripted backend is released while the engine still exists.
        scriptHolder_.reset();
        EngineTest::TearDown();
    }
    // A pad that is the last active joystick after frame 3.
    void AddPad(int motors) {
        script().AddPad(1, 1, "Test Pad", motors);
        // Connecting alone does not count as activity here; the press on frame 2 does. Four steps
        // carry the script past the release on frame 3, and rumbles from the set-up are then
        // dropped.
        script().PadButton(2, 1, "a", true);
        script().PadButton(3, 1, "a", false);
        StepFrames(4);
        script().ClearRumbles();
    }
    std::vector<std::tuple<int, int, uint32_t>> Rumbles() {
        // One frame is stepped so that the motor values are sent to the backend; the log is then
        // copied and emptied, so each call returns just what is new.
        StepFrames(1);
        std::vector<std::tuple<int, int, uint32_t>> out;
        for (const Rumble& r : script().rumbles())
            out.emplace_back(r.low, r.high, r.milliseconds);
        script().ClearRumbles();
        return out;
    }
    std::unique_ptr<ScriptedInputBackend> scriptHolder_;
    ScriptedInputBackend& script() { return *scriptHolder_; }
};

TEST_F(VeskVibrationTest, PulsesFollowTheRumbleTableOnATwoMotorPad) {
    AddPad(2);
    ASSERT_NE(InputMapping::Get().lastActiveJoystick(), nullptr);
    VeskVibration::Medium(PlayerType::Duvev);
    auto medium = Rumbles();
    ASSERT_FALSE(medium.empty());
    // Motor strength is scaled to 16 bits: 0.54 of 65535 is 35389. A medium pulse uses the low
    // motor alone, for 200 ms.
    EXPECT_EQ(medium.front(), std::make_tuple(35389, 0, 200u));
    GameObject* wall = GameObject::Create("Wall");
    VeskVibration::SimpleLoop(wall, PlayerType::Duvev);
    VeskVibration::Medium(PlayerType::Duvev);
    auto withLoop = Rumbles();
    ASSERT_FALSE(withLoop.empty());
    // The loop keeps the high motor running under the pulse: 0.9 × 0.7 = 0.63, and 0.63 of 65535
    // is 41287.
    EXPECT_EQ(std::get<1>(withLoop.back()), 41287);
}

TEST_F(VeskVibrationTest, OneMotorPadReturnsToTheLoopAfterAMediumPulse) {
    AddPad(1);
    GameObject* wall = GameObject::Create("Wall");
    VeskVibration::SimpleLoop(wall, PlayerType::Toast);
    Controller* pad = InputMapping::Get().lastActiveJoystick();
    VeskVibration::Medium(PlayerType::Toast);
    // With a single motor, pulse and loop share motor 0, so the loop's strength of 0.27 has to be
    // put back after the pulse, and motor 1 stays at zero.
    EXPECT_NEAR(pad->GetVibration(0), 0.9f * 0.3f, 1e-5);
    EXPECT_NEAR(pad->GetVibration(1), 0, 1e-5);
}

TEST_F(VeskVibrationTest, LoopStartsOnlyAboveHalfLevelAndEndsWithTheLastOwner) {
    AddPad(2);
    Controller* pad = InputMapping::Get().lastActiveJoystick();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameSettings::instance()->VibrationLevel = 0.5f;
    VeskVibration::SimpleLoop(a, PlayerType::Duvev);
    // A level of exactly 0.5 is not enough for a loop, though the light pulse below still plays at
    // it.
    EXPECT_EQ(pad->GetVibration(1), 0);
    VeskVibration::Light(PlayerType::Duvev);
    EXPECT_NEAR(pad->GetVibration(1), 0.5f, 1e-5);
    // Clears the light pulse, so the readings that follow come from the loop alone.
    VeskVibration::ClearAllHaptic();
    GameSettings::instance()->VibrationLevel = 0.6f;
    VeskVibration::SimpleLoop(a, PlayerType::Duvev);
    VeskVibration::SimpleLoop(b, PlayerType::Duvev);
    EXPECT_NEAR(pad->GetVibration(1), 0.6f * 0.7f, 1e-5);
    VeskVibration::StopLoop(a, PlayerType::Duvev);
    // Owner a has stopped but b still holds the loop, so the strength stays at 0.42.
    EXPECT_NEAR(pad->GetVibration(1), 0.6f * 0.7f, 1e-5);
    VeskVibration::StopLoop(b, PlayerType::Duvev);
    EXPECT_EQ(pad->GetVibration(1), 0);
}

TEST_F(VeskVibrationTest, VibrationOffRegistersNothingButStopsStillRun) {
    AddPad(2);
    Controller* pad = InputMapping::Get().lastActiveJoystick();
    // Set directly on the pad, outside the haptics code, so it shows whether a call touched the
    // motor: the loop and the heavy pulse leave it alone, but StopLoop sets it to zero even though
    // no loop was registered.
    pad->SetVibration(0, 0.5f, 5);
    GameSettings::instance()->VibrateOn = false;
    GameObject* wall = GameObject::Create("Wall");
    VeskVibration::SimpleLoop(wall, PlayerType::Duvev);
    VeskVibration::Heavy(PlayerType::Duvev);
    EXPECT_TRUE(VeskVibration::PlayTimeStamp.empty());
    EXPECT_NEAR(pad->GetVibration(0), 0.5f, 1e-5);
    VeskVibration::StopLoop(wall, PlayerType::Duvev);
    EXPECT_EQ(pad->GetVibration(0), 0);
}

TEST_F(VeskVibrationTest, SettingsLevelReachesThePhoneHaptics) {
    GameSettings::instance()->SetVibrationLevel(0.4f);
    EXPECT_FLOAT_EQ(PhoneHaptics::Get().outputLevel(), 0.4f);
}

class PhoneVibrationTest : public VeskVibrationTest {
protected:
    EngineConfig MakeConfig() override {
        EngineConfig config = VeskVibrationTest::MakeConfig();
        config.platform = Platform::Phone;
        return config;
    }
};

TEST_F(PhoneVibrationTest, TouchControlsLastActiveGetTheSoftImpactAndNoPadRumbles) {
    AddPad(2);
    // The pad was active last until now; pressing a touch button makes the custom controller the
    // last active one, which moves the pulse from the pad to the phone.
    InputMapping::Get().custom().SetButton(0, true);
    StepFrames(1);
    ASSERT_EQ(InputMapping::Get().lastActiveController()->type(), ControllerKind::Custom);
    // The settings hand the phone their stored level as they are made: that is not the pulse.
    GameSettings::instance();
    PhoneHaptics::Get().Clear();
    VeskVibration::Light(PlayerType::Duvev);
    ASSERT_EQ(PhoneHaptics::Get().calls().size(), 1u);
    EXPECT_EQ(PhoneHaptics::Get().calls()[0].preset, PhoneHaptics::Preset::SoftImpact);
    EXPECT_TRUE(Rumbles().empty());
}

} // namespace
