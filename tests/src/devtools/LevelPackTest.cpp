/*
 * Feeds zip archives to LevelPack::Extract and checks both the item names it returns and what it
 * leaves on disk. Most inputs are built in memory, opened through ZipArchive and extracted into a
 * staging folder below the fixture's data folder; a snapshot of the file tree then shows what was
 * written and where. Extraction refuses a staging path that already exists, so the tests that
 * extract repeatedly delete it between rounds. Refusals arrive as LevelPackError, and where the
 * cause matters a fragment of the message is compared, so that an entry refused for the wrong
 * reason still fails the test.
 */
#include "devtools/LevelPack.h"

#include "engine/services/ZipArchive.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"
#include "support/TestZip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using engine::services::ZipArchive;
using namespace engine::testing::zip_items;

// Every file below the folder with its bytes, by path relative to it.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    // A missing folder gives the same empty map as an empty one; without this check the recursive
    // iterator would throw.
    if (!fs::exists(folder))
        return tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_directory()) {
            // The trailing slash keeps an empty folder apart from an empty file: "A/" and "A" are
            // different keys although both hold no bytes.
            tree[path + "/"] = "";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        tree[path] = bytes.str();
    }
    return tree;
}

// Meant for bytes that should parse as a zip, so that a refusal later in a test comes from
// LevelPack::Extract and not from the reader.
ZipArchive Open(std::string bytes) {
    std::string error;
    auto archive = ZipArchive::FromBytes(std::move(bytes), error);
    EXPECT_TRUE(archive) << error;
    return std::move(*archive);
}

// Replaces every occurrence (local header and central directory alike).
std::string Patched(std::string bytes, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so the loop ends even if the replacement
    // contains the searched text. Both strings should have the same length, since a zip records
    // name lengths and offsets that a longer or shorter name would put out of step.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    return bytes;
}

class LevelPackTest : public engine::testing::EngineTest {
protected:
    // Only a path: the folder is left for the extraction to create. Lying below the data folder,
    // it lets a snapshot of that folder show files written beside it.
    fs::path staging() const { return dataDir() / "stage"; }
};

TEST_F(LevelPackTest, OnlyTheItemsBelowTheUploadFolderAreWritten) {
    // Pack A, Main and their subfolders have no folder entries and exist only as prefixes of file
    // names, so the extraction has to create the parents itself.
    const ZipArchive archive = Open(MakeZip({
        Folder("Levels Upload/", S_IFDIR | 0755),
        File("Levels Upload/Pack A/L1/main.zlv", "one", S_IFREG | 0644),
        File("Levels Upload/Pack A/L2/main.zlv", "two"),
        Folder("Levels Upload/Empty/", S_IFDIR | 0755),
        File("Levels Upload/Main/Bridge/main.zlv", "bridge"),
        File("Levels Upload/readme.txt", "not an item"),
        File("Save V2/Default.es3", "would replace the player's save"),
        File("developer/settings.json", "{}"),
    }));
    // The names come back sorted, not in archive order, which is Pack A, Empty, Main. An empty
    // folder counts as an item; a loose file does not.
    EXPECT_EQ(LevelPack::Extract(archive, staging()), (std::vector<std::string>{"Empty", "Main", "Pack A"}));
    const std::map<std::string, std::string> expected = {
        {"Levels Upload/", ""},
        {"Levels Upload/Empty/", ""},
        {"Levels Upload/Main/", ""},
        {"Levels Upload/Main/Bridge/", ""},
        {"Levels Upload/Main/Bridge/main.zlv", "bridge"},
        {"Levels Upload/Pack A/", ""},
        {"Levels Upload/Pack A/L1/", ""},
        {"Levels Upload/Pack A/L1/main.zlv", "one"},
        {"Levels Upload/Pack A/L2/", ""},
        {"Levels Upload/Pack A/L2/main.zlv", "two"},
    };
    EXPECT_EQ(Tree(staging()), expected);
    EXPECT_FALSE(fs::exists(dataDir() / "Save V2"));
    EXPECT_FALSE(fs::exists(dataDir() / "developer"));
}

