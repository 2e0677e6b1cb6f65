// The map's node links and their nulls, and its file: the stored members and their order, the same
// bytes for an unchanged map, the link order surviving a reload, the dialog prefix read from the file,
// and every kind of bad file leaving the map unread with one error and the file untouched.

#include "Vesk.LD.Runtime/library/map/MapData.h"
#include "Vesk.LD.Runtime/library/map/MdDataManager.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using engine::save::Json;

namespace {

// Link rules are checked on bare MdLevelData nodes, and the rest goes through MdDataManager and
// real files. A file test builds a MapData, or writes raw JSON to the path from File, then
// compares what LoadMapData returns with the exact bytes ReadAll finds on disk. Folder returns the
// path held by LdDataManager, so SetUp has the folder read before a test body runs. A MapData
// needs SetFolderPath before it is saved, as that tells SaveMapData where to write.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::shared_ptr<MdLevelData> Node(int32_t uid, MdNodeType type = MdNodeType::MainLevel, float x = 0,
                                  float y = 0) {
    auto node = std::make_shared<MdLevelData>(type, uid);
    node->position = {x, y};
    return node;
}

// Walks the live links in LineData, not the stored connectedLevelUIDs, so a test can check that
// both hold the same order.
std::vector<int32_t> LiveOrder(const MdLevelData& node) {
    std::vector<int32_t> uids;
    for (const auto& [uid, target] : node.LineData())
        uids.push_back(uid);
    return uids;
}

class MapDataTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder_ = dataDir() / "Levels" / "World 2";
        fs::create_directories(folder_);
        LdDataManager::ReadFolder(folder_.string());
    }
    std::string Folder() const { return LdDataManager::ReadingFolderPath; }
    fs::path File() const { return folder_ / "Level Map.zmp"; }
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // before a load follows. Binary mode keeps line ends as given, which the byte comparisons rely
    // on.
    void WriteRaw(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
    // A file holding `value` under "MapData" with the tag `tag`, as the save library writes it.
    void WriteMapJson(const Json& value, const char* tag = "MapData") {
        Json doc = Json::object();
        doc["MapData"] = Json::object({{"type", tag}, {"value", value}});
        WriteRaw(doc.dump(2) + "\n");
    }
    fs::path folder_;
};

TEST(MdLevelDataTest, LinksKeepNullApartFromEmptyAndTitlesFollowTheLastLink) {
    auto a = Node(1), b = Node(2), c = Node(3);
    // A new node has no list at all. That state is distinct from an empty list, and the two are
    // stored differently in the file.
    EXPECT_FALSE(a->connectedLevelUIDs);
    a->ConnectLevel(b);
    a->ConnectLevel(c);
    a->ConnectLevel(b); // a second link to one target replaces it
    // The repeated link to 2 neither adds a second entry nor moves it behind 3.
    EXPECT_EQ(*a->connectedLevelUIDs, (std::vector<int32_t>{2, 3}));
    a->SetDisplayTitle("L01");
    a->DisConnectLevel(*b);
    EXPECT_EQ(a->DisplayTitle(), "L01") << "one link of two removed keeps the title";
    a->DisConnectLevel(*c);
    EXPECT_FALSE(a->connectedLevelUIDs) << "the last link removed leaves no list";
    EXPECT_FALSE(a->HaveConnectedLevel());
    EXPECT_EQ(a->DisplayTitle(), "");
    a->ConnectLevel(a); // a link to itself is allowed
    a->DisconnectAllLevel();
    ASSERT_TRUE(a->connectedLevelUIDs);
    EXPECT_TRUE(a->connectedLevelUIDs->empty()) << "dropping all links keeps an empty list";
}

