/*
 * Exercises the save cache, which keeps one open file object per path and remembers the mode, raw
 * or encrypted, that the path was first opened with. Values go into the object in memory and reach
 * the disk through SaveCache, SaveAllCache, a pause on a phone or the engine's shutdown. The tests
 * follow a value along that path by looking at the bytes and files on disk, and by dropping the
 * cached object so that the next read has to come from the file. They also cover failed opens,
 * debug copies, use after quit and the parsing of the password asset.
 */
#include "SaveLayerSupport.h"

#include "engine/core/Application.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SaveCipher.h"
#include "engine/save/SaveReadError.h"
#include "game/services/VeskSave.h"

using namespace engine;
using savelayer::ReadBytes;
using savelayer::SaveIconCounter;
using savelayer::WriteBytes;

namespace {

class VeskSaveTest : public engine::testing::EngineTest {};

// Same engine set-up with the platform switched to phone, where a pause writes the open files to
// disk; the desktop fixture checks that it does not.
class VeskSavePhoneTest : public engine::testing::EngineTest {
    EngineConfig MakeConfig() override {
        EngineConfig config = EngineTest::MakeConfig();
        config.platform = Platform::Phone;
        return config;
    }
};

const std::string kProgress = "Save V2/GameProgress1.es3";
const std::string kSettings = "Save V2/GameSettings Raw.es3";

TEST_F(VeskSaveTest, FirstOpenerFixesTheMode) {
    auto encrypted = VeskSave::GetCache(kProgress, true);
    // The mode argument counts only for the opener that creates the entry: a later request for raw
    // gets the same encrypted object back.
    EXPECT_EQ(VeskSave::GetCache(kProgress, false), encrypted);
    EXPECT_TRUE(VeskSave::GetSettings(kProgress, false).encrypted());
    VeskSave::Save("level", 7, kProgress);
    ASSERT_TRUE(VeskSave::SaveCache(kProgress));
    // The magic header shows that the encrypted mode was used for the write, although Save and
    // SaveCache were given no mode.
    EXPECT_TRUE(save::SaveCipher::HasMagic(ReadBytes(dataDir() / kProgress)));

    auto raw = VeskSave::GetCache(kSettings, false);
    EXPECT_EQ(VeskSave::GetCache(kSettings, true), raw);
    VeskSave::Save("BgmVolume", 50.0f, kSettings);
    VeskSave::SaveCache(kSettings);
    // A raw file is plain JSON, so its first byte is the opening brace.
    EXPECT_EQ(ReadBytes(dataDir() / kSettings).front(), '{');

    // Forgotten, the path is opened afresh: raw it is refused, encrypted it reads what was written.
    VeskSave::RemoveCache(kProgress);
    EXPECT_THROW(VeskSave::Load<int>("level", kProgress, 0), save::SaveReadError);
    // A refused open still leaves its raw mode remembered for the path, so it has to be forgotten
    // again before the encrypted request can take effect.
    VeskSave::RemoveCache(kProgress);
    EXPECT_EQ(VeskSave::GetCache(kProgress, true)->Load<int>("level", 0), 7);
}

TEST_F(VeskSaveTest, OnlyExplicitWritesTouchTheDisk) {
    // Opening a missing path creates nothing, and neither does storing a value.
    VeskSave::GetCache(kSettings);
    // Without a path the value goes to DEFAULT_PATH, which is why that file is checked as well.
    VeskSave::Save("flag", true);
    VeskSave::Save("SaveSlot", 2, kSettings);
    EXPECT_TRUE(VeskSave::Load<bool>("flag", false));
    EXPECT_TRUE(VeskSave::KeyExists("SaveSlot", kSettings));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / kSettings));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / VeskSave::DEFAULT_PATH));

    // Opening an existing file rewrites it in place and keeps its content.
    VeskSave::SaveCache(kSettings);
    VeskSave::RemoveCache(kSettings);
    // The fallback is 1 and the stored value 2, so a result of 2 has to come from the file.
    EXPECT_EQ(VeskSave::Load<int>("SaveSlot", kSettings, 1), 2);

    // RemoveCache leaves the file; DeleteFile removes it, open or never opened.
    VeskSave::RemoveCache(kSettings);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / kSettings));
    // Content that could not be parsed shows that DeleteFile removes a file without having to open
    // it first.
    WriteBytes(dataDir() / "Save V2/Playtest Raw.es3", "not even a save file");
    VeskSave::DeleteFile("Save V2/Playtest Raw.es3");
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "Save V2/Playtest Raw.es3"));
    VeskSave::GetCache(kSettings);
    VeskSave::DeleteFile(kSettings);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / kSettings));
    EXPECT_FALSE(VeskSave::IsCached(kSettings));
}

