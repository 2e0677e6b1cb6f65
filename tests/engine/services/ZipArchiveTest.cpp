/*
 * Opens zip archives from bytes in memory or from a file descriptor, then checks what the listing
 * and the reads report. A failed open gives an empty result and puts the reason in the caller's
 * error string, so the tests look at both. An open archive hands out its entries, and each of
 * these goes back into Read with a byte cap and a callback that takes the content chunk by chunk.
 * How a read ended is told by its result: done, over the cap, stopped by the callback, or failed.
 */
#include "engine/services/ZipArchive.h"

#include "engine/save/AtomicFile.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestZip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace engine::services {
namespace {

namespace fs = std::filesystem;
using namespace engine::testing::zip_items;

// The seed is fixed, so equal sizes give equal bytes in every run. Noise hardly compresses, which
// keeps archives built from it about as large as their content.
std::string Noise(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

TEST(ZipArchive, ListsEntriesAsStored) {
    // Large enough that a reader working in bounded chunks has to call back more than once.
    const std::string big = Noise(200000);
    const std::string bytes = MakeZip({
        Folder("Levels Upload/", S_IFDIR | 0755),
        File("Levels Upload/A/level.json", "{}", S_IFREG | 0644),
        File("Levels Upload/link", "/etc/passwd", S_IFLNK | 0777),
        File("caf\xe9.txt", "latin-1 name"),
        Locked("locked.txt", "hidden"),
        File("big.bin", big),
    });
    std::string error;
    auto archive = ZipArchive::FromBytes(bytes, error);
    ASSERT_TRUE(archive) << error;
    const auto& entries = archive->entries();
    // Asserted rather than expected: the loop below indexes the expected rows by entry, and a
    // seventh entry would read past them.
    ASSERT_EQ(entries.size(), 6u);

    // Sizes are those of the plain content, also for the encrypted entry (6 for "hidden") and for
    // the link, whose content is its target path (11 bytes). An unset mode marks the entries added
    // without one.
    struct Expected {
        std::string name;
        std::uint64_t size;
        bool directory;
        bool encrypted;
        std::optional<std::uint32_t> mode;
    };
    const Expected expected[] = {
        {"Levels Upload/", 0, true, false, S_IFDIR | 0755},
        {"Levels Upload/A/level.json", 2, false, false, S_IFREG | 0644},
        {"Levels Upload/link", 11, false, false, S_IFLNK | 0777},
        {"caf\xe9.txt", 12, false, false, std::nullopt},
        {"locked.txt", 6, false, true, std::nullopt},
        {"big.bin", big.size(), false, false, std::nullopt},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entries[i].name, expected[i].name) << "raw bytes, no conversion";
        EXPECT_EQ(entries[i].size, expected[i].size);
        EXPECT_EQ(entries[i].directory, expected[i].directory);
        EXPECT_EQ(entries[i].encrypted, expected[i].encrypted);
        if (expected[i].mode) {
            EXPECT_EQ(entries[i].unixMode, expected[i].mode);
        } else {
            // libzip marks what it writes as made on unix; only the type bits are unset.
            EXPECT_FALSE(entries[i].unixMode && S_ISDIR(*entries[i].unixMode));
        }
    }

    std::string read;
    size_t chunks = 0;
    // The cap is inclusive: one equal to the entry's size still ends in Done. The next test goes
    // one byte lower.
    ASSERT_EQ(archive->Read(
                  entries[5], big.size(),
                  [&](std::string_view chunk) {
                      read += chunk;
                      ++chunks;
                      // True asks for the next chunk; false would end the read as Stopped.
                      return true;
                  },
                  error),
              ZipReadResult::Done)
        << error;
    EXPECT_EQ(read, big);
    EXPECT_GT(chunks, 1u) << "read in bounded chunks";
}

TEST(ZipArchive, ReadsStopAtTheCapAndOnDamage) {
    // Added with Stored, so the content stands in the archive byte for byte and the damage below
    // can be aimed by searching for it.
    const std::string content = Noise(100000);
    const std::string bytes = MakeZip({
        Stored("plain.bin", content),
        Locked("locked.txt", "hidden"),
    });
    std::string error;
    auto archive = ZipArchive::FromBytes(bytes, error);
    ASSERT_TRUE(archive) << error;
    const ZipEntry& plain = archive->entries()[0];
    // Builds a callback that adds up chunk sizes. The inner lambda copies the pointer, so it
    // outlives this call, but the counter it points to has to live as long as the read.
    auto count = [](std::uint64_t* total) {
        return [total](std::string_view chunk) {
            *total += chunk.size();
            return true;
        };
    };

    std::uint64_t total = 0;
    // A cap of 99999 against 100000 bytes.
    EXPECT_EQ(archive->Read(plain, content.size() - 1, count(&total), error), ZipReadResult::TooLarge);
    EXPECT_LT(total, content.size()) << "the chunk that passes the cap is not handed on";
    // The cap is high enough here, so only the callback's false can end the read.
    EXPECT_EQ(archive->Read(
                  plain, content.size(), [](std::string_view) { return false; }, error),
              ZipReadResult::Stopped);
    // No password is given, so the locked entry is listed but can't be read.
    EXPECT_EQ(archive->Read(archive->entries()[1], 1000, count(&total), error), ZipReadResult::Failed);
    EXPECT_FALSE(error.empty());

    // The same archive with one stored byte changed: the CRC no longer matches.
    std::string damaged = bytes;
    // A run of 64 noise bytes from offset 5000 can only match inside the content, so the headers
    // stay whole and the archive still opens. The damage shows only when the entry is read.
    const size_t at = damaged.find(content.substr(5000, 64));
    ASSERT_NE(at, std::string::npos);
    // XOR with a nonzero value changes the byte whatever it was.
    damaged[at] = char(damaged[at] ^ 0x55);
    auto broken = ZipArchive::FromBytes(damaged, error);
    ASSERT_TRUE(broken) << error;
    // Still holds the locked entry's message, which must not be taken for this read's.
    error.clear();
    total = 0;
    EXPECT_EQ(broken->Read(broken->entries()[0], content.size(), count(&total), error),
              ZipReadResult::Failed);
    EXPECT_NE(error.find("CRC"), std::string::npos) << error;
}

TEST(ZipArchive, RefusesWhatIsNotAnArchive) {
    const std::string good = MakeZip({File("a.txt", Noise(5000))});
    // Plain text, an archive cut in half, one cut inside the end record at its tail, and zeros.
    // The zeros use the count constructor, since a literal would end at the first one.
    const std::string cases[] = {"not a zip at all", good.substr(0, good.size() / 2),
                                 good.substr(0, good.size() - 10), std::string(100, '\0')};
    for (const std::string& bytes : cases) {
        std::string error;
        EXPECT_FALSE(ZipArchive::FromBytes(bytes, error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    auto empty = ZipArchive::FromBytes("", error);
    ASSERT_TRUE(empty) << "libzip reads no bytes as an empty archive; the caller refuses one";
    EXPECT_TRUE(empty->entries().empty());
}

TEST(ZipArchive, OpensFromTheOutsideFileOpener) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("zuri-zip-" + std::to_string(::getpid()));
    // B is made before A, so the sorted names expected below can't come from the order of
    // creation.
    fs::create_directories(folder / "pack.zip.d" / "Levels Upload" / "B");
    fs::create_directories(folder / "pack.zip.d" / "Levels Upload" / "A");
    std::ofstream(folder / "pack.zip.d" / "Levels Upload" / "A" / "x.json") << "{}";
    // The archive lies beside the folder it packs, not in it. The temporary stream closes at the
    // end of the statement, so the file is complete before it is opened below.
    std::ofstream(folder / "pack.zip", std::ios::binary)
        << engine::testing::LoopbackHttpServer::ZipFolder(folder / "pack.zip.d");
    const int fd = save::OpenRegularFile(folder / "pack.zip", "pack.zip");
    ASSERT_GE(fd, 0);
    std::string error;
    auto archive = ZipArchive::FromDescriptor(fd, error);
    ASSERT_TRUE(archive) << error;
    std::vector<std::string> names;
    for (const ZipEntry& entry : archive->entries())
        names.push_back(entry.name);
    // Folders are entries of their own, with a trailing slash, and come before what they hold.
    EXPECT_EQ(names, (std::vector<std::string>{"Levels Upload/", "Levels Upload/A/", "Levels Upload/A/x.json",
                                               "Levels Upload/B/"}))
        << "the test server zips in name order";
    std::ofstream(folder / "bad.zip") << "no";
    error.clear();
    EXPECT_FALSE(ZipArchive::FromDescriptor(save::OpenRegularFile(folder / "bad.zip", "bad.zip"), error));
    EXPECT_FALSE(error.empty());
    fs::remove_all(folder);
}

// The fuzz target's corpus: a sound archive reads whole, a damaged one fails at the open or a read.
TEST(ZipArchive, FuzzCorpusReplays) {
    const fs::path folder = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz/zip_archive";
    size_t files = 0;
    for (const auto& file : fs::directory_iterator(folder)) {
        SCOPED_TRACE(file.path().filename().string());
        ++files;
        std::ifstream in(file.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto archive = ZipArchive::FromBytes(bytes, error);
        bool sound = archive.has_value();
        // Read stands left of the &&, so the entries after a failed one are read too. An entry
        // above the cap of 1 << 20 bytes counts as unsound.
        for (size_t i = 0; archive && i < archive->entries().size(); ++i)
            sound = archive->Read(
                        archive->entries()[i], 1 << 20, [](std::string_view) { return true; }, error) ==
                        ZipReadResult::Done &&
                    sound;
        // rfind from position 0 matches only a prefix: files named "bad-" have to fail, all others
        // have to read whole.
        EXPECT_EQ(sound, file.path().filename().string().rfind("bad-", 0) != 0) << error;
    }
    // An empty folder would otherwise pass without testing anything.
    EXPECT_GT(files, 0u);
}

} // namespace
} // namespace engine::services
