// The cheat menu: made only in developer mode, its pad navigation over the rows, the first of B, N
// and M in a frame, keys that act only while no text is typed and the console is closed, and the
// quick scenes that replace their button.

#include "devtools/TouchScreenCheat.h"
#include "../game/services/ProgressFixture.h"
#include "devtools/LevelCheat.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/input/InputMapping.h"
#include "engine/render/Outline.h"
#include "engine/services/LogConsole.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/services/GameProgress.h"
#include "game/services/VeskSave.h"

#include <SDL_scancode.h>

#include <string>
#include <vector>

namespace {

using engine::ui::Button;

class TouchScreenCheatTest : public progresstest::ProgressTest {
protected:
    // Installs a single world, W03, whose only node is L09. The quick scene test plays exactly
    // that level by the name W03_L09, so renaming either here breaks its expected log line and
    // scene load.
    void SetUp() override {
        ProgressTest::SetUp();
        progresstest::InstallWorlds(
            {{"W03", progresstest::World("W03", "W04", {progresstest::Node("L09", true, "")})}});
    }
    // The console's shown state is set through static calls and outlives the fixture. Hiding it
    // here keeps a test that stops early from leaving the console open, which would silence the
    // menu's keys in the next test.
    void TearDown() override {
        engine::LogConsole::NotifyHidden();
        ProgressTest::TearDown();
    }
    // Normal state has to be off before CreateAtStart, which otherwise returns null, as the first
    // test shows. One frame then passes before a test uses the menu.
    TouchScreenCheat* Make() {
        LevelCheat::SetNormalState(false);
        TouchScreenCheat* menu = TouchScreenCheat::CreateAtStart();
        StepFrames(1);
        return menu;
    }
    // The key stays down until ReleaseAll, so several presses before one StepFrames all fall into
    // the same frame.
    void Press(int scancode) { engine::input::InputMapping::Get().keyboard().SetButton(scancode, true); }
    // The frame after the release lets the input see the keys up. Without it, a key used twice in
    // a test, such as M, would look held all along and not newly pressed.
    void ReleaseAll() {
        for (int key : {SDL_SCANCODE_V, SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M})
            engine::input::InputMapping::Get().keyboard().SetButton(key, false);
        StepFrames(1);
    }
    // Returns what follows " menu cheat <verb> " on each matching trace line, in trace order. For
    // the verb "run", a line ending in that key and "Mesh Compare" yields the name with its
    // quotes, which is why the expected values are raw strings.
    std::vector<std::string> Traced(const std::string& verb) {
        const std::string key = " menu cheat " + verb + " ";
        std::vector<std::string> found;
        for (const std::string& line : engine::PlayTrace::Lines())
            if (auto at = line.find(key); at != std::string::npos)
                found.push_back(line.substr(at + key.size()));
        return found;
    }
    std::vector<std::string> Runs() { return Traced("run"); }
};

TEST_F(TouchScreenCheatTest, OutsideDeveloperModeThereIsNoMenu) {
    EXPECT_EQ(TouchScreenCheat::CreateAtStart(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Touch Screen Cheat"), nullptr);
}

TEST_F(TouchScreenCheatTest, PadNavigationClampsIntoTheNextRowAndOpeningSelectsTheFirstButton) {
    TouchScreenCheat* menu = Make();
    // The arguments are row, then column. Row 1 ends at column 2, so column 5 is clamped to 2; a
    // row that does not exist, 7 or -1, gives -1.
    EXPECT_EQ(menu->FindClosestButtonIndex(1, 5), 2);
    EXPECT_EQ(menu->FindClosestButtonIndex(3, 0), 0);
    EXPECT_EQ(menu->FindClosestButtonIndex(7, 0), -1);
    EXPECT_EQ(menu->FindClosestButtonIndex(-1, 0), -1);
    Button* lastOfRow0 = menu->buttonGrid[0][5].Get();
    // The links between the buttons follow the same clamp: down from column 5 of row 0 leads to
    // column 2 of row 1. The top row has no link upwards, so navigation does not wrap round.
    EXPECT_EQ(lastOfRow0->navigation.selectOnDown.Get(), menu->buttonGrid[1][2].Get());
    EXPECT_EQ(menu->buttonGrid[4][0].Get()->navigation.selectOnUp.Get(), menu->buttonGrid[3][0].Get());
    EXPECT_EQ(menu->buttonGrid[0][0].Get()->navigation.selectOnUp.Get(), nullptr);

    // Something must be selected before the menu opens, because closing it has to give the
    // selection back to that object.
    engine::GameObject* before = engine::GameObject::Create("Before");
    before->AddComponent<Button>();
    engine::ui::EventSystem::Get().SetSelectedGameObject(before);
    menu->ToggleExpand();
    EXPECT_EQ(engine::ui::EventSystem::Get().currentSelectedGameObject(),
              menu->buttonGrid[0][0].Get()->gameObject());
    menu->ToggleExpand();
    EXPECT_EQ(engine::ui::EventSystem::Get().currentSelectedGameObject(), before);
}

TEST_F(TouchScreenCheatTest, TheFirstKeyWinsAndNoKeyActsWhileTextIsTyped) {
    Make();
    engine::PlayTrace::OpenMemory();
    // All three keys go down before the one frame, so they compete in it. Only B's entry, Mesh
    // Compare, is traced; N and M leave nothing.
    Press(SDL_SCANCODE_B);
    Press(SDL_SCANCODE_N);
    Press(SDL_SCANCODE_M);
    StepFrames(1);
    ReleaseAll();
    EXPECT_EQ(Runs(), std::vector<std::string>{R"("Mesh Compare")"});

    // Typing "normal_state 0" into the console or a name into a field runs nothing.
    engine::LogConsole::SetExists(true);
    engine::LogConsole::NotifyShown();
    Press(SDL_SCANCODE_M);
    StepFrames(1);
    ReleaseAll();
    // M is already up again at this point, so the menu does not meet a held key once the console
    // counts as closed.
    engine::LogConsole::NotifyHidden();
    auto* field = engine::GameObject::Create("Name")->AddComponent<engine::ui::InputField>();
    field->ActivateInputField();
    StepFrames(1);
    Press(SDL_SCANCODE_N);
    StepFrames(1);
    ReleaseAll();
    // The trace has been open since the start of the test, so the one entry is that of B. Neither
    // M under the console nor N in the field added another.
    EXPECT_EQ(Runs().size(), 1u);
    engine::PlayTrace::Close();
}

TEST_F(TouchScreenCheatTest, QuickScenesReplaceTheirButtonAndALevelNamePlaysIt) {
    TouchScreenCheat* menu = Make();
    menu->ToggleExpand();
    // Held as a Ref because the button is destroyed by its own action. The Ref then reads as null,
    // where a plain pointer would dangle.
    engine::Ref<Button> quick = menu->buttonGrid[4][0];
    menu->TriggerByButtonName(quick.Get());
    StepFrames(1);
    EXPECT_EQ(quick.Get(), nullptr);
    // An assertion, since the names below are read through these buttons. The quick scenes fill
    // the row from the slot of the button they replace, with W05_L13 first and W03_L03 at column
    // 5.
    ASSERT_NE(menu->buttonGrid[4][5].Get(), nullptr);
    EXPECT_EQ(menu->buttonGrid[4][0].Get()->gameObject()->name, "W05_L13");
    EXPECT_EQ(menu->buttonGrid[4][5].Get()->gameObject()->name, "W03_L03");
    // The name is split into world W03 and level L09, and no button is passed with it.
    menu->TriggerByName("W03_L09", nullptr);
    EXPECT_TRUE(HasLog("World: W03, Level: L09"));
    EXPECT_EQ(loads(), std::vector<std::string>{"Scene L09|whole"});
}

TEST_F(TouchScreenCheatTest, OutlineTargetsLosesOnlyTheToastsAndFlipOutlines) {
    TouchScreenCheat* menu = Make();
    struct Case {
        const char* name;
        bool toastAnimation;
        bool active;
        bool destroyed;
    };
    // "Toast Flip TF Arrow" has no toast animation and is inactive, so it shows that the name
    // counts even with text around "Flip TF" and that hidden objects are searched too. The two
    // plain toasts go because of their component, whether active or not.
    const Case cases[] = {
        {"Kitty", false, true, false},
        {"Flip TF", false, true, true},
        {"Toast Flip TF Arrow", false, false, true},
        {"Toast", true, true, true},
        {"Toast Hidden", true, false, true},
    };
    std::vector<engine::Ref<engine::Outline>> outlines;
    for (const Case& c : cases) {
        engine::GameObject* object = engine::GameObject::Create(c.name);
        if (c.toastAnimation)
            object->AddComponent<ToastPlayerAnimation>();
        outlines.emplace_back(object->AddComponent<engine::Outline>());
        object->SetActive(c.active);
    }
    menu->TriggerByName("Outline Targets", nullptr);
    StepFrames(1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(outlines[i].Get() == nullptr, cases[i].destroyed) << cases[i].name;
}

TEST_F(TouchScreenCheatTest, ADisconnectedPadIsReadByNoPlayerUntilReconnected) {
    TouchScreenCheat* menu = Make();
    engine::input::InputMapping& mapping = engine::input::InputMapping::Get();
    engine::input::JoystickInfo info;
    info.id = 3;
    info.name = "Pad";
    engine::input::Controller& pad = mapping.AddJoystick(info);
    engine::input::InputPlayer& player = mapping.GetPlayer();
    const engine::input::InputAction* submit = player.catalog().Find("UI Submit");
    ASSERT_NE(submit, nullptr);
    const auto maps = player.ElementMapsWithAction(pad, submit->id);
    ASSERT_FALSE(maps.empty());
    // The button is looked up through the player's own map for UI Submit, so the test does not
    // depend on how the pad's buttons are numbered.
    const int button = maps[0]->elementIdentifierId;
    // Sets the raw button and lets one frame pass before asking for the action, since the player's
    // state is renewed by the frame.
    auto held = [&](bool down) {
        pad.SetButton(button, down);
        StepFrames(1);
        return player.GetButton("UI Submit");
    };
    // Proves that the pad reaches the player beforehand; otherwise the false after the disconnect
    // would show nothing.
    ASSERT_TRUE(held(true));
    held(false);

    menu->TriggerByName("disconnect controller", nullptr);
    EXPECT_FALSE(held(true)) << "a press of the taken pad";
    held(false);
    EXPECT_EQ(mapping.joysticks().size(), 1u) << "the pad itself stays connected";

    menu->TriggerByName("reconnect controller", nullptr);
    EXPECT_TRUE(held(true));
    held(false);
}

TEST_F(TouchScreenCheatTest, AMoveOntoAMenuButtonIsTracedOnce) {
    TouchScreenCheat* menu = Make();
    engine::PlayTrace::OpenMemory();
    auto& events = engine::ui::EventSystem::Get();
    menu->ToggleExpand();
    // The first button stays selected for two frames but is traced once. After that only the move
    // to row 1, column 2 adds a line: "Elsewhere" is no menu button, and closing the menu adds
    // none either.
    StepFrames(2);
    events.SetSelectedGameObject(menu->buttonGrid[1][2].Get()->gameObject());
    StepFrames(1);
    events.SetSelectedGameObject(engine::GameObject::Create("Elsewhere"));
    StepFrames(1);
    menu->ToggleExpand();
    StepFrames(1);
    EXPECT_EQ(Traced("select"), (std::vector<std::string>{R"("Perf Overlay")", R"("Unlock All Skins")"}));
    engine::PlayTrace::Close();
}

} // namespace
