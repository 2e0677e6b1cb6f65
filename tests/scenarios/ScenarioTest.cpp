// Plays every scenario file below tests/scenarios/ through the real program, twice, and checks the
// traces; then the runner's own rules on small inputs.

#include "engine/render/Texture2D.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>

namespace fs = std::filesystem;
using engine::testing::LoopbackHttpServer;
using engine::testing::Scenario;
using engine::testing::ScenarioRunner;

namespace {

// Paths in the tests are built on the source folder set at build time, so the folder the tests are
// started from plays no part in finding the scenario files.
const fs::path kRoot = ZURI_SOURCE_DIR;

// Reads in binary, so the parser gets the bytes as they are stored. A file that cannot be opened
// gives an empty string here, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Makes the parent folders first, because a stream does not create them and would write nothing.
// An earlier file of the same name is replaced, and the last line ends in a line break too.
void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines)
        out << line << "\n";
}

// "area_name" of tests/scenarios/area/name.scenario.
std::string TestName(const fs::path& file) {
    // For example, tests/scenarios/levels/w01_l01_walk.scenario becomes "levels/w01_l01_walk" and
    // then "levels_w01_l01_walk". GoogleTest takes just letters, digits and underscores in a
    // parameter name and wants the names unique, so two files that differ in punctuation alone
    // ("a-b" and "a_b") would collide.
    std::string name =
        file.lexically_relative(kRoot / "tests/scenarios").replace_extension().generic_string();
    // The cast matters for bytes above 127: passing a negative char to isalnum is undefined
    // behaviour.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// The parameter is the path of one scenario file, so each file is listed, filtered and reported as
// a test of its own.
class ScenarioFile : public ::testing::TestWithParam<fs::path> {};

TEST_P(ScenarioFile, PlaysTheSameTwiceAndMeetsItsExpectations) {
    const fs::path file = GetParam();
    const fs::path shown = file.lexically_relative(kRoot);
    std::string error;
    // An empty result leaves the reason in `error`. The assertion ends the test there, before the
    // scenario is dereferenced.
    auto scenario = ScenarioRunner::Parse(ReadText(file), shown, kRoot, error);
    ASSERT_TRUE(scenario) << error;

    // Both traces are kept beside the build, for reading after a failure.
    const fs::path kept = fs::path(ZURI_BINARY).parent_path() / "scenario-traces" / TestName(file);
    // One server for both plays, so that its port reads the same in both traces.
    std::unique_ptr<LoopbackHttpServer> server;
    // A scenario without a serve line leaves the pointer null, and the plays below then get an
    // empty address. The server is declared outside the loop and so lives until both plays are
    // over.
    if (scenario->serve)
        server = std::make_unique<LoopbackHttpServer>(*scenario->serve);
    std::vector<std::vector<std::string>> traces;
    for (int run = 1; run <= 2; ++run) {
        // The run number gives the two plays different work folders, so nothing the first leaves
        // behind can change the second. The process id keeps test programs running at the same
        // time apart.
        const fs::path work = fs::temp_directory_path() /
                              fmt::format("zuri-scenario-{}-{}-{}", TestName(file), ::getpid(), run);
        auto trace = ScenarioRunner::Play(*scenario, ZURI_BINARY, work, error, server ? server->url() : "");
        // The folder goes before the result is checked, so a failed play leaves none behind. With
        // the error code, remove_all reports a failed deletion without throwing, and the test goes
        // on.
        std::error_code ec;
        fs::remove_all(work, ec);
        ASSERT_TRUE(trace) << error;
        // Written before the traces are compared, so that both are on disk when the comparison
        // fails. The trace is moved from on the next line and cannot be written after that.
        WriteLines(kept / fmt::format("{}.trace", run), *trace);
        traces.push_back(std::move(*trace));
    }
    const std::string where = fmt::format("(traces kept in {})", kept.string());
    for (size_t i = 0; i < std::max(traces[0].size(), traces[1].size()); ++i) {
        const std::string a = i < traces[0].size() ? traces[0][i] : "(no line)";
        const std::string b = i < traces[1].size() ? traces[1][i] : "(no line)";
        ASSERT_EQ(a, b) << shown.string() << ": the two runs differ at trace line " << i + 1 << " " << where;
    }
    // Checking the first trace is enough: the loop above has ended the test if the second differs.
    // An empty string means that the expectations are met.
    const std::string failure = ScenarioRunner::Check(*scenario, traces[0]);
    EXPECT_TRUE(failure.empty()) << failure << " " << where;
}

// The list comes from the folder, so a scenario file that Find returns becomes a test with no
// change here. The last argument names each test by its file in place of a running number.
INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioFile,
                         ::testing::ValuesIn(ScenarioRunner::Find(kRoot / "tests/scenarios")),
                         [](const ::testing::TestParamInfo<fs::path>& info) { return TestName(info.param); });

