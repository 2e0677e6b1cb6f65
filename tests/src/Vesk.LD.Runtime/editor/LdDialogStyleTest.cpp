// The dialog style files: one file's reading (a file that is no object, has no text key or holds a
// member of the wrong type is left out with one warning naming it), a folder's registry (the later of
// two files with one key wins), the shipped styles (one per key of the system, of the key's kind) and
// the content check that refuses two files with one key.

#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"
#include "Vesk.LD.Runtime/editor/ui/LdDialogManager.h"

#include "engine/core/ContentCheck.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Feeds small JSON texts to the style reader, the folder registry and the content check, either
// straight from memory or through a folder under the test's data directory. The shipped styles are
// read in place, or copied into that folder when a test needs to spoil them. Outcomes are read
// from the returned values, from the warnings counted in the log and from the problems in a
// content report.
class LdDialogStyleTest : public engine::testing::EngineTest {
protected:
    // Adds to the folder if it already exists and overwrites a file of the same name, so a test
    // can lay its files over a copy of the shipped styles. Each stream is a temporary, so its text
    // is written out before the folder is returned.
    fs::path Folder(const std::vector<std::pair<std::string, std::string>>& files) {
        const fs::path folder = dataDir() / "styles";
        fs::create_directories(folder);
        for (const auto& [name, text] : files)
            std::ofstream(folder / name, std::ios::binary) << text;
        return folder;
    }
};

TEST_F(LdDialogStyleTest, AFileIsReadOrLeftOutWithOneWarningNamingIt) {
    struct Case {
        const char* text;
        bool read;
    } cases[] = {
        {R"({"key": "Ld Level Save", "haveInput": false, "mainTitle": "Save?", "submitText": "Save",
             "cancelText": "Leave", "blankText": "Back", "defaultMainText": "", "extra": 3})",
         true},
        {R"({"key": "K", "mainTitle": null})", true},
        {R"([{"key": "K"}])", false},
        {R"({"key": "K",})", false},
        {"", false},
        {R"({"haveInput": true})", false},
        {R"({"key": 7})", false},
        {R"({"key": ""})", false},
        {R"({"key": "K", "haveInput": "yes"})", false},
        {R"({"key": "K", "haveInput": 1})", false},
        {R"({"key": "K", "submitText": 3})", false},
        {R"({"key": "K", "defaultMainText": ["a"]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The warning count below has to belong to this row alone.
        ClearLogs();
        const auto style = LdDialogStyle::Parse(c.text, "case.json");
        EXPECT_EQ(style.has_value(), c.read);
        EXPECT_EQ(CountLogs("\"case.json\"", LogLevel::Warning), c.read ? 0 : 1);
    }
    // Row 0 is used again by its index, so the full style has to stay first in the table.
    const auto full = LdDialogStyle::Parse(cases[0].text, "full.json");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->key, "Ld Level Save");
    EXPECT_FALSE(full->haveInput);
    EXPECT_EQ(full->mainTitle, "Save?");
    EXPECT_EQ(full->submitText, "Save");
    EXPECT_EQ(full->cancelText, "Leave");
    EXPECT_EQ(full->blankText, "Back");
    const auto bare = LdDialogStyle::Parse(R"({"key": "K", "mainTitle": null})", "bare.json");
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->haveInput);
    EXPECT_EQ(bare->mainTitle, "");
}

TEST_F(LdDialogStyleTest, TheFuzzCorpusIsReadOrRefusedWithOneWarning) {
    const auto files = engine::testing::ReadFuzzCorpus("dialog_style");
    // With an empty corpus the loop would pass without checking anything.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        ClearLogs();
        EXPECT_EQ(LdDialogStyle::Parse(file.bytes, file.name).has_value(), !file.damaged) << file.name;
        EXPECT_EQ(CountLogs("\"" + file.name + "\"", LogLevel::Warning), file.damaged ? 1 : 0) << file.name;
    }
}

