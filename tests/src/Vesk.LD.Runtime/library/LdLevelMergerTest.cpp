// Merging levels through the library's files: the offsets beside wide and tall receivers, the
// re-measuring between several merged levels, fresh uids with their parents and links carried along,
// players and the level-data unit left behind, the merged level's file untouched, and the notices of
// a merge, of several and of a level that is not there.

#include "Vesk.LD.Runtime/library/LdLevelMerger.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/events/EventBus.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using engine::PlayTrace;
using engine::Vector2Int;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

UnitData Record(UnitType type, int32_t uid, GridRect rect, int32_t parent = 0,
                std::vector<int32_t> refs = {}) {
    UnitData record;
    record.uid = uid;
    record.type = type;
    record.gridRect = rect;
    record.parentUid = parent;
    if (!refs.empty())
        record.refUIDs = std::make_shared<std::vector<int32_t>>(std::move(refs));
    return record;
}

class LdLevelMergerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayTrace::OpenMemory();
        engine::GameObject::Create("Notices")->AddComponent<TextNotification>();
        main_ = dataDir() / "Levels" / "Main";
        fs::create_directories(main_);
        LdDataManager::ReadFolder(main_.string());
    }

    // A level whose units span `width` by `height` cells, with a player and a level-data unit that
    // must never travel.
    void Write(const std::string& name, int width, int height, std::vector<UnitData> extra = {}) {
        LevelData level(name);
        level.AddUnit(Record(UnitType::Wall, 1, GridRect({0, 0}, {width, height})));
        level.AddUnit(Record(UnitType::PlayerKitty, 2, GridRect(1, 1)));
        level.AddUnit(Record(UnitType::LevelData, 3, GridRect({-50, -50}, {50, 50})));
        for (UnitData& record : extra)
            level.AddUnit(record);
        Save(level);
    }
    void Save(const LevelData& level) {
        fs::create_directories(main_ / level.name);
        std::ofstream(main_ / level.name / "main.zlv", std::ios::binary) << level.WriteFile();
    }
    std::shared_ptr<LevelData> Load(const std::string& name) {
        return LevelData::ReadFile(ReadAll(main_ / name / "main.zlv"), name);
    }
    std::vector<std::string> Notices() const {
        std::vector<std::string> notices;
        for (const std::string& line : PlayTrace::Lines())
            if (const auto at = line.find("notice "); at != std::string::npos)
                notices.push_back(line.substr(at + 7));
        return notices;
    }

    fs::path main_;
};

