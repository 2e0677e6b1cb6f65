/*
 * Plays scripted keys, pads and mouse moves into the input manager and checks button states, the
 * kind of controller shown to the player and the cursor. Events are queued under frame numbers and
 * StepFrames runs up to them, so an expectation can name the frame in which a change must show.
 * Small probe objects note what other code would see in those frames. The controller kind and the
 * flag of its first check are static and outlive a manager, which several tests rely on.
 */
#include "game/characters/ZuriInputManager.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/events/EventListener.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputBackend.h"
#include "support/EngineTest.h"

#include <functional>
#include <map>

using namespace engine;
using namespace engine::input;
using States = platformer::InputButton::ButtonStates;

namespace {

// Reads in the update phase, after the input manager ran.
class UpdateProbe : public Behaviour {
public:
    // May be left empty, in which case Update skips it; calling an empty std::function would
    // throw.
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate)
            onUpdate();
    }
};

// Notes every controller-kind change and the frame it came in.
class KindProbe : public EventListener {
public:
    // Pairs of frame and kind in order of arrival. In these tests 1 arrives for the controller and
    // 0 for the keyboard.
    std::vector<std::pair<int64_t, int>> seen;
    void OnKind(int kind) { seen.emplace_back(Time::frameCount(), kind); }

protected:
    const ListenerTable& Listeners() const override {
        static const ListenerTable table{
            On<&KindProbe::OnKind>("OnKind", {GameEvent::ActiveControllerChanged})};
        return table;
    }
};

class ZuriInputManagerTest : public engine::testing::EngineTest {
protected:
    // Steps no frame, so a test that checks right after it sees only what the manager did on being
    // added.
    ZuriInputManager* Make() { return GameObject::Create("Input")->AddComponent<ZuriInputManager>(); }
};

TEST_F(ZuriInputManagerTest, GetInstanceAnswersOnlyAZuriInputManager) {
    EXPECT_EQ(ZuriInputManager::GetInstance(), nullptr);
    EXPECT_EQ(ZuriInputManager::GetFirstElementMapWithAction("Jump"), nullptr);
    // A plain base manager does not count: the derived GetInstance answers null instead of handing
    // out an object of the wrong type.
    auto* base = GameObject::Create("Base")->AddComponent<VeInputManager>();
    EXPECT_EQ(ZuriInputManager::GetInstance(), nullptr);
    // Removed at once, so that the next manager is not created beside the old one.
    Object::DestroyImmediate(base->gameObject());
    auto* manager = Make();
    EXPECT_EQ(ZuriInputManager::GetInstance(), manager);
    EXPECT_EQ(VeInputManager::GetInstance(), manager);
}

TEST_F(ZuriInputManagerTest, TheButtonListAndItsCallbacksArePinned) {
    ZuriInputManager* manager = Make();
    StepFrames(1);
    // The order counts as well as the names: below, the Jump and Interact members must be the very
    // objects at indices 2 and 11, not equal copies.
    const std::vector<std::string> expected{"UI Start",
                                            "Player Reset",
                                            "Jump",
                                            "Disassemble",
                                            "Swap",
                                            "Toast Direction Left",
                                            "Toast Direction Right",
                                            "Toast Jump Left",
                                            "Toast Jump",
                                            "Toast Jump Right",
                                            "Toast Direction Toggle",
                                            "Interact"};
    std::vector<std::string> ids;
    for (const auto& button : manager->ButtonList)
        ids.push_back(button->ButtonID);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(manager->JumpButton, manager->ButtonList[2]);
    EXPECT_EQ(manager->InteractButton, manager->ButtonList[11]);

    // The 24 callbacks, three per game button, each setting its own button alone.
    using M = ZuriInputManager;
    // Ties a button member to its three callbacks and its action name through member pointers, so
    // that one loop can check them all.
    struct Row {
        std::shared_ptr<platformer::InputButton> M::*button;
        void (M::*down)();
        void (M::*pressed)();
        void (M::*up)();
        const char* action;
    };
// Builds a row from one entry of the button list by pasting Down, Pressed and Up onto the member's
// name. A button added to that list gets its row here without further work.
#define ROW(name, action) {&M::name, &M::name##Down, &M::name##Pressed, &M::name##Up, M::action},
    const Row rows[] = {ZURI_INPUT_BUTTONS(ROW)};
#undef ROW
    // Eight rows of three callbacks make the 24. A button added to the list fails here until the
    // number is raised.
    ASSERT_EQ(std::size(rows), 8u);
    for (const Row& row : rows) {
        auto& button = *(manager->*row.button);
        EXPECT_EQ(button.ButtonID, row.action);
        const std::pair<void (M::*)(), States> calls[] = {
            {row.down, States::ButtonDown}, {row.pressed, States::ButtonPressed}, {row.up, States::ButtonUp}};
        for (const auto& [call, state] : calls) {
            // Everything is set to Off before each call, so the count below sees only what this
            // call changed. A callback wired to a second button would make it 2.
            for (const auto& other : manager->ButtonList)
                other->State = States::Off;
            (manager->*call)();
            EXPECT_EQ(button.State, state) << row.action;
            int changed = 0;
            for (const auto& other : manager->ButtonList)
                changed += other->State != States::Off;
            EXPECT_EQ(changed, 1) << row.action;
        }
    }
}

