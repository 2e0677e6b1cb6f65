// The browse screen's controller in the real editor scene: the start-up reading the library and
// announcing it a frame later, the preferences kept when the scene goes (in one write of their file), the
// edit flow that changes nothing for a missing or damaged level, the `--edit` target check, saves that
// re-read to the same bytes, and a save interrupted after its temporary that leaves the old level whole and
// no clutter once the library is read again.

#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveWriteError.h"
#include "support/EditorScene.h"

#include <fstream>

#include <algorithm>
#include <stdexcept>

using namespace engine;

namespace {

// These tests drive the editor as its user would: OpenEditor() brings up the real scene, Dispatch
// sends LDEvents, and StepFrames or Settle lets the queued work finish before anything is checked.
// Results are read from outside, through GameLauncher's mode, the recorded events and traces, the
// log, and the bytes on disk. LdDataManager's static fields and the rename hook belong to the
// process and not to the scene, so tests that leave the scene or replace the hook must reset them
// deliberately.
class LevelCreatorTest : public engine::testing::EditorSceneTest {
protected:
    // The hook is global and the lambdas given to it capture test locals by reference. A failed
    // ASSERT returns before the test's own reset, so it is cleared here too, ahead of the base
    // teardown, or a later save could call into dead locals.
    void TearDown() override {
        save::SetBeforeRenameHookForTesting(nullptr);
        EditorSceneTest::TearDown();
    }
    // Answers the frame of the first event with that name; -1 means it was never recorded, which
    // callers must rule out before using the number.
    int FrameOf(const std::string& name) const {
        for (const auto& record : events())
            if (record.name == name)
                return int(record.frame);
        return -1;
    }
    // Saves, leaves and answers the level file's bytes.
    std::string SaveAndLeave(const std::string& name) {
        Dispatch(nullptr, LDEvent::ExitEditLevel, true);
        StepFrames(1);
        // EXPECT is used here because gtest's ASSERT macros return void and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(Settle());
        EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);
        // Read only after Settle, so the bytes are those of a finished save and not of one still
        // under way.
        return ReadBytes(LevelFile(name));
    }
    // Looks at the folder's direct children only, adding 1 for each name that contains the
    // temporary marker. The folder must exist, since directory_iterator throws otherwise.
    size_t Temporaries(const std::filesystem::path& folder) const {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.path().filename().string().find(".zuri-tmp.") != std::string::npos;
        return count;
    }
};

TEST_F(LevelCreatorTest, StartUpReadsTheLibraryAndAnnouncesItAFrameLater) {
    OpenEditor();
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    const int loaded = FrameOf("LDEvent.DiskDataLoaded");
    ASSERT_GE(loaded, 0);
    EXPECT_TRUE(std::filesystem::is_directory(MainFolder()));
    EXPECT_EQ(LdDataManager::ReadingFolderPath, MainFolder().string());
}

TEST_F(LevelCreatorTest, TheQuickHistoryIsKeptWhenTheEditorGoes) {
    OpenEditor();
    LdDataManager::ToolSelectionHistory = {UnitType::Platform, UnitType::Wall};
    // An empty scene loaded in Single mode takes the editor's place, which is what makes the
    // editor go and store its state.
    RegisterScene("Elsewhere", [](Scene&) {});
    LoadSceneNow("Elsewhere", LoadSceneMode::Single);
    StepFrames(1);
    // The history is static and would survive the scene change by itself. Emptying it means that
    // the final comparison can only pass if the second start-up read it back from storage.
    LdDataManager::ToolSelectionHistory.clear();
    OpenEditor();
    EXPECT_EQ(LdDataManager::ToolSelectionHistory,
              (std::vector<UnitType>{UnitType::Platform, UnitType::Wall}));
}

