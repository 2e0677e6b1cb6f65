/*
 * Checks the key binding page, from its static naming and numbering rules up to rebinding, preset
 * files, navigation and the separate control mapper screen. The first fixture calls static
 * functions alone, while the second opens a panel on a canvas and steps frames and seconds. A
 * typical test runs Open, finds a Cell, clicks it, lets time pass, presses a key and then reads
 * player 0's element maps and the labels. The waits carry meaning: listening starts 0.1 s after a
 * click and gives up 2 s later, so each wait is chosen to fall on one side of such a limit.
 * Settings, input mapping and the event system are shared instances, so some tests put a value
 * back at their end.
 */
#include "game/ui/keybinding/KeyBindingPanel.h"

#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "engine/ui/ControlMapper.h"
#include "game/characters/ButtonPromptData.h"
#include "game/characters/ZuriInputManager.h"
#include "game/ui/keybinding/VeInputMapper.h"

#include "engine/core/Resources.h"
#include "engine/input/InputMapping.h"
#include "engine/text/Localization.h"
#include "engine/text/SpriteSheet.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/services/GameSettings.h"
#include "game/ui/keybinding/KeyBindingCell.h"
#include "game/ui/keybinding/KeyBindingPresetListPanel.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <SDL.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace engine::input;
namespace fs = std::filesystem;