// One trace of a scenario file, played once in a fresh folder. `shown` renames the file, which names
// the folder its pictures are kept in.
std::vector<std::string> PlayOnce(const fs::path& file, const fs::path& shown = {}) {
    // An empty result stands for a failed parse or play. Callers assert that the trace is not
    // empty before they use it or the pictures of the run.
    std::string error;
    auto scenario = ScenarioRunner::Parse(
        ReadText(file), shown.empty() ? file.lexically_relative(kRoot) : shown, kRoot, error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded
    // here and the return is written out below.
    EXPECT_TRUE(scenario) << error;
    if (!scenario)
        return {};
    // The "same" in the folder name keeps this play apart from those of the parameterised test,
    // which may use the same file in the same process.
    const fs::path work =
        fs::temp_directory_path() / fmt::format("zuri-scenario-same-{}-{}", TestName(file), ::getpid());
    auto trace = ScenarioRunner::Play(*scenario, ZURI_BINARY, work, error);
    std::error_code ec;
    fs::remove_all(work, ec);
    EXPECT_TRUE(trace) << error;
    return trace ? *trace : std::vector<std::string>{};
}

// The two files start one level in different ways, and the traces must agree line by line.
TEST(ScenarioPrograms, AShippedLevelByItsSceneAndByItsFileGivesTheSameTrace) {
    const std::vector<std::string> byScene = PlayOnce(kRoot / "tests/scenarios/levels/w01_l01_walk.scenario");
    const std::vector<std::string> byFile =
        PlayOnce(kRoot / "tests/scenarios/levels/w01_l01_level_file.scenario");
    // Two failed plays would both give an empty trace and compare as equal, so this check has to
    // come first.
    ASSERT_FALSE(byScene.empty());
    EXPECT_EQ(byScene, byFile);
}

// Parses under the name "t.scenario", which is what the messages in the tests below start with.
// Paths inside the text are looked up from the source root. On a failure the test is marked failed
// and goes on with an empty scenario.
Scenario ParseText(const std::string& text) {
    std::string error;
    auto scenario = ScenarioRunner::Parse(text, "t.scenario", kRoot, error);
    EXPECT_TRUE(scenario) << error;
    return scenario ? *scenario : Scenario{};
}

TEST(ScenarioRunner, BadLinesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {
             Case{"scene \"Main Menu\"\nframes ten\n", "t.scenario:2: frames takes a whole number"},
             Case{"scene \"Main Menu\"\n\n# note\nwobble 3\n", "t.scenario:4: unknown directive \"wobble\""},
             Case{"level tests/fixtures/none/main.zlv\n", "t.scenario:1: no such file or folder"},
             Case{"scene \"Main Menu\"\nexpect x scene\n", "t.scenario:2: expect starts with a frame"},
             Case{"scene \"Main Menu\"\nwrite \"../out\" README.md\n",
                  "t.scenario:2: \"../out\" is not a path below"},
             Case{"scene \"Main Menu\"\ninput 5 key down A\ninput 3 key up A\n", "t.scenario:3: "},
             Case{"scene \"Main Menu\"\ninput 5 key down NoSuchKey\n", "t.scenario:2: "},
             Case{"frames 3\n", "t.scenario: no first scene"},
             // A described slot with a bad field names the description and the field.
             Case{"scene \"World Base\"\nslot 1 tests/fixtures/scenarios/bad-slot.json\n",
                  "t.scenario:2: tests/fixtures/scenarios/bad-slot.json: features[1]: expected a string"},
         }) {
        std::string error;
        EXPECT_FALSE(ScenarioRunner::Parse(c.text, "t.scenario", kRoot, error)) << c.text;
        // Searches for the part and does not compare the whole, so a message may say more than the
        // case lists.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(ScenarioRunner, TokensAndMatching) {
    // Spaces split tokens except inside quotes. A quoted text stays one token and keeps its
    // quotes, and an escaped quote does not end it.
    EXPECT_EQ(ScenarioRunner::Tokens("12 notice \"You collected 1/2\" (1.0000,2.0000)"),
              (std::vector<std::string>{"12", "notice", "\"You collected 1/2\"", "(1.0000,2.0000)"}));
    EXPECT_EQ(ScenarioRunner::Tokens("3 log error \"a \\\"quoted\\\" word\""),
              (std::vector<std::string>{"3", "log", "error", "\"a \\\"quoted\\\" word\""}));
    struct Case {
        const char* expect;
        const char* line;
        bool matches;
    };
    // The rules by example: `*` stands for one token and `**` for the rest of the line, while
    // `5..9` takes a frame in that range. A token left over is a mismatch, and `~` looks for its
    // text inside a token. The last lines of a trace start with "end" and not with a frame, so "*
    // end" does not match them.
    for (const Case& c : {
             // The position cases allow a tolerance: 1.5040 is 0.004 from 1.5, within 0.01 but not
             // within 0.001. The bytes C2 B1 are the UTF-8 plus-minus sign, also written "+-".
             // That literal is split in two because the "0" after it would otherwise be read as
             // part of the hex escape.
             Case{"0 scene loaded \"Level A\"", "0 scene loaded \"Level A\"", true},
             Case{"1 scene loaded \"Level A\"", "0 scene loaded \"Level A\"", false},
             Case{"* scene loaded *", "7 scene loaded \"Level A\"", true},
             Case{"5..9 scene **", "7 scene loaded \"Level A\"", true},
             Case{"8..9 scene **", "7 scene loaded \"Level A\"", false},
             Case{"* scene loaded", "7 scene loaded \"Level A\"", false},
             Case{"* pos cat 1.5\xC2\xB1"
                  "0.01 *",
                  "4 pos cat 1.5040 2.0000", true},
             Case{"* pos cat 1.5+-0.001 *", "4 pos cat 1.5040 2.0000", false},
             Case{"* notice ~collected", "4 notice \"You collected 1/2\"", true},
             Case{"* notice ~\"collected 1/2\"", "4 notice \"You collected 1/2\"", true},
             Case{"* notice ~\"collected 2/2\"", "4 notice \"You collected 1/2\"", false},
             Case{"* end", "end saved \"a\" \"b\" 1", false},
             Case{"end saved \"a\" \"b\" 1", "end saved \"a\" \"b\" 1", true},
             Case{"end saved **", "9 saved", false},
         }) {
        EXPECT_EQ(ScenarioRunner::Matches(ScenarioRunner::Tokens(c.expect), c.line), c.matches)
            << c.expect << " / " << c.line;
    }
}

TEST(ScenarioRunner, ExpectationsHoldInOrderAndErrorsMustBeExpected) {
    const std::vector<std::string> trace = {"0 scene loaded \"A\"", "3 event GameEvent.KillPlayer",
                                            "5 log error \"boom\"", "9 end"};
    Scenario inOrder =
        ParseText("scene \"A\"\nexpect * scene loaded \"A\"\nexpect * log error ~boom\nexpect 9 end\n");
    EXPECT_EQ(ScenarioRunner::Check(inOrder, trace), "");

    Scenario outOfOrder = ParseText("scene \"A\"\nexpect 9 end\nexpect * scene loaded \"A\"\n");
    // rfind with position 0 tests whether the message starts with the text.
    EXPECT_EQ(ScenarioRunner::Check(outOfOrder, trace).rfind("t.scenario:3: no trace line after line 4", 0),
              0u)
        << ScenarioRunner::Check(outOfOrder, trace);

    Scenario unexpectedError = ParseText("scene \"A\"\nexpect 9 end\n");
    EXPECT_NE(ScenarioRunner::Check(unexpectedError, trace).find("an error no expect matches, trace line 3"),
              std::string::npos);

    // The error is expected here, so that the failure can come from the expect-none line alone.
    Scenario none =
        ParseText("scene \"A\"\nexpect * log error **\nexpect-none * event GameEvent.KillPlayer\n");
    EXPECT_EQ(ScenarioRunner::Check(none, trace).rfind("t.scenario:3: a trace line matches", 0), 0u);
}

TEST(ScenarioRunner, RestartStartsARunWithItsOwnInputAndWrites) {
    Scenario scenario = ParseText("scene \"A\"\nframes 10\ninput 2 key down A\nwrite \"x/y.json\" README.md\n"
                                  "restart\nframes 20\nslot 2 README.md\ndump \"x/y.json\" \"k\"\n");
    // Asserted, not just expected, because the lines below index into the runs.
    ASSERT_EQ(scenario.runs.size(), 2u);
    EXPECT_EQ(scenario.runs[0].frames, 10);
    EXPECT_EQ(scenario.runs[0].inputLines.size(), 1u);
    ASSERT_EQ(scenario.runs[0].writes.size(), 1u);
    EXPECT_EQ(scenario.runs[0].writes[0].first, "x/y.json");
    EXPECT_EQ(scenario.runs[1].frames, 20);
    // The second run names no scene and takes over "A" from the first, while input and writes
    // start empty again.
    EXPECT_EQ(scenario.runs[1].scene, "A");
    EXPECT_TRUE(scenario.runs[1].inputLines.empty());
    ASSERT_EQ(scenario.runs[1].writes.size(), 1u);
    // A slot given as a plain file becomes one more write, to the path of that slot's save file.
    EXPECT_EQ(scenario.runs[1].writes[0].first, "Save V2/GameProgress2.es3");
    // Dumps are kept on the scenario and not on a run, even when the line follows a restart.
    EXPECT_EQ(scenario.dumps.size(), 1u);

    // A described slot is written for the run it precedes, as its record's bytes.
    Scenario described =
        ParseText("scene \"A\"\nrestart\nslot 3 tests/fixtures/scenarios/hub/w01-none.json\n");
    ASSERT_EQ(described.runs.size(), 2u);
    EXPECT_TRUE(described.runs[0].records.empty());
    ASSERT_EQ(described.runs[1].records.size(), 1u);
    EXPECT_EQ(described.runs[1].records[0].first, "Save V2/GameProgress3.es3");
    // The second part holds the bytes made from the description. Described slots are kept in
    // `records`, apart from the `writes` used above.
    EXPECT_FALSE(described.runs[1].records[0].second.empty());
}

TEST(ScenarioRunner, APictureThatIsNotWrittenOrNotTheRunsSizeFailsTheRun) {
    // Frame 8 is never reached in a run of 5 frames; the picture of frame 2 is the window's size.
    Scenario scenario = ParseText("scene \"Publisher Start\"\nframes 5\nwindow 320x200\n"
                                  "screenshot 2 small.png\nscreenshot 8 late.png\n");
    const fs::path work = fs::temp_directory_path() / fmt::format("zuri-scenario-pictures-{}", ::getpid());
    std::string error;
    EXPECT_FALSE(ScenarioRunner::Play(scenario, ZURI_BINARY, work, error));
    EXPECT_NE(error.find("the picture \"late.png\" of frame 8 was not written"), std::string::npos) << error;
    // small.png was written at the right size, so the error must not name it.
    EXPECT_EQ(error.find("small.png"), std::string::npos) << error;
    std::error_code ec;
    fs::remove_all(work, ec);
}

TEST(ScenarioRunner, ServeAndEnvReachTheProgram) {
    Scenario scenario = ParseText("scene \"Publisher Start\"\nserve tests/fixtures/fuzz/zip_archive\n"
                                  "env ZURI_PROBE <server>/a\nrestart\nenv ZURI_OTHER \"two words\"\n");
    ASSERT_TRUE(scenario.serve);
    ASSERT_EQ(scenario.runs.size(), 2u);
    using Variables = std::vector<std::pair<std::string, std::string>>;
    // The parsed scenario keeps "<server>" as text. It can be replaced no earlier than the play,
    // when the address is known.
    EXPECT_EQ(scenario.runs[0].environment, (Variables{{"ZURI_PROBE", "<server>/a"}}));
    EXPECT_EQ(scenario.runs[1].environment,
              (Variables{{"ZURI_PROBE", "<server>/a"}, {"ZURI_OTHER", "two words"}}))
        << "a variable holds from its run on";

    // The program reads the variable, with <server> read as the address: a content folder that does
    // not exist ends the run with status 1, and the same scenario without it plays.
    const fs::path work = fs::temp_directory_path() / fmt::format("zuri-scenario-env-{}", ::getpid());
    std::string error;
    Scenario plain =
        ParseText("scene \"Publisher Start\"\nframes 2\nserve tests/fixtures/fuzz/zip_archive\n");
    // The control play: the same scene, frame count and served folder without the variable. It
    // shows that the failure below comes from the variable.
    EXPECT_TRUE(ScenarioRunner::Play(plain, ZURI_BINARY, work, error)) << error;
    Scenario misled = ParseText("scene \"Publisher Start\"\nframes 2\nserve tests/fixtures/fuzz/zip_archive\n"
                                "env ZURI_CONTENT_DIR <server>/nowhere\n");
    // The address has to be handed to Play, so the test starts the server itself and keeps it
    // until the play is over.
    LoopbackHttpServer server(*misled.serve);
    EXPECT_FALSE(ScenarioRunner::Play(misled, ZURI_BINARY, work, error, server.url()));
    EXPECT_NE(error.find("ended with status 1"), std::string::npos) << error;
    std::error_code ec;
    fs::remove_all(work, ec);
}

// Runs of equal screen rows, top to bottom.
std::vector<int> RowRuns(const engine::Texture2D& picture) {
    // Rows coloured A, A, B give {2, 1}. The lengths add up to the picture's height, and two
    // neighbouring blocks of the same content count as one longer run.
    std::vector<int> runs;
    for (int y = 0; y < picture.height(); ++y) {
        // The first row has none above it and so opens a run. That is also what makes runs.back()
        // valid for the rows after it.
        bool same = y > 0;
        // `same` in the condition ends the row at its first differing pixel.
        for (int x = 0; same && x < picture.width(); ++x) {
            const engine::Color32 a = picture.GetPixel(x, y);
            const engine::Color32 b = picture.GetPixel(x, y - 1);
            same = a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        }
        if (same)
            ++runs.back();
        else
            runs.push_back(1);
    }
    return runs;
}

TEST(ScenarioPrograms, AtTheRespawnFrameThePictureIsTenPixelRowsHigh) {
    // Its own picture folder, apart from the one the scenario file's own test writes.
    const std::vector<std::string> trace =
        PlayOnce(kRoot / "tests/scenarios/levels/respawn_picture.scenario", "respawn_picture_rows.scenario");
    ASSERT_FALSE(trace.empty());
    // The folder is named after the shown file name given above, without its extension.
    const fs::path pictures =
        fs::path(ZURI_BINARY).parent_path() / "scenario-pictures" / "respawn_picture_rows";
    auto respawn = engine::Texture2D::LoadPNG(pictures / "respawn.png");
    auto start = engine::Texture2D::LoadPNG(pictures / "start.png");
    ASSERT_TRUE(respawn && start);
    // The 72 below is 720 / 10 and holds for this height alone.
    ASSERT_EQ(respawn->height(), 720);
    // 720 screen rows over 10 pixel rows: every run of equal rows is a whole number of 72-row blocks,
    // and the room's floor and walls make more than one.
    const std::vector<int> runs = RowRuns(*respawn);
    // A picture of one colour would be a single run of 720 rows and pass the next check without
    // showing anything.
    EXPECT_GT(runs.size(), 1u);
    for (int run : runs)
        EXPECT_EQ(run % 72, 0) << run;
    // Before the reset the picture is sharp (324 rows): the room's edges fall between the blocks.
    const std::vector<int> sharp = RowRuns(*start);
    // One run that is not a multiple of 72 is enough. It also shows that the check above can tell
    // the two pictures apart.
    EXPECT_TRUE(std::any_of(sharp.begin(), sharp.end(), [](int run) { return run % 72 != 0; }))
        << ::testing::PrintToString(sharp);
}

TEST(ScenarioPrograms, AtStartThePictureIsExactly324PixelRowsHigh) {
    const std::vector<std::string> trace =
        PlayOnce(kRoot / "tests/scenarios/levels/start_picture.scenario", "start_picture_rows.scenario");
    ASSERT_FALSE(trace.empty());
    auto start = engine::Texture2D::LoadPNG(fs::path(ZURI_BINARY).parent_path() / "scenario-pictures" /
                                            "start_picture_rows" / "start.png");
    ASSERT_TRUE(start);
    ASSERT_EQ(start->height(), 972);
    // Every run of equal screen rows is whole 3-row blocks, so no more than 972 / 3 = 324 distinct
    // rows are drawn; their greatest common divisor is 3, so no coarser grid (162 rows of 6, 108 of
    // 9, …) drew them either: the picture is 324 pixel rows high.
    const std::vector<int> runs = RowRuns(*start);
    // gcd(0, n) is n, so the first run sets the value. Runs of 6, 9 and 3 give 6, then 3, then 3;
    // runs of 6 and 12 alone would stay at 6 and fail below.
    int divisor = 0;
    for (int run : runs) {
        EXPECT_EQ(run % 3, 0) << run;
        divisor = std::gcd(divisor, run);
    }
    EXPECT_EQ(divisor, 3) << ::testing::PrintToString(runs);
}

} // namespace