TEST_F(VeskSaveTest, FailedOpenKeepsTheSettingsAndNoObject) {
    WriteBytes(dataDir() / kSettings, "{ damaged");
    EXPECT_THROW(VeskSave::GetCache(kSettings, true), save::SaveReadError);
    EXPECT_FALSE(VeskSave::IsCached(kSettings));
    // The failed open asked for encrypted, and that mode outlives the failure: asking for raw
    // afterwards still reports encrypted. The damaged bytes must not be overwritten either.
    EXPECT_TRUE(VeskSave::GetSettings(kSettings, false).encrypted());
    EXPECT_EQ(ReadBytes(dataDir() / kSettings), "{ damaged");
    // Deleting forgets the settings too, so the next open takes the mode asked for.
    VeskSave::DeleteFile(kSettings);
    EXPECT_FALSE(VeskSave::GetSettings(kSettings, false).encrypted());
}

TEST_F(VeskSaveTest, EveryFileWriteShowsTheSaveIcon) {
    SaveIconCounter* icon = SaveIconCounter::Make();
    for (const char* path : {"Save V2/a.es3", "Save V2/b.es3", "Save V2/c.es3"})
        VeskSave::Save("key", std::string(path), path);
    EXPECT_EQ(icon->shown, 0) << "opening and storing show nothing";
    VeskSave::SaveAllCache();
    // One icon per file written: three for the three open files, then a fourth for the single save
    // below.
    EXPECT_EQ(icon->shown, 3);
    VeskSave::SaveCache("Save V2/a.es3");
    EXPECT_EQ(icon->shown, 4);
    for (const char* path : {"Save V2/a.es3", "Save V2/b.es3", "Save V2/c.es3"})
        EXPECT_TRUE(std::filesystem::exists(dataDir() / path)) << path;
}

TEST_F(VeskSaveTest, PauseWritesNothingOnDesktopAndQuitWritesEverything) {
    VeskSave::Save("level design on", true);
    VeskSave::Save("HighScore_1", 9, "Save V2/MiniGames Raw.es3");
    Application::SendPause(true);
    // On desktop a pause leaves the values in memory, so the default file does not exist yet; the
    // shutdown below is what writes both files.
    EXPECT_FALSE(std::filesystem::exists(dataDir() / VeskSave::DEFAULT_PATH));

    ShutdownEngine();
    EXPECT_TRUE(std::filesystem::exists(dataDir() / VeskSave::DEFAULT_PATH));
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "Save V2/MiniGames Raw.es3"));
    // The maps are gone: an operation after quit is refused and writes nothing.
    std::filesystem::remove(dataDir() / VeskSave::DEFAULT_PATH);
    ExpectError("VeskSave.SaveAllCache after quit");
    VeskSave::SaveAllCache();
    ExpectError("VeskSave.GetCache after quit");
    // After quit a null pointer comes back instead of a new object, so callers that run this late
    // have to allow for null.
    EXPECT_EQ(VeskSave::GetCache(VeskSave::DEFAULT_PATH), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / VeskSave::DEFAULT_PATH));
}

TEST_F(VeskSavePhoneTest, PauseWritesEveryOpenFile) {
    SaveIconCounter* icon = SaveIconCounter::Make();
    VeskSave::Save("level design on", true);
    VeskSave::Save("level", 3, kProgress);
    // The path is already open from the Save above, so this returns the existing object and adds
    // no third file; two icons are expected below.
    VeskSave::GetCache(kProgress, true);
    // False is the resume notice, which writes nothing.
    Application::SendPause(false);
    EXPECT_EQ(icon->shown, 0);
    Application::SendPause(true);
    EXPECT_EQ(icon->shown, 2);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / VeskSave::DEFAULT_PATH));
    EXPECT_TRUE(std::filesystem::exists(dataDir() / kProgress));
}