TEST(MdLevelDataTest, TypePredicatesAndUnknownNumbers) {
    struct Case {
        int32_t type;
        bool level, note, start, blank;
    };
    // The cast lets a node hold numbers that match no known type. Such values, -5 and 99 for
    // example, are expected to answer as blank, while type 2 answers false to all four questions.
    for (const Case& c : {Case{0, false, false, false, true}, Case{1, false, false, true, false},
                          Case{2, false, false, false, false}, Case{10, false, false, false, true},
                          Case{11, true, false, false, false}, Case{13, true, false, false, false},
                          Case{14, false, false, false, true}, Case{22, false, true, false, false},
                          Case{23, false, true, false, false}, Case{-5, false, false, false, true},
                          Case{99, false, false, false, true}}) {
        MdLevelData node(static_cast<MdNodeType>(c.type), 7);
        EXPECT_EQ(node.IsLevelNode(), c.level) << c.type;
        EXPECT_EQ(node.IsNoteNode(), c.note) << c.type;
        EXPECT_EQ(node.IsStartNode(), c.start) << c.type;
        EXPECT_EQ(node.IsBlankNode(), c.blank) << c.type;
    }
}

TEST(MdLevelDataTest, BindingTurnsAnOlderLevelNodeIntoAMainLevelOnly) {
    LevelData level("Zoo #3");
    level.path = "World 2/Zoo #3";
    // The older Level type is converted on binding, but a BranchLevel has to survive it, or
    // reopening a map would turn its branches into main levels.
    for (auto [before, after] : {std::pair{MdNodeType::Level, MdNodeType::MainLevel},
                                 std::pair{MdNodeType::BranchLevel, MdNodeType::BranchLevel}}) {
        MdLevelData node(before, 1);
        node.UpdateByLevelData(level, "World 2");
        EXPECT_EQ(node.nodeType, after);
        EXPECT_EQ(node.uid, level.uid);
        EXPECT_EQ(node.LevelName(), "Zoo #3");
        // The #3 in the name becomes a sprite tag for display, while LevelName above keeps the raw
        // text.
        EXPECT_EQ(node.OriginTitle(), "Zoo <sprite=3>");
    }
}

TEST_F(MapDataTest, SavedFileHoldsTheMembersInOrderWithNullsAndRereadsToTheSameBytes) {
    // The three nodes cover the three link states: blank was not linked and stores null, a stores
    // [12], and b stores an empty list because DisconnectAllLevel ran on it.
    auto blank = Node(10, MdNodeType::Blank, 1.5f, -8);
    auto a = Node(11, MdNodeType::MainLevel, 10, 0);
    auto b = Node(12, MdNodeType::BranchLevel, 20, 0);
    a->ConnectLevel(b);
    a->SetDisplayTitle("L01");
    b->DisconnectAllLevel();
    MapData map({blank, a, b});
    map.SetFolderPath(Folder());
    map.mapKey = "W2";
    ASSERT_TRUE(MdDataManager::SaveMapData(map));
    const std::string first = ReadAll(File());

    const Json stored = Json::parse(first)["MapData"]["value"];
    std::vector<std::string> members;
    // The expected order is not alphabetical, so this comparison depends on Json walking the
    // members in file order.
    for (const auto& [name, value] : stored.items())
        members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"timestamp", "versionNumber", "mapLevelDataList",
                                                 "dirtyLevelList", "mapKey"}));
    const Json& nodes = stored["mapLevelDataList"];
    EXPECT_TRUE(nodes[0]["connectedLevelUIDs"].is_null());
    EXPECT_EQ(nodes[1]["connectedLevelUIDs"], Json::array({12}));
    EXPECT_EQ(nodes[2]["connectedLevelUIDs"], Json::array());
    EXPECT_TRUE(stored["dirtyLevelList"].is_null());
    EXPECT_TRUE(nodes[0]["dspTitle"].is_null());

    auto reread = MdDataManager::LoadMapData(Folder());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->timestamp, map.timestamp);
    EXPECT_EQ(reread->FolderPath(), Folder());
    ASSERT_TRUE(reread->GetData(12));
    ASSERT_TRUE(MdDataManager::SaveMapData(*reread));
    // Equal bytes need more than equal nodes: the second save must also leave the loaded timestamp
    // alone, since it is part of the file.
    EXPECT_EQ(ReadAll(File()), first);
}