TEST_F(ZuriInputManagerTest, AKeyPressReadsDownForItsFrameThenPressedThenUpThenOff) {
    ZuriInputManager* manager = Make();
    ScriptedInputBackend script;
    // Q drives the disassemble button and is held from frame 10 to 20. U drives a directional
    // toast jump and is held from 30 to 35.
    script.Key(10, "Q", true);
    script.Key(20, "Q", false);
    script.Key(30, "U", true);
    script.Key(35, "U", false);
    std::map<int64_t, States> states;
    std::map<int64_t, bool> disassembleDown, directionalDown;
    // The probe fills these local maps by reference, which works because it is only run by
    // StepFrames inside this test.
    GameObject::Create("Probe")->AddComponent<UpdateProbe>()->onUpdate = [&] {
        states[Time::frameCount()] = manager->DisassembleButton->State;
        disassembleDown[Time::frameCount()] = manager->IsDisassembleButtonDown();
        directionalDown[Time::frameCount()] = manager->IsToastDirectionalJumpButtonDown();
    };
    StepFrames(40);
    // Down lasts for frame 10 alone, Pressed for 11 to 19, Up for frame 20 alone, and from 21 the
    // button is Off. The range starts and ends a few frames outside the press to catch a state
    // that comes early or lingers.
    for (int64_t frame = 5; frame <= 25; ++frame) {
        States expected = frame < 10    ? States::Off
                          : frame == 10 ? States::ButtonDown
                          : frame < 20  ? States::ButtonPressed
                          : frame == 20 ? States::ButtonUp
                                        : States::Off;
        EXPECT_EQ(states[frame], expected) << "frame " << frame;
        EXPECT_EQ(disassembleDown[frame], frame == 10) << "frame " << frame;
    }
    EXPECT_TRUE(directionalDown[30]);
    // U is still held in frame 31, so this tells the moment of pressing from the key being down.
    EXPECT_FALSE(directionalDown[31]);
    EXPECT_FALSE(directionalDown[29]);
}

TEST_F(ZuriInputManagerTest, TheKindFollowsTheLastActiveControllerAndSetsTheCursor) {
    KindProbe* probe = GameObject::Create("Probe")->AddComponent<KindProbe>();
    Make();
    ScriptedInputBackend script;
    StepFrames(2);
    EXPECT_EQ(ZuriInputManager::ActiveControllerType, ButtonPromptType::Keyboard);
    // Keyboard is already the kind at the start, so nothing is sent and the cursor is left alone
    // until there is a real change.
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_EQ(Cursor::setCount(), 0);

    // The pad joins in frame 29 but the change is expected in frame 30, with the button: being
    // plugged in is not enough, it has to be used.
    script.AddPad(29, 1, "Pad", 0);
    script.PadButton(30, 1, "A", true);
    StepFrames(30);
    EXPECT_EQ(ZuriInputManager::ActiveControllerType, ButtonPromptType::Controller);
    EXPECT_EQ(probe->seen, (std::vector<std::pair<int64_t, int>>{{30, 1}}));
    EXPECT_FALSE(Cursor::visible());

    script.Key(40, "G", true);
    StepFrames(10);
    EXPECT_EQ(ZuriInputManager::ActiveControllerType, ButtonPromptType::Keyboard);
    EXPECT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen.back(), (std::pair<int64_t, int>{40, 0}));
    EXPECT_TRUE(Cursor::visible());

    // The mouse while in Keyboard: the kind stays, so nothing is sent.
    const int sets = Cursor::setCount();
    // Two positions with a frame between them, so that the second one is a real move of the mouse.
    Input::SetMousePosition({10, 10});
    StepFrames(1);
    Input::SetMousePosition({200, 150});
    StepFrames(10);
    EXPECT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(Cursor::setCount(), sets);

    // A controller reporting no activity time changes nothing, and Xbox is never chosen.
    Controller& keyboard = InputMapping::Get().keyboard();
    // Written straight into the static field, which sends no event. The list therefore still has
    // two entries, and the third one below comes from the mouse alone.
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Controller;
    keyboard.lastActiveTime = 0;
    ZuriInputManager::GetInstance()->CheckActiveControllerChange(keyboard);
    EXPECT_EQ(ZuriInputManager::ActiveControllerType, ButtonPromptType::Controller);
    // The mouse leaves Controller for Keyboard and shows the cursor.
    Controller& mouse = InputMapping::Get().mouse();
    mouse.lastActiveTime = 1;
    ZuriInputManager::GetInstance()->CheckActiveControllerChange(mouse);
    EXPECT_EQ(ZuriInputManager::ActiveControllerType, ButtonPromptType::Keyboard);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(probe->seen.size(), 3u);
}

