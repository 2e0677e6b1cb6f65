/*
 * Runs the SDL backend against a virtual joystick and checks what comes out at the mapping layer:
 * connection events, button edges, axis values and rumble. A test attaches the pad, sets raw
 * joystick state on it and steps a frame, after which the player's actions and the controller
 * reflect that state. Rumble goes the other way, from a vibration call through SDL into a callback
 * that logs it. The fixture owns the SDL handle and the device, and both must be released before
 * the backend goes.
 */
#include "engine/input/SdlInputBackend.h"
#include "game/services/VeskVibration.h"
#include "support/EngineTest.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace engine::input;

namespace {

struct RumbleLog {
    // Motor strengths as (low, high) pairs in the order SDL delivered them.
    std::vector<std::pair<int, int>> calls;
};

// SDL hands back the userdata pointer from the joystick description, here the fixture's log.
// Returning 0 tells SDL that the rumble succeeded.
int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<RumbleLog*>(userdata)->calls.emplace_back(low, high);
    return 0;
}

// An SDL virtual pad in the game-controller layout, driven through SDL's own event path.
class SdlInputBackendTest : public engine::testing::EngineTest {
protected:
    // SDL reads the video driver variable when video starts, so it is set ahead of everything
    // else. The listeners are added before a test attaches its pad, so its connection is logged
    // too.
    void SetUp() override {
        // This test's own process: no display is wanted here, and no other test shares it.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        EngineTest::SetUp();
        VeskVibration::RegisterSettingsOutput();
        backend_ = std::make_unique<SdlInputBackend>();
        ASSERT_TRUE(backend_->isReady());
        auto& mapping = InputMapping::Get();
        mapping.controllerConnected.Add(
            [this](Controller& c) { events_.push_back("connected " + c.name()); });
        mapping.controllerPreDisconnect.Add([this](Controller& c) {
            // Looks the maps up while the event is being handled, so the logged text shows whether
            // a listener can still read them at this point.
            bool mapsReadable = !InputMapping::Get().GetPlayer(0).ControllerMaps(c.type(), c.id()).empty();
            events_.push_back("pre-disconnect " + c.name() + (mapsReadable ? " with maps" : ""));
        });
        mapping.controllerDisconnected.Add(
            [this](Controller& c) { events_.push_back("disconnected " + c.name()); });
    }
    // The handle is closed before its device is detached, and the backend is destroyed while the
    // engine is still up. A null handle or an index of -1 means there is nothing left to release,
    // as after a test that detached the pad itself.
    void TearDown() override {
        if (stick_)
            SDL_JoystickClose(stick_);
        if (deviceIndex_ >= 0)
            SDL_JoystickDetachVirtual(deviceIndex_);
        backend_.reset();
        EngineTest::TearDown();
    }
    void Attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Full axis and button counts let the SDL_CONTROLLER_* values serve directly as the
        // virtual joystick's own indices.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Virtual Pad";
        // SDL keeps this pointer as long as the device exists, so the log has to outlive the
        // attached pad.
        desc.userdata = &rumble_;
        desc.Rumble = RecordRumble;
        deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(deviceIndex_, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(deviceIndex_);
        ASSERT_NE(stick_, nullptr) << SDL_GetError();
        // The backend learns of the new device in this frame; the mapping has no controller for it
        // earlier.
        StepFrames(1);
    }
    // Looks up by instance id, which stays with the device, while device indices can shift as
    // others come and go. The stick must be open.
    Controller* Pad() { return InputMapping::Get().GetJoystick(int(SDL_JoystickInstanceID(stick_))); }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(stick_, button, down ? 1 : 0);
    }
    InputPlayer& Player() { return InputMapping::Get().GetPlayer(0); }

    std::unique_ptr<SdlInputBackend> backend_;
    int deviceIndex_ = -1;
    SDL_Joystick* stick_ = nullptr;
    RumbleLog rumble_;
    std::vector<std::string> events_;
};

