// The designers' batch tools over level folders in a temporary library: the filter text grammar and
// its bad input, collecting by unit types with folder fragments, unique names for copies, checkOnly,
// the theme written back to nested levels where they lie, and the per-level kind report.

#include "Vesk.LD.Runtime/library/LdLevelFolderCreator.h"
#include "Vesk.LD.Runtime/library/LdFolderAnalyzer.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using Filter = LdLevelFolderCreator::Filter;

namespace {

// Reads in binary so that before-and-after comparisons are byte for byte. A file that can't be
// opened gives an empty string, not an error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fixture that writes small levels under a temporary "Levels" folder and reads them back. Tests
// pass the tools paths relative to that folder, such as "Main/Frost", and check the result on disk
// through levels_.
class LdLevelFolderCreatorTest : public engine::testing::EngineTest {
protected:
    // The base set-up runs first because dataDir() is used right after it. "Main" is created
    // before ReadFolder opens it, and the analyzer test relies on it being the open folder.
    void SetUp() override {
        EngineTest::SetUp();
        levels_ = dataDir() / "Levels";
        fs::create_directories(levels_ / "Main");
        LdDataManager::ReadFolder((levels_ / "Main").string());
    }
    // Writes a level with one unit per type, uids counting from 1 in list order, and named after
    // the last part of the path. The stream is a temporary, so the file is closed by the time this
    // returns and can be read at once.
    void Write(const fs::path& folder, std::vector<UnitType> types) {
        LevelData level(folder.filename().string());
        int32_t uid = 1;
        for (UnitType type : types) {
            UnitData record;
            record.uid = uid++;
            record.type = type;
            level.AddUnit(record);
        }
        fs::create_directories(folder);
        std::ofstream(folder / "main.zlv", std::ios::binary) << level.WriteFile();
    }
    std::shared_ptr<LevelData> Load(const fs::path& folder) {
        return LevelData::ReadFile(ReadAll(folder / "main.zlv"), folder.string());
    }
    fs::path levels_;
};

TEST_F(LdLevelFolderCreatorTest, FilterTextsParseIntoTheirLists) {
    // The second piece mixes in what hand-edited text contains: spaces around a folder name and a
    // number, and CRLF line ends. None of it may reach the parsed values.
    const std::string text = "# a comment line\n"
                             "@filter: first\n"
                             "@Source Folders:\n[\n  Main/Ice #3  \nMain/Frost\n]\n"
                             "@Unit Types Include:\r\n[\r\nGate\r\nNoSuchKind\r\n]\r\n"
                             "@Operations:\n 2 \n"
                             "@filter: second, its exclude list never closed\n"
                             "@Source Folders:\n[\nMain/Old\n]\n"
                             "@Unit Types Exclude:\n[\nCrate\n";
    const auto filters = LdLevelFolderCreator::ParseFolderFilterText(text, "Folder Filter.zff");
    // The text before the first marker is a filter of its own, without source lines.
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].sourceFoldersRaw, "");
    EXPECT_EQ(filters[1].sourceFoldersRaw, "Main/Ice #3\nMain/Frost\n");
    EXPECT_EQ(filters[1].unitTypesInclude, "Gate\nNoSuchKind\n");
    EXPECT_EQ(filters[1].operation, 2);
    // The raw text keeps "NoSuchKind", but turning it into unit types drops the unknown name and
    // keeps Gate.
    EXPECT_EQ(LdLevelFolderCreator::GetUnitFilterList(filters[1].unitTypesInclude),
              std::vector<UnitType>{UnitType::Gate});
    // A list with no closing bracket runs to the end of the text and keeps what it has gathered.
    EXPECT_EQ(filters[2].sourceFoldersRaw, "Main/Old\n");
    EXPECT_EQ(filters[2].unitTypesExclude, "Crate\n");
    // Without an "@Operations:" entry the operation stays 0.
    EXPECT_EQ(filters[2].operation, 0);
}

TEST_F(LdLevelFolderCreatorTest, ABrokenOperationEndsTheTextWithOneErrorNamingTheLine) {
    // "@Operations:" as the last line, or followed by text that is not a whole integer.
    for (const char* tail : {"@Operations:\n", "@Operations:\ntwo\n", "@Operations:\n2x\n"}) {
        SCOPED_TRACE(tail);
        const std::string text = std::string("@filter: a\n@Source Folders:\n[\nMain/A\n]\n") +
                                 "@filter: b\n@Source Folders:\n[\nMain/B\n]\n" + tail +
                                 "@filter: c\n@Source Folders:\n[\nMain/C\n]\n";
        ExpectError("The F.zff, line 11: \"@Operations:\" is not followed by a number");
        const auto filters = LdLevelFolderCreator::ParseFolderFilterText(text, "F.zff");
        // The empty piece before the first marker and filter a stand; b and c do not run.
        ASSERT_EQ(filters.size(), 2u);
        EXPECT_EQ(filters[1].sourceFoldersRaw, "Main/A\n");
    }
}