TEST_F(LevelPackTest, ABadEntryRefusesTheWholePackBeforeAnythingOutsideStagingIsTouched) {
    // The error is a fragment that the message must contain. The limits are, in order, the number
    // of entries, the bytes of one entry and the bytes of the whole pack. The good item is left
    // out where the refusal is about having no level folder at all.
    struct Case {
        const char* what;
        std::vector<Item> items;
        const char* error;
        LevelPack::Limits limits = {};
        bool withGoodItem = true;
    };
    // One character over the limit of 255.
    const std::string longPart(256, 'x');
    // 16 + 4090 = 4106 characters, over the limit of 4096. Its last component is also longer than
    // 255, yet the expected message is the one about the whole name.
    const std::string longName = "Levels Upload/A/" + std::string(4090, 'y');
    // The good item counts towards the limits: with it the "entries" case has 3 entries against 2,
    // and "pack size" has 4 + 3000 + 3000 = 6004 bytes against 5000 while each file stays below
    // 4096. The "unsafe item" literal is split after \xae because the "e" of "evil" would
    // otherwise be read as another hex digit.
    const std::vector<Case> cases = {
        {"dot-dot", {File("Levels Upload/../evil.txt", "x")}, "has a \"..\" component"},
        {"deep dot-dot", {File("Levels Upload/A/../../../evil.txt", "x")}, "has a \"..\" component"},
        {"dot", {File("Levels Upload/A/./x", "x")}, "has a \".\" component"},
        {"empty component", {File("Levels Upload/A//x", "x")}, "empty component"},
        {"absolute", {File("/Levels Upload/A/x", "x")}, "starts with \"/\""},
        {"absolute outside", {File("/tmp/evil", "x")}, "starts with \"/\""},
        {"drive letter", {File("C:/Levels Upload/A/x", "x")}, "\":\""},
        {"colon", {File("Levels Upload/A/x:stream", "x")}, "\":\""},
        {"backslash", {File("Levels Upload\\A\\..\\..\\x", "x")}, "backslash"},
        {"control", {File("Levels Upload/A/\x1b[2Jx", "x")}, "control character"},
        {"not UTF-8", {File("Levels Upload/A/caf\xe9", "x")}, "not UTF-8"},
        {"long component", {File("Levels Upload/A/" + longPart, "x")}, "longer than 255"},
        {"long name", {File(longName, "x")}, "longer than 4096"},
        {"symbolic link", {File("Levels Upload/A/link", "/etc/passwd", S_IFLNK | 0777)}, "symbolic link"},
        {"fifo", {File("Levels Upload/A/pipe", "", S_IFIFO | 0644)}, "neither a plain file nor a folder"},
        {"encrypted", {Locked("Levels Upload/A/secret", "x")}, "encrypted"},
        {"file and folder",
         {File("Levels Upload/A/x", "x"), Folder("Levels Upload/A/x/", S_IFDIR | 0755)},
         "same name"},
        {"file under a file",
         {File("Levels Upload/A/x", "x"), File("Levels Upload/A/x/y", "y")},
         "same name"},
        {"folder after its file",
         {File("Levels Upload/A/x/y", "y"), File("Levels Upload/A/x", "x")},
         "same name"},
        {"unsafe item",
         {File("Levels Upload/\xe2\x80\xae"
               "evil/x",
               "x")},
         "not a safe name"},
        {"entries",
         {File("Levels Upload/A/1", "1"), File("Levels Upload/A/2", "2")},
         "more than 2 entries",
         {2, 1 << 20, 1 << 20}},
        {"entry size",
         {File("Levels Upload/A/big", std::string(5000, 'b'))},
         "more than 4096 bytes",
         {16, 4096, 1 << 20}},
        {"pack size",
         {File("Levels Upload/A/1", std::string(3000, 'a')),
          File("Levels Upload/A/2", std::string(3000, 'b'))},
         "the pack unpacks to more than 5000 bytes",
         {16, 4096, 5000}},
        {"no upload folder", {File("Levels/A/main.zlv", "x")}, "The pack holds no level folders", {}, false},
        {"only loose files",
         {File("Levels Upload/readme.txt", "x")},
         "The pack holds no level folders",
         {},
         false},
    };
    // Taken before any staging folder exists, so a round that cleans up after itself must get back
    // to exactly this tree.
    const auto before = Tree(dataDir());
    for (const Case& c : cases) {
        std::vector<Item> items;
        // Placed ahead of the bad entry, so that a valid item is present and the refusal cannot
        // come from the pack being empty.
        if (c.withGoodItem)
            items.push_back(File("Levels Upload/Good/main.zlv", "good"));
        items.insert(items.end(), c.items.begin(), c.items.end());
        const ZipArchive archive = Open(MakeZip(items));
        fs::remove_all(staging());
        try {
            LevelPack::Extract(archive, staging(), c.limits);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const LevelPackError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos)
                << c.what << ": " << error.what();
        }
        // What a refused pack leaves inside staging is not judged here; the folder goes before the
        // comparison, which then covers only its surroundings.
        fs::remove_all(staging());
        EXPECT_EQ(Tree(dataDir()), before) << c.what;
        // The snapshot ends at the data folder, so this looks one level further up.
        EXPECT_FALSE(fs::exists(dataDir().parent_path() / "evil.txt")) << c.what;
    }
}