TEST_F(LdLevelMergerTest, OneLevelGoesBelowAWideReceiverAndBesideATallOne) {
    struct Case {
        int width, height;
        Vector2Int offset;
    };
    // Twice the extents are the span of the cells taken as points.
    for (const Case& c : {Case{40, 12, {0, 22}}, Case{12, 40, {22, 0}}, Case{20, 20, {30, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Write("Target", c.width, c.height);
        Write("Source", 30, 10);
        auto& merger = *engine::GameObject::Create("Merger")->AddComponent<LdLevelMerger>();
        merger.OnLevelMerge("Target");
        EXPECT_EQ(merger.sourceLevelPath, "Target");
        const std::string sourceBytes = ReadAll(main_ / "Source" / "main.zlv");
        merger.OnLevelMergeSubmit("Main/Source");

        const auto merged = Load("Target");
        ASSERT_TRUE(merged);
        // The receiver's own three, then only the source's wall.
        ASSERT_EQ(merged->unitDataList.size(), 4u);
        const UnitData& wall = merged->unitDataList[3];
        EXPECT_EQ(wall.type, UnitType::Wall);
        EXPECT_EQ(wall.gridRect.start, c.offset);
        EXPECT_EQ(wall.gridRect.end, (Vector2Int{30 + c.offset.x, 10 + c.offset.y}));
        EXPECT_EQ(ReadAll(main_ / "Source" / "main.zlv"), sourceBytes);
        ASSERT_FALSE(Notices().empty());
        EXPECT_EQ(Notices().back(), PlayTrace::Quote("Merge Main/Source into Target"));
    }
}

TEST_F(LdLevelMergerTest, MergedUnitsGetFreshUidsAndTheirLinksFollow) {
    // A button linked to a gate, a child of the gate, and links to a player, the level-data unit and
    // a unit the file lacks, which have nowhere to go.
    Write("Target", 10, 10);
    Write("Source", 4, 4,
          {Record(UnitType::Gate, 10, GridRect(2, 2)),
           Record(UnitType::Button, 11, GridRect(3, 3), 0, {10, 2, 3, 99}),
           Record(UnitType::Crate, 12, GridRect(2, 3), 10), Record(UnitType::Crate, 13, GridRect(3, 2), 2)});
    // Merging the same level twice is what used to give repeated uids.
    ASSERT_TRUE(LdLevelMerger::MergeLevels("Target", {"Source", "Source"}));

    const auto merged = Load("Target");
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->unitDataList.size(), 3u + 2 * 5);
    std::set<int32_t> uids;
    for (const UnitData& record : merged->unitDataList) {
        EXPECT_NE(record.uid, 0);
        EXPECT_TRUE(uids.insert(record.uid).second) << "repeated uid " << record.uid;
        EXPECT_TRUE(UnitTypeExtensions::IsMergable(record.type) || record.uid == 2 || record.uid == 3);
    }
    for (int copy = 0; copy < 2; ++copy) {
        const auto at = merged->unitDataList.begin() + 3 + 5 * copy;
        const UnitData &gate = at[1], &button = at[2], &child = at[3], &orphan = at[4];
        ASSERT_TRUE(button.refUIDs);
        EXPECT_EQ(*button.refUIDs, std::vector<int32_t>{gate.uid});
        EXPECT_EQ(child.parentUid, gate.uid);
        EXPECT_EQ(orphan.parentUid, 0);
    }
    EXPECT_EQ(Notices().back(), PlayTrace::Quote("Merge 3 levels"));
}

TEST_F(LdLevelMergerTest, SeveralLevelsAreMeasuredAfterEachOne) {
    Write("Target", 10, 10);
    Write("Wide", 30, 10);
    Write("Tall", 6, 20);
    ASSERT_TRUE(LdLevelMerger::MergeLevels("Target", {"Wide", "Tall"}));
    const auto merged = Load("Target");
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->unitDataList.size(), 5u);
    // Wide (30 > 10): below, at 10 + 20 + 5. The receiver then spans 30 by 45; Tall goes to its
    // right at 30 + 20 + 3.
    EXPECT_EQ(merged->unitDataList[3].gridRect.start, (Vector2Int{0, 35}));
    EXPECT_EQ(merged->unitDataList[4].gridRect.start, (Vector2Int{53, 0}));
}

TEST_F(LdLevelMergerTest, AMissingLevelMergesNothing) {
    Write("Target", 10, 10);
    Write("Source", 4, 4);
    const std::string before = ReadAll(main_ / "Target" / "main.zlv");
    // Paths that name no level, or lie outside the library, read alike.
    for (const std::string typed : {"Main/Nothing", "../Levels/Main/Source", "/etc", ""}) {
        SCOPED_TRACE(typed);
        if (typed != "Main/Nothing")
            ExpectError("Reading a level refused");
        auto& merger = *engine::GameObject::Create("Merger")->AddComponent<LdLevelMerger>();
        merger.OnLevelMerge("Target");
        merger.OnLevelMergeSubmit(typed);
        EXPECT_EQ(Notices().back(), PlayTrace::Quote("Level not found: " + typed));
        EXPECT_EQ(ReadAll(main_ / "Target" / "main.zlv"), before);
    }
    ExpectError("There is no level file");
    EXPECT_FALSE(LdLevelMerger::MergeLevels("Target", {"Source", "Nothing"}));
    EXPECT_EQ(Notices().back(), PlayTrace::Quote("Level not found: Nothing"));
    ExpectError("There is no level file");
    EXPECT_FALSE(LdLevelMerger::MergeLevels("Nothing", {"Source"}));
    EXPECT_EQ(ReadAll(main_ / "Target" / "main.zlv"), before);
    EXPECT_FALSE(fs::exists(main_ / "Nothing"));
}

TEST_F(LdLevelMergerTest, TheMergeDialogsEventsReachTheMerger) {
    Write("Target", 40, 12);
    Write("Source", 30, 10);
    auto* merger = engine::GameObject::Create("Merger")->AddComponent<LdLevelMerger>();
    engine::Dispatch(nullptr, LDEvent::LevelMerge, std::string("Target"));
    EXPECT_EQ(merger->sourceLevelPath, "Target");
    engine::Dispatch(nullptr, LDEvent::LevelMergeSubmit, std::string("Main/Source"));
    const auto merged = Load("Target");
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->unitDataList.size(), 4u);
}

} // namespace