// Three levels with different unit types, one of them a folder deeper, are run through check-only
// collects. Each row gives the exact number of matches and the paths the report must list.
TEST_F(LdLevelFolderCreatorTest, CollectsByTheUnitTypesLevelsUse) {
    Write(levels_ / "Main/Frost/L01 Ice", {UnitType::Gate});
    Write(levels_ / "Main/Frost/L02 #3", {UnitType::Gate, UnitType::Crate});
    Write(levels_ / "Main/Frost/Deep/L03", {UnitType::Button});
    struct Case {
        const char* sources;
        const char* include;
        const char* exclude;
        int operation;
        std::vector<std::string> matched;
    };
    // With operation 1 a level needs every included type: no level has both Gate and Button, so
    // that row is empty. A type that is both included and excluded counts as included, which is
    // why L02 matches in the third row. An empty include list accepts any level the exclude list
    // lets through. After the folder, "#3 Ice" picks levels whose name holds either fragment, and
    // operation 3 matches nothing.
    const Case cases[] = {
        {"Main/Frost", "Gate", "Crate", 2, {"Main/Frost/L01 Ice"}},
        {"Main/Frost", "Gate\nButton", "", 1, {}},
        {"Main/Frost", "Gate\nCrate", "Crate", 1, {"Main/Frost/L02 #3"}},
        {"Main/Frost", "", "Crate", 1, {"Main/Frost/L01 Ice", "Main/Frost/Deep/L03"}},
        {"Main/Frost #3 Ice", "", "", 1, {"Main/Frost/L01 Ice", "Main/Frost/L02 #3"}},
        {"Main/Frost", "Gate", "", 3, {}},
        {"Main/Nowhere\nMa/", "", "", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sources << " + " << c.include << " - " << c.exclude);
        const std::string report =
            LdLevelFolderCreator::StaticCollect(c.sources, c.include, c.exclude, c.operation, "Pack", true);
        // Searching backwards from position 0 makes this a prefix test, and the newline in the
        // pattern ends the number, so a count of 1 can't pass for 10.
        EXPECT_EQ(report.rfind(fmt::format("Total match: {0}\n", c.matched.size()), 0), 0u) << report;
        for (const std::string& level : c.matched)
            EXPECT_NE(report.find(level + '\n'), std::string::npos) << report;
        // The last argument of the collect asks for a check only, so the target folder must not
        // even be created.
        EXPECT_FALSE(fs::exists(levels_ / "Pack"));
    }
}

TEST_F(LdLevelFolderCreatorTest, CopiesTakeAFreeNameInTheTarget) {
    Write(levels_ / "Main/Frost/L01", {UnitType::Gate});
    // A copy is named after its source folder and level, here "Frost L01". Putting a different
    // level there first forces the next free name, "Frost L01 CP01".
    Write(levels_ / "Main/Pack/Frost L01", {UnitType::Button});
    const std::string before = ReadAll(levels_ / "Main/Pack/Frost L01/main.zlv");
    const auto reports = LdLevelFolderCreator::StaticCollectRaw(
        "@filter: \n@Source Folders:\n[\nMain/Frost\n]\n@Operations:\n1\n", "Main/Pack", false);
    // The text opens with the marker, and the empty piece before it adds no report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Copied Frost L01 as Frost L01 CP01"), std::string::npos) << reports[0];
    EXPECT_EQ(ReadAll(levels_ / "Main/Pack/Frost L01/main.zlv"), before);
    const auto copy = Load(levels_ / "Main/Pack/Frost L01 CP01");
    ASSERT_TRUE(copy);
    // Gate shows that the copy came from Main/Frost, since the level already in the target holds a
    // Button.
    EXPECT_EQ(copy->unitDataList.at(0).type, UnitType::Gate);
}

TEST_F(LdLevelFolderCreatorTest, TheThemeIsWrittenWhereEachLevelLies) {
    Write(levels_ / "Main/Ice/Deep/A #3", {UnitType::Gate});
    Write(levels_ / "Main/Ice/B", {UnitType::Gate});
    // A level of the same name in the opened folder must stay as it was.
    Write(levels_ / "Main/A #3", {UnitType::Gate});
    const std::string top = ReadAll(levels_ / "Main/A #3/main.zlv");
    // The third argument limits the change to levels whose name holds "#3", and the result is the
    // number of levels written: A alone here, both A and B when it is left out below.
    EXPECT_EQ(LdLevelFolderCreator::SetFolderTheme("Main/Ice", "Snow", "#3"), 1);
    EXPECT_EQ(Load(levels_ / "Main/Ice/Deep/A #3")->themeKey, std::optional<std::string>("Snow"));
    EXPECT_NE(Load(levels_ / "Main/Ice/B")->themeKey, std::optional<std::string>("Snow"));
    EXPECT_EQ(ReadAll(levels_ / "Main/A #3/main.zlv"), top);
    EXPECT_EQ(LdLevelFolderCreator::SetFolderTheme("Main/Ice", "Sand"), 2);
    // A path that climbs out of the library is refused with an error and a count of 0.
    ExpectError("refused");
    EXPECT_EQ(LdLevelFolderCreator::SetFolderTheme("../Main", "Sand"), 0);
}

TEST_F(LdLevelFolderCreatorTest, TheAnalyzerListsTheKindsOfEachLevelLastFirst) {
    Write(levels_ / "Main/One", {UnitType::Crate, UnitType::Wall, UnitType::PlayerKitty, UnitType::Gate,
                                 UnitType::Crate, UnitType::CameraBounds});
    Write(levels_ / "Main/Two", {UnitType::Platform});
    // The analyzer takes its names from this list, not from the disk, so "Gone" gets a heading
    // although it has no folder.
    LdDataManager::levelNameList = {"One", "Two", "Gone"};
    // Crate occurs twice in One but is listed once, and Wall, PlayerKitty, CameraBounds and
    // Platform are left out, so Two has a heading with nothing under it.
    EXPECT_EQ(LdFolderAnalyzer::Analyze(), "Gone\n\nTwo\n\nOne\n- Gate\n- Crate\n\n");
}

} // namespace