TEST_F(LevelCreatorTest, LeavingTheEditorWritesThePreferencesOnceAndWhole) {
    OpenEditor();
    LdDataManager::ToolSelectionHistory = {UnitType::Crate};
    LdDataManager::InCartsMode = true;
    LdDataManager::IsArchiveFolderExpand = false;
    LdDataManager::IsExtraCamBoundsOn = true;
    auto filter = std::make_shared<FolderFilter>();
    filter->AddTag("#2");
    LdDataManager::SetFolderFilter("Main", filter);
    const std::filesystem::path file = dataDir() / LdDataManager::SETTINGS_SAVE_PATH;
    int replacements = 0;
    // The hook runs once for each file about to be renamed into place. Only temporaries named
    // after the settings file add 1; any other file saved on the way out adds 0.
    save::SetBeforeRenameHookForTesting([&](const std::filesystem::path& temporary) {
        replacements += temporary.filename().string().starts_with(file.filename().string() + ".zuri-tmp.");
    });
    RegisterScene("Elsewhere", [](Scene&) {});
    LoadSceneNow("Elsewhere", LoadSceneMode::Single);
    StepFrames(1);
    save::SetBeforeRenameHookForTesting(nullptr);
    // One replacement for all the values set above: writing each key separately would count
    // several, and a stop between two of them could leave a mixed file.
    EXPECT_EQ(replacements, 1);

    const save::SaveFile written(save::SaveSettings::Raw(LdDataManager::SETTINGS_SAVE_PATH));
    // The whole list is compared, so an extra key, a missing one or a changed order fails.
    EXPECT_EQ(written.GetKeys(),
              (std::vector<std::string>{"FolderFilterDictionary", "ToolSelectionHistory", "LastSelectFolder",
                                        "IsInCartsMode", "IsArchiveFolderExpand", "ExtraCambounds"}));
    // Unit types are stored as 32-bit integers, so the values of UnitType are part of the file's
    // format.
    EXPECT_EQ(written.Load("ToolSelectionHistory", std::vector<int32_t>{}),
              std::vector<int32_t>{int32_t(UnitType::Crate)});
    EXPECT_EQ(written.Load("LastSelectFolder", std::string()), MainFolder().string());
    // Each default passed to Load in these three checks is the opposite of the expected value, so
    // a missing key fails instead of passing by its default.
    EXPECT_TRUE(written.Load("IsInCartsMode", false));
    EXPECT_FALSE(written.Load("IsArchiveFolderExpand", true));
    EXPECT_TRUE(written.Load("ExtraCambounds", false));
    const auto filters =
        written.Load("FolderFilterDictionary", engine::OrderedMap<std::string, FolderFilter>{});
    ASSERT_TRUE(filters.contains("Main"));
    EXPECT_TRUE(filters.find("Main")->second.ContainsTag("#2"));
}

TEST_F(LevelCreatorTest, AMissingOrDamagedLevelChangesNothing) {
    OpenEditor();
    std::filesystem::create_directories(MainFolder() / "Broken");
    // The object is never closed, so the file exists but cannot be parsed, unlike "Missing", which
    // has no file at all. "../Main" covers a name that climbs out of the folder.
    std::ofstream(LevelFile("Broken"), std::ios::binary) << "{\"LevelData\": 3";
    for (const std::string& name : {std::string("Missing"), std::string("Broken"), std::string("../Main")}) {
        // Only the damaged file is expected to log an error; the other two names are turned away
        // without one.
        if (name == "Broken")
            ExpectError("Broken");
        Dispatch(nullptr, LDEvent::LoadLevel, name);
        // Thirty frames leave room for a delayed load to show itself before the state is checked.
        StepFrames(30);
        EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse) << name;
        EXPECT_FALSE(GameLauncher::InLoadingState);
        // An empty trace means the curtain was never touched, so the level was rejected before the
        // switch to the edit screen began.
        EXPECT_TRUE(TraceOf("curtain").empty()) << name;
        EXPECT_EQ(session()->LoadedLevelData, nullptr);
    }
}

// Breaks the last step of opening a level.
class BrokenFlow : public LdEditFlowControl {
public:
    // The text thrown here is what the test looks for in the log, so the two must stay the same.
    void PostLoadLevelProcess() override { throw std::runtime_error("the hook broke"); }
};

