/*
 * Checks how the key binding store turns a preset number into the controller maps in force and a
 * file on disk, and what it does when that file is missing, damaged or older than the actions.
 * Install() sets the number and loads the preset; a test then changes the live maps or the file's
 * bytes, calls Reload() and reads the bindings back through First() and KeyOf(). Settings, input
 * mapping, layout type and vibration ids are shared static state, and so is the cache of file
 * objects, which must be dropped before changed bytes are seen. Some tests read the built-in
 * presets straight from the content folder instead.
 */
#include "game/ui/keybinding/KeyBindingDataStore.h"

#include "engine/input/InputMapping.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "game/services/GameSettings.h"
#include "game/services/VeskSave.h"
#include "game/services/VeskVibration.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace engine::input;
namespace fs = std::filesystem;

namespace {

// The start of the stored keys for player 0. It is spelled out here and not taken from the store,
// so a change to the stored format makes these tests fail.
constexpr const char* kPlayer = "Vesk Keymap|playerName=Player0";

class KeyBindingDataStoreTest : public engine::testing::EngineTest {
protected:
    InputMapping& mapping() { return InputMapping::Get(); }
    InputPlayer& player() { return mapping().GetPlayer(0); }
    GameSettings& settings() { return *GameSettings::instance(); }
    fs::path FileOf(int n) { return dataDir() / KeyBindingDataStore::GetFilePath(n); }

