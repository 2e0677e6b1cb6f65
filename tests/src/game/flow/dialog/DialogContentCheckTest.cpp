/*
 * Runs the dialog check on small levels and terms files written into the test's data folder, and
 * then on the content of the source tree. Levels go to disk first through AddLevel; Run then
 * writes the terms, calls the check and returns its report. The tests count the problems exactly,
 * so an extra one fails them as surely as a missing one, and then look at the file, item or
 * reason. Keys declared for scene components are shared by all calls, so the fixture clears them
 * after each test.
 */
#include "game/flow/dialog/DialogContentCheck.h"

#include "engine/core/ContentCheck.h"
#include "src/game/flow/level/LevelFiles.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class DialogContentCheckTest : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        // A leftover "Boss Outro", which has no text, could otherwise turn up as a problem in a
        // later test of the same run.
        DialogContentCheck::ClearDeclaredKeys();
        EngineTest::TearDown();
    }
    // A level "W07/L01" with the level key "W07_L01" and one dialog unit of that type and key.
    void AddLevel(const std::string& node, int32_t type, const std::string& key) {
        const fs::path folder = dataDir() / "levels" / "W07" / node;
        fs::create_directories(folder);
        LevelData level =
            level_test::WithDialog(level_test::WalkLevel(1, "t"), 120, GridRect({40, 45}, {41, 46}), 2,
                                   GridRect(40, 47), type, false, true, key);
        std::ofstream(folder / "main.zlv", std::ios::binary) << level.WriteFile();
        // The node name is spliced between two raw strings: "L01" gives {"levelKey": "W07_L01"}.
        std::ofstream(folder / "scene.json") << R"({"levelKey": "W07_)" << node << R"("})";
    }
    engine::ContentReport Run(const std::string& terms) {
        const fs::path file = dataDir() / "terms.json";
        // The unnamed stream closes at the end of this statement, so the check below reads a
        // complete file.
        std::ofstream(file) << terms;
        engine::ContentReport report;
        DialogContentCheck::Check(dataDir() / "levels", file, report);
        return report;
    }
    static std::string Lines(const engine::ContentReport& report) {
        std::string all;
        for (const std::string& line : report.Lines())
            all += line + "\n";
        return all;
    }
};

TEST_F(DialogContentCheckTest, EveryDialogUnitKeyResolvesInEnglishByItsTypeAndLevel) {
    // The type picks the prefix: 0 reads dialogs/, 1 hints/ and 2 instructions/. The first two put
    // the level key before the unit's key, so "A" in L01 becomes dialogs/W07_L01_A, while "kitty
    // move" is looked up as it stands. L04 has its text in French only and is the single problem.
    AddLevel("L01", 0, "A");
    AddLevel("L02", 1, "H");
    AddLevel("L03", 2, "kitty move");
    AddLevel("L04", 0, "A");
    const std::string terms = R"({"languages": ["English", "French"], "terms": {
        "dialogs/W07_L01_A": {"English": "@Duvev: Hi"},
        "hints/W07_L02_H": {"English": "Jump"},
        "instructions/kitty move": {"English": "Move"},
        "dialogs/W07_L04_A": {"French": "@Duvev: Salut"}
    }})";
    const engine::ContentReport report = Run(terms);
    ASSERT_EQ(report.problems().size(), 1u) << Lines(report);
    const auto& problem = report.problems()[0];
    EXPECT_EQ(problem.file, (dataDir() / "levels/W07/L04/main.zlv").string());
    EXPECT_EQ(problem.item, "unit 121");
    EXPECT_NE(problem.reason.find("\"A\""), std::string::npos) << problem.reason;
    EXPECT_NE(problem.reason.find("W07_L04"), std::string::npos) << problem.reason;
    EXPECT_NE(problem.reason.find("dialogs/W07_L04_A"), std::string::npos) << problem.reason;
}

TEST_F(DialogContentCheckTest, DeclaredKeysAndSpeakersNeedTheirTextAndAssets) {
    // "Boss Intro" has a text below and "Boss Outro" has none, which makes the first of the two
    // problems.
    DialogContentCheck::DeclareKeys("Boss Intro Flow", {"Boss Intro", "Boss Outro"});
    // In a raw string \n stays two characters, and the JSON reader turns it into the line break
    // between speakers. "Nobody" speaks twice in the dialog but is reported once; the same name
    // under instructions/ adds nothing.
    const engine::ContentReport report = Run(R"({"languages": ["English"], "terms": {
        "dialogs/Boss Intro": {"English": "@Zizeri: Ha\n@Broadcast: <delay=1>\n@Nobody: Who?\n@Nobody: Me."},
        "hints/plain": {"English": "A plain text is a broadcast"},
        "instructions/raw": {"English": "@Nobody: instructions are not parsed"}
    }})");
    const std::string lines = Lines(report);
    ASSERT_EQ(report.problems().size(), 2u) << lines;
    EXPECT_NE(
        lines.find("dialogs/Boss Outro: the scene component \"Boss Intro Flow\" starts the dialog \"Boss "
                   "Outro\""),
        std::string::npos)
        << lines;
    EXPECT_NE(lines.find("dialogs/Boss Intro: the speaker \"Nobody\" has no speaker asset"),
              std::string::npos)
        << lines;
}

TEST_F(DialogContentCheckTest, TheShippedContentPasses) {
    engine::ContentReport report;
    // Reads the source tree in place, so a level added there without its English text fails here.
    DialogContentCheck::Check(fs::path(ZURI_SOURCE_DIR) / "content/levels",
                              fs::path(ZURI_SOURCE_DIR) / "content/terms/terms.json", report);
    EXPECT_TRUE(report.problems().empty()) << Lines(report);
}

} // namespace