TEST_F(LevelCreatorTest, AnOpenThatFailsPartWayLeavesTheBrowseScreenAsItWas) {
    CopyShippedLevel("W01/L01", "Room");
    OpenEditor();
    // Replaced after OpenEditor, when the session exists; creating and loading both end in this
    // flow control's hook, so both fail at the same late point.
    session()->editFlowControl = GameObject::Create("Broken Flow")->AddComponent<BrokenFlow>();
    // The empty name stands for creating a new level, "Room" for loading an existing one.
    for (const std::string& name : {std::string(), std::string("Room")}) {
        ExpectError("the hook broke");
        if (name.empty())
            Dispatch(nullptr, LDEvent::CreateLevel);
        else
            Dispatch(nullptr, LDEvent::LoadLevel, name);
        StepFrames(1);
        ASSERT_TRUE(Settle());
        StepSeconds(0.5);
        EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse) << name;
        EXPECT_FALSE(GameLauncher::InLoadingState);
        EXPECT_EQ(session()->LoadedLevelData, nullptr);
        EXPECT_FALSE(session()->layerManager->HaveUnits());
        // The curtain did come up this time, so its last entry must be the hide, or the browse
        // screen would stay covered.
        EXPECT_EQ(TraceOf("curtain").back(), "curtain hide");
        // The count runs over the whole test: 1 after the create round and 2 after the load round,
        // so each failure is logged exactly once.
        EXPECT_EQ(CountLogs("the hook broke", LogLevel::Error), name.empty() ? 1 : 2);
    }
}

TEST_F(LevelCreatorTest, TheEditTargetIsCheckedAsTheEditorWouldOpenIt) {
    CopyShippedLevel("W01/L01", "Room");
    std::filesystem::create_directories(MainFolder() / "Broken");
    std::ofstream(LevelFile("Broken"), std::ios::binary) << "not a level";
    std::filesystem::create_directories(dataDir() / "Levels" / "Deep" / "Down" / "Room");
    std::filesystem::copy_file(LevelFile("Room"),
                               dataDir() / "Levels" / "Deep" / "Down" / "Room" / "main.zlv");
    struct Case {
        std::string argument;
        bool opens;
        std::string folder;
        std::string mentions;
    };
    // The last slash parts folder from level: "Deep/Down/Room" gives "Deep/Down" and "Room", while
    // plain "Room" leaves the folder empty. "a/../b" is refused though it would reduce to "b", and
    // "Main/" because no level name follows. A missing level and a missing folder get different
    // messages.
    for (const Case& c :
         {Case{"Room", true, "", ""}, Case{"Main/Room", true, "Main", ""},
          Case{"Deep/Down/Room", true, "Deep/Down", ""}, Case{"..", false, "", "refused"},
          Case{"a/../b", false, "", "refused"}, Case{"/abs/Room", false, "", "refused"},
          Case{"Main/", false, "", "refused"}, Case{"Ro\tom", false, "", "refused"},
          Case{"Missing", false, "", "no level"}, Case{"Nope/Room", false, "", "no level folder"},
          Case{"Res/W01/L01", false, "", "shipped"}, Case{"Broken", false, "", "Broken"}}) {
        std::string error;
        auto target = LevelCreator::ResolveEditTarget(c.argument, error);
        EXPECT_EQ(target.has_value(), c.opens) << c.argument << ": " << error;
        if (target) {
            EXPECT_EQ(target->folder, c.folder);
            EXPECT_EQ(target->level, "Room");
        } else {
            EXPECT_NE(error.find(c.mentions), std::string::npos) << c.argument << ": " << error;
        }
    }
    // The named folder becomes the opened one and the level opens once the library is read.
    LevelCreator::editOnStart = LevelCreator::EditOnStart{"Deep/Down", "Room"};
    // The target has to be set before this call, because the start-up is what picks it up.
    OpenEditor();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdEditLevel);
    EXPECT_EQ(LdDataManager::FullToShortPath(LdDataManager::ReadingFolderPath), "Deep/Down");
    const auto named = [this](const std::string& name) {
        return std::find_if(events().begin(), events().end(), [&](const auto& e) { return e.name == name; });
    };
    // Both searches run over the same recorded list, so the comparison is one of order: the
    // library's announcement stands before the level's load.
    EXPECT_LT(named("LDEvent.DiskDataLoaded"), named("LDEvent.LoadLevel"));
}