    // The default guid is not one that swaps confirm and back, so a pad added without its own guid
    // can be swapped by its name alone.
    Controller& AddPad(int id, const std::string& name,
                       const std::string& guid = "11111111-2222-3333-4444-555555555555") {
        JoystickInfo info;
        info.id = id;
        info.name = name;
        info.hardwareTypeGuid = guid;
        return mapping().AddJoystick(info);
    }
    // The number has to be in the settings before Install(), because that is where the store finds
    // which preset to load.
    KeyBindingDataStore* Install(int preset) {
        settings().KeyBindingPreset = preset;
        KeyBindingDataStore::Install();
        return KeyBindingDataStore::instance();
    }
    // As a restart sees it: the file objects forgotten and every map back to its default.
    void Reload(KeyBindingDataStore& store) {
        // Without this the store would go on with the file object it holds and miss bytes that
        // WriteRaw() put on disk.
        VeskSave::RemoveCache(KeyBindingDataStore::GetFilePath());
        store.Load();
    }
    // The action must exist in the catalogue, as the result of Find() is used unchecked. An action
    // without a binding on this controller gives null.
    const ElementMap* First(const Controller& c, const std::string& action) {
        auto maps = player().ElementMapsWithAction(c, player().catalog().Find(action)->id);
        return maps.empty() ? nullptr : maps.front();
    }
    // Returns the scancode of the action's first key, or -1 if the keyboard has none for it.
    int KeyOf(const std::string& action) {
        const ElementMap* e = First(mapping().keyboard(), action);
        return e ? e->elementIdentifierId : -1;
    }
    void WriteRaw(const fs::path& file, const std::string& bytes) {
        // A test may write a preset before the store has made the folder.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string ReadRaw(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The action must already have a key. Passing the id of that binding makes the call replace
    // it; without the id the old key could stay beside the new one.
    void Rebind(const std::string& action, int scancode) {
        ControllerMap* map = player().FindControllerMap(ControllerKind::Keyboard, 0, 0);
        const ElementMap* e = First(mapping().keyboard(), action);
        ElementAssignment a;
        a.elementMapId = e->id;
        a.actionId = e->actionId;
        a.elementIdentifierId = scancode;
        // A keyboard binding holds the key code as well as the scancode, so both have to name the
        // same key.
        a.keyCode = int(SDL_GetKeyFromScancode(SDL_Scancode(scancode)));
        map->ReplaceOrCreateElementMap(a);
    }
};

TEST_F(KeyBindingDataStoreTest, TheFirstChoiceOfABuiltInWritesItsFileUnderTheStoredKeys) {
    // The pad is connected before the store is installed, so the file gets its maps and
    // calibration too.
    AddPad(3, "Pad");
    Install(2);
    ASSERT_TRUE(fs::exists(FileOf(2)));
    EXPECT_FALSE(KeyBindingDataStore::useResourceFolder);
    auto file = save::SaveFile::FromBytes(ReadRaw(FileOf(2)), save::SaveSettings::Raw("x"));
    std::vector<std::string> expected;
    const std::string p = kPlayer;
    // Each of the three categories has two entries: the map itself and the list of actions known
    // when it was saved. The pad's loop below does the same.
    for (int c : {1, 2, 0}) {
        expected.push_back(p + "|dataType=ControllerTemplateMap|controllerMapType=KeyboardMap|categoryId=" +
                           std::to_string(c) + "|layoutId=0");
        expected.push_back(
            p + "|dataType=ControllerMap_KnownActionIds|kv=2|controllerMapType=KeyboardMap|categoryId=" +
            std::to_string(c) + "|layoutId=0|hardwareIdentifier=Keyboard");
    }
    for (int c : {0, 1, 2}) {
        expected.push_back(p + "|dataType=ControllerTemplateMap|joystickIndex=0|categoryId=" +
                           std::to_string(c) + "|layoutId=0");
        expected.push_back(
            p + "|dataType=ControllerMap_KnownActionIds|kv=2|controllerMapType=JoystickMap|categoryId=" +
            std::to_string(c) + "|layoutId=0|hardwareGuid=11111111-2222-3333-4444-555555555555|duplicate=0");
    }
    expected.push_back("Vesk Keymap|dataType=CalibrationMap|controllerType=Joystick|hardwareIdentifier=Pad|"
                       "hardwareGuid=11111111-2222-3333-4444-555555555555");
    expected.push_back("Vesk Keymap_ControllerAssignments");
    expected.push_back("Key Binding Layout Type");
    expected.push_back(p + "|dataType=InputBehavior|id=0");
    auto keys = file.GetKeys();
    // The order of keys in the file does not matter, so both lists are sorted. They hold 16 keys:
    // 6 for the keyboard, 6 for the pad and 4 single ones.
    std::sort(keys.begin(), keys.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    // The fallback of 0 differs from the expected 1, so a missing key cannot pass for a stored
    // one.
    EXPECT_EQ(file.Load<int>("Key Binding Layout Type", 0), 1);
    // Preset 2 moves with WASD and the arrows.
    EXPECT_EQ(KeyOf("Move Left"), SDL_SCANCODE_A);
}

TEST_F(KeyBindingDataStoreTest, ASavedRebindingComesBackAndAFileWithoutLayoutReadsAsOne) {
    KeyBindingDataStore* store = Install(1);
    EXPECT_EQ(KeyBindingDataStore::KeyBindingLayoutType, KeyBindingLayoutType::SingleKeyboardAndController);
    Rebind("Jump", SDL_SCANCODE_G);
    store->Save();
    // This second change is not saved, so the reload has to drop H and bring back the G in the
    // file.
    Rebind("Jump", SDL_SCANCODE_H);
    Reload(*store);
    EXPECT_EQ(KeyOf("Jump"), SDL_SCANCODE_G);

    auto file = save::SaveFile::FromBytes(ReadRaw(FileOf(1)), save::SaveSettings::Raw("x"));
    file.DeleteKey("Key Binding Layout Type");
    WriteRaw(FileOf(1), file.Serialize());
    // The layout is set to another value first; otherwise the one left from the earlier load would
    // pass the check below.
    KeyBindingDataStore::KeyBindingLayoutType = KeyBindingLayoutType::DuoController;
    Reload(*store);
    EXPECT_EQ(KeyBindingDataStore::KeyBindingLayoutType, KeyBindingLayoutType::SingleKeyboardAndController);
    // The missing layout costs only the layout: the rebinding in the same file is still read.
    EXPECT_EQ(KeyOf("Jump"), SDL_SCANCODE_G);
}

TEST_F(KeyBindingDataStoreTest, InputBehavioursAreStoredAndABadOneKeepsTheCurrent) {
    KeyBindingDataStore* store = Install(1);
    engine::input::InputPlayer& player = InputMapping::Get().GetPlayer(0);
    engine::input::InputBehavior& behavior = player.InputBehaviors().front();
    const engine::input::InputBehavior shipped = behavior;
    // Both numbers have an exact binary form, so they come back from the text equal and can be
    // compared without a tolerance.
    behavior.buttonLongPressTime = 2.5;
    behavior.digitalAxisSpeed = 7.25f;
    store->Save();
    // The live behaviour goes back to its shipped values, so the changed ones can only come from
    // the file.
    behavior = shipped;
    Reload(*store);
    EXPECT_EQ(player.InputBehaviors().front().buttonLongPressTime, 2.5);
    EXPECT_EQ(player.InputBehaviors().front().digitalAxisSpeed, 7.25f);

    const std::string key = std::string(kPlayer) + "|dataType=InputBehavior|id=0";
    // One value is not an object, one lacks its fields, and one is complete but carries id 3 under
    // the key for id 0. Each must be refused whole.
    for (const char* bad : {"[]", "{\"id\":0}",
                            "{\"id\":3,\"name\":\"x\",\"buttonShortPressTime\":0.5,"
                            "\"buttonLongPressTime\":1,\"buttonDoublePressSpeed\":0.3,"
                            "\"digitalAxisSpeed\":4}"}) {
        auto file = save::SaveFile::FromBytes(ReadRaw(FileOf(1)), save::SaveSettings::Raw("x"));
        file.Save(key, std::string(bad));
        WriteRaw(FileOf(1), file.Serialize());
        // Starting from the shipped values shows that a refused entry leaves nothing half applied.
        player.InputBehaviors().front() = shipped;
        Reload(*store);
        EXPECT_EQ(player.InputBehaviors().front(), shipped) << bad;
        EXPECT_TRUE(HasLog(key, LogLevel::Warning)) << bad;
        // Each bad value has to raise its own warning; one left from the round before would hide a
        // silent failure.
        ClearLogs();
    }
}

TEST_F(KeyBindingDataStoreTest, AnUnreadablePresetIsSetAsideAndTheFallbackIsStored) {
    // A custom preset falls back to preset 1, stored in the settings.
    WriteRaw(FileOf(9), "garbage {");
    // A file set aside earlier is already there, and the newer damaged one has to take its place.
    WriteRaw(FileOf(9).string() + ".corrupt", "an older one");
    Install(9);
    EXPECT_FALSE(fs::exists(FileOf(9)));
    EXPECT_EQ(ReadRaw(FileOf(9).string() + ".corrupt"), "garbage {");
    EXPECT_EQ(settings().KeyBindingPreset, 1);
    // The fallback must reach the settings file as well as memory, or the next start would ask for
    // preset 9 again.
    auto stored =
        save::SaveFile::FromBytes(ReadRaw(dataDir() / GameSettings::FILE_PATH), save::SaveSettings::Raw("x"));
    EXPECT_EQ(stored.Load<int>("KeyBindingPreset", 0), 1);
    EXPECT_TRUE(fs::exists(FileOf(1)));
    EXPECT_EQ(CountLogs("it is kept as", LogLevel::Warning), 1);

    // A built-in one falls back to its shipped copy, written anew.
    WriteRaw(FileOf(1), "\x01\x02 not json");
    // Preset 1 is its own fallback: the damaged file is set aside, a new one is written from the
    // shipped copy, and the number stays 1.
    Reload(*KeyBindingDataStore::instance());
    EXPECT_EQ(ReadRaw(FileOf(1).string() + ".corrupt"), "\x01\x02 not json");
    EXPECT_TRUE(fs::exists(FileOf(1)));
    EXPECT_EQ(settings().KeyBindingPreset, 1);
    EXPECT_EQ(KeyOf("Jump"), SDL_SCANCODE_SPACE);
}

TEST_F(KeyBindingDataStoreTest, AFailedWriteKeepsTheOldFileWhole) {
    KeyBindingDataStore* store = Install(1);
    Rebind("Jump", SDL_SCANCODE_G);
    store->Save();
    const std::string before = ReadRaw(FileOf(1));
    // Removing the temporary file just before it is renamed makes the write fail at its last step,
    // after all the data has been written out.
    save::SetBeforeRenameHookForTesting([](const fs::path& temporary) { fs::remove(temporary); });
    Rebind("Jump", SDL_SCANCODE_H);
    // The errors are announced before the save that causes them.
    ExpectError("VeskSave");
    ExpectError("could not be written; the preset on disk is as it was");
    store->Save();
    // The hook is global, so leaving it set would make later saves fail too.
    save::SetBeforeRenameHookForTesting(nullptr);
    // Byte for byte the same: the failed save has neither shortened nor partly replaced the
    // preset.
    EXPECT_EQ(ReadRaw(FileOf(1)), before);
    // The cached file is the old one too, so a later flush cannot write half of the new one.
    Reload(*store);
    EXPECT_EQ(KeyOf("Jump"), SDL_SCANCODE_G);
}

TEST_F(KeyBindingDataStoreTest, AnActionAddedSinceTheSaveGetsItsDefaultWhereTheKeyIsFree) {
    KeyBindingDataStore* store = Install(1);
    auto file = save::SaveFile::FromBytes(ReadRaw(FileOf(1)), save::SaveSettings::Raw("x"));
    const std::string mapKey =
        std::string(kPlayer) +
        "|dataType=ControllerTemplateMap|controllerMapType=KeyboardMap|categoryId=0|layoutId=0";
    const std::string knownKey = std::string(kPlayer) +
                                 "|dataType=ControllerMap_KnownActionIds|kv=2|controllerMapType="
                                 "KeyboardMap|categoryId=0|layoutId=0|hardwareIdentifier=Keyboard";
    // A map saved before "Meow" (13) and "Toggle Zoom" (20) existed; Z has been given to "Swap".
    const int meow = 13, zoom = 20, swap = 6;
    ControllerMap map;
    ElementAssignment a;
    a.actionId = swap;
    a.elementIdentifierId = SDL_SCANCODE_Z;
    map.ReplaceOrCreateElementMap(a);
    // The list names the action ids that existed at the time of the save. It lets the store tell
    // an action that is new from one whose key was taken away.
    std::string known;
    for (const auto& action : player().catalog().actions())
        if (action.id != meow && action.id != zoom)
            known += (known.empty() ? "" : ",") + std::to_string(action.id);
    file.Save(mapKey, map.ToJson());
    file.Save(knownKey, known);
    WriteRaw(FileOf(1), file.Serialize());
    Reload(*store);
    // "Meow" is not in the known list and M is free, so it gets its default key.
    EXPECT_EQ(KeyOf("Meow"), SDL_SCANCODE_M);
    // "Toggle Zoom" is new as well, but its default Z now belongs to "Swap", and the saved choice
    // wins.
    EXPECT_EQ(KeyOf("Toggle Zoom"), -1);
    EXPECT_EQ(KeyOf("Swap"), SDL_SCANCODE_Z);
    // "Jump" is in the known list but not in the map, so it counts as unbound by the player and
    // does not get its default back.
    EXPECT_EQ(KeyOf("Jump"), -1);
}

TEST_F(KeyBindingDataStoreTest, PadsThatSwapConfirmAndBackGetThemSwappedAfterEveryLoad) {
    struct Case {
        std::string name;
        std::string guid;
        bool swapped;
    };
    // The first two match by name whatever the case of the letters, the third by its guid although
    // the name says nothing, and the last by neither.
    const Case cases[] = {
        {"Nintendo Switch Pro Controller", "11111111-2222-3333-4444-555555555555", true},
        {"NINTENDO SWITCH", "11111111-2222-3333-4444-555555555555", true},
        {"Some Pad", "1fbdd13b-0795-4173-8a95-a2a75de9d204", true},
        {"Xbox Controller", "11111111-2222-3333-4444-555555555555", false},
    };
    int id = 10;
    for (const Case& c : cases)
        AddPad(id++, c.name, c.guid);
    KeyBindingDataStore* store = Install(1);
    // The first pass checks the load made by Install(), the second the one after Reload().
    // Swapping maps that were already swapped would turn them back and fail there.
    for (int pass = 0; pass < 2; ++pass) {
        id = 10;
        for (const Case& c : cases) {
            Controller& pad = *mapping().GetJoystick(id++);
            SCOPED_TRACE(c.name);
            EXPECT_EQ(First(pad, "UI Submit")->elementIdentifierId,
                      c.swapped ? SDL_CONTROLLER_BUTTON_B : SDL_CONTROLLER_BUTTON_A);
            EXPECT_EQ(First(pad, "UI Cancel")->elementIdentifierId,
                      c.swapped ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_B);
        }
        Reload(*store);
    }
}

// The ids 4 and 7 differ from the pads' positions 0 and 1, so the checks would notice a position
// stored where an id belongs.
TEST_F(KeyBindingDataStoreTest, TwoPadsTakeTheCharactersOnlyInTheTwoPadLayout) {
    Controller& first = AddPad(4, "Pad A");
    Controller& second = AddPad(7, "Pad B");
    // The pads are there before the preset loads; the first takes Kitty and the second Toast.
    KeyBindingDataStore* store = Install(6);
    EXPECT_EQ(KeyBindingDataStore::KeyBindingLayoutType, KeyBindingLayoutType::DuoController);
    EXPECT_EQ(VeskVibration::KittyJoystickId, first.id());
    EXPECT_EQ(VeskVibration::ToastJoystickId, second.id());
    EXPECT_FALSE(VeskVibration::KeyBindingAllowVibration);
    EXPECT_EQ(First(second, "Toast Jump")->elementIdentifierId, SDL_CONTROLLER_BUTTON_A);

    // Leaving the two-pad preset has to undo what it set: both ids go back to -1, which stands for
    // no pad, and vibration is allowed again.
    settings().KeyBindingPreset = 1;
    store->Load();
    EXPECT_EQ(VeskVibration::KittyJoystickId, -1);
    EXPECT_EQ(VeskVibration::ToastJoystickId, -1);
    EXPECT_TRUE(VeskVibration::KeyBindingAllowVibration);
}

TEST_F(KeyBindingDataStoreTest, ThePadMapsOfATwoPadPresetWaitForPadsConnectedLater) {
    // No pad is connected at this point, so the preset's pad maps have nowhere to go yet.
    Install(6);
    Controller& first = AddPad(4, "Pad A");
    Controller& second = AddPad(7, "Pad B");
    // The maps are given out in the order of connection. The first pad gets the cat's moves and
    // none of the toast's, and the second gets the toast's.
    EXPECT_NE(First(first, "Move Left"), nullptr);
    EXPECT_EQ(First(first, "Toast Jump"), nullptr);
    EXPECT_EQ(First(second, "Toast Jump")->elementIdentifierId, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(VeskVibration::KittyJoystickId, first.id());
    EXPECT_EQ(VeskVibration::ToastJoystickId, second.id());
}

TEST_F(KeyBindingDataStoreTest, BadKeysAreDroppedWithAWarningAndTheDefaultsStand) {
    KeyBindingDataStore* store = Install(1);
    const std::string uiKey =
        std::string(kPlayer) +
        "|dataType=ControllerTemplateMap|controllerMapType=KeyboardMap|categoryId=1|layoutId=0";
    const std::string playKey =
        std::string(kPlayer) +
        "|dataType=ControllerTemplateMap|controllerMapType=KeyboardMap|categoryId=0|layoutId=0";
    // A sound map of the wrong kind: it describes a joystick but is stored under a keyboard key.
    ControllerMap padMap;
    padMap.controllerKind = ControllerKind::Joystick;
    ControllerMap unknownAction;
    ElementAssignment a;
    a.actionId = 4000;
    unknownAction.ReplaceOrCreateElementMap(a);
    // The texts run from broken JSON to well-formed maps that hold the wrong controller, an action
    // the catalogue lacks or a key number out of range.
    const std::string texts[] = {
        "",
        "{\"id\":",
        "[1,2]",
        padMap.ToJson(),
        unknownAction.ToJson(),
        R"({"id":1,"controller":"Keyboard","controllerId":0,"category":0,"layout":0,"enabled":true,"elements":[{"action":4,"type":"button","element":99999,"keyCode":0,"range":"full","contribution":"+","invert":false,"modifiers":[-1,-1,-1]}]})"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        auto file = save::SaveFile::FromBytes(ReadRaw(FileOf(1)), save::SaveSettings::Raw("x"));
        file.Save(playKey, text);
        // The layout type is spoiled in the same file: 9 lies outside the range 0 to 4 and has to
        // fall back to the default layout.
        file.Save("Key Binding Layout Type", 9);
        WriteRaw(FileOf(1), file.Serialize());
        ClearLogs();
        Reload(*store);
        EXPECT_EQ(KeyOf("Jump"), SDL_SCANCODE_SPACE);
        // The UI map sits under a key of its own, so damage to the playing map does not touch it.
        EXPECT_EQ(KeyOf("UI Submit"), SDL_SCANCODE_RETURN);
        EXPECT_EQ(KeyBindingDataStore::KeyBindingLayoutType,
                  KeyBindingLayoutType::SingleKeyboardAndController);
        EXPECT_TRUE(HasLog(playKey, LogLevel::Warning));
        // One bad key does not make the file unreadable, so it stays where it is and is not set
        // aside.
        EXPECT_TRUE(fs::exists(FileOf(1)));
    }
    (void)uiKey;
}

TEST_F(KeyBindingDataStoreTest, AMissingFieldIsNamedPlainlyAndAPresetHoldsBoundedBindings) {
    KeyBindingDataStore* store = Install(1);
    const std::string playKey =
        std::string(kPlayer) +
        "|dataType=ControllerTemplateMap|controllerMapType=KeyboardMap|categoryId=0|layoutId=0";
    const std::string uiKey =
        std::string(kPlayer) +
        "|dataType=ControllerTemplateMap|controllerMapType=KeyboardMap|categoryId=1|layoutId=0";
    const int jump = player().catalog().Find("Jump")->id;
    const int submit = player().catalog().Find("UI Submit")->id;
    // `count` bindings of the action, one key each.
    auto mapOf = [](int category, int action, int count) {
        // Each binding gets its own pair of key and modifier: i = 199 gives key 203 with modifier
        // 0, and i = 200 gives key 4 with modifier 1. No binding can replace an earlier one, so
        // the map really holds `count` of them.
        ControllerMap map;
        map.categoryId = category;
        for (int i = 0; i < count; ++i) {
            ElementAssignment a;
            a.actionId = action;
            a.elementIdentifierId = 4 + i % 200;
            a.modifierKeys = {i / 200, -1, -1};
            map.ReplaceOrCreateElementMap(a);
        }
        return map.ToJson();
    };
    // `on` says which of the two keys the warning must name. An empty `ui` leaves the stored UI
    // map as it is.
    struct Case {
        std::string play;
        std::string ui;
        std::string warning;
        const char* on;
    };
    // Bindings are counted from 1 in the messages. In the last case the playing map uses up 600 of
    // the 1024, so the 600 of the UI map go over the bound and the warning names that map.
    const std::vector<Case> cases = {
        {R"({"id":1,"controller":"Keyboard","controllerId":0,"category":0,"layout":0,"enabled":true,"elements":[{"action":4,"type":"button","element":44,"range":"full","contribution":"+","invert":false,"modifiers":[-1,-1,-1]}]})",
         "", "binding 1 has no \"keyCode\"", "play"},
        {R"({"id":1,"controller":"Keyboard","controllerId":0,"category":"0","layout":0,"enabled":true,"elements":[]})",
         "", "\"category\" is not a whole number", "play"},
        {mapOf(0, jump, int(ControllerMap::kMaxElementMaps) + 1), "",
         "the map holds 1025 bindings, more than 1024", "play"},
        // Each map alone is in bounds; the preset is not.
        {mapOf(0, jump, 600), mapOf(1, submit, 600), "the preset holds more than 1024 bindings", "ui"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        auto file = save::SaveFile::FromBytes(ReadRaw(FileOf(1)), save::SaveSettings::Raw("x"));
        file.Save(playKey, c.play);
        if (!c.ui.empty())
            file.Save(uiKey, c.ui);
        WriteRaw(FileOf(1), file.Serialize());
        ClearLogs();
        Reload(*store);
        const std::string& key = std::string(c.on) == "ui" ? uiKey : playKey;
        EXPECT_EQ(CountLogs(key + "\": " + c.warning, LogLevel::Warning), 1);
        for (const std::string& message : Messages(LogLevel::Warning))
            EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
        // Whichever map is refused, the menus keep their confirm key from the defaults.
        EXPECT_EQ(KeyOf("UI Submit"), SDL_SCANCODE_RETURN);
        // The file and its cached object both go, so the reload writes a new preset and the next
        // case does not inherit a map from this one.
        VeskSave::RemoveCache(KeyBindingDataStore::GetFilePath());
        std::filesystem::remove(FileOf(1));
        Reload(*store);
    }
}

TEST_F(KeyBindingDataStoreTest, APresetNumberWithoutAFileFallsBackToOneWithAWarning) {
    // There is neither a shipped preset nor a saved file for 42. Nothing is damaged here, so the
    // store only warns and moves to preset 1.
    Install(42);
    EXPECT_EQ(settings().KeyBindingPreset, 1);
    EXPECT_TRUE(HasLog("preset 42, which does not exist", LogLevel::Warning));
    EXPECT_TRUE(fs::exists(FileOf(1)));
}

TEST_F(KeyBindingDataStoreTest, EveryBuiltInPresetReadsWithoutAProblem) {
    // The presets are numbered from 1, so the last one is kBuiltInCount itself.
    for (int n = 1; n <= KeyBindingDataStore::kBuiltInCount; ++n) {
        std::vector<std::string> problems;
        auto preset = KeyBindingDataStore::ReadBuiltIn(n, player().catalog(), problems);
        ASSERT_TRUE(preset) << n;
        EXPECT_TRUE(problems.empty()) << n << ": " << (problems.empty() ? "" : problems.front());
    }
}

TEST_F(KeyBindingDataStoreTest, ABuiltInPresetPastTheBindingBoundIsAProblem) {
    // Two maps of 600 bindings each: each is in bounds, together they are not.
    nlohmann::json maps = nlohmann::json::array();
    for (const char* category : {"Playing", "UI"}) {
        nlohmann::json bindings = nlohmann::json::array();
        // The bindings repeat the same two keys, which shows that the bound counts entries and not
        // different keys: 600 + 600 = 1200, more than 1024.
        for (int i = 0; i < 600; ++i)
            bindings.push_back({{"action", category == std::string("UI") ? "UI Submit" : "Jump"},
                                {"element", i % 2 ? "Space" : "Tab"},
                                {"contribution", "+"}});
        maps.push_back({{"controller", "Keyboard"}, {"category", category}, {"bindings", bindings}});
    }
    // The catalog comes from the shipped content, before the content folder is pointed at the copy.
    const auto& catalog = player().catalog();
    const fs::path content = dataDir() / "content";
    WriteRaw(content / "input/presets/Keymap 1.json",
             nlohmann::json({{"layoutType", 1}, {"maps", maps}}).dump());
    const char* previous = std::getenv("ZURI_CONTENT_DIR");
    // The text is copied because setting the variable may make the pointer from getenv invalid.
    const std::string saved = previous ? previous : "";
    setenv("ZURI_CONTENT_DIR", content.c_str(), 1);
    std::vector<std::string> problems;
    const auto preset = KeyBindingDataStore::ReadBuiltIn(1, catalog, problems);
    // The variable is put back before the checks, so a failing ASSERT cannot leave later tests
    // with the scratch folder.
    if (previous)
        setenv("ZURI_CONTENT_DIR", saved.c_str(), 1);
    else
        unsetenv("ZURI_CONTENT_DIR");
    // A preset past the bound is refused whole and not cut down to the first 1024 bindings.
    EXPECT_FALSE(preset);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Keymap 1.json: more than 1024 bindings");
}

TEST_F(KeyBindingDataStoreTest, FuzzCorpusReplays) {
    const auto files = engine::testing::ReadFuzzCorpus("key_binding_preset");
    // With no files the loop below would pass without having tested anything.
    ASSERT_FALSE(files.empty());
    KeyBindingDataStore* store = Install(1);
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // A file set aside in an earlier round would otherwise be taken for this one's.
        fs::remove(FileOf(1).string() + ".corrupt");
        // The cached object has to go as well, or Load() would not see the new bytes.
        VeskSave::RemoveCache(KeyBindingDataStore::GetFilePath(1));
        WriteRaw(FileOf(1), file.bytes);
        store->Load();
        const int layout = int(KeyBindingDataStore::KeyBindingLayoutType);
        // Whatever number the file holds, the layout in force must be one of the known values from
        // 0 to 4.
        EXPECT_TRUE(layout >= 0 && layout <= 4);
        EXPECT_TRUE(fs::exists(FileOf(1)));
        // Only a file that cannot be read at all is set aside; a bad map in it is dropped alone.
        EXPECT_EQ(fs::exists(FileOf(1).string() + ".corrupt"), file.damaged);
        EXPECT_NE(player().FindControllerMap(ControllerKind::Keyboard, 0, 0), nullptr);
        // Even after the worst file the player must still have a key to confirm with in the menus.
        EXPECT_NE(KeyOf("UI Submit"), -1);
    }
}

} // namespace