namespace {

// Expected labels are built through the localization lookup, so no translated text is hard-coded
// here.
std::string T(const std::string& term) {
    return Localization::TranslateOrTerm(term);
}

class KeyBindingPanelNames : public engine::testing::EngineTest {};

TEST_F(KeyBindingPanelNames, PresetLabelsCopyNumbersAndOfferedPresets) {
    struct Case {
        int preset;
        int pads;
        bool mobile;
        std::string label;
    };
    // Custom presets count from 7, so the label number is the preset minus 6: preset 8 reads as
    // custom 2. Off mobile, one pad or two add the same single gamepad suffix, and none adds
    // nothing. On mobile the wording depends on the preset and gets no suffix.
    const Case cases[] = {
        {3, 1, false, T("game settings/kb preset 3")},
        {8, 0, false, T("game settings/kb custom preset") + " 2"},
        {1, 1, false, T("game settings/kb preset 1") + "+" + T("game settings/kb gamepad")},
        {2, 2, false, T("game settings/kb preset 2") + "+" + T("game settings/kb gamepad")},
        {2, 0, false, T("game settings/kb preset 2")},
        {6, 2, true, T("game settings/kb two player gamepad preset")},
        {1, 0, true, T("game settings/kb single player gamepad preset")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyBindingPanel::GetPresetLabel(c.preset, c.pads, c.mobile), c.label) << c.preset;

    // The next copy takes the lowest free number from 7 up, not the highest plus one: with 7 and 9
    // taken, the gap at 8 is filled first.
    EXPECT_EQ(KeyBindingPanel::NextCopyNumber({7, 9}), 8);
    EXPECT_EQ(KeyBindingPanel::NextCopyNumber({}), 7);
    EXPECT_EQ(KeyBindingPanel::NextCopyNumber({7, 8}), 9);

    // The pad count widens the built-in choice: none gives 1, 2 and 5, one adds 3 and 4, two add
    // 6. Custom numbers follow in ascending order even when passed as 9, 7.
    EXPECT_EQ(KeyBindingPanel::OfferedPresets(true, 2, false, {9, 7}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9}));
    EXPECT_EQ(KeyBindingPanel::OfferedPresets(true, 1, false, {}), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(KeyBindingPanel::OfferedPresets(true, 0, false, {}), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(KeyBindingPanel::OfferedPresets(true, 2, true, {}), (std::vector<int>{1, 6}));
    EXPECT_EQ(KeyBindingPanel::OfferedPresets(false, 1, false, {}), (std::vector<int>{1}));
    // Direction cells carry a key of their own that stands for a move action; other keys, such as
    // Jump, are the action name already and pass through unchanged.
    EXPECT_EQ(KeyBindingPanel::ActionOf("D-Left"), "Move Left");
    EXPECT_EQ(KeyBindingPanel::ActionOf("Jump"), "Jump");
}

class KeyBindingPanelTest : public engine::testing::EngineTest {
protected:
    // Localization may already be set up by an earlier test in the same process, so it is
    // initialized here just when that has not happened.
    void SetUp() override {
        EngineTest::SetUp();
        if (!Localization::initialized())
            Localization::Initialize();
    }
    InputMapping& mapping() { return InputMapping::Get(); }
    InputPlayer& player() { return mapping().GetPlayer(0); }

    // Opens a fresh panel on a fresh canvas. The preset number goes into the settings and the data
    // store is installed before Build, so the panel comes up with that preset's maps. The three
    // frames let it finish its start before a test touches its cells. Pads and settings that shape
    // the layout have to be in place before this call.
    KeyBindingPanel* Open(int preset) {
        GameSettings::instance()->KeyBindingPreset = preset;
        KeyBindingDataStore::Install();
        GameObject* canvas = engine::testing::UiDriver::MakeCanvas();
        KeyBindingPanel* panel = KeyBindingPanel::Build(canvas, nullptr);
        panel->gameObject()->SetActive(true);
        StepFrames(3);
        return panel;
    }
    // Finds a cell by its binding key and skips empty references. It returns null when no cell
    // matches, and the tests use the result directly, so the key has to be one the panel builds,
    // such as D-Left rather than Move Left.
    KeyBindingCell* Cell(KeyBindingPanel& panel, const std::string& key) {
        for (auto& ref : panel.cells)
            if (ref.Get() && ref.Get()->bindingActionKey == key)
                return ref.Get();
        return nullptr;
    }
    // Gives player 0's keyboard bindings for one action, across all keyboard maps that hold it, so
    // one key can appear twice. The action must exist in the catalog, as the lookup result is
    // dereferenced. The pointers belong to the maps; call this again after a rebind instead of
    // keeping them.
    std::vector<const ElementMap*> Keys(const std::string& action) {
        return player().ElementMapsWithAction(mapping().keyboard(), player().catalog().Find(action)->id);
    }
    // The key is down for exactly one stepped frame. The release is set without a further step, so
    // the game sees it when the caller next lets time pass.
    void Press(SDL_Scancode key) {
        mapping().SetKey(key, true);
        StepFrames(1);
        mapping().SetKey(key, false);
    }
    // A click, the listening's start delay, the press, and the menu input's return.
    void Rebind(KeyBindingCell* cell, SDL_Scancode key) {
        cell->OnClick();
        // Both waits are 0.15 s to clear a 0.1 s delay. A press made sooner would land before the
        // listening starts and bind nothing, and without the second wait the menu input would
        // still be off when the caller goes on.
        StepSeconds(0.15);
        Press(key);
        StepSeconds(0.15);
    }
};

TEST_F(KeyBindingPanelTest, TheNameFilterTakesOnlyExactCustomPresetFiles) {
    const fs::path folder = dataDir() / "presets";
    // A folder with a fitting name must not count as a preset, so 12 is missing from the expected
    // result.
    fs::create_directories(folder / "Keymap 12.bytes");
    // Two of these names pass: 7, and 010, which is read as decimal 10. The others each break one
    // rule: a number with too many digits, an extra character behind or before the pattern, a plus
    // sign, or 3, which lies below the first custom number 7.
    for (const char* name :
         {"Keymap 7.bytes", "Keymap 99999999999.bytes", "Keymap 8.bytesx", "xKeymap 9.bytes",
          "Keymap 3.bytes", "Keymap 1234567.bytes", "Keymap +9.bytes", "Keymap 010.bytes"})
        std::ofstream(folder / name) << "{}";
    // A symbolic link is refused even though its name fits, so 13 stays out of the result as well.
    fs::create_symlink("/etc/hostname", folder / "Keymap 13.bytes");
    EXPECT_EQ(KeyBindingPanel::FindCustomPresets(folder), (std::vector<int>{7, 10}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_EQ(KeyBindingPanel::FindCustomPresets(dataDir() / "missing"), std::vector<int>{});
}

TEST_F(KeyBindingPanelTest, APressWithinTwoSecondsBindsAndMarksTheSaveLabel) {
    KeyBindingPanel* panel = Open(1);
    EXPECT_EQ(panel->saveButtonLabel.Get()->text, T("game settings/save"));
    Cell(*panel, "Jump")->OnClick();
    EXPECT_TRUE(panel->inBinding);
    // The UI maps are off while the page waits for a key, so the key being bound cannot act as
    // menu input at the same time.
    EXPECT_FALSE(player().MapsEnabled("UI"));
    // Nothing listens in the first 0.1 s: a key pressed then is no binding.
    StepSeconds(0.05);
    Press(SDL_SCANCODE_H);
    EXPECT_TRUE(panel->inBinding);
    // The count is the number of mappers now listening. The page is already in its binding state
    // after the click, but at 0.05 s no mapper has started, so H goes unused.
    EXPECT_EQ(panel->inBindingCount, 0);
    StepSeconds(1.5);
    EXPECT_EQ(panel->inBindingCount, 1);
    // About 1.55 s have passed since the click, so G arrives after the 0.1 s delay and before the
    // time-out.
    Press(SDL_SCANCODE_G);
    EXPECT_FALSE(panel->inBinding);
    ASSERT_EQ(Keys("Jump").size(), 1u);
    EXPECT_EQ(Keys("Jump")[0]->elementIdentifierId, SDL_SCANCODE_G);
    // The star on the save label marks a change that has not been written to the preset file yet.
    EXPECT_EQ(panel->saveButtonLabel.Get()->text, T("game settings/save") + "*");
    EXPECT_EQ(Cell(*panel, "Jump")->label.Get()->text, "G");
    // The frame that ended the listening starts none.
    Cell(*panel, "Jump")->OnClick();
    EXPECT_FALSE(panel->inBinding);
    // The menu input comes back 0.1 s after the end.
    EXPECT_FALSE(player().MapsEnabled("UI"));
    StepSeconds(0.15);
    EXPECT_TRUE(player().MapsEnabled("UI"));
    Cell(*panel, "Jump")->OnClick();
    EXPECT_TRUE(panel->inBinding);
}

TEST_F(KeyBindingPanelTest, ATimeOutDeletesTheBindingOrInTwoKeyboardsHidesItBehindModifiers) {
    KeyBindingPanel* panel = Open(1);
    Cell(*panel, "Jump")->OnClick();
    // The two seconds run from the start of the listening, not from the click. At 2.0 s the page
    // is therefore still waiting, and the end comes at about 2.1 s, inside the next 0.15 s step.
    StepSeconds(2.0);
    EXPECT_TRUE(panel->inBinding);
    StepSeconds(0.15);
    EXPECT_FALSE(panel->inBinding);
    EXPECT_TRUE(Keys("Jump").empty());
    EXPECT_TRUE(panel->haveUnsavedPreset);
    EXPECT_EQ(panel->saveButtonLabel.Get()->text, T("game settings/save") + "*");

    // Changing the setting alone does not touch the open panel; PresetReload makes it read the new
    // number. Preset 5 brings the layout with two keyboards, where a time-out has a different
    // effect.
    GameSettings::instance()->KeyBindingPreset = 5;
    panel->PresetReload();
    ASSERT_EQ(panel->kbLayoutType, KeyBindingLayoutType::DuoKeyboard);
    const std::string before = Cell(*panel, "Jump")->label.Get()->text;
    ASSERT_FALSE(before.empty());
    Cell(*panel, "Jump")->OnClick();
    StepSeconds(2.2);
    ASSERT_EQ(Keys("Jump").size(), 1u);
    // In this layout the binding is kept but now demands three modifier keys held together, so the
    // plain key no longer fires it. The cell treats such a binding as none and shows an empty
    // label.
    EXPECT_EQ(Keys("Jump")[0]->modifierKeys,
              (std::array<int, 3>{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LGUI, SDL_SCANCODE_LALT}));
    EXPECT_EQ(Cell(*panel, "Jump")->label.Get()->text, "");
}

TEST_F(KeyBindingPanelTest, ADirectionKeyAlsoDrivesItsHalfOfTheAxis) {
    KeyBindingPanel* panel = Open(1);
    // The cell's key D-Left stands for the action Move Left, which is why the binding is looked up
    // under that name below.
    Rebind(Cell(*panel, "D-Left"), SDL_SCANCODE_G);
    ASSERT_EQ(Keys("Move Left").size(), 1u);
    EXPECT_EQ(Keys("Move Left")[0]->elementIdentifierId, SDL_SCANCODE_G);
    std::vector<int> negative, positive;
    // Move Horizontal is one action with two poles, so its keys are sorted by the pole they feed.
    // The rebind must leave G as the sole negative key and the two positive ones as they were.
    for (const ElementMap* e : Keys("Move Horizontal"))
        (e->axisContribution == Pole::Negative ? negative : positive).push_back(e->elementIdentifierId);
    EXPECT_EQ(negative, std::vector<int>{SDL_SCANCODE_G});
    EXPECT_EQ(positive.size(), 2u);
    // And the axis reads the new key as left.
    mapping().SetKey(SDL_SCANCODE_G, true);
    StepFrames(2);
    EXPECT_LT(player().GetAxisRaw("Move Horizontal"), 0);
    // G is released and a frame is stepped so that it is no longer down when the next listening
    // starts.
    mapping().SetKey(SDL_SCANCODE_G, false);
    StepFrames(1);

    // A time-out on a direction cell also takes its half of the axis away.
    Cell(*panel, "D-Left")->OnClick();
    // 2.3 s is past the 0.1 s delay plus the two seconds of listening, so this is a time-out with
    // no key pressed.
    StepSeconds(2.3);
    EXPECT_TRUE(Keys("Move Left").empty());
    negative.clear();
    for (const ElementMap* e : Keys("Move Horizontal"))
        if (e->axisContribution == Pole::Negative)
            negative.push_back(e->elementIdentifierId);
    EXPECT_TRUE(negative.empty());
}

TEST_F(KeyBindingPanelTest, ClosingWhileListeningKeepsTheBinding) {
    KeyBindingPanel* panel = Open(1);
    // Closed before the mappers start, and closed while they listen.
    for (double wait : {0.0, 0.5}) {
        // The same panel is closed and opened again on the second pass, so it needs its start
        // frames anew before a cell is clicked.
        panel->gameObject()->SetActive(true);
        StepFrames(3);
        Cell(*panel, "Jump")->OnClick();
        StepSeconds(wait);
        panel->gameObject()->SetActive(false);
        // The wait outlasts the time-out. A delayed start or a listening timer that survived the
        // closing would run out here and delete the Jump binding.
        StepSeconds(2.5);
        ASSERT_EQ(Keys("Jump").size(), 1u) << wait;
        EXPECT_EQ(Keys("Jump")[0]->elementIdentifierId, SDL_SCANCODE_SPACE);
        // Closing has to hand the menus back as well: both the UI maps and the navigation events
        // are on again, although the listening never ended by a press or a time-out.
        EXPECT_TRUE(player().MapsEnabled("UI"));
        EXPECT_TRUE(ui::EventSystem::Get().sendNavigationEvents);
        EXPECT_FALSE(panel->haveUnsavedPreset);
    }
}

TEST_F(KeyBindingPanelTest, APadUnpluggedWhileListeningEndsTheListening) {
    JoystickInfo info;
    info.id = 5;
    info.name = "Pad";
    mapping().AddJoystick(info);
    KeyBindingPanel* panel = Open(1);
    // Index 1 is the column of the pad. Setting it by hand makes the click listen on the pad
    // without a pad button being pressed first.
    panel->currentPlayerIndex = 1;
    Cell(*panel, "Jump")->OnClick();
    StepSeconds(0.15);
    ASSERT_TRUE(panel->inBinding);
    ASSERT_EQ(panel->inBindingCount, 1);
    EXPECT_FALSE(panel->haveUnsavedPreset);
    // The id must match the one given to AddJoystick above, as it names the device to take away.
    mapping().RemoveJoystick(5);
    StepFrames(2);
    EXPECT_FALSE(panel->inBinding);
    EXPECT_TRUE(player().MapsEnabled("UI"));
    EXPECT_FALSE(Cell(*panel, "Jump")->inBinding());
    // The pad's leaving is no time-out: nothing was cleared, so nothing is unsaved.
    EXPECT_FALSE(panel->haveUnsavedPreset);
    // Waiting past the point of the time-out shows that no leftover timer deletes the keyboard
    // binding later.
    StepSeconds(2.5);
    ASSERT_EQ(Keys("Jump").size(), 1u);
}

TEST_F(KeyBindingPanelTest, TheListeningDotsGrowEveryThirdOfASecondAndStopAtTen) {
    KeyBindingPanel* panel = Open(1);
    KeyBindingCell* cell = Cell(*panel, "Meow");
    // The cell is put into its listening look directly, without a click on the page. No mapper
    // runs, so no time-out cuts the animation short over the eight seconds that follow.
    cell->SetInBinding(true);
    cell->PlayInBinding();
    EXPECT_EQ(cell->label.Get()->text, "");
    // A dot is added each 0.3 s: one at 0.31 s, two at 0.61 s, ten at 3.01 s. A step of a full
    // third of a second would show nothing yet at 0.31 s.
    StepSeconds(0.31);
    EXPECT_EQ(cell->label.Get()->text, ".");
    StepSeconds(0.3);
    EXPECT_EQ(cell->dots(), 2);
    StepSeconds(2.4);
    EXPECT_EQ(cell->dots(), 10);
    // Five more seconds would be enough for sixteen further dots, so the count staying at ten
    // proves the cap.
    StepSeconds(5);
    EXPECT_EQ(cell->label.Get()->text, "..........");
    cell->SetInBinding(false);
    cell->StopInBinding();
    EXPECT_EQ(cell->label.Get()->text, "M");
}

TEST_F(KeyBindingPanelTest, CopyDeleteAndResetWorkOnThePresetFiles) {
    KeyBindingPanel* panel = Open(1);
    const fs::path folder = dataDir() / KeyBindingDataStore::FOLDER;
    // With 7 and 9 on disk, the copy below has to pick the gap at 8.
    for (int n : {7, 9})
        fs::copy_file(folder / "Keymap 1.bytes", folder / fmt::format("Keymap {}.bytes", n));
    // G is not saved before the copy. It has to reach the new preset from the maps in memory, and
    // the copy then counts as saved.
    Rebind(Cell(*panel, "Jump"), SDL_SCANCODE_G);
    panel->CopyCurrentLayout();
    EXPECT_EQ(GameSettings::instance()->KeyBindingPreset, 8);
    EXPECT_TRUE(fs::exists(folder / "Keymap 8.bytes"));
    EXPECT_TRUE(fs::exists(folder / "Keymap 8.kbbackup"));
    EXPECT_FALSE(panel->haveUnsavedPreset);
    EXPECT_EQ(panel->presetLabel.Get()->text, T("game settings/kb custom preset") + " 2");

    // A custom preset resets to its backup.
    Rebind(Cell(*panel, "Jump"), SDL_SCANCODE_H);
    // Save writes the preset file but leaves the backup alone. Jump goes from G in the copy to H
    // in the saved file and back to G on the reset; a Save that also renewed the backup would make
    // the reset useless.
    panel->Save();
    EXPECT_EQ(Keys("Jump")[0]->elementIdentifierId, SDL_SCANCODE_H);
    panel->ResetCurrentLayout();
    EXPECT_EQ(Keys("Jump")[0]->elementIdentifierId, SDL_SCANCODE_G);

    // Deleting it removes file and backup and falls back to preset 1.
    panel->TryDeteleCurrentLayout();
    EXPECT_FALSE(fs::exists(folder / "Keymap 8.bytes"));
    EXPECT_FALSE(fs::exists(folder / "Keymap 8.kbbackup"));
    EXPECT_EQ(GameSettings::instance()->KeyBindingPreset, 1);

    // A built-in preset resets to its shipped copy, written anew.
    Rebind(Cell(*panel, "Jump"), SDL_SCANCODE_H);
    // Here the edited maps overwrite the built-in preset's own file, so the reset cannot simply
    // read that file again to get Space back.
    panel->Save();
    panel->ResetCurrentLayout();
    EXPECT_EQ(Keys("Jump")[0]->elementIdentifierId, SDL_SCANCODE_SPACE);
    EXPECT_TRUE(fs::exists(folder / "Keymap 1.bytes"));
}

TEST_F(KeyBindingPanelTest, ThePresetListSpawnsTheOfferedPresetsAnewAndAChoiceLoadsIt) {
    KeyBindingPanel* panel = Open(1);
    const fs::path folder = dataDir() / KeyBindingDataStore::FOLDER;
    // A custom file placed on disk after the panel opened must still be offered, as the list is
    // gathered when it is shown. Without a pad the built-in choice is 1, 2 and 5, and 9 follows.
    fs::copy_file(folder / "Keymap 1.bytes", folder / "Keymap 9.bytes");
    panel->ShowPresetList();
    StepFrames(2);
    KeyBindingPresetListPanel* list = panel->presetListPanel.Get();
    ASSERT_TRUE(list->gameObject()->activeSelf());
    EXPECT_EQ(list->numbers, (std::vector<int>{1, 2, 5, 9}));
    EXPECT_EQ(list->menuSpawnRoot.Get()->childCount(), 4);
    EXPECT_EQ(list->labels[3], T("game settings/kb custom preset") + " 3");
    // The argument is the row in the list, not the preset number: row 3 holds preset 9, whose
    // label is custom 3.
    list->OnMenuClick(3);
    EXPECT_FALSE(list->gameObject()->activeSelf());
    EXPECT_EQ(GameSettings::instance()->KeyBindingPreset, 9);
    EXPECT_EQ(panel->presetLabel.Get()->text, T("game settings/kb custom preset") + " 3");

    fs::copy_file(folder / "Keymap 1.bytes", folder / "Keymap 7.bytes");
    StepFrames(1);
    panel->ShowPresetList();
    StepFrames(2);
    // Five rows, not nine: the four from the first showing are removed before the list is spawned
    // again.
    EXPECT_EQ(list->menuSpawnRoot.Get()->childCount(), 5);
    EXPECT_EQ(list->numbers, (std::vector<int>{1, 2, 5, 7, 9}));
}

TEST_F(KeyBindingPanelTest, ThePadInUseTakesTheSecondColumnAndItsPressBindsOnThePad) {
    JoystickInfo info;
    info.id = 5;
    info.name = "Pad";
    // The reference is kept so the test can press the pad's buttons itself.
    Controller& pad = mapping().AddJoystick(info);
    KeyBindingPanel* panel = Open(1);
    // A connected pad fills the second column, but the first stays the edited one until the pad is
    // used.
    EXPECT_EQ(panel->currentPlayerIndex, 0);
    // No pop as the page opens.
    EXPECT_FLOAT_EQ(panel->controller1BG.Get()->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(panel->controller2GO.Get()->activeSelf());
    EXPECT_EQ(panel->controller2Label.Get()->text, T("game settings/kb gamepad"));
    EXPECT_EQ(panel->presetLabel.Get()->text,
              T("game settings/kb preset 1") + "+" + T("game settings/kb gamepad"));
    // A press on the pad moves the editing to its column. Y is released with a frame of its own,
    // so it is not down when the Jump cell starts to listen.
    pad.SetButton(SDL_CONTROLLER_BUTTON_Y, true);
    StepFrames(1);
    pad.SetButton(SDL_CONTROLLER_BUTTON_Y, false);
    StepFrames(1);
    EXPECT_EQ(panel->currentPlayerIndex, 1);
    Cell(*panel, "Jump")->OnClick();
    StepSeconds(0.15);
    pad.SetButton(SDL_CONTROLLER_BUTTON_X, true);
    StepFrames(1);
    pad.SetButton(SDL_CONTROLLER_BUTTON_X, false);
    auto padJump = player().ElementMapsWithAction(pad, player().catalog().Find("Jump")->id);
    ASSERT_EQ(padJump.size(), 1u);
    EXPECT_EQ(padJump[0]->elementIdentifierId, SDL_CONTROLLER_BUTTON_X);
    // The pad's press replaces the pad binding alone. The cell then lists the keyboard key first
    // and the pad button after two spaces.
    EXPECT_EQ(Keys("Jump")[0]->elementIdentifierId, SDL_SCANCODE_SPACE);
    EXPECT_EQ(Cell(*panel, "Jump")->label.Get()->text, "Space  x");
    StepSeconds(0.3);
    panel->SelectPlayer1();
    EXPECT_EQ(panel->currentPlayerIndex, 0);
    // The edited column's tab pops from 0.8 to its size in 0.2 s.
    engine::Transform* tab = panel->controller1BG.Get()->transform();
    // Read without stepping a frame, so the scale is still at the very start of the pop; 0.25 s
    // later the 0.2 s animation is over.
    EXPECT_FLOAT_EQ(tab->localScale().x, 0.8f);
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(tab->localScale().x, 1.0f);
}

TEST_F(KeyBindingPanelTest, AKeyTheMenusMapAlsoBindsShowsOnceInItsRow) {
    JoystickInfo info;
    info.id = 5;
    info.name = "Pad";
    mapping().AddJoystick(info);
    KeyBindingPanel* panel = Open(1);
    // Interact is E in both the playing and the menus' keyboard map, and x in both pad maps.
    ASSERT_EQ(Keys("Interact").size(), 2u);
    EXPECT_EQ(Cell(*panel, "Interact")->label.Get()->text, "E  x");
    EXPECT_EQ(Cell(*panel, "Jump")->label.Get()->text, "Space  a");
}

TEST_F(KeyBindingPanelTest, ACellOfThreeActionsListensWithThreeMappersUntilTheLastStops) {
    std::ifstream in(Resources::ContentPath("settings/Misc/Button Prompt Data.json"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto data = ButtonPromptData::Parse(text, "prompt data");
    // The prompt data decides which actions a cell's key covers, so an entry joining three actions
    // is added to the shipped data. The changed data is put in use before the panel is built.
    data->keyBindingList.push_back({"Toast Jumps", {"Toast Jump", "Toast Jump Left", "Toast Jump Right"}});
    ButtonPromptData::UseInstance(data);
    KeyBindingPanel* panel = Open(1);
    KeyBindingCell* cell = Cell(*panel, "Toast Jump");
    // The cell is found by its usual key and then pointed at the new entry, so its click has three
    // actions to bind.
    cell->bindingActionKey = "Toast Jumps";
    cell->OnClick();
    StepSeconds(0.15);
    EXPECT_EQ(panel->inBindingCount, 3);
    // One press serves all three mappers, and the page leaves its binding state once the last of
    // them has stopped.
    Press(SDL_SCANCODE_G);
    EXPECT_FALSE(panel->inBinding);
    for (const char* action : {"Toast Jump", "Toast Jump Left", "Toast Jump Right"}) {
        ASSERT_EQ(Keys(action).size(), 1u) << action;
        EXPECT_EQ(Keys(action)[0]->elementIdentifierId, SDL_SCANCODE_G) << action;
    }
    // The cell shows its first action.
    EXPECT_EQ(cell->label.Get()->text, "G");

    // The menu input needs 0.1 s to come back after the end, so the second click waits for it.
    StepSeconds(0.2);
    cell->OnClick();
    StepSeconds(2.2);
    EXPECT_FALSE(panel->inBinding);
    for (const char* action : {"Toast Jump", "Toast Jump Left", "Toast Jump Right"})
        EXPECT_TRUE(Keys(action).empty()) << action;
}

TEST_F(KeyBindingPanelTest, TheConfirmHintShowsOnTheSelectedCellByTheDeviceInUse) {
    JoystickInfo info;
    info.id = 5;
    info.name = "Pad";
    mapping().AddJoystick(info);
    KeyBindingPanel* panel = Open(1);
    KeyBindingCell* cell = Cell(*panel, "Jump");
    // The device in use is set by hand here, as no real input comes in to switch it.
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
    cell->SetSelected(true, false);
    EXPECT_TRUE(cell->confirmLabel.Get()->gameObject()->activeSelf());
    EXPECT_EQ(cell->confirmLabel.Get()->text, "<sprite name=\"keyboard_return\">");
    // The label holds a sprite tag, not a character, so the name in it must exist in the glyph
    // sheet for anything to be drawn.
    ASSERT_NE(ButtonPromptData::GlyphSheet()->FindByName("keyboard_return"), nullptr);
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Controller;
    cell->UpdateConfirmLabel();
    EXPECT_FALSE(cell->confirmLabel.Get()->text.empty());
    // No confirm binding on the pads: no hint.
    const int submit = player().catalog().Find("UI Submit")->id;
    // The submit binding is taken out of each map of pad 5; one left in any of them could still
    // supply a hint.
    for (ControllerMap* map : player().ControllerMaps(ControllerKind::Joystick, 5))
        for (const ElementMap* e : map->ElementMapsWithAction(submit))
            map->DeleteElementMap(e->id);
    cell->UpdateConfirmLabel();
    EXPECT_EQ(cell->confirmLabel.Get()->text, "");
    cell->SetSelected(false, false);
    EXPECT_FALSE(cell->confirmLabel.Get()->gameObject()->activeSelf());
    // The active device is static and outlives this test, so it is set back to the keyboard.
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
}

TEST_F(KeyBindingPanelTest, TheCellsNavigateByTheColumnTableAndSlowMotionAddsItsCell) {
    for (bool slowMotion : {false, true}) {
        // The setting is changed before Open, because it decides whether the slow motion cell is
        // shown and how its neighbours are linked.
        GameSettings::instance()->SlowMotionToggle = slowMotion;
        KeyBindingPanel* panel = Open(1);
        auto& first = panel->cellColumn1;
        auto& second = panel->cellColumn2;
        ASSERT_EQ(first.size(), 7u);
        ASSERT_EQ(second.size(), 7u);
        ui::Selectable* reset = panel->resetCell.Get();
        ui::Selectable* slow = panel->slowMotionCell.Get();
        for (size_t i = 0; i < first.size(); ++i) {
            const auto& nav = first[i].Get()->navigation;
            EXPECT_EQ(nav.mode, ui::Navigation::Mode::Explicit);
            // The links are checked in both directions: right from the first column and left from
            // the second must meet in the same row.
            EXPECT_EQ(nav.selectOnRight.Get(), second[i].Get()) << i;
            EXPECT_EQ(second[i].Get()->navigation.selectOnLeft.Get(), first[i].Get()) << i;
            EXPECT_EQ(nav.selectOnLeft.Get(), panel->controller1Selectable.Get()) << i;
            if (i > 0) {
                EXPECT_EQ(nav.selectOnUp.Get(), first[i - 1].Get());
            }
        }
        EXPECT_EQ(first.back().Get()->navigation.selectOnDown.Get(), reset);
        // With slow motion on, its cell sits under the second column and to the right of Reset.
        // With it off, both columns lead down to Reset and nothing lies to its right.
        EXPECT_EQ(second.back().Get()->navigation.selectOnDown.Get(), slowMotion ? slow : reset);
        EXPECT_EQ(reset->navigation.selectOnUp.Get(), first.back().Get());
        EXPECT_EQ(reset->navigation.selectOnRight.Get(), slowMotion ? slow : nullptr);
        EXPECT_EQ(slow->gameObject()->activeSelf(), slowMotion);
        if (slowMotion) {
            EXPECT_EQ(slow->navigation.selectOnUp.Get(), second.back().Get());
            EXPECT_EQ(slow->navigation.selectOnLeft.Get(), reset);
        }
        EXPECT_EQ(ui::EventSystem::Get().currentSelectedGameObject(), panel->firstSelectable.Get());
        // Selecting Delete shows its hint and makes it the cells' way back left.
        ui::EventSystem::Get().SetSelectedGameObject(panel->deleteButton.Get());
        EXPECT_EQ(panel->operationLabel.Get()->text, T("game settings/kb delete oepration"));
        EXPECT_EQ(first.front().Get()->navigation.selectOnLeft.Get(), panel->navDelete.Get());
        EXPECT_EQ(reset->navigation.selectOnLeft.Get(), panel->navDelete.Get());
        ui::EventSystem::Get().SetSelectedGameObject(panel->firstSelectable.Get());
        EXPECT_EQ(panel->operationLabel.Get()->text, "");
        // Leaving Delete clears its hint, but the way left stays on it: the cells remember the
        // last button visited instead of returning to the first tab.
        EXPECT_EQ(first.front().Get()->navigation.selectOnLeft.Get(), panel->navDelete.Get());
        // The panel is closed before the next pass builds a new one, so two open pages do not
        // compete for the selection.
        panel->gameObject()->SetActive(false);
    }
    GameSettings::instance()->SlowMotionToggle = false;
}

TEST_F(KeyBindingPanelTest, TheControlMapperScreenRebindsAndHoldsTheEditorToolsStill) {
    KeyBindingPanel* panel = Open(1);
    VeInputMapper* opener = VeInputMapper::FindInLoadedScenes();
    ASSERT_NE(opener, nullptr);
    GameObject* editor = GameObject::Create("Editor");
    auto* loop = editor->AddComponent<LdToolUpdateLoop>();
    // The opener is given the tool loop by hand; it pauses this loop while the mapper screen is
    // open.
    opener->updateLoop = loop;

    // Opened while the tools run: paused, and running again after the close.
    loop->isToolUpdating = true;
    panel->OpenInputMapper();
    ui::ControlMapper* screen = opener->controllerMapper.Get();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(loop->isToolUpdating);
    // The selected row is the screen's cursor: it draws plainly lighter than the row below it.
    StepSeconds(0.2);
    GameObject* selected = ui::EventSystem::Get().currentSelectedGameObject();
    ASSERT_NE(selected, nullptr);
    engine::Transform* rows = selected->transform()->parent();
    ASSERT_GT(rows->childCount(), 1);
    EXPECT_EQ(rows->GetChild(0)->gameObject(), selected);
    const engine::Color lit = selected->GetComponent<ui::Image>()->drawColor();
    const engine::Color plain = rows->GetChild(1)->gameObject()->GetComponent<ui::Image>()->drawColor();
    // Ratios are compared instead of fixed colours, so the palette may change as long as the
    // selected row stays clearly lighter.
    EXPECT_GT(lit.r, plain.r * 1.5f);
    EXPECT_GT(lit.b, plain.b * 1.3f);
    const auto& names = screen->actionNames();
    auto jump = std::find(names.begin(), names.end(), "Jump");
    ASSERT_NE(jump, names.end());
    // A row of the screen has the same index as its action's name, so the position in the list
    // serves for RowText and Listen.
    const size_t row = size_t(jump - names.begin());
    EXPECT_EQ(screen->RowText(row), "Space");
    screen->Listen(row);
    EXPECT_TRUE(screen->listening());
    // No wait is needed between Listen and the press: unlike a cell on the page, this screen
    // listens at once.
    Press(SDL_SCANCODE_H);
    EXPECT_FALSE(screen->listening());
    EXPECT_EQ(screen->RowText(row), "H");
    screen->Close();
    StepFrames(1);
    EXPECT_FALSE(opener->isOpen());
    EXPECT_TRUE(loop->isToolUpdating);
    EXPECT_EQ(Keys("Jump")[0]->elementIdentifierId, SDL_SCANCODE_H);
    // The page counts the screen's change as its own unsaved one.
    EXPECT_TRUE(panel->haveUnsavedPreset);
    EXPECT_EQ(Cell(*panel, "Jump")->label.Get()->text, "H");

    // Opened while the tools stand still: they stay still.
    loop->isToolUpdating = false;
    opener->OpenMapper();
    ASSERT_TRUE(opener->isOpen());
    opener->controllerMapper.Get()->Close();
    EXPECT_FALSE(loop->isToolUpdating);

    // A time-out on the screen keeps the binding.
    opener->OpenMapper();
    // The screen is fetched again after each opening rather than reusing the pointer from the one
    // already closed.
    screen = opener->controllerMapper.Get();
    screen->Listen(row);
    // The same 2.2 s would delete the binding on a cell of the page; here H stays on Jump.
    StepSeconds(2.2);
    EXPECT_FALSE(screen->listening());
    EXPECT_EQ(Keys("Jump")[0]->elementIdentifierId, SDL_SCANCODE_H);
    screen->Close();
}

} // namespace
