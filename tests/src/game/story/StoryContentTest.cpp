// The story components' content: the check names the level and the key when a copy of a shipped
// story level lacks a key reference its component needs; a field of the wrong type or out of range
// leaves the component out with one error naming file and field, and the level still plays.

#include "game/story/StoryComponents.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/story/w03/PfW03BeginGameFlow.h"
#include "game/story/w05/PfGameEnding.h"
#include "support/LevelPlay.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Damages copies of shipped story levels as JSON and watches how the content check and the level
// loader answer. CopyLevel puts a level below the test's data folder; Read and Write then change
// its files there, so the shipped content is left alone. One test hands the folder to
// StoryComponents::Check and inspects the report, the other registers and loads the changed level
// as a scene and inspects the log.
class StoryContentTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        StoryComponents::Register();
    }
    // A copy of a shipped level below a folder of its own.
    fs::path CopyLevel(const char* world, const char* node) {
        const fs::path from = fs::path(ZURI_SOURCE_DIR) / "content/levels" / world / node;
        const fs::path to = dataDir() / "levels" / world / node;
        fs::create_directories(to);
        // Copies the files directly inside the folder. copy_file refuses a target that already
        // exists, so the same level can be copied again only after the earlier copy is removed.
        for (const auto& entry : fs::directory_iterator(from))
            fs::copy_file(entry.path(), to / entry.path().filename());
        return to;
    }
    static Json Read(const fs::path& file) {
        // The ordered JSON type keeps the keys in file order, so writing back changes the edited
        // parts without shuffling the others.
        std::ifstream in(file);
        return Json::parse(in);
    }
    static void Write(const fs::path& file, const Json& json) { std::ofstream(file) << json.dump(2) << "\n"; }
};

TEST_F(StoryContentTest, TheCheckNamesTheLevelAndTheKeyOfAMissingKeyReference) {
    const fs::path level = CopyLevel("W03", "L01");
    // The unchanged copy must pass first; otherwise the single problem expected below would prove
    // nothing.
    engine::ContentReport clean;
    StoryComponents::Check(dataDir() / "levels", clean);
    EXPECT_TRUE(clean.problems().empty());

    Json file = Read(level / "main.zlv");
    Json& units = file["LevelData"]["value"]["unitDataList"];
    // is_object() is asked before value(), which throws on anything that is not an object. Units
    // without a dictionary are passed over this way.
    for (auto it = units.begin(); it != units.end(); ++it)
        if ((*it)["stringDict"].is_object() && (*it)["stringDict"].value("reference key", "") == "spline 3") {
            // Erasing makes the iterator invalid, so the loop must stop right after it.
            units.erase(it);
            break;
        }
    Write(level / "main.zlv", file);
    engine::ContentReport report;
    StoryComponents::Check(dataDir() / "levels", report);
    ASSERT_EQ(report.problems().size(), 1u);
    EXPECT_NE(report.problems()[0].file.find("W03/L01/main.zlv"), std::string::npos);
    EXPECT_EQ(report.problems()[0].item, "PfW03BeginGameFlow");
    EXPECT_NE(report.problems()[0].reason.find("\"W03_L01\" has no key reference \"spline 3\""),
              std::string::npos)
        << report.problems()[0].reason;
}

TEST_F(StoryContentTest, AFieldOfTheWrongTypeLeavesTheComponentOutAndTheLevelPlays) {
    struct Case {
        const char* type;
        const char* field;
        Json value;
    };
    // A text for a number, a number out of range, and a list whose second entry has the wrong
    // type.
    const Case cases[] = {
        {"PfGameEnding", "creditMoveTime", Json("ten")},
        {"PfGameEnding", "creditEndDelay", Json(-2)},
        {"PfW03BeginGameFlow", "boss", Json::array({1, "two"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The same level serves all cases, even for the W03 component, because its component list
        // is replaced below.
        const fs::path level = CopyLevel("W05", "L02");
        Json settings = Read(level / "scene.json");
        // A scene name for each case keeps the registrations apart.
        settings["scene"] = std::string("Level Story Bad ") + c.field;
        // The faulty component becomes the only one, so the error can come from nothing else.
        settings["components"] = Json::array({Json{{"type", c.type}, {c.field, c.value}}});
        Write(level / "scene.json", settings);
        std::string error;
        std::vector<std::string> warnings;
        // Reading must succeed in spite of the bad field, which is reported only when the scene is
        // loaded.
        auto source = LevelSceneTable::ReadSource(level / "main.zlv", error, warnings);
        ASSERT_TRUE(source) << error;
        LevelSceneTable::Register(*source);
        ExpectError(std::string("field \"") + c.field + "\"");
        engine::Scene* scene = LoadSceneNow(source->name, engine::LoadSceneMode::Single);
        ASSERT_NE(scene, nullptr);
        StepFrames(3);
        // Exactly one after three frames, so the error is not repeated while the level runs.
        EXPECT_EQ(CountLogs(std::string("field \"") + c.field + "\"", engine::LogLevel::Error), 1);
        EXPECT_EQ(engine::GameObject::FindObjectOfType<PfGameEnding>(), nullptr);
        EXPECT_EQ(engine::GameObject::FindObjectOfType<PfW03BeginGameFlow>(), nullptr);
        ClearLogs();
        // Makes room for the next round, which copies to the same place.
        fs::remove_all(dataDir() / "levels");
    }
}

} // namespace