TEST_F(LevelPackTest, DamagedArchivesAreRefused) {
    // Two entries made to carry one name after the fact, which no zip writer would let through.
    const std::string twice = Patched(
        MakeZip({File("Levels Upload/A/first", "1"), File("Levels Upload/A/other", "2")}), "other", "first");
    std::string error;
    // The reader may refuse the doubled name itself. Only if it opens the archive does the refusal
    // fall to Extract.
    if (auto archive = ZipArchive::FromBytes(twice, error)) {
        EXPECT_THROW(LevelPack::Extract(*archive, staging()), LevelPackError);
        fs::remove_all(staging());
    }

    const std::string payload(2000, 'p');
    std::string damaged = MakeZip({Stored("Levels Upload/A/data", payload)});
    // One changed byte in the middle of the payload leaves the sizes and headers intact, so the
    // archive still opens and the checksum fails only when the entry is read.
    damaged[damaged.find(payload) + 1000] = 'q';
    const ZipArchive archive = Open(damaged);
    try {
        LevelPack::Extract(archive, staging());
        ADD_FAILURE() << "a CRC error was accepted";
    } catch (const LevelPackError& refused) {
        EXPECT_NE(std::string(refused.what()).find("Levels Upload/A/data"), std::string::npos)
            << refused.what();
    }
}

TEST_F(LevelPackTest, AStagingFolderThatExistsIsNeverWrittenInto) {
    // A link in the staging folder's place would lead the extraction anywhere.
    fs::create_directories(dataDir() / "elsewhere");
    fs::create_directory_symlink(dataDir() / "elsewhere", staging());
    const ZipArchive archive = Open(MakeZip({File("Levels Upload/A/main.zlv", "x")}));
    EXPECT_THROW(LevelPack::Extract(archive, staging()), LevelPackError);
    // Shows that the refusal came before anything was written through the link.
    EXPECT_TRUE(fs::is_empty(dataDir() / "elsewhere"));
}

TEST_F(LevelPackTest, FuzzCorpusReplays) {
    for (const engine::testing::CorpusFile& file : engine::testing::ReadFuzzCorpus("level_pack")) {
        SCOPED_TRACE(file.name);
        std::string error;
        auto archive = ZipArchive::FromBytes(file.bytes, error);
        // Damaged corpus files must open as zips too; their damage is for Extract to find.
        ASSERT_TRUE(archive) << error;
        fs::remove_all(staging());
        if (file.damaged)
            EXPECT_THROW(LevelPack::Extract(*archive, staging()), LevelPackError);
        else
            EXPECT_NO_THROW(LevelPack::Extract(*archive, staging()));
        // Also passes when the data folder is empty, as it may be after a refusal.
        for (const auto& entry : fs::directory_iterator(dataDir()))
            EXPECT_EQ(entry.path(), staging()) << "written outside the staging folder";
        EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "zuri-escape.txt"));
    }
}

} // namespace
