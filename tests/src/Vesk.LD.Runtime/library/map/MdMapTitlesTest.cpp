// The walks from the start node: display titles, the report, the reorder's chain and the order of the
// test table.

#include "Vesk.LD.Runtime/library/map/MdMapTitles.h"
#include "support/EngineTest.h"

#include <map>

namespace {

// A test builds a small graph by name, runs a walk over nodes_, and reads the titles back from the
// nodes, where the walk has written them. Add puts a node in both nodes_ and byName_; Link looks
// up both ends with at, which throws for an unknown name, so nodes are added before they are
// linked. The order of the Link calls matters, because the walks treat a node's first link
// differently from its later ones.
class MdMapTitlesTest : public engine::testing::EngineTest {
protected:
    // Nodes by name; the type by the first letter: S start, M main, B branch, C scene, X blank.
    std::shared_ptr<MdLevelData> Add(const std::string& name, MdNodeType type) {
        // Uids run upward from 100 as nodes are added, so they stay distinct. Links are kept by
        // uid, and two nodes sharing one would replace each other as targets.
        auto node = std::make_shared<MdLevelData>(type, static_cast<int32_t>(nodes_.size()) + 100);
        node->levelName = name;
        nodes_.push_back(node);
        byName_[name] = node;
        return node;
    }
    void Link(const std::string& from, const std::string& to) {
        byName_.at(from)->ConnectLevel(byName_.at(to));
    }
    std::string Title(const std::string& name) { return byName_.at(name)->DisplayTitle(); }
    MdLevelDataList nodes_;
    std::map<std::string, std::shared_ptr<MdLevelData>> byName_;
};

TEST_F(MdMapTitlesTest, TitlesFollowTheFirstLinksDepthFirst) {
    Add("start", MdNodeType::Start);
    Add("A", MdNodeType::MainLevel);
    Add("B", MdNodeType::MainLevel);
    Add("C", MdNodeType::BranchLevel);
    Add("D", MdNodeType::BranchLevel);
    Add("E", MdNodeType::BranchLevel);
    Add("X", MdNodeType::Blank);
    Add("F", MdNodeType::MainLevel);
    Add("S", MdNodeType::Scene);
    Add("G", MdNodeType::MainLevel);
    Add("H", MdNodeType::MainLevel);
    // Old titles are planted to show that the walk clears nodes it does not reach: lonely has no
    // link, and second hangs on the start's second link, which is not followed.
    Add("lonely", MdNodeType::MainLevel)->SetDisplayTitle("L09");
    Add("second", MdNodeType::MainLevel)->SetDisplayTitle("L08");
    Link("start", "E"); // branch straight from the start: L00A
    Link("start", "second");
    Link("E", "A");
    Link("A", "B");
    Link("B", "C");
    Link("A", "D");
    Link("B", "X");
    Link("X", "F");
    Link("F", "S");
    Link("S", "G");
    Link("G", "A"); // a cycle ends at a processed node
    Link("D", "H"); // a main level reached through a branch counts on
    MdMapTitles::UpdateDisplayTitles(nodes_, false);
    // A's link to B is walked to its end before A's link to D. B is L02, the blank X takes no
    // number, and F, S and G become L03 to L05. D is then lettered from A as L01A, while H takes
    // the next number of the running count, L06.
    const std::map<std::string, std::string> expected{
        {"start", ""}, {"E", "L00A"},  {"A", "L01"},  {"B", "L02"}, {"C", "L02A"},
        {"X", ""},     {"F", "L03"},   {"S", "L04"},  {"G", "L05"}, {"D", "L01A"},
        {"H", "L06"},  {"lonely", ""}, {"second", ""}};
    for (const auto& [name, title] : expected)
        EXPECT_EQ(Title(name), title) << name;
}

TEST_F(MdMapTitlesTest, NumbersPastNinetyNineAndLettersPastZ) {
    Add("start", MdNodeType::Start);
    std::string last = "start";
    for (int i = 1; i <= 100; ++i) {
        const std::string name = "M" + std::to_string(i);
        Add(name, MdNodeType::MainLevel);
        Link(last, name);
        last = name;
    }
    for (int i = 0; i < 27; ++i) {
        const std::string name = "B" + std::to_string(i);
        Add(name, MdNodeType::BranchLevel);
        // M1 already links to M2, so the chain keeps its first link and these branches take
        // letters in the order they are added.
        Link("M1", name);
    }
    MdMapTitles::UpdateDisplayTitles(nodes_, false);
    // Two digits are a minimum width, not a limit: 1 is written 01 and 100 is written in full.
    EXPECT_EQ(Title("M100"), "L100");
    EXPECT_EQ(Title("B0"), "L01A");
    EXPECT_EQ(Title("B25"), "L01Z");
    // The letter is counted up from A without wrapping. Index 26 lands on the ASCII character
    // after Z, an opening bracket.
    EXPECT_EQ(Title("B26"), "L01[");
}

TEST_F(MdMapTitlesTest, WithoutAStartOrItsLinksEveryTitleIsEmptyAndTheReportCountsNothing) {
    Add("A", MdNodeType::MainLevel)->SetDisplayTitle("L01");
    auto report = MdMapTitles::BuildTitles(nodes_);
    EXPECT_EQ(Title("A"), "");
    EXPECT_EQ(report.mainLevels + report.branches, 0);
    // This start has no link, so A is still out of reach and the counts stay at zero.
    Add("start", MdNodeType::Start);
    MdMapTitles::UpdateDisplayTitles(nodes_, true);
    EXPECT_TRUE(HasLog("Main Level: 0, Branch: 0"));
}

TEST_F(MdMapTitlesTest, TheReportListsTitlesAndMarksInTwoMessages) {
    Add("start", MdNodeType::Start);
    Add("A", MdNodeType::MainLevel)->extraType = MdExtraType::Unlockable;
    Add("B", MdNodeType::BranchLevel)->extraType = MdExtraType::HiddenBranch;
    Link("start", "A");
    Link("A", "B");
    ClearLogs();
    MdMapTitles::UpdateDisplayTitles(nodes_, true);
    const auto messages = Messages(engine::LogLevel::Info);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "L01\nL01A\n");
    EXPECT_EQ(messages[1], "Main Level: 1, Branch: 1\nUnlockable: L01\nHidden Branch: L01A\n");
}