TEST_F(LdDialogStyleTest, AFolderKeepsTheLaterFileOfAKeyAndLeavesTheBadOnesOut) {
    const fs::path folder = Folder({
        {"a.json", R"({"key": "Ask", "mainTitle": "first"})"},
        {"b.json", R"({"key": "Ask", "mainTitle": "second"})"},
        {"c.json", R"({"key": "Bad", "haveInput": "no"})"},
        {"d.txt", R"({"key": "Not a style file"})"},
        {"e.json", R"({"key": "Name", "haveInput": true, "defaultMainText": "untitled"})"},
    });
    const auto registry = LdDialogStyle::LoadRegistry(folder);
    // Five files give two styles: a.json gives way to b.json, c.json is refused and d.txt has the
    // wrong extension. The size is asserted first because at() throws on an absent key.
    ASSERT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry.at("Ask").mainTitle, "second");
    EXPECT_EQ(registry.at("Name").defaultMainText, "untitled");
    EXPECT_EQ(CountLogs("\"c.json\"", LogLevel::Warning), 1);
    // A folder that does not exist gives an empty registry, not an exception.
    EXPECT_TRUE(LdDialogStyle::LoadRegistry(dataDir() / "no such folder").empty());
}

TEST_F(LdDialogStyleTest, EveryKeyOfTheSystemShipsOneStyleOfItsKind) {
    const auto registry = LdDialogStyle::LoadRegistry(LdDialogStyle::ShippedFolder());
    for (const LdDialogManager::KeyKind& known : LdDialogManager::SystemKeys()) {
        SCOPED_TRACE(known.key);
        auto it = registry.find(known.key);
        ASSERT_NE(it, registry.end());
        EXPECT_EQ(it->second.haveInput, known.haveInput);
        EXPECT_FALSE(it->second.mainTitle.empty());
        EXPECT_FALSE(it->second.submitText.empty());
        EXPECT_FALSE(it->second.cancelText.empty());
    }
    // The loop found every system key; the equal size now rules out a shipped key that the system
    // does not know.
    EXPECT_EQ(registry.size(), LdDialogManager::SystemKeys().size());
    ContentReport report;
    LdDialogManager::CheckStyles(LdDialogStyle::ShippedFolder(), report);
    EXPECT_TRUE(report.problems().empty()) << (report.Lines().empty() ? "" : report.Lines().front());
}

TEST_F(LdDialogStyleTest, TheContentCheckRefusesTwoFilesWithOneKeyAndTheWrongKind) {
    // The copy has to come before Folder(): without an overwrite option fs::copy throws on a file
    // that is already there, and "Ld Folder Delete.json" is meant to replace the shipped one.
    fs::copy(LdDialogStyle::ShippedFolder(), dataDir() / "styles", fs::copy_options::recursive);
    const fs::path folder = Folder({
        {"Ld Level Save again.json", R"({"key": "Ld Level Save", "mainTitle": "Again"})"},
        {"Ld Folder Delete.json",
         R"({"key": "Ld Folder Delete", "haveInput": true, "mainTitle": "Delete?"})"},
        {"broken.json", "{"},
    });
    fs::remove(folder / "Md Edit Scene.json");
    ContentReport report;
    LdDialogManager::CheckStyles(folder, report);
    std::vector<std::string> lines;
    // Only the file name is kept, since the data directory's path is of no interest to the
    // comparison.
    for (const auto& problem : report.problems())
        lines.push_back(fs::path(problem.file).filename().string() + ": " + problem.item + ": " +
                        problem.reason);
    // The order counts too. In byte order a space sorts before a dot, so "Ld Level Save
    // again.json" precedes "Ld Level Save.json", and the problem stands under the second and names
    // the first. A file that cannot be read has "-" for its key, and a missing key is reported
    // against the folder itself.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Ld Folder Delete.json: Ld Folder Delete: a confirm dialog: haveInput must be false",
                         "Ld Level Save.json: Ld Level Save: \"Ld Level Save again.json\" has this key too",
                         "broken.json: -: not a readable dialog style",
                         "styles: Md Edit Scene: no style file has this key",
                     }));
}

} // namespace
