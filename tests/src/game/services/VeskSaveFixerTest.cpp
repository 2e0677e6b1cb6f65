/*
 * Checks the migration that turns older encrypted save files into raw twins. Apart from the
 * fixture check, the tests copy the older files into the data folder, run the fixer and compare
 * the twins with content built in code. A pair is handled on its own: success writes the twin and
 * removes the older file, while an existing twin, a twin already open or a damaged source leaves
 * the older file where it is and lets the next pair go on.
 */
#include "SaveLayerSupport.h"

#include "engine/save/FileOperations.h"
#include "game/services/GameSettings.h"
#include "game/services/VeskSaveFixer.h"

#include <cstdlib>

using namespace engine;
using savelayer::FixtureFolder;
using savelayer::kOlderFiles;
using savelayer::OlderContent;
using savelayer::ReadBytes;
using savelayer::WriteBytes;

namespace {

class VeskSaveFixerTest : public engine::testing::EngineTest {
protected:
    // Opens the file in raw mode and serialises it again, so comparisons are about parsed content
    // and do not depend on how the bytes on disk were laid out.
    std::string Raw(const std::string& path) {
        return save::SaveFile(save::SaveSettings::Raw(path)).Serialize();
    }
    static std::string Expected(const char* name) { return OlderContent(name).Serialize(); }
};

// The committed older files decrypt to their builder's content with the shipped password, so a format
// change that breaks files already on players' disks fails here. ZURI_UPDATE_FIXTURES=1 rewrites them
// with the current encrypted writer.
TEST_F(VeskSaveFixerTest, CommittedOlderFilesStayReadable) {
    const char* update = std::getenv("ZURI_UPDATE_FIXTURES");
    for (const char* name : kOlderFiles) {
        const auto fixture = FixtureFolder() / name;
        // Just the exact value 1 rewrites the fixtures; another value or an unset variable leaves
        // them alone. After a rewrite the check below reads the new bytes back, so it then proves
        // a round trip rather than compatibility with older files.
        if (update && std::string(update) == "1") {
            save::SaveFile file = OlderContent(name);
            file.SetSettings(VeskSave::NewEncryptedSettings(std::string("Save V2/") + name));
            WriteBytes(fixture, file.Serialize());
        }
        auto file = save::SaveFile::FromBytes(ReadBytes(fixture),
                                              VeskSave::NewEncryptedSettings(std::string("Save V2/") + name));
        // Serialize follows the settings of the file, so the decrypted file is switched to raw
        // first; otherwise it would yield ciphertext that cannot match the expected text.
        file.SetSettings(save::SaveSettings::Raw(name));
        EXPECT_EQ(file.Serialize(), Expected(name)) << name;
    }
}

TEST_F(VeskSaveFixerTest, MigratesEachPairWithItsLogLine) {
    savelayer::InstallOlderFiles(dataDir());
    VeskSaveFixer::Run();
    for (const auto& pair : VeskSaveFixer::kPairs) {
        EXPECT_TRUE(HasLog(std::string("Decrypted ") + pair.older + " to " + pair.twin, LogLevel::Info));
        // The older file goes once its twin is written, which is also what makes a second run find
        // nothing.
        EXPECT_FALSE(save::FileExists(pair.older)) << pair.older;
        EXPECT_TRUE(save::FileExists(pair.twin)) << pair.twin;
    }
    EXPECT_EQ(Raw("Save V2/GameSettings Raw.es3"), Expected("GameSettings.es3"));
    EXPECT_EQ(Raw("Save V2/MiniGames Raw.es3"), Expected("MiniGames.es3"));
    EXPECT_EQ(Raw("Save V2/Playtest Raw.es3"), Expected("Playtest.es3"));

    // A second run (the component when enabled) finds nothing to do.
    ClearLogs();
    GameObject::Create("fixer")->AddComponent<VeskSaveFixer>();
    EXPECT_EQ(CountLogs("Decrypted "), 0);
}

TEST_F(VeskSaveFixerTest, ExistingTwinIsKeptAndADamagedFileStays) {
    savelayer::InstallOlderFiles(dataDir());
    // This twin is not even valid save data, so the later byte comparison shows that the fixer
    // neither parses nor rewrites a twin that is already there.
    WriteBytes(dataDir() / "Save V2/GameSettings Raw.es3", "the player's newer settings");
    // A flipped ciphertext byte: GCM refuses the whole file.
    std::string bytes = ReadBytes(dataDir() / "Save V2/MiniGames.es3");
    bytes[45] = static_cast<char>(bytes[45] ^ 0x01);
    WriteBytes(dataDir() / "Save V2/MiniGames.es3", bytes);

    ExpectError("Error decrypting Save V2/MiniGames.es3 to Save V2/MiniGames Raw.es3: ");
    VeskSaveFixer::Run();
    EXPECT_EQ(ReadBytes(dataDir() / "Save V2/GameSettings Raw.es3"), "the player's newer settings");
    EXPECT_TRUE(save::FileExists("Save V2/GameSettings.es3"));
    EXPECT_EQ(ReadBytes(dataDir() / "Save V2/MiniGames.es3"), bytes);
    // A failed decryption must leave no empty or partial twin, because a later run would take it
    // for a finished migration and skip the pair.
    EXPECT_FALSE(save::FileExists("Save V2/MiniGames Raw.es3"));
    // The pair after the failing one still migrates.
    EXPECT_TRUE(HasLog("Decrypted Save V2/Playtest.es3 to Save V2/Playtest Raw.es3"));
    EXPECT_EQ(Raw("Save V2/Playtest Raw.es3"), Expected("Playtest.es3"));
}

TEST_F(VeskSaveFixerTest, MigratedSettingsSurviveTheSettingsSave) {
    savelayer::InstallOlderFiles(dataDir());
    // The run migrates before anything opens a save file, so the settings read the migrated values.
    VeskSaveFixer::Run();
    GameSettings* settings = GameSettings::instance();
    EXPECT_EQ(settings->BgmVolume, 35.0f);
    EXPECT_EQ(settings->SaveSlotIndex, 2);
    // Saving writes to the settings file again. The stored file is then read with fallbacks of 0
    // and an empty string, so 35 and French can come only from the migrated content.
    settings->SaveSettings();
    save::SaveFile stored(save::SaveSettings::Raw(GameSettings::FILE_PATH));
    EXPECT_EQ(stored.Load<float>("BgmVolume", 0), 35.0f);
    EXPECT_EQ(stored.Load<std::string>("LanguageKey", ""), "French");
}

TEST_F(VeskSaveFixerTest, TwinAlreadyOpenIsLeftForTheNextRun) {
    savelayer::InstallOlderFiles(dataDir());
    // Opening the twin puts an object for it in the cache, although no file exists yet. A file
    // migrated underneath that object could be overwritten by its next save, so the pair is
    // skipped with a warning and its older file kept.
    VeskSave::GetCache("Save V2/GameSettings Raw.es3");
    VeskSaveFixer::Run();
    EXPECT_TRUE(HasLog("Save V2/GameSettings Raw.es3 is already open", LogLevel::Warning));
    EXPECT_TRUE(save::FileExists("Save V2/GameSettings.es3"));
    EXPECT_FALSE(save::FileExists("Save V2/GameSettings Raw.es3"));
    EXPECT_TRUE(HasLog("Decrypted Save V2/MiniGames.es3 to Save V2/MiniGames Raw.es3"));
}

} // namespace
