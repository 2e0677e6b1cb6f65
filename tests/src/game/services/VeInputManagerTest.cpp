/*
 * Drives the input manager with key and pad events scripted against frame numbers, steps the
 * engine frame by frame and reads back button states, movement and dead zones. The frame given to
 * a scripted event is matched by the number of StepFrames calls before the check, so adding or
 * removing a step shifts which event a check sees. The console and phone cases use the same
 * manager and check who may feed it: it gives input up while the console is shown, and on a phone
 * it listens to touch controls instead of keyboard and mouse.
 */
#include "game/services/VeInputManager.h"
#include "engine/core/Component.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/services/LogConsole.h"
#include "support/EngineTest.h"

#include <functional>

using namespace engine;
using namespace engine::input;
using States = platformer::InputButton::ButtonStates;

namespace {

// Reads in the update phase, after the input manager ran.
class UpdateProbe : public Behaviour {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate)
            onUpdate();
    }
};

class VeInputManagerTest : public engine::testing::EngineTest {
protected:
    // The manager lives on its own object and is returned unowned; the engine under test keeps it
    // alive.
    VeInputManager* Make() { return GameObject::Create("Input")->AddComponent<VeInputManager>(); }
    InputPlayer& player() { return InputMapping::Get().GetPlayer(0); }
};

TEST_F(VeInputManagerTest, DownFrameRunsPressedThenDownAndTheLatePassMakesItPressed) {
    VeInputManager* manager = Make();
    ScriptedInputBackend script;
    // R goes down on frame 3 and up on frame 5, so the steps below end on frames 1, 2, 3 and then
    // 5.
    script.Key(3, "R", true);
    script.Key(5, "R", false);
    StepFrames(1);
    ASSERT_EQ(manager->ButtonList.size(), 2u);
    EXPECT_EQ(manager->PauseButton->ButtonID, "UI Start");
    EXPECT_EQ(manager->RestartButton->ButtonID, "Player Reset");
    std::vector<std::string> calls;
    auto& restart = *manager->RestartButton;
    // These lambdas replace the button's callbacks, so they set State themselves. Pressed runs
    // first and down second within the same frame, which leaves ButtonDown as the value the update
    // phase sees.
    restart.ButtonPressedMethod = [&] {
        calls.push_back("pressed");
        restart.State = States::ButtonPressed;
    };
    restart.ButtonDownMethod = [&] {
        calls.push_back("down");
        restart.State = States::ButtonDown;
    };
    std::vector<States> inUpdate;
    GameObject::Create("Probe")->AddComponent<UpdateProbe>()->onUpdate = [&] {
        inUpdate.push_back(restart.State);
    };
    StepFrames(1);
    StepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"pressed", "down"}));
    ASSERT_EQ(inUpdate.size(), 2u);
    // Index 1 is frame 3, the second frame the probe ran. During Update the state is ButtonDown,
    // but once the frame is over the late pass has moved it on to ButtonPressed, which is why the
    // next check differs.
    EXPECT_EQ(inUpdate[1], States::ButtonDown);
    EXPECT_EQ(restart.State, States::ButtonPressed);
    EXPECT_TRUE(manager->IsRestartButtonHold(0));
    StepFrames(2);
    ASSERT_EQ(inUpdate.size(), 4u);
    // Index 3 is frame 5, the release: Update sees ButtonUp and the late pass then turns it to
    // Off.
    EXPECT_EQ(inUpdate[3], States::ButtonUp);
    EXPECT_EQ(restart.State, States::Off);
}

TEST_F(VeInputManagerTest, DeActiveReleasesHeldRecordsBeforeSwitchingPlayingOff) {
    VeInputManager* manager = Make();
    ScriptedInputBackend script;
    script.Key(2, "R", true);
    script.Key(2, "D", true);
    StepFrames(3);
    std::vector<std::string> order;
    manager->RestartButton->ButtonUpMethod = [&] {
        // Records whether the Playing maps were still enabled when the release callback ran, which
        // is what proves the order inside DeActive.
        order.push_back(player().MapsEnabled("Playing") ? "up while on" : "up while off");
    };
    manager->PauseButton->ButtonUpMethod = [&] { order.push_back("pause up"); };
    EXPECT_EQ(manager->GetMovement().x, 1.0f);
    manager->DeActive();
    // Pause was never held, so its callback must stay silent and the list has one entry.
    EXPECT_EQ(order, std::vector<std::string>{"up while on"});
    EXPECT_FALSE(player().MapsEnabled("Playing"));
    EXPECT_FALSE(manager->InputDetectionActive);
    EXPECT_EQ(manager->GetMovement().x, 0.0f);
    StepFrames(1);
    // D is still held in the script, yet a further frame must not bring movement back while
    // detection is off.
    EXPECT_EQ(manager->GetMovement().x, 0.0f);
    manager->Active();
    StepFrames(1);
    // The key was not pressed again: reactivating picks up the key that is still down.
    EXPECT_EQ(manager->GetMovement().x, 1.0f);
}

