/*
 * Exercises reading a world map layout from JSON and checking it against the level setting of its
 * world. Parse returns an optional layout and, when it refuses the text, fills an error that
 * starts with the file name and the item at fault. Check takes a layout, read or built in code,
 * and lists where it breaks its own rules or departs from the setting. The tests go from raw
 * corpus files, through single bad entries and one good text, to layouts broken on purpose and
 * finally the shipped maps, which must pass without a problem.
 */
#include "MapFixture.h"

#include "engine/core/ContentCheck.h"
#include "support/FuzzCorpus.h"

#include <algorithm>

using namespace engine;
using namespace maptest;

namespace {

class LevelMapLayoutTest : public MapTest {
public:
    // Flattens a problem to "item: reason", so a test can compare whole lists or search one string
    // for both parts.
    static std::vector<std::string> Problems(const LevelMapLayout& layout, const LevelMapSetting& setting) {
        std::vector<std::string> out;
        for (const LevelMapLayout::Problem& problem : layout.Check(setting))
            out.push_back(problem.item + ": " + problem.reason);
        return out;
    }
    static bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    }
};

TEST_F(LevelMapLayoutTest, TheCorpusReadsOrIsRefusedNamingFileAndItem) {
    const auto files = engine::testing::ReadFuzzCorpus("map_layout");
    // An empty corpus would let the loop below pass without testing anything.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::string error;
        const auto layout = LevelMapLayout::Parse(file.bytes, file.name, error);
        EXPECT_EQ(layout.has_value(), !file.damaged) << file.name << ": " << error;
        if (file.damaged) {
            // A backward search from position 0 can match at the start alone, so this asks whether
            // the error begins with the file name.
            EXPECT_EQ(error.rfind(file.name + ": ", 0), 0u) << error;
        }
    }
}

TEST_F(LevelMapLayoutTest, ReadingRefusesWhatCannotBePlaced) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The errors are matched as prefixes, so more detail may follow them. A node is named by its
    // id where it has one and by its index otherwise, as in "node 0" for the entry without an id.
    const Case cases[] = {
        {R"({"nodes": [{"id": "A", "levelName": "A"}, {"id": "A", "levelName": "B"}]})",
         "m.json: node \"A\": the id is repeated"},
        {R"({"nodes": [{"id": "A", "levelName": "L"}, {"id": "B", "levelName": "L"}]})",
         "m.json: node \"B\": the level name \"L\" is repeated"},
        {R"({"nodes": [{"id": "A", "levelName": "A", "links": ["Q"]}]})",
         "m.json: node \"A\": links the unknown node \"Q\""},
        {R"({"firstNode": "Q", "nodes": []})", "m.json: firstNode: names the unknown node \"Q\""},
        {R"({"nodes": [{"id": "A", "levelName": "A", "position": [0, "x"]}]})",
         "m.json: node \"A\": \"position\" is not a number"},
        {R"({"nodes": [{"id": "A", "levelName": "A", "isEmpty": true}]})",
         "m.json: node \"A\": an empty node has a level name"},
        {R"({"nodes": [{"id": "A"}]})", "m.json: node \"A\": a level node has no level name"},
        {R"({"nodes": [{"levelName": "A"}]})", "m.json: node 0: \"id\" is missing"},
        {R"({"nodes": 3})", "m.json: nodes: missing or not a list"},
        {R"({"nodes": [)", "m.json: (file): not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelMapLayout::Parse(c.text, "m.json", error).has_value()) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    auto read = LevelMapLayout::Parse(
        R"({"world": "W01", "mapSize": [10, 200], "orgOrthSize": 40, "firstNode": "A",
            "nodes": [{"id": "A", "levelName": "A", "position": [1, -2], "links": ["e"], "hasHidden": true},
                      {"id": "e", "levelName": "", "isEmpty": true, "links": ["A"], "line": "A"}]})",
        "m.json", error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->mapSize, Vector2(10, 200));
    EXPECT_EQ(read->orgOrthSize, 40);
    EXPECT_EQ(read->nodes[0].position, Vector2(1, -2));
    // The text gives no isMain, so true is what a node gets by default.
    EXPECT_TRUE(read->nodes[0].hasHidden && read->nodes[0].isMain);
    EXPECT_EQ(read->nodes[1].line, "A");
}

