/*
 * Checks that an atomic save leaves either the whole old file or the whole new one at the target,
 * however the write ends. Forked children are killed at a chosen point or at random moments, or
 * run under a file size limit, while the parent compares the bytes left behind. Other tests block
 * the path with folders, files and links. The temporaries carry the writer's process id in their
 * names, and the tests use that to decide which leftovers may be swept and which must stay.
 */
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
    // Version 1 fills with 'b' and version 2 with 'c', and the number is also saved before and
    // after the filler. The result is somewhat longer than the requested size.
    SaveFile file = SaveFile::New(SaveSettings::Raw("content.json"));
    file.Save("version", version);
    std::string filler(size, 'a' + static_cast<char>(version % 26));
    file.Save("filler", filler);
    file.Save("end", version);
    return file.Serialize();
}

// The helper temporary() names the file of the process that calls it. A child's leftover has to be
// looked up with the child's id, as the first test does.
class AtomicWriteTest : public engine::testing::EngineTest {
protected:
    std::filesystem::path target() const { return dataDir() / "Save V2" / "big.json"; }
    // This process's temporary of the target.
    std::filesystem::path temporary() const { return engine::save::TemporaryPathOf(target(), ::getpid()); }
};

TEST_F(AtomicWriteTest, KilledBetweenFlushAndRenameLeavesTheOldFile) {
    const std::string oldBytes = Content(1, 4 << 20);
    const std::string newBytes = Content(2, 4 << 20);
    WriteFileAtomic(target(), oldBytes);

    // The pipe lets the child report that it has reached the hook, so the kill needs no guess
    // about timing.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set after the fork, so only the child's copy of the process has the hook. It sends one
        // byte and then sleeps for good, which holds the write just before the rename. Reaching
        // the exit with code 3 would mean that the hook had returned or never run.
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
    // Blocks until the child's byte arrives; from then on the new content is in the temporary and
    // the target is untouched.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Death by signal shows that the child was still held in the hook and had not finished by
    // itself.
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto stale = engine::save::TemporaryPathOf(target(), child);
    EXPECT_EQ(ReadBytes(target()), oldBytes);
    EXPECT_EQ(ReadBytes(stale), newBytes) << "the temporary was flushed whole";
    // Opening the file removes what the dead writer left, before any write.
    EXPECT_EQ(SaveFile(SaveSettings::Raw("Save V2/big.json")).Load("version", 0), 1);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(ReadBytes(target()), oldBytes);
}

// Only the library's own leftovers go: the name must be exact, the file a regular file of this user,
// and its writer gone or this process not writing it now.
TEST_F(AtomicWriteTest, StaleTemporariesGoAndEverythingElseStays) {
    WriteFileAtomic(target(), "old");
    // Gives a process id with no process behind it. The child must be reaped as well, because an
    // exited child keeps its id until waitpid collects it.
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const auto folder = target().parent_path();
    // One name belongs to the dead child and one to this process, which is not writing the target
    // at this point. Both count as stale.
    const std::vector<std::filesystem::path> stale = {engine::save::TemporaryPathOf(target(), dead),
                                                      temporary()};
    // Near misses of the real name: no id, an empty id, a letter or a leading zero in it, a suffix
    // after it, and base names that are shorter, different or longer. The first entry has a
    // correct name but its writer is alive.
    const std::vector<std::filesystem::path> kept = {
        engine::save::TemporaryPathOf(target(), ::getppid()), // a live writer
        folder / "big.json.tmp",
        folder / "big.json.zuri-tmp.",
        folder / "big.json.zuri-tmp.12a",
        folder / "big.json.zuri-tmp.0123",
        folder / ("big.json.zuri-tmp." + std::to_string(dead) + ".bak"),
        folder / ("big.jso.zuri-tmp." + std::to_string(dead)),
        folder / ("other.json.zuri-tmp." + std::to_string(dead)),
        folder / ("xbig.json.zuri-tmp." + std::to_string(dead)),
    };
    for (const auto& path : stale)
        WriteBytes(path, "stale");
    for (const auto& path : kept)
        WriteBytes(path, "mine");
    // A link or a folder with a stale name is not the library's either.
    const auto linked = engine::save::TemporaryPathOf(folder / "linked.json", dead);
    // The link's name is exact and its writer is dead, so only the kind of file can save it. The
    // folder below tests the same rule.
    std::filesystem::create_symlink(folder / "big.json.tmp", linked);
    const auto holder = engine::save::TemporaryPathOf(folder / "held.json", dead);
    std::filesystem::create_directories(holder);

    // Two is the length of the stale list, so the count would also show any extra file removed.
    EXPECT_EQ(engine::save::RemoveStaleTemporaries(target()), 2u);
    for (const auto& path : stale)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : kept)
        EXPECT_EQ(ReadBytes(path), "mine") << path;
    EXPECT_EQ(engine::save::RemoveStaleTemporaries(folder / "linked.json"), 0u);
    EXPECT_EQ(engine::save::RemoveStaleTemporaries(folder / "held.json"), 0u);
    EXPECT_TRUE(std::filesystem::is_symlink(linked));
    EXPECT_TRUE(std::filesystem::is_directory(holder));

    // A write cleans up too, and leaves its own temporary nowhere.
    WriteBytes(stale[0], "stale");
    // The leftover of the dead process was just put back, and this write has to sweep it without a
    // separate call.
    WriteFileAtomic(target(), "new");
    EXPECT_FALSE(std::filesystem::exists(stale[0]));
    EXPECT_FALSE(std::filesystem::exists(temporary()));
    EXPECT_EQ(ReadBytes(target()), "new");

    // A temporary this process is writing at this moment stays.
    engine::save::SetBeforeRenameHookForTesting([&](const std::filesystem::path& writing) {
        // The same name was removed as stale earlier in this test. Here the write is in progress,
        // so the sweep must count 0 and leave the file.
        EXPECT_EQ(writing, temporary());
        EXPECT_EQ(engine::save::RemoveStaleTemporaries(target()), 0u);
        EXPECT_TRUE(std::filesystem::exists(writing));
    });
    WriteFileAtomic(target(), "newer");
    // The hook refers to this test object, so it is cleared before the object goes away and before
    // later writes run.
    engine::save::SetBeforeRenameHookForTesting(nullptr);
    EXPECT_EQ(ReadBytes(target()), "newer");
}