TEST_F(VeInputManagerTest, MirroredMovementInvertsOnlyTheHorizontalAxis) {
    VeInputManager::SetMovementXFlipped(true); // no instance: nothing changes
    EXPECT_EQ(VeInputManager::movementXMod, 1.0f);
    Make();
    ScriptedInputBackend script;
    script.Key(2, "D", true);
    script.Key(2, "W", true);
    StepFrames(2);
    VeInputManager::SetMovementXFlipped(true);
    StepFrames(1);
    // D gives x = 1 and the flip multiplies it to -1, while W keeps y at 1.
    EXPECT_EQ(VeInputManager::GetInstance()->GetMovement().x, -1.0f);
    EXPECT_EQ(VeInputManager::GetInstance()->GetMovement().y, 1.0f);
    EXPECT_TRUE(VeInputManager::GetInstance()->HaveAxisRawInput());
}

TEST_F(VeInputManagerTest, DeadZoneOnAxisZeroAtWakeAndOnConnect) {
    ScriptedInputBackend script;
    script.AddPad(1, 1, "Early Pad", 2);
    StepFrames(1);
    Make();
    // The first pad is connected before the manager exists and the second on frame 3, after it, so
    // both the wake-up pass and the connect handler are exercised.
    script.AddPad(3, 2, "Late Pad", 2);
    StepFrames(2);
    for (int id : {1, 2}) {
        Controller* pad = InputMapping::Get().GetJoystick(id);
        ASSERT_NE(pad, nullptr);
        EXPECT_FLOAT_EQ(pad->GetCalibration(0).deadZone, 0.3f);
        EXPECT_FLOAT_EQ(pad->GetCalibration(1).deadZone, 0.1f);
    }
}

TEST_F(VeInputManagerTest, ConsoleShownTakesInputAndHiddenGivesItBack) {
    LogConsole::SetExists(true);
    VeInputManager* manager = Make();
    StepFrames(1);
    EXPECT_FALSE(LogConsole::IsWindowShown());
    LogConsole::NotifyShown();
    EXPECT_TRUE(LogConsole::IsWindowShown());
    EXPECT_FALSE(manager->InputDetectionActive);
    // Showing the console switches detection off and remembers that it was on; hiding it restores
    // input only in that case.
    EXPECT_TRUE(manager->shouldRestoreInputAfterConsoleHide);
    LogConsole::NotifyHidden();
    EXPECT_FALSE(LogConsole::IsWindowShown());
    EXPECT_TRUE(manager->InputDetectionActive);
    // Input that was already off before the console opened must stay off after it closes.
    manager->DeActive();
    LogConsole::NotifyShown();
    LogConsole::NotifyHidden();
    EXPECT_FALSE(manager->InputDetectionActive);
}

TEST_F(VeInputManagerTest, KeyboardPlaysOnDesktop) {
    VeInputManager* manager = Make();
    ScriptedInputBackend script;
    script.Key(2, "Escape", true);
    StepFrames(2);
    EXPECT_TRUE(manager->IsPauseButtonDown());
    EXPECT_TRUE(manager->AnyButtonDown());
}

class VeInputManagerPhoneTest : public VeInputManagerTest {
protected:
    // Starts from the base configuration and changes the platform alone, so the remaining settings
    // match the desktop tests.
    EngineConfig MakeConfig() override {
        EngineConfig config = EngineTest::MakeConfig();
        config.platform = Platform::Phone;
        return config;
    }
};

TEST_F(VeInputManagerPhoneTest, KeyboardAndMouseAreOffOnAPhone) {
    VeInputManager* manager = Make();
    ScriptedInputBackend script;
    script.Key(2, "Escape", true);
    StepFrames(2);
    EXPECT_FALSE(manager->IsPauseButtonDown());
    EXPECT_FALSE(InputMapping::Get().keyboard().enabled);
    EXPECT_FALSE(InputMapping::Get().mouse().enabled);
    // The touch controls arrive through the custom controller, whose button 6 feeds the pause
    // button here.
    InputMapping::Get().custom().SetButton(6, true);
    StepFrames(1);
    EXPECT_TRUE(manager->IsPauseButtonDown());
}

} // namespace
