/*
 * Checks the folder operations on a real tree in the data folder: listing, copying, moving,
 * deleting, clearing and reading text. Two errors are kept apart: SavePathError for a place that
 * may not be written, such as outside the data folder or inside the source itself, and
 * SaveWriteError for a missing source or a target already taken. Symbolic links run through
 * several tests, since following one could lead out of the data folder.
 */
#include "engine/save/FolderTree.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveReadError.h"
#include "engine/save/SaveWriteError.h"
#include "support/EngineTest.h"

#include <chrono>
#include <fstream>

#include <sys/stat.h>

namespace engine::save {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, so tests can name deep paths directly. The stream closes at the
// end of the statement, before any later read.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A missing file reads as an empty string, so comparing with expected text also fails when the
// file is absent.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FolderTreeTest : public testing::EngineTest {
protected:
    // Gives a sibling whose name starts with the data folder's own name, such as "data-away"
    // beside "data". A plain comparison of leading text would take it for an inside path. Tests
    // that create it remove it themselves.
    fs::path Outside(const std::string& name) const {
        return dataDir().parent_path() / (dataDir().filename().string() + "-" + name);
    }
};

TEST_F(FolderTreeTest, ListingGivesNamesExtensionsTimesAndFoldersByName) {
    Write(dataDir() / "lib/b.tar.zlv", "");
    Write(dataDir() / "lib/a/x", "");
    Write(dataDir() / "lib/C", "");
    fs::create_symlink(dataDir() / "lib/C", dataDir() / "lib/link");
    // A time three hours back can only come from the file itself, not from the moment of the
    // listing.
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(3);
    fs::last_write_time(dataDir() / "lib/C", when);
    const auto entries = ListFolder(dataDir() / "lib");
    // The link is left out, so three entries remain. Names sort by character code, which puts "C"
    // before "a".
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "C");
    EXPECT_EQ(entries[0].extension, "");
    EXPECT_EQ(entries[0].lastWriteTime, when);
    EXPECT_FALSE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "a");
    EXPECT_TRUE(entries[1].isFolder);
    EXPECT_EQ(entries[2].extension, ".zlv");
    EXPECT_TRUE(ListFolder(dataDir() / "missing").empty());
}

// The listing without times must hold exactly the entries of the full one: links left out, a FIFO
// listed as a file and never opened, extensions as the path library gives them.
TEST_F(FolderTreeTest, TheListingWithoutTimesHoldsTheSameEntries) {
    const fs::path lib = dataDir() / "lib";
    // The names cover the corners of extension rules: ".hidden" has none, "dot." has ".", "..x"
    // has ".x", and "b.tar.zlv" has only ".zlv".
    for (const char* name : {"b.tar.zlv", ".hidden", "dot.", "..x", "plain", "Folder Head.zfd"})
        Write(lib / name, "");
    // A folder with a file-like extension shows that the kind does not come from the name.
    fs::create_directories(lib / "a folder.zlv");
    fs::create_symlink(lib / "plain", lib / "link");
    fs::create_directory_symlink(lib / "a folder.zlv", lib / "folder link");
    // Opening a FIFO for reading would normally wait for a writer, so a listing that opened its
    // entries would hang here.
    ASSERT_EQ(::mkfifo((lib / "pipe").c_str(), 0600), 0);
    const auto full = ListFolder(lib);
    const auto kinds = ListFolderKinds(lib);
    // Six files, one folder and the pipe make eight; the two links are not counted.
    ASSERT_EQ(full.size(), 8u);
    ASSERT_EQ(kinds.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(full[i].name);
        EXPECT_EQ(kinds[i].name, full[i].name);
        EXPECT_EQ(kinds[i].path, full[i].path);
        EXPECT_EQ(kinds[i].extension, full[i].extension);
        EXPECT_EQ(kinds[i].isFolder, full[i].isFolder);
    }
    EXPECT_TRUE(ListFolderKinds(dataDir() / "missing").empty());
    EXPECT_TRUE(ListFolderKinds(lib / "plain").empty());
}