TEST_F(AtomicWriteTest, KilledAtRandomMomentsLeavesOldOrNewNeverAMixture) {
    const std::vector<std::string> versions = {Content(1, 8 << 20), Content(2, 8 << 20)};
    WriteFileAtomic(target(), versions[0]);
    // The fixed seed repeats the same delays on each run, but the point a kill hits still depends
    // on scheduling.
    std::mt19937 random(1);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 16; ++round) {
        // Looked up again in each round, because a kill that comes after the rename leaves the new
        // version in place. The assertion at the end of the round guarantees that the file is one
        // of the two, so the fallback to the second version is right. Comparing addresses then
        // picks the other one without comparing 8 MiB of text.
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
    // The split is recorded and not asserted, since timing decides it and a run that always keeps
    // the old file is still valid.
    RecordProperty("kept old", sawOld);
    RecordProperty("landed new", sawNew);
}

TEST_F(AtomicWriteTest, AWriteThatFailsPartWayLeavesTheOldFile) {
    const std::string oldBytes = Content(1, 1000);
    const std::string newBytes = Content(2, 1 << 20);
    WriteFileAtomic(target(), oldBytes);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit and the signal setting stay in the child. With SIGXFSZ ignored, a write past the
    // limit returns an error; otherwise the signal would end the process.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 64 << 10 is 65536 bytes, while the new content is over 1 MiB, so the write starts well
        // and fails on the way.
        const rlimit limit{64 << 10, 64 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code carries the result to the parent: 0 for the expected error, 1 for no
        // error, 2 for an error without the system's text.
        try {
            WriteFileAtomic(target(), newBytes);
        } catch (const SaveWriteError& e) {
            ::_exit(std::string(e.what()).find("File too large") != std::string::npos ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked first because WEXITSTATUS has a meaning only for a child that exited by itself.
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
    // The parent of this path is a regular file, so no folder can be made there. The write must
    // throw and leave that file's content alone.
    EXPECT_THROW(WriteFileAtomic(dataDir() / "blocker" / "a.json", "data"), SaveWriteError);
    EXPECT_EQ(ReadBytes(dataDir() / "blocker"), "x");

    // A link planted at the temporary's name is not followed.
    WriteBytes(dataDir() / "victim", "keep");
    std::filesystem::create_symlink(dataDir() / "victim",
                                    engine::save::TemporaryPathOf(dataDir() / "linked.json", ::getpid()));
    // The link stands where this process would create its temporary. Writing through it would
    // overwrite the victim file, so the write has to fail instead.
    EXPECT_THROW(WriteFileAtomic(dataDir() / "linked.json", "data"), SaveWriteError);
    EXPECT_EQ(ReadBytes(dataDir() / "victim"), "keep");
}

TEST_F(AtomicWriteTest, AnEmptyFileObjectRemovesTheFile) {
    // A file that does not exist loads as an empty object, and syncing that must not create
    // anything.
    SaveFile missing(SaveSettings::Raw("Save V2/none.json"));
    EXPECT_TRUE(missing.empty());
    missing.Sync();
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "Save V2" / "none.json"));

    SaveFile file(SaveSettings::Raw("Save V2/some.json"));
    file.Save("a", 1);
    file.Sync();
    ASSERT_TRUE(std::filesystem::exists(dataDir() / "Save V2" / "some.json"));
    // Clearing changes the object in memory; the Sync that follows is what removes the file from
    // disk.
    file.Clear();
    file.Sync();
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "Save V2" / "some.json"));
}

} // namespace
