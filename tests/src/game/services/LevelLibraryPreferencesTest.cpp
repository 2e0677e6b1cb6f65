// The editor preferences and the developer flags share "Save V2/ZuriMaker Raw.es3": through the save
// layer both reach one object, so the layer's write at quit keeps what the level library stored, and
// the library's six preferences reach the disk in one write.

#include "Vesk.LD.Runtime/model/ISaveFileProvider.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "game/services/VeskSave.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

namespace {

using engine::save::SaveFile;
using engine::save::SaveSettings;

// One path for both sides: the flag is stored through VeskSave, the preferences through
// LdDataManager.
constexpr const char* kPath = LdDataManager::SETTINGS_SAVE_PATH;

class LevelLibraryPreferencesTest : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        // The hooks hold references to locals of a test body that has ended by now, so the hook
        // goes before the base class can write again.
        engine::save::SetBeforeRenameHookForTesting(nullptr);
        EngineTest::TearDown();
    }
    void SetFilter() {
        auto filter = std::make_shared<FolderFilter>();
        filter->AddTag("#4");
        LdDataManager::SetFolderFilter("Main", filter);
        LdDataManager::SaveFolderFilterDict();
    }
    // Shuts the engine down first, then parses the bytes on disk instead of asking the save layer,
    // so only what the quit really left counts.
    void ExpectBothAfterQuit() {
        ShutdownEngine();
        const SaveFile file = SaveFile::FromBytes(ReadFile(), SaveSettings::Raw(kPath));
        EXPECT_TRUE(file.Load("zuri free move cheat", false));
        const auto filters =
            file.Load("FolderFilterDictionary", engine::OrderedMap<std::string, FolderFilter>{});
        ASSERT_TRUE(filters.contains("Main"));
        EXPECT_TRUE(filters.find("Main")->second.ContainsTag("#4"));
    }
    // Gives an empty string if the file cannot be opened.
    std::string ReadFile() const {
        std::ifstream in(dataDir() / kPath, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// Writes alternate between the two sides: flag, filter, flag. If each held its own copy of the
// file, the last write would drop the other side's values.
TEST_F(LevelLibraryPreferencesTest, ADeveloperFlagAndAFolderFilterBothSurviveTheQuit) {
    VeskSave::Save("zuri free move cheat", true, kPath);
    ASSERT_NE(ISaveFileProvider::Registered(), nullptr);
    LdDataManager::ReadInitData();
    SetFilter();
    // A flag stored after the library's write must not take the filter back out.
    VeskSave::Save("normal state", false, kPath);
    ExpectBothAfterQuit();
}

TEST_F(LevelLibraryPreferencesTest, SavingThemAllIsOneWriteThroughTheLayer) {
    VeskSave::Save("zuri free move cheat", true, kPath);
    LdDataManager::ReadInitData();
    auto filter = std::make_shared<FolderFilter>();
    filter->AddTag("#4");
    LdDataManager::SetFolderFilter("Main", filter);
    int replacements = 0;
    // Set after the flag is stored, so only later writes are counted. The name prefix ends in a
    // dot to match this file's temporaries and leave other files out.
    engine::save::SetBeforeRenameHookForTesting([&](const std::filesystem::path& temporary) {
        replacements += temporary.filename().string().starts_with("ZuriMaker Raw.es3.");
    });
    LdDataManager::SavePreferences();
    EXPECT_EQ(replacements, 1);
    const SaveFile file = SaveFile::FromBytes(ReadFile(), SaveSettings::Raw(kPath));
    // The flag and the six preferences.
    EXPECT_EQ(file.size(), 7u);
    ExpectBothAfterQuit();
}

// Preferences saved from a last writer still get into the layer's write at quit, so the whole
// shutdown replaces the file once.
TEST_F(LevelLibraryPreferencesTest, SavedAtQuitTheyRideOnTheLayersOwnWrite) {
    VeskSave::Save("zuri free move cheat", true, kPath);
    LdDataManager::ReadInitData();
    auto filter = std::make_shared<FolderFilter>();
    filter->AddTag("#4");
    LdDataManager::SetFolderFilter("Main", filter);
    const int writer = ISaveFileProvider::AddLastWriter([] { LdDataManager::SavePreferences(); });
    int replacements = 0;
    engine::save::SetBeforeRenameHookForTesting([&](const std::filesystem::path& temporary) {
        replacements += temporary.filename().string().starts_with("ZuriMaker Raw.es3.");
    });
    ExpectBothAfterQuit();
    // The writer is registered statically and would outlast this test, so it is taken out by its
    // number.
    ISaveFileProvider::RemoveLastWriter(writer);
    EXPECT_EQ(replacements, 1);
}

// An unreadable file is kept under an added .damaged suffix, and both sides can store into a new
// one afterwards.
TEST_F(LevelLibraryPreferencesTest, ADamagedFileIsMovedAsideAndBothStartAfresh) {
    // The layer is up before the damaged file appears, so the library's read goes through it.
    VeskSave::instance();
    std::filesystem::create_directories((dataDir() / kPath).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // read.
    std::ofstream(dataDir() / kPath) << "[ not a save file";
    ExpectError("The editor preferences cannot be read");
    LdDataManager::ReadInitData();
    EXPECT_TRUE(std::filesystem::exists(dataDir() / std::string(kPath).append(".damaged")));
    EXPECT_TRUE(LdDataManager::IsArchiveFolderExpand);
    SetFilter();
    VeskSave::Save("zuri free move cheat", true, kPath);
    ExpectBothAfterQuit();
}

} // namespace