TEST_F(FolderTreeTest, CopySkipsLinksReplacesFilesAndRefusesItsOwnInside) {
    const fs::path secret = Outside("secret");
    Write(secret / "key.txt", "secret");
    Write(dataDir() / "src/level/main.zlv", "level");
    Write(dataDir() / "src/level/deep/thumbnail.png", "png");
    // Both links lead out of the data folder. Following either would copy the outside text into
    // the destination.
    fs::create_directory_symlink(secret, dataDir() / "src/level/linked");
    fs::create_symlink(secret / "key.txt", dataDir() / "src/level/key.txt");
    // An older file already at the destination shows that a copy overwrites it.
    Write(dataDir() / "dst/level/main.zlv", "old");
    CopyTree(dataDir() / "src/level", dataDir() / "dst/level");
    EXPECT_EQ(Read(dataDir() / "dst/level/main.zlv"), "level");
    EXPECT_EQ(Read(dataDir() / "dst/level/deep/thumbnail.png"), "png");
    EXPECT_FALSE(fs::exists(dataDir() / "dst/level/linked"));
    EXPECT_FALSE(fs::exists(dataDir() / "dst/level/key.txt"));
    // The destination lies inside the source, so the copy would meet its own output.
    EXPECT_THROW(CopyTree(dataDir() / "src", dataDir() / "src/level/again"), SavePathError);
    EXPECT_THROW(CopyTree(dataDir() / "src", Outside("copy")), SavePathError);
    EXPECT_FALSE(fs::exists(Outside("copy")));
    EXPECT_THROW(CopyTree(dataDir() / "nothing", dataDir() / "dst2"), SaveWriteError);
    fs::remove_all(secret);
}

TEST_F(FolderTreeTest, EveryWrittenTargetMustLieInTheDataFolder) {
    const fs::path away = Outside("away");
    fs::create_directories(away);
    fs::create_directory_symlink(away, dataDir() / "door");
    // Five ways out: an absolute path, ".." after the data folder, a relative "..", a link that
    // looks like an inside folder, and an unrelated folder.
    const fs::path refused[] = {away / "x", dataDir() / "a/../../x", fs::path("../x"), dataDir() / "door/x",
                                fs::path("/tmp")};
    for (const fs::path& target : refused) {
        EXPECT_FALSE(IsInDataFolder(target)) << target;
        EXPECT_THROW(CreateFolders(target), SavePathError) << target;
        EXPECT_THROW(DeleteTree(target), SavePathError) << target;
        EXPECT_THROW(ClearFolder(target), SavePathError) << target;
    }
    EXPECT_TRUE(fs::is_empty(away));
    EXPECT_TRUE(IsInDataFolder(dataDir()));
    // A relative path is accepted, so it is taken from the data folder.
    EXPECT_TRUE(IsInDataFolder("Levels/Main"));
    // The data folder counts as inside, yet it may not be deleted itself.
    EXPECT_THROW(DeleteTree(dataDir()), SavePathError);
    fs::remove_all(away);
}

TEST_F(FolderTreeTest, MoveDeleteAndClear) {
    Write(dataDir() / "a/level/main.zlv", "1");
    Write(dataDir() / "b/level/main.zlv", "2");
    // The target folder already exists, and a move neither merges with it nor replaces it.
    EXPECT_THROW(MoveTree(dataDir() / "a/level", dataDir() / "b/level"), SaveWriteError);
    EXPECT_THROW(MoveTree(dataDir() / "a", dataDir() / "a/inner"), SavePathError);
    // The folders above the new place do not exist yet, so the move has to create them.
    MoveTree(dataDir() / "a/level", dataDir() / "c/deep/level");
    EXPECT_EQ(Read(dataDir() / "c/deep/level/main.zlv"), "1");
    EXPECT_FALSE(fs::exists(dataDir() / "a/level"));
    ClearFolder(dataDir() / "b");
    EXPECT_TRUE(fs::is_directory(dataDir() / "b"));
    EXPECT_TRUE(fs::is_empty(dataDir() / "b"));
    // The result tells whether there was something to delete, so the second call returns false
    // without throwing.
    EXPECT_TRUE(DeleteTree(dataDir() / "c"));
    EXPECT_FALSE(DeleteTree(dataDir() / "c"));
}

TEST_F(FolderTreeTest, TextFilesAreReadUnderTheSizeLimit) {
    Write(dataDir() / "Folder Filter 1.zff", "#1 #2");
    EXPECT_EQ(ReadTextFile(dataDir() / "Folder Filter 1.zff"), "#1 #2");
    EXPECT_FALSE(ReadTextFile(dataDir() / "none.zff").has_value());
    {
        std::ofstream big(dataDir() / "big.zff", std::ios::binary);
        // Seeking to 64 MiB and writing one byte gives a size of 67108865, one byte over the
        // limit, without writing the gap. The inner block closes the stream before the read.
        big.seekp((std::streamoff(64) << 20));
        big.put('x');
    }
    try {
        ReadTextFile(dataDir() / "big.zff");
        ADD_FAILURE() << "a file over 64 MiB was read";
    } catch (const SaveReadError& error) {
        EXPECT_EQ(error.reason(), SaveReadReason::TooLarge);
    }
}

} // namespace
} // namespace engine::save
