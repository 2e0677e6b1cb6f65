// Where nodes go: the numbered chain in its snake, the groups by first tag beside the map area, the
// start of the levels a stored map lacks, and the group menu's snap to the grid.

#include "Vesk.LD.Runtime/library/map/MdMapLayout.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

namespace {

// The layout works on plain nodes without a scene: Level makes one from a name and a uid, and
// Names reads the order back after LayOutNewMap has rearranged the list in place. A cell is 10
// wide and 8 high, and rows go down as y falls. The number passed beside the list is the x where
// the groups start, to the right of the chain.
std::shared_ptr<MdLevelData> Level(const std::string& name, int32_t uid) {
    auto node = std::make_shared<MdLevelData>(MdNodeType::MainLevel, uid);
    node->levelName = name;
    return node;
}

std::vector<std::string> Names(const MdLevelDataList& nodes) {
    std::vector<std::string> names;
    for (const auto& node : nodes)
        names.push_back(node->levelName);
    return names;
}

TEST(MdMapLayoutTest, LevelNumbers) {
    // A numbered name is an L in either case, digits, at most one letter and then a space with
    // more text. L03 fails because nothing follows the number, and L03AB because of its second
    // letter.
    for (auto [name, numbered] : std::vector<std::pair<std::string, bool>>{{"L01 Start", true},
                                                                           {"l3 cave", true},
                                                                           {"L03A Side", true},
                                                                           {"L03a Side", true},
                                                                           {"L100 X", true},
                                                                           {"L03AB Side", false},
                                                                           {"L Side", false},
                                                                           {"L03", false},
                                                                           {"Bridge", false},
                                                                           {"XL01 A", false}})
        EXPECT_EQ(MdMapLayout::IsNumberedName(name), numbered) << name;
}

TEST(MdMapLayoutTest, NewMapChainsTheNumberedLevelsAndGroupsTheRestByFirstTag) {
    // The uids deliberately differ from the final order, so a link that stored a list position
    // instead of a uid would show up in the checks below.
    MdLevelDataList nodes{Level("L02 Cave", 1), Level("L01 Start", 2), Level("Zoo #3", 3), Level("Bridge", 4),
                          Level("L03A Side", 5)};
    MdMapLayout::LayOutNewMap(nodes, 60);
    EXPECT_EQ(Names(nodes),
              (std::vector<std::string>{"L01 Start", "L02 Cave", "L03A Side", "Bridge", "Zoo #3"}));
    std::map<std::string, engine::Vector2> at;
    for (const auto& node : nodes)
        at[node->levelName] = node->position;
    EXPECT_EQ(at["L01 Start"], engine::Vector2(0, 0));
    EXPECT_EQ(at["L02 Cave"], engine::Vector2(10, 0));
    EXPECT_EQ(at["L03A Side"], engine::Vector2(20, 0));
    EXPECT_EQ(at["Bridge"], engine::Vector2(60, -8)) << "UnTagged first";
    EXPECT_EQ(at["Zoo #3"], engine::Vector2(60, -16)) << "the next group 8 below the last node";
    // L01 Start links to uid 1, which is L02 Cave, and that links to uid 5, L03A Side. The chain
    // ends there, and grouped nodes get no links.
    EXPECT_EQ(*nodes[0]->connectedLevelUIDs, std::vector<int32_t>{1});
    EXPECT_EQ(*nodes[1]->connectedLevelUIDs, std::vector<int32_t>{5});
    EXPECT_FALSE(nodes[2]->HaveConnectedLevel());
    EXPECT_FALSE(nodes[3]->HaveConnectedLevel());
}

TEST(MdMapLayoutTest, TheChainStopsAtTheFirstUnnumberedNameAndTheSnakeTurnsEachRow) {
    MdLevelDataList nodes;
    for (int i = 1; i <= 7; ++i)
        nodes.push_back(Level(fmt::format("L{:02} x", i), i));
    nodes.push_back(Level("#2 tagged", 20));
    MdMapLayout::LayOutNewMap(nodes, 60);
    // A row takes five nodes here, x 0 to 40. The sixth goes straight down to (40, -8) and the row
    // runs back to the left, so neighbours in the chain stay one cell apart.
    const std::vector<engine::Vector2> snake{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {40, -8}, {30, -8}};
    for (size_t i = 0; i < snake.size(); ++i)
        EXPECT_EQ(nodes[i]->position, snake[i]) << i;
    EXPECT_EQ(nodes[7]->position, engine::Vector2(60, -8)) << "an empty UnTagged group moves nothing";
}

TEST(MdMapLayoutTest, GroupsWrapEveryFiveNodes) {
    MdLevelDataList nodes;
    // The first five rooms fill x 60 to 100 at y -8 and the sixth wraps to (60, -16). The group of
    // Zoo #4 then starts one row below that, at -24.
    for (int i = 0; i < 6; ++i)
        nodes.push_back(Level(fmt::format("Room {}", i), i + 1));
    nodes.push_back(Level("Zoo #4", 9));
    MdMapLayout::LayOutNewMap(nodes, 60);
    EXPECT_EQ(nodes[4]->position, engine::Vector2(100, -8));
    EXPECT_EQ(nodes[5]->position, engine::Vector2(60, -16));
    EXPECT_EQ(nodes[6]->position, engine::Vector2(60, -24));
}

TEST(MdMapLayoutTest, UnplacedLevelsStartBelowTheLowestNodeRightOfTheOffset) {
    MdLevelDataList stored{Level("a", 1), Level("b", 2), Level("c", 3)};
    stored[0]->position = {70, -16};
    stored[1]->position = {0, -40}; // left of the offset: not counted
    stored[2]->position = {80, -8};
    // Of the nodes right of 60 the lowest is at -16, and the start lies two rows under it: -16 -
    // 16 = -32. The gap keeps new levels apart from the placed ones.
    EXPECT_EQ(MdMapLayout::UnplacedStart(stored, 60), engine::Vector2(60, -32));
    stored[0]->position.x = 10;
    stored[2]->position.x = 10;
    // With x at 10 no node lies right of 60 any more, so the start falls back to the first group
    // row.
    EXPECT_EQ(MdMapLayout::UnplacedStart(stored, 60), engine::Vector2(60, -8));
}

TEST(MdMapLayoutTest, SnapToGrid) {
    struct Case {
        const char* name;
        std::vector<engine::Vector2> in;
        std::vector<engine::Vector2> out;
    };
    // The third case, traced: 15 / 10 = 1.5 rounds to column 2; 25 / 10 = 2.5 also rounds to 2,
    // finds it taken and moves to 3. Closing the free column 1 then brings them to x 10 and 20.
    // The output keeps the order of the input, so a result belongs to the node at the same index.
    const std::vector<Case> cases = {
        {"nearest columns", {{0, 0}, {11, 0}, {19, 0}}, {{0, 0}, {10, 0}, {20, 0}}},
        {"halves go to the even neighbour", {{0, -8}, {5, 0}}, {{0, -8}, {0, 0}}},
        {"free columns close to the left", {{0, 0}, {15, 0}, {25, 0}}, {{0, 0}, {10, 0}, {20, 0}}},
        {"a taken cell pushes right", {{0, 0}, {9, 0}, {11, 0}}, {{0, 0}, {10, 0}, {20, 0}}},
        {"up into row 1, never row 0", {{0, 0}, {0, -16}}, {{0, 0}, {0, -8}}},
        {"left into column 1, never column 0", {{0, 0}, {30, -8}}, {{0, 0}, {10, -8}}},
        {"an empty row closes", {{0, 0}, {10, 0}, {10, -24}}, {{0, 0}, {10, 0}, {10, -8}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MdMapLayout::SnapToGrid(c.in, {0, 0}), c.out) << c.name;
}

} // namespace
