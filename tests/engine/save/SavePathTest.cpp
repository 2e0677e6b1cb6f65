/*
 * Tests where a save path may lead and what the stores do with a file they cannot use. The first
 * test judges paths by their text against a root that need not exist, while the link tests build
 * real links on disk. Between them, the Preferences tests follow the store from its first read,
 * through changes held in memory, to the Save that writes them. ResolvePath refuses with
 * SavePathError, which reaches users of SaveFile as SaveReadError on opening or SaveWriteError on
 * Sync.
 */
#include "engine/save/SavePath.h"
#include "engine/save/Preferences.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "engine/save/SaveWriteError.h"

#include "SaveTestSupport.h"

using engine::save::ResolvePath;
using engine::save::SavePathError;

namespace {

TEST(SavePathTest, PathsStayBelowTheDataFolder) {
    const std::filesystem::path root = "/data/zuri";
    struct Accepted {
        std::string path;
        std::string resolved;
    };
    // Single dots and doubled slashes drop out of the result, and an absolute path is taken as
    // long as it lies below the root.
    for (const Accepted& c :
         {Accepted{"a.json", "/data/zuri/a.json"},
          Accepted{"Save V2/GameSettings Raw.es3", "/data/zuri/Save V2/GameSettings Raw.es3"},
          Accepted{"./a/./b.json", "/data/zuri/a/b.json"}, Accepted{"a//b.json", "/data/zuri/a/b.json"},
          Accepted{"/data/zuri/x/y.json", "/data/zuri/x/y.json"},
          Accepted{"/data//zuri/./y.json", "/data/zuri/y.json"}}) {
        EXPECT_EQ(ResolvePath(c.path, root), std::filesystem::path(c.resolved)) << c.path;
    }
    // Among the refusals, /data/zurix only shares its first letters with the root, so a plain
    // prefix comparison would let it in. /data/zuri/../zuri/x.json is refused although it would
    // come back inside. The root itself and "a/" name no file. The explicit length 8 keeps the NUL
    // in the last path, which would otherwise be just "a".
    for (const std::string& path :
         {std::string("../x.json"), std::string("a/../../x.json"), std::string("a/.."), std::string(".."),
          std::string("/data/zuri/../zuri/x.json"), std::string("/etc/passwd"),
          std::string("/data/zurix/a.json"), std::string("/data"), std::string("/data/zuri"),
          std::string("/data/zuri/"), std::string(""), std::string("."), std::string("a/"),
          std::string("a\0b.json", 8)}) {
        EXPECT_THROW(ResolvePath(path, root), SavePathError) << path;
    }
}

// Preferences is reached through static calls, so these tests depend on starting with a store that
// has not read its file yet.
class PreferencesTest : public engine::testing::EngineTest {};

TEST_F(PreferencesTest, ReadOnFirstUseWrittenOnlyBySave) {
    const auto file = dataDir() / "Preferences.json";
    {
        // The file must exist before the first Preferences call, because that call is what reads
        // it.
        engine::save::SaveFile before(engine::save::SaveSettings::Raw("Preferences.json"));
        before.Save("editor.grid", "on");
        before.Sync();
    }
    const std::string original = savetest::ReadBytes(file);
    using engine::save::Preferences;
    EXPECT_EQ(Preferences::GetString("editor.grid"), "on");
    EXPECT_EQ(Preferences::GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(Preferences::HasKey("missing"));
    Preferences::SetString("editor.zoom", "2");
    Preferences::DeleteKey("editor.grid");
    EXPECT_FALSE(Preferences::HasKey("editor.grid"));
    // Setting and deleting have changed only the store in memory; the bytes on disk are still
    // those written before it was first used.
    EXPECT_EQ(savetest::ReadBytes(file), original);
    Preferences::Save();
    engine::save::SaveFile after(engine::save::SaveSettings::Raw("Preferences.json"));
    // Comparing the whole key list shows that the deletion reached the disk too, and not just the
    // new value.
    EXPECT_EQ(after.GetKeys(), std::vector<std::string>{"editor.zoom"});
    EXPECT_EQ(after.Load("editor.zoom", ""), "2");
}

TEST_F(PreferencesTest, AnUnreadableFileIsLoggedAndMovedAsideBeforeTheFirstWrite) {
    using engine::save::Preferences;
    const auto file = dataDir() / "Preferences.json";
    const auto damaged = dataDir() / "Preferences.json.damaged";
    // Ends in the middle of a string, as a write that was cut off would leave it.
    const std::string cutShort = "{\"DeviceId\": {\"type\": \"string\", \"value\": \"ab";
    savetest::WriteBytes(file, cutShort);
    // The name for the copy is already taken, so moving the newer file aside has to replace this
    // one.
    savetest::WriteBytes(damaged, "an older damaged file");
    // Set up before the first Preferences call, since reading the file is what logs the error.
    ExpectError("Preferences");

    EXPECT_FALSE(Preferences::HasKey("DeviceId"));
    EXPECT_EQ(Preferences::GetString("DeviceId", "none"), "none");
    Preferences::SetString("DeviceId", "cd");
    EXPECT_EQ(savetest::ReadBytes(file), cutShort) << "reading alone changes nothing on disk";

    Preferences::Save();
    EXPECT_EQ(savetest::ReadBytes(damaged), cutShort);
    EXPECT_TRUE(HasLog("Preferences.json.damaged", engine::LogLevel::Warning));
    engine::save::SaveFile written(engine::save::SaveSettings::Raw("Preferences.json"));
    EXPECT_EQ(written.Load("DeviceId", ""), "cd");

    // The file now on disk is the store's own: a later write must not move it aside.
    Preferences::SetString("DeviceId", "ef");
    // If the store still took the file for unreadable, this would move the good file holding "cd"
    // over the damaged copy and lose the only copy of the original bytes.
    Preferences::Save();
    EXPECT_EQ(savetest::ReadBytes(damaged), cutShort);
    EXPECT_EQ(CountLogs("Preferences.json.damaged"), 1);
}

TEST_F(PreferencesTest, AnUnreadableFileThatCannotBeMovedAsideIsNotOverwritten) {
    using engine::save::Preferences;
    const auto file = dataDir() / "Preferences.json";
    // Valid JSON, but an array where the store needs an object, so it counts as unreadable just
    // like broken text.
    savetest::WriteBytes(file, "[1, 2]");
    // A folder in the way of the copy: the rename fails.
    savetest::WriteBytes(dataDir() / "Preferences.json.damaged" / "x", "");
    ExpectError("Preferences");

    Preferences::SetString("DeviceId", "cd");
    // Save has to give up when the file cannot be moved aside: writing anyway would destroy the
    // only copy of the user's bytes.
    EXPECT_THROW(Preferences::Save(), engine::save::SaveWriteError);
    EXPECT_EQ(savetest::ReadBytes(file), "[1, 2]");
}

} // namespace

class SavePathLinkTest : public engine::testing::EngineTest {
protected:
    // A folder beside the data folder, where nothing may be written.
    std::filesystem::path Outside() {
        // Named after the data folder, so tests with different data folders do not share one.
        const auto outside = dataDir().parent_path() / (dataDir().filename().string() + "-outside");
        std::filesystem::create_directories(outside);
        made_.push_back(outside);
        return outside;
    }
    void TearDown() override {
        // Needed because these folders lie outside the data folder. remove_all deletes a link
        // itself and does not follow it, so a link back into the data folder takes nothing there
        // with it.
        for (const auto& folder : made_)
            std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
    std::vector<std::filesystem::path> made_;
};

TEST_F(SavePathLinkTest, ALinkOnTheWayOutOfTheDataFolderIsRefusedAndNothingIsWrittenThere) {
    namespace fs = std::filesystem;
    const fs::path outside = Outside();
    fs::create_directory_symlink(outside, dataDir() / "Save V2");
    fs::create_directories(dataDir() / "Real");
    fs::create_directory_symlink(dataDir() / "Real", dataDir() / "Alias");
    // The target does not exist, so an existence test that follows links would report nothing
    // here, while a write through the link would create gone.es3 outside.
    fs::create_symlink(outside / "gone.es3", dataDir() / "Dangling.es3");
    fs::create_directories(dataDir() / "Up");
    // A relative target counts from the folder that holds the link: from Up, the first step leads
    // to the data folder and the second to its parent.
    fs::create_directory_symlink("../..", dataDir() / "Up" / "Back");

    // The cases include a folder "a" that does not exist beyond the link, and the absolute
    // spelling of a path inside the data folder.
    for (const std::string& path :
         {std::string("Save V2/GameSettings Raw.es3"), std::string("Save V2/a/b.es3"),
          std::string("Dangling.es3"), std::string("Up/Back/x.es3"),
          (dataDir() / "Save V2" / "x.es3").string()}) {
        try {
            ResolvePath(path);
            ADD_FAILURE() << path << " was accepted";
        } catch (const SavePathError& error) {
            // Checking the message makes sure the link was the reason for the refusal and not some
            // other rule about paths.
            EXPECT_NE(std::string(error.what()).find("through a link"), std::string::npos) << error.what();
        }
    }
    // Links that stay inside are followed.
    EXPECT_EQ(ResolvePath("Alias/x.es3"), dataDir() / "Alias" / "x.es3");

    // To the save files' readers and writers it is a file that cannot be read or written.
    const auto settings = engine::save::SaveSettings::Raw("Save V2/GameSettings Raw.es3");
    try {
        engine::save::SaveFile opened(settings);
        ADD_FAILURE() << "opened through the link";
    } catch (const engine::save::SaveReadError& error) {
        EXPECT_EQ(error.reason(), engine::save::SaveReadReason::Unreadable);
        EXPECT_NE(std::string(error.what()).find("through a link"), std::string::npos) << error.what();
    }
    // Creating the file object and saving a value succeed even with a refused path; the error
    // comes at Sync, when the file is to be written.
    engine::save::SaveFile fresh = engine::save::SaveFile::New(settings);
    fresh.Save("BgmVolume", 10.0f);
    EXPECT_THROW(fresh.Sync(), engine::save::SaveWriteError);
    // Not even a temporary file may be left behind by the failed write.
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(SavePathLinkTest, TheDataFolderItselfMayBeALink) {
    namespace fs = std::filesystem;
    const fs::path outside = Outside();
    const fs::path link = outside / "data-link";
    fs::create_directory_symlink(dataDir(), link);
    // Only links below the root are judged, not the root's own. The result keeps the link's
    // spelling, and must be the same before and after the folder Save V2 exists.
    EXPECT_EQ(ResolvePath("Save V2/x.es3", link), link / "Save V2" / "x.es3");
    fs::create_directories(dataDir() / "Save V2");
    EXPECT_EQ(ResolvePath("Save V2/x.es3", link), link / "Save V2" / "x.es3");
    // An absolute path spelled through the link counts as below the root, because the root is
    // given in the same spelling.
    EXPECT_EQ(ResolvePath((link / "Save V2" / "x.es3").string(), link), link / "Save V2" / "x.es3");
}