TEST_F(MapDataTest, LinksWalkInTheStoredOrderAfterRemovalsAndAReload) {
    auto a = Node(1), b = Node(2), c = Node(3), d = Node(4);
    a->ConnectLevel(b);
    a->ConnectLevel(c);
    a->ConnectLevel(d);
    // Taking 2 out of 2, 3, 4 leaves 3, 4. Linking it again appends it, which gives 3, 4, 2.
    a->DisConnectLevel(*b);
    a->ConnectLevel(b);
    EXPECT_EQ(LiveOrder(*a), (std::vector<int32_t>{3, 4, 2}))
        << "a new link goes last, never into a freed place";
    EXPECT_EQ(*a->connectedLevelUIDs, LiveOrder(*a));

    MapData map({a, b, c, d});
    map.SetFolderPath(Folder());
    ASSERT_TRUE(MdDataManager::SaveMapData(map));
    auto reread = MdDataManager::LoadMapData(Folder());
    ASSERT_TRUE(reread);
    // The live links of the reloaded node are rebuilt here by looking up the stored uids in their
    // stored order, so that order decides how later walks run.
    auto again = reread->GetData(1);
    for (int32_t uid : *again->connectedLevelUIDs)
        again->ConnectLevel(reread->GetData(uid));
    EXPECT_EQ(LiveOrder(*again), (std::vector<int32_t>{3, 4, 2}));
}

TEST_F(MapDataTest, DialogPrefixReadsTheFileOnEveryCall) {
    EXPECT_EQ(MdDataManager::GetLevelDialogPrefix(Folder(), 5), "") << "no map";
    auto node = Node(5);
    node->SetDisplayTitle("L05B");
    MapData map({node});
    map.SetFolderPath(Folder());
    ASSERT_TRUE(MdDataManager::SaveMapData(map));
    // The prefix is the map key, an underscore and the display title. An empty key keeps the
    // underscore, giving _L05B, and the key W2 gives W2_L05B.
    EXPECT_EQ(MdDataManager::GetLevelDialogPrefix(Folder(), 5), "_L05B") << "no key";
    // No node has uid 6, so the answer is empty, without even the underscore.
    EXPECT_EQ(MdDataManager::GetLevelDialogPrefix(Folder(), 6), "");
    map.mapKey = "W2";
    // Setting mapKey in memory is not enough: the prefix comes from the file, so the map is saved
    // before asking again.
    ASSERT_TRUE(MdDataManager::SaveMapData(map));
    EXPECT_EQ(MdDataManager::GetLevelDialogPrefix(Folder(), 5), "W2_L05B");
}

TEST_F(MapDataTest, BadFilesLeaveTheMapUnreadWithOneErrorAndTheFileAsItWas) {
    Json node = Json::object({{"uid", 1},
                              {"connectedLevelUIDs", nullptr},
                              {"position", {{"x", 0}, {"y", 0}}},
                              {"nodeType", 12},
                              {"extraType", 0},
                              {"dspTitle", ""},
                              {"description", nullptr}});
    // Replaces one member of a copy of the readable node, so a case fails for that member alone.
    // The map members left out here, such as mapKey, are not what makes the file bad.
    const auto withNode = [&](const char* member, Json value) {
        Json changed = node;
        changed[member] = std::move(value);
        return Json::object({{"timestamp", 1}, {"mapLevelDataList", Json::array({changed})}});
    };
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"not JSON", [&] { WriteRaw("{ not json"); }, "cannot be read"},
        {"no key", [&] { WriteRaw("{}\n"); }, "holds no"},
        {"another type", [&] { WriteMapJson(3, "int"); }, "holds a int"},
        {"uid as text", [&] { WriteMapJson(withNode("uid", "one")); }, "cannot be read"},
        {"links not a list", [&] { WriteMapJson(withNode("connectedLevelUIDs", 4)); }, "cannot be read"},
        {"too many links",
         [&] {
             // One entry over the limit, 4097 uids, is the smallest list that has to be refused.
             WriteMapJson(
                 withNode("connectedLevelUIDs", Json(std::vector<int32_t>(MapLimits::kMaxLinks + 1, 3))));
         },
         "more than 4096"},
        {"too many nodes",
         [&] {
             WriteMapJson(Json::object(
                 {{"mapLevelDataList", Json(std::vector<Json>(MapLimits::kMaxNodes + 1, node))}}));
         },
         "more than 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        const std::string before = ReadAll(File());
        // Cleared for each case, so the count of one below belongs to this file and not to an
        // earlier one.
        ClearLogs();
        ExpectError(c.error);
        EXPECT_FALSE(MdDataManager::LoadMapData(Folder()));
        EXPECT_EQ(CountLogs("", engine::LogLevel::Error), 1);
        EXPECT_FALSE(MdDataManager::HaveMapData(Folder())) << "silently";
        EXPECT_EQ(MdDataManager::GetLevelDialogPrefix(Folder(), 1), "") << "silently";
        // Still one error: HaveMapData and GetLevelDialogPrefix met the same bad file and added
        // none, so asking about a folder repeatedly does not fill the log.
        EXPECT_EQ(CountLogs("", engine::LogLevel::Error), 1);
        EXPECT_EQ(ReadAll(File()), before);
    }
    // The first save over an unreadable file keeps it.
    const std::string damaged = ReadAll(File());
    MapData map;
    map.SetFolderPath(Folder());
    ASSERT_TRUE(MdDataManager::SaveMapData(map));
    // The file on disk at this point is the one from the last case, with too many nodes. Its bytes
    // must turn up unchanged in the .bak copy beside the new map.
    EXPECT_EQ(ReadAll(folder_ / "Level Map.zmp.bak"), damaged);
    EXPECT_TRUE(MdDataManager::HaveMapData(Folder()));
}