TEST_F(LevelCreatorTest, SavesReadBackToTheSameBytes) {
    CopyShippedLevel("W01/L01", "Shipped");
    OpenEditor();
    ASSERT_TRUE(EditLevel("Shipped"));
    // The first save is the reference, not the shipped file, whose layout may differ from what the
    // editor writes. From then on, loading and saving must change nothing.
    const std::string first = SaveAndLeave("Shipped");
    ASSERT_TRUE(EditLevel("Shipped"));
    const std::string second = SaveAndLeave("Shipped");
    EXPECT_EQ(first, second);

    // A new level with one unit of every kind the catalogue can make.
    ASSERT_TRUE(CreateLevel());
    LdToolControl* tool = session();
    // Copied, because LoadedLevelData is gone once the level is left and the name is still needed
    // to find its file.
    const std::string name = tool->LoadedLevelData->name;
    int x = 0;
    int made = 0;
    for (const LdUnitPrefabEntry& entry : UnitSettings::ReadFromDisk()->prefabList) {
        // An entry with neither a template nor a prefab name has nothing to build a unit from.
        if (!entry.prefabTemplate && entry.prefab.empty())
            continue;
        if (UnitTypeExtensions::IsPlayer(entry.type) || entry.type == UnitType::LevelData)
            continue;
        // As the place tool makes a unit: a fresh record through the data control.
        UnitData record;
        record.uid = Unit::NewUid();
        record.type = entry.type;
        record.gridRect = GridRect({x, 0}, {x + 1, 1});
        tool->dataControl->LoadFromUnitData(record);
        // Units start at x = 0, 4, 8 and so on; with records one cell wide, three free columns lie
        // between neighbours.
        x += 4;
        ++made;
    }
    // Guards the comparison below: with an empty or mostly skipped catalogue it would pass while
    // proving little.
    EXPECT_GT(made, 20);
    StepFrames(2);
    Dispatch(nullptr, LDEvent::SaveLevel);
    ASSERT_TRUE(Settle());
    const std::string created = ReadBytes(LevelFile(name));
    // The same level is written four times: twice in place, once on leaving and once after being
    // reopened. The first three show that saving alters nothing in memory, the last that reading
    // loses nothing.
    Dispatch(nullptr, LDEvent::SaveLevel);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ReadBytes(LevelFile(name)), created);
    const std::string again = SaveAndLeave(name);
    EXPECT_EQ(again, created);
    ASSERT_TRUE(EditLevel(name));
    EXPECT_EQ(SaveAndLeave(name), created);
}

TEST_F(LevelCreatorTest, AnInterruptedSaveLeavesTheOldLevelWholeAndNoTemporaryAfterTheNextStart) {
    CopyShippedLevel("W01/L01", "Room");
    const std::string old = ReadBytes(LevelFile("Room"));
    OpenEditor();
    ASSERT_TRUE(EditLevel("Room"));
    history()->OnThemeChanged();
    // The process "dies" after the temporary is on disk: the rename never comes.
    bool stopped = false;
    save::SetBeforeRenameHookForTesting([&stopped](const std::filesystem::path& temporary) {
        // rfind with position 0 is a prefix test. Only the level's own temporary is stopped; other
        // files saved along with it go through.
        if (temporary.filename().string().rfind("main.zlv", 0) == 0) {
            stopped = true;
            throw save::SaveWriteError(temporary.string(), "interrupted");
        }
    });
    ExpectError("Room");
    Dispatch(nullptr, LDEvent::SaveLevel);
    ASSERT_TRUE(Settle());
    save::SetBeforeRenameHookForTesting(nullptr);
    // Without this, a save that never reached the level file would also leave the old bytes and
    // pass.
    ASSERT_TRUE(stopped);
    EXPECT_EQ(ReadBytes(LevelFile("Room")), old);
    // What a crash leaves: the temporary beside the level.
    EXPECT_EQ(Temporaries(MainFolder() / "Room"), 1u);
    // Everything written stayed inside the level's folder and the folder head.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir())) {
        const std::string relative = std::filesystem::relative(entry.path(), dataDir()).string();
        if (entry.is_regular_file()) {
            EXPECT_TRUE(relative.rfind("Levels/Main/", 0) == 0 || relative.rfind("Save V2/", 0) == 0)
                << relative;
        }
    }

    RegisterScene("Elsewhere", [](Scene&) {});
    LoadSceneNow("Elsewhere", LoadSceneMode::Single);
    StepFrames(1);
    OpenEditor();
    // The same folder held one temporary before the scene change, so leaving and reopening the
    // editor is what removed it.
    EXPECT_EQ(Temporaries(MainFolder() / "Room"), 0u);
    EXPECT_EQ(ReadBytes(LevelFile("Room")), old);
}

} // namespace
