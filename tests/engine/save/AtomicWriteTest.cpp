#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveWriteError.h"

#include "SaveTestSupport.h"

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::save::SaveFile;
using engine::save::SaveSettings;
using engine::save::SaveWriteError;
using engine::save::WriteFileAtomic;
using savetest::ReadBytes;
using savetest::WriteBytes;

namespace {

// A save file of about `size` bytes whose every part depends on `version`, so a mixture shows.
std::string Content(int version, size_t size) {
    SaveFile file = SaveFile::New(SaveSettings::Raw("content.json"));
    file.Save("version", version);
    std::string filler(size, 'a' + static_cast<char>(version % 26));
    file.Save("filler", filler);
    file.Save("end", version);
    return file.Serialize();
}

class AtomicWriteTest : public engine::testing::EngineTest {
protected:
    std::filesystem::path target() const { return dataDir() / "Save V2" / "big.json"; }
    std::filesystem::path temporary() const { return dataDir() / "Save V2" / "big.json.tmp"; }
};

TEST_F(AtomicWriteTest, KilledBetweenFlushAndRenameLeavesTheOldFile) {
    const std::string oldBytes = Content(1, 4 << 20);
    const std::string newBytes = Content(2, 4 << 20);
    WriteFileAtomic(target(), oldBytes);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::save::SetBeforeRenameHookForTesting([&](const std::filesystem::path&) {
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            for (;;)
                ::pause();
        });
        WriteFileAtomic(target(), newBytes);
        ::_exit(3);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(ReadBytes(target()), oldBytes);
    EXPECT_EQ(ReadBytes(temporary()), newBytes) << "the temporary was flushed whole";
    EXPECT_EQ(SaveFile(SaveSettings::Raw("Save V2/big.json")).Load("version", 0), 1);
    // The next write replaces the stale temporary.
    WriteFileAtomic(target(), newBytes);
    EXPECT_EQ(ReadBytes(target()), newBytes);
    EXPECT_FALSE(std::filesystem::exists(temporary()));
}

TEST_F(AtomicWriteTest, KilledAtRandomMomentsLeavesOldOrNewNeverAMixture) {
    const std::vector<std::string> versions = {Content(1, 8 << 20), Content(2, 8 << 20)};
    WriteFileAtomic(target(), versions[0]);
    std::mt19937 random(1);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 16; ++round) {
        const std::string& current = ReadBytes(target()) == versions[0] ? versions[0] : versions[1];
        const std::string& next = &current == &versions[0] ? versions[1] : versions[0];
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WriteFileAtomic(target(), next);
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 15000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadBytes(target());
        ASSERT_TRUE(now == current || now == next)
            << "round " << round << ": a mixture of " << now.size() << " bytes";
        (now == current ? sawOld : sawNew)++;
    }
    RecordProperty("kept old", sawOld);
    RecordProperty("landed new", sawNew);
}

TEST_F(AtomicWriteTest, AWriteThatFailsPartWayLeavesTheOldFile) {
    const std::string oldBytes = Content(1, 1000);
    const std::string newBytes = Content(2, 1 << 20);
    WriteFileAtomic(target(), oldBytes);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 << 10, 64 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteFileAtomic(target(), newBytes);
        } catch (const SaveWriteError& e) {
            ::_exit(std::string(e.what()).find("File too large") != std::string::npos ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error thrown, 2: not the system's message";
    EXPECT_EQ(ReadBytes(target()), oldBytes);
    EXPECT_FALSE(std::filesystem::exists(temporary()));
}

TEST_F(AtomicWriteTest, FailuresRemoveTheTemporaryAndKeepTheTarget) {
    // A folder where the file should be: the rename fails after the temporary was written.
    std::filesystem::create_directories(target());
    EXPECT_THROW(WriteFileAtomic(target(), "data"), SaveWriteError);
    EXPECT_FALSE(std::filesystem::exists(temporary()));
    EXPECT_TRUE(std::filesystem::is_directory(target()));

    // A file where a folder should be.
    WriteBytes(dataDir() / "blocker", "x");
    EXPECT_THROW(WriteFileAtomic(dataDir() / "blocker" / "a.json", "data"), SaveWriteError);
    EXPECT_EQ(ReadBytes(dataDir() / "blocker"), "x");

    // A link planted at the temporary's name is not followed.
    WriteBytes(dataDir() / "victim", "keep");
    std::filesystem::create_symlink(dataDir() / "victim", dataDir() / "linked.json.tmp");
    EXPECT_THROW(WriteFileAtomic(dataDir() / "linked.json", "data"), SaveWriteError);
    EXPECT_EQ(ReadBytes(dataDir() / "victim"), "keep");
}

TEST_F(AtomicWriteTest, AnEmptyFileObjectRemovesTheFile) {
    SaveFile missing(SaveSettings::Raw("Save V2/none.json"));
    EXPECT_TRUE(missing.empty());
    missing.Sync();
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "Save V2" / "none.json"));

    SaveFile file(SaveSettings::Raw("Save V2/some.json"));
    file.Save("a", 1);
    file.Sync();
    ASSERT_TRUE(std::filesystem::exists(dataDir() / "Save V2" / "some.json"));
    file.Clear();
    file.Sync();
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "Save V2" / "some.json"));
}

} // namespace