TEST_F(MapDataTest, OddButReadableNodesAreKeptDroppedOrMovedWithAWarningEach) {
    const auto make = [](int32_t uid, int32_t type, int32_t extra, double x) {
        return Json::object({{"uid", uid},
                             {"connectedLevelUIDs", nullptr},
                             {"position", {{"x", x}, {"y", 0}}},
                             {"nodeType", type},
                             {"extraType", extra},
                             {"dspTitle", nullptr},
                             {"description", nullptr}});
    };
    // Four nodes go in and three come out. The second node repeats uid 1 and is dropped, uid 2
    // carries type 77 and mark 9, and uid 3 has an x of two million, which is rejected as a
    // position.
    WriteMapJson(Json::object(
        {{"mapLevelDataList",
          Json::array({make(1, 12, 0, 0), make(1, 0, 0, 5), make(2, 77, 9, 10), make(3, 12, 0, 2e6)})}}));
    auto map = MdDataManager::LoadMapData(Folder());
    ASSERT_TRUE(map);
    ASSERT_EQ(map->mapLevelDataList.size(), 3u);
    EXPECT_EQ(map->mapLevelDataList[0]->position.x, 0) << "the first node of a repeated uid holds";
    // The fields keep the stored numbers, while Type and Extra answer Blank and None for them.
    // Code that decides behaviour should ask the accessors; the raw fields are there so that a
    // save writes 77 and 9 back.
    const auto& odd = *map->mapLevelDataList[1];
    EXPECT_EQ(static_cast<int32_t>(odd.nodeType), 77) << "kept as stored";
    EXPECT_EQ(odd.Type(), MdNodeType::Blank);
    EXPECT_EQ(odd.Extra(), MdExtraType::None);
    EXPECT_TRUE(map->mapLevelDataList[2]->positionRejected);
    for (const char* warning : {"earlier node", "unknown type", "unknown mark", "no usable position"})
        EXPECT_EQ(CountLogs(warning, engine::LogLevel::Warning), 1) << warning;
    MdDataManager::SaveMapData(*map);
    const Json stored = Json::parse(ReadAll(File()))["MapData"]["value"]["mapLevelDataList"];
    EXPECT_EQ(stored[1]["nodeType"], 77);
    EXPECT_EQ(stored[1]["extraType"], 9);
}

TEST_F(MapDataTest, ShippedFoldersAndFoldersOutsideTheLibraryAreNotWritten) {
    MapData map;
    // One path lies beside the Levels folder and the other is empty. Both must come back as false
    // with a logged error.
    for (const std::string& folder : {(dataDir() / "Elsewhere").string(), std::string()}) {
        map.SetFolderPath(folder);
        ExpectError("Saving the level map refused");
        EXPECT_FALSE(MdDataManager::SaveMapData(map));
    }
}

} // namespace
