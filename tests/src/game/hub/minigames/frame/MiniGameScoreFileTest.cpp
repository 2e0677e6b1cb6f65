// The score file's bad input: a file that cannot be taken is kept aside with one error and the bests
// start from 0 in a fresh file; one that cannot even be kept aside is left as it is and the run keeps
// its bests in memory; keys that are no score read 0 with one warning and other keys survive writes.

#include "game/hub/minigames/frame/MiniGameScoreFile.h"
#include "engine/core/Application.h"
#include "engine/save/SaveFile.h"
#include "game/services/VeskSave.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class MiniGameScoreFileTest : public engine::testing::EngineTest {
protected:
    fs::path Disk(const char* path) const { return dataDir() / path; }
    void WriteDisk(const char* path, const std::string& bytes) const {
        fs::create_directories(Disk(path).parent_path());
        std::ofstream(Disk(path), std::ios::binary) << bytes;
    }
    std::string ReadDisk(const char* path) const {
        std::ifstream in(Disk(path), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A good file of the save library holding one best.
    static std::string GoodFile(bool encrypted) {
        engine::save::SaveFile file = engine::save::SaveFile::New(
            encrypted ? VeskSave::NewEncryptedSettings(MiniGameScoreFile::FILE_PATH)
                      : engine::save::SaveSettings::Raw(MiniGameScoreFile::FILE_PATH));
        file.Save(MiniGameScoreFile::KeyOf("ZuriSquash"), 12);
        return file.Serialize();
    }
    // Forgets the open file, as the next run would.
    static void NextRun() { VeskSave::RemoveCache(MiniGameScoreFile::FILE_PATH); }
};

TEST_F(MiniGameScoreFileTest, AFileThatCannotBeTakenIsKeptAsideAndAFreshOneStarts) {
    const std::string good = GoodFile(false);
    struct Case {
        const char* what;
        std::string bytes;
        bool oversize;
    };
    const Case cases[] = {
        {"damaged", "this is no save file\x01\x02", false},
        {"truncated", good.substr(0, good.size() / 2), false},
        {"encrypted", GoodFile(true), false},
        {"oversize", "", true},
    };
    for (const Case& c : cases) {
        WriteDisk(MiniGameScoreFile::FILE_PATH, c.bytes);
        if (c.oversize)
            fs::resize_file(Disk(MiniGameScoreFile::FILE_PATH), engine::save::SaveFile::kMaxFileSize + 1);
        NextRun();
        ExpectError("MiniGames Raw.es3");
        EXPECT_EQ(MiniGameScoreFile::Read("ZuriSquash"), 0) << c.what;
        EXPECT_FALSE(MiniGameScoreFile::MemoryOnly()) << c.what;
        if (c.oversize)
            EXPECT_EQ(fs::file_size(Disk(MiniGameScoreFile::DAMAGED_PATH)),
                      engine::save::SaveFile::kMaxFileSize + 1);
        else
            EXPECT_EQ(ReadDisk(MiniGameScoreFile::DAMAGED_PATH), c.bytes) << c.what;
        EXPECT_EQ(CountLogs("MiniGames Raw.es3", engine::LogLevel::Error), 1) << c.what;
        // The next best starts a fresh file.
        EXPECT_TRUE(MiniGameScoreFile::Write("ZuriSquash", 2)) << c.what;
        NextRun();
        EXPECT_EQ(MiniGameScoreFile::Read("ZuriSquash"), 2) << c.what;
        ClearLogs();
    }
}

TEST_F(MiniGameScoreFileTest, AFileThatCannotBeKeptAsideIsLeftAloneAndTheBestsLiveInMemory) {
    WriteDisk(MiniGameScoreFile::FILE_PATH, "garbage");
    // A folder where the copy would go cannot be replaced by a file.
    fs::create_directories(Disk(MiniGameScoreFile::DAMAGED_PATH) / "inside");
    ExpectError("kept in memory");
    EXPECT_EQ(MiniGameScoreFile::Read("ZuriSquash"), 0);
    EXPECT_TRUE(MiniGameScoreFile::MemoryOnly());
    EXPECT_FALSE(MiniGameScoreFile::Write("ZuriSquash", 5));
    EXPECT_EQ(MiniGameScoreFile::Read("ZuriSquash"), 5);
    VeskSave::SaveAllCache();
    EXPECT_EQ(ReadDisk(MiniGameScoreFile::FILE_PATH), "garbage");
    EXPECT_EQ(CountLogs("MiniGames Raw.es3", engine::LogLevel::Error), 1);
}

TEST_F(MiniGameScoreFileTest, KeysThatAreNoScoreReadZeroAndOtherKeysSurviveAWrite) {
    {
        engine::save::SaveFile file =
            engine::save::SaveFile::New(engine::save::SaveSettings::Raw(MiniGameScoreFile::FILE_PATH));
        file.Save<std::string>("HighScore_Text", "ten");
        file.Save<int>("HighScore_Negative", -3);
        file.Save<int64_t>("HighScore_Long", 10000000000);
        file.Save<int>("HighScore_Good", 7);
        file.Save<std::string>("Something Else", "kept");
        WriteDisk(MiniGameScoreFile::FILE_PATH, file.Serialize());
    }
    for (const char* key : {"Text", "Negative", "Long"}) {
        ClearLogs();
        EXPECT_EQ(MiniGameScoreFile::Read(key), 0) << key;
        EXPECT_EQ(CountLogs("MiniGames Raw.es3", engine::LogLevel::Warning), 1) << key;
    }
    EXPECT_EQ(MiniGameScoreFile::Read("Good"), 7);
    EXPECT_TRUE(MiniGameScoreFile::Write("Text", 1));
    NextRun();
    EXPECT_EQ(MiniGameScoreFile::Read("Text"), 1);
    auto file = VeskSave::GetCache(MiniGameScoreFile::FILE_PATH, false);
    EXPECT_EQ(file->Load<std::string>("Something Else", ""), "kept");
    EXPECT_EQ(file->Load<int>("HighScore_Negative", 0), -3);
    EXPECT_EQ(file->TagOf("HighScore_Long"), "long");
    EXPECT_FALSE(fs::exists(Disk(MiniGameScoreFile::DAMAGED_PATH)));
}

} // namespace