TEST_F(LevelMapLayoutTest, TheCheckRefusesRingsSelfLinksAndDifferencesFromTheSetting) {
    LevelMapLayout layout = Layout({Level("L01", {0, 0}, {"L02"}), Level("L02", {0, -10}, {"L01"}),
                                    Level("B01", {10, 0}, {}, false), Level("L03", {0, -20}, {})});
    // The setting has L02 with hasHidden on; without this line the check would report a
    // difference, as it does for the broken copy below.
    layout.nodes[1].hasHidden = true;
    EXPECT_EQ(Problems(layout, *world), std::vector<std::string>{});

    // The edits go into a copy, so the valid layout is still there for the missing level at the
    // end.
    LevelMapLayout broken = layout;
    broken.firstNode.clear();
    broken.nodes[0].links.push_back("L01");
    broken.nodes[2].isMain = true;
    broken.nodes[1].hasHidden = false;
    broken.nodes[3].useDirectScene = true;
    broken.nodes.push_back(Level("X01", {0, 0}, {}));
    // A ring of three waypoints, and a corridor that ends at a level (no ring).
    broken.nodes.push_back(Waypoint("r1", {0, 0}, {"r2", "r3"}));
    broken.nodes.push_back(Waypoint("r2", {0, 0}, {"r1", "r3"}));
    broken.nodes.push_back(Waypoint("r3", {0, 0}, {"r2", "r1"}));
    broken.nodes.push_back(Waypoint("c1", {0, 0}, {"c2", "L01"}));
    broken.nodes.push_back(Waypoint("c2", {0, 0}, {"c1", "L02"}));
    const auto problems = Problems(broken, *world);
    EXPECT_TRUE(Mentions(problems, "firstNode: missing"));
    EXPECT_TRUE(Mentions(problems, "node \"L01\": links itself"));
    EXPECT_TRUE(Mentions(problems, "level \"B01\": isMain differs"));
    EXPECT_TRUE(Mentions(problems, "level \"L02\": hasHidden differs"));
    EXPECT_TRUE(Mentions(problems, "level \"L03\": useDirectScene differs"));
    EXPECT_TRUE(Mentions(problems, "node \"X01\": the level \"X01\" has no node setting"));
    EXPECT_TRUE(Mentions(problems, "node \"r1\": starts a ring"));
    EXPECT_FALSE(Mentions(problems, "node \"c1\""));
    // Seven is one problem per fault: the ring of r1, r2 and r3 counts once, under its first node,
    // and the corridor c1 - c2 adds nothing. A higher count would mean a fault told twice or a
    // valid node refused.
    EXPECT_EQ(problems.size(), 7u) << ::testing::PrintToString(problems);

    LevelMapLayout missing = layout;
    // L03 is the last node, so this drops a level the setting still has. The check therefore has
    // to look from the setting's side too, where L03 finds 0 layout nodes instead of one.
    missing.nodes.pop_back();
    EXPECT_EQ(Problems(missing, *world),
              std::vector<std::string>{"level \"L03\": the setting's node has 0 layout nodes, not one"});
}

TEST_F(LevelMapLayoutTest, TheShippedMapsPassTheCheckAndAreRegistered) {
    LevelMapSetting::RegisterShipped();
    ContentReport report;
    LevelMapScene::CheckContent(report);
    EXPECT_TRUE(report.problems().empty()) << ::testing::PrintToString(report.Lines());
    const LevelMapScene::Scan scan = LevelMapScene::ScanContent();
    EXPECT_TRUE(scan.errors.empty());
    std::vector<std::string> names;
    for (const auto& map : scan.maps)
        names.push_back(map.name);
    // Compared as an ordered list, so an added, missing or reordered map fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"Level Map W01", "Level Map W02", "Level Map W03",
                                               "Level Map W04", "Level Map W05"}));
}

} // namespace