TEST_F(ZuriInputManagerTest, APadAtTheFirstWakeStartsInControllerAndLaterWakesKeepTheKind) {
    ScriptedInputBackend script;
    // The pad is there before the manager is made, so the manager's first check can find it. No
    // pad button is pressed here.
    script.AddPad(1, 1, "Pad", 0);
    StepFrames(2);
    Make();
    EXPECT_EQ(ZuriInputManager::ActiveControllerType, ButtonPromptType::Controller);
    EXPECT_TRUE(ZuriInputManager::HaveInitCheckControllerType);
    // A new scene's manager wakes with the pad gone: the kind chosen before stands.
    script.RemovePad(3, 1);
    StepFrames(2);
    Object::DestroyImmediate(ZuriInputManager::GetInstance()->gameObject());
    Make();
    // With no pad a first check would have given Keyboard. The static flag from the first manager
    // keeps the second one from choosing again, and neither of them touches the cursor.
    EXPECT_EQ(ZuriInputManager::ActiveControllerType, ButtonPromptType::Controller);
    EXPECT_EQ(Cursor::setCount(), 0);
}

class ZuriInputManagerPhoneTest : public ZuriInputManagerTest {
protected:
    // Changes only the platform and keeps the rest of the usual test configuration.
    EngineConfig MakeConfig() override {
        EngineConfig config = EngineTest::MakeConfig();
        config.platform = Platform::Phone;
        return config;
    }
};

TEST_F(ZuriInputManagerPhoneTest, APhoneWithoutAPadStartsInTouchAndTheMouseKeepsIt) {
    KindProbe* probe = GameObject::Create("Probe")->AddComponent<KindProbe>();
    ZuriInputManager* manager = Make();
    // Holds before any frame is stepped, so the kind is chosen as the manager wakes.
    EXPECT_EQ(ZuriInputManager::ActiveControllerType, ButtonPromptType::Touch);
    Controller& mouse = InputMapping::Get().mouse();
    mouse.lastActiveTime = 1;
    // Mouse activity that would lead from Controller to Keyboard on the default platform leaves
    // Touch standing here, and no change is sent.
    manager->CheckActiveControllerChange(mouse);
    EXPECT_EQ(ZuriInputManager::ActiveControllerType, ButtonPromptType::Touch);
    EXPECT_TRUE(probe->seen.empty());
}

TEST_F(ZuriInputManagerTest, ThePromptKindsMapToTheLayersControllerKinds) {
    EXPECT_EQ(ZuriInputManager::GetInputControllerType(ButtonPromptType::Keyboard), ControllerKind::Keyboard);
    EXPECT_EQ(ZuriInputManager::GetInputControllerType(ButtonPromptType::Controller),
              ControllerKind::Joystick);
    EXPECT_EQ(ZuriInputManager::GetInputControllerType(ButtonPromptType::Touch), ControllerKind::Custom);
    // Xbox has no controller kind of its own and falls back to Keyboard.
    EXPECT_EQ(ZuriInputManager::GetInputControllerType(ButtonPromptType::Xbox), ControllerKind::Keyboard);
    // The lookup needs a manager; without one even "Jump" finds nothing, as the first test shows.
    Make();
    StepFrames(1);
    const ElementMap* space =
        ZuriInputManager::GetFirstElementMapWithAction("Jump", ButtonPromptType::Keyboard);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(ZuriInputManager::GetFirstElementMapWithAction("No Such Action"), nullptr);
}

TEST_F(ZuriInputManagerTest, SlowMotionButtonIsDownInItsFirstFrameOnly) {
    auto* manager = Make();
    ScriptedInputBackend script;
    script.Key(2, "Left Shift", true);
    std::vector<bool> down;
    for (int frame = 0; frame < 4; ++frame) {
        StepFrames(1);
        down.push_back(manager->ButtonA11ySlowMotionDown());
    }
    // The key goes down in frame 2 and is never released, yet only the second reading is true.
    // Holding it does not repeat the signal.
    EXPECT_EQ(down, (std::vector<bool>{false, true, false, false}));
}

} // namespace