TEST_F(VeskSaveTest, DebugCopiesLeaveTheLiveFilesInPlace) {
    auto progress = VeskSave::GetCache(kProgress, true);
    progress->Save("level", 5);
    VeskSave::Save("SaveSlot", 1, kSettings);
    VeskSave::DecryptAllCache();

    // The live object is encrypted, but its debug copy opens in raw mode: the copy is written
    // decrypted.
    auto debug = save::SaveFile(save::SaveSettings::Raw("Save Debug/GameProgress1.es3"));
    EXPECT_EQ(debug.Load<int>("level", 0), 5);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "Save Debug/GameSettings Raw.es3"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() / kProgress)) << "the copy is not the live file";

    // Later saves go to the real paths, in their own modes; the debug copy stays as it was.
    progress->Save("level", 6);
    VeskSave::SaveCache(*progress);
    // Making the copy must not leave the object pointing at the debug path, or later saves would
    // go there and the player's file would never be updated.
    EXPECT_EQ(progress->settings().path, kProgress);
    EXPECT_TRUE(save::SaveCipher::HasMagic(ReadBytes(dataDir() / kProgress)));
    // The live file now holds 6 while the copy keeps the 5 it was made with.
    EXPECT_EQ(save::SaveFile(save::SaveSettings::Raw("Save Debug/GameProgress1.es3")).Load<int>("level", 0),
              5);
    VeskSave::RemoveCache(kProgress);
    EXPECT_EQ(VeskSave::GetCache(kProgress, true)->Load<int>("level", 0), 6);
}

TEST_F(VeskSaveTest, QuitRunsAfterTheOtherComponentsStoredTheirValues) {
    struct LastWords : Behaviour {
        // Stores its value during the quit notice itself, so the final write has to come after
        // this handler to include it.
        void OnApplicationQuit() override { VeskSave::Save("said", true); }
    };
    // The default file is open before the late component exists, so the write at quit must also
    // wait for handlers of components created after it.
    VeskSave::GetCache(VeskSave::DEFAULT_PATH);
    GameObject::Create("late")->AddComponent<LastWords>();
    ShutdownEngine();
    // The default file is raw, so the quoted key can be searched for directly in its bytes.
    EXPECT_NE(ReadBytes(dataDir() / VeskSave::DEFAULT_PATH).find("\"said\""), std::string::npos);
}

TEST_F(VeskSaveTest, PasswordIsTwelveUpperCaseLettersAndDigits) {
    struct Case {
        const char* json;
        const char* password;
        // Null means that no error may be logged. A missing password falls back to the default
        // quietly, whereas one that is present but wrong falls back with an error.
        const char* error;
    };
    // The refused values cover lower case, 11 and 13 characters, a hyphen, a number in place of a
    // string and JSON that breaks off; in every one of them the default password is used.
    const Case cases[] = {
        {R"({"password": "ABCDEF123456"})", "ABCDEF123456", nullptr},
        {R"({})", "QIRPAN73VEXT", nullptr},
        {R"({"password": "abcdef123456"})", "QIRPAN73VEXT", "invalid password"},
        {R"({"password": "ABCDEF12345"})", "QIRPAN73VEXT", "invalid password"},
        {R"({"password": "ABCDEF1234567"})", "QIRPAN73VEXT", "invalid password"},
        {R"({"password": "ABCDEF-23456"})", "QIRPAN73VEXT", "invalid password"},
        {R"({"password": 12})", "QIRPAN73VEXT", "invalid password"},
        {R"({"password": )", "QIRPAN73VEXT", "are damaged"},
    };
    for (const Case& c : cases) {
        if (c.error)
            ExpectError(c.error);
        EXPECT_EQ(VeskSaveSettings::Parse(c.json, "test").password, c.password) << c.json;
    }
    EXPECT_EQ(VeskSaveSettings::Password(), "QIRPAN73VEXT") << "the shipped asset";
}

} // namespace