TEST_F(MdMapTitlesTest, TheReorderChainFindsItsHeadBackwardsAndFollowsFirstLinks) {
    // Neither the order of adding nor the numbers in the names pick the head. L03 Cave comes first
    // because no link leads to it, although L01 Start has the lower number.
    for (const char* name : {"Tower", "L02 Bridge", "L03 Cave", "L01 Start", "Side"})
        Add(name, MdNodeType::MainLevel);
    Link("L03 Cave", "L01 Start");
    Link("L01 Start", "L02 Bridge");
    Link("L02 Bridge", "Tower");
    Link("L01 Start", "Side"); // a second link: not in the chain
    std::vector<std::string> names;
    for (const auto& node : MdMapTitles::ReorderChain(nodes_))
        names.push_back(node->levelName);
    EXPECT_EQ(names, (std::vector<std::string>{"L03 Cave", "L01 Start", "L02 Bridge", "Tower"}));
}

TEST_F(MdMapTitlesTest, TheReorderChainEndsAtALinkToANodeNotOnTheMap) {
    Add("A", MdNodeType::MainLevel);
    Add("B", MdNodeType::MainLevel);
    // Linked from B but left out of nodes_, the list the chain is built from. The chain must stop
    // at B and still include it.
    auto gone = std::make_shared<MdLevelData>(MdNodeType::MainLevel, 999);
    Link("A", "B");
    byName_["B"]->ConnectLevel(gone);
    const auto chain = MdMapTitles::ReorderChain(nodes_);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[1]->levelName, "B");
    EXPECT_TRUE(MdMapTitles::ReorderChain({}).empty());
}

} // namespace