TEST_F(SdlInputBackendTest, VirtualPadConnectsAsARumblingGamepad) {
    Attach();
    Controller* pad = Pad();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(events_, std::vector<std::string>{"connected Virtual Pad"});
    EXPECT_TRUE(pad->isGamepad);
    EXPECT_TRUE(pad->supportsVibration);
    EXPECT_EQ(pad->vibrationMotorCount, 2);
    // 32 hex digits and four dashes make 36 characters; the first dash follows eight digits, at
    // index 8.
    EXPECT_EQ(pad->hardwareTypeGuid.size(), 36u);
    EXPECT_EQ(pad->hardwareTypeGuid[8], '-');
}

TEST_F(SdlInputBackendTest, ButtonIsDownHeldAndUpInItsFrames) {
    Attach();
    Button(SDL_CONTROLLER_BUTTON_A, true);
    StepFrames(1);
    EXPECT_TRUE(Player().GetButtonDown("Jump"));
    EXPECT_TRUE(Player().GetButton("Jump"));
    StepFrames(1);
    EXPECT_FALSE(Player().GetButtonDown("Jump"));
    EXPECT_TRUE(Player().GetButton("Jump"));
    Button(SDL_CONTROLLER_BUTTON_A, false);
    StepFrames(1);
    EXPECT_TRUE(Player().GetButtonUp("Jump"));
    EXPECT_FALSE(Player().GetButton("Jump"));
}

TEST_F(SdlInputBackendTest, AxesReachTheirActionsScaledAndTheStickYInverted) {
    Attach();
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Player().GetAxisRaw("Move Horizontal"), 1.0f);
    // SDL's y points down: pushed up reads +1 through the inverted default binding.
    EXPECT_FLOAT_EQ(Player().GetAxisRaw("Move Vertical"), 1.0f);
    // The inversion belongs to the binding, not the controller: the same push that gives the
    // action +1 still reads -1 here.
    EXPECT_FLOAT_EQ(Pad()->GetAxisRaw(SDL_CONTROLLER_AXIS_LEFTY), -1.0f);
    EXPECT_FLOAT_EQ(Pad()->GetAxisRaw(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 1.0f);
}

TEST_F(SdlInputBackendTest, PulsesReachThePadsRumble) {
    Attach();
    // A press and release makes this pad the last active joystick, which is asserted before any
    // pulse is sent.
    Button(SDL_CONTROLLER_BUTTON_A, true);
    StepFrames(1);
    Button(SDL_CONTROLLER_BUTTON_A, false);
    StepFrames(1);
    ASSERT_EQ(InputMapping::Get().lastActiveJoystick(), Pad());
    // Dropping earlier calls makes front() the first one caused by the pulse below.
    rumble_.calls.clear();
    VeskVibration::Medium(PlayerType::Duvev);
    StepFrames(1);
    ASSERT_FALSE(rumble_.calls.empty());
    EXPECT_EQ(rumble_.calls.front(), std::make_pair(35389, 0));
    GameObject* wall = GameObject::Create("Wall");
    VeskVibration::SimpleLoop(wall, PlayerType::Duvev);
    VeskVibration::Medium(PlayerType::Duvev);
    StepFrames(1);
    // With a loop running, the same pulse shows on the high motor, where the first one left it at
    // 0.
    EXPECT_EQ(rumble_.calls.back().second, 41287);
}

TEST_F(SdlInputBackendTest, DetachingReleasesHeldButtonsAfterThePreDisconnect) {
    Attach();
    Button(SDL_CONTROLLER_BUTTON_A, true);
    // The second frame moves past the down edge, so the button is plainly held when the pad goes
    // away.
    StepFrames(2);
    ASSERT_TRUE(Player().GetButton("Jump"));
    SDL_JoystickClose(stick_);
    // Clearing the handle, and the index below, keeps TearDown from releasing them a second time.
    stick_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(deviceIndex_), 0);
    deviceIndex_ = -1;
    StepFrames(1);
    // The test never lets go of the button; the release comes from the detach alone.
    EXPECT_TRUE(Player().GetButtonUp("Jump"));
    EXPECT_EQ(events_,
              (std::vector<std::string>{"connected Virtual Pad", "pre-disconnect Virtual Pad with maps",
                                        "disconnected Virtual Pad"}));
    EXPECT_TRUE(InputMapping::Get().joysticks().empty());
}

} // namespace
