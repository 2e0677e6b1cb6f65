// The committed slot files of the hub scenarios (tests/fixtures/save/hub-*.es3): a check that each
// still holds the record its scenario relies on, and, disabled, the writer that made them (run it by
// hand with --gtest_also_run_disabled_tests after a change of the record's format).

#include "game/services/GameProgress.h"
#include "game/services/GameProgressData.h"
#include "game/services/LevelMapData.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SlotFixture {
    const char* file;
    std::vector<std::string> features;
    EnterWorldBaseReason reason;
    std::vector<std::string> unlocks = {};
    // Finished levels of the map records, world then level.
    std::vector<std::pair<std::string, std::string>> finished = {};
};

const SlotFixture kSlots[] = {
    {"hub-w01-none.es3", {"Pass Intro", "W01"}, EnterWorldBaseReason::None},
    // Both hints already seen, so an entry shows nothing.
    {"hub-w02-open.es3",
     {"Pass Intro", "W01", "W02", "Player Check Skin", "Player Check Mini Games"},
     EnterWorldBaseReason::None},
    {"hub-reason-2.es3", {"Pass Intro", "W01"}, EnterWorldBaseReason::Finish_W01},
    // A second cat skin to choose in the wardrobe; no hint at entry.
    {"hub-wardrobe.es3",
     {"Pass Intro", "W01", "W02", "Player Check Skin", "Player Check Mini Games"},
     EnterWorldBaseReason::None,
     {"Duvev Skin 1"}},
    // Three games in the cabinet; no hint at entry.
    {"hub-cabinet.es3",
     {"Pass Intro", "W01", "W02", "W03", "Player Check Skin", "Player Check Mini Games"},
     EnterWorldBaseReason::None},
    // W01's last level finished but W02 never opened, and no reason stored: the entry repairs it.
    {"hub-w01-l24.es3", {"Pass Intro", "W01"}, EnterWorldBaseReason::None, {}, {{"W01", "L24"}}},
    // Back from the last world's boss: the main game is finished at entry.
    {"hub-reason-6.es3",
     {"Pass Intro", "W01", "W02", "W03", "W04", "W05", "Player Check Skin", "Player Check Mini Games"},
     EnterWorldBaseReason::Finish_W05},
};

fs::path FixturePath(const char* file) {
    return fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/save" / file;
}

class HubSlotFixtures : public engine::testing::EngineTest {};

TEST_F(HubSlotFixtures, TheCommittedSlotsHoldTheirRecords) {
    // One slot number each: a slot file is read once, when its file object first opens.
    int number = 0;
    for (const SlotFixture& slot : kSlots) {
        SCOPED_TRACE(slot.file);
        const fs::path target = dataDir() / GameProgress::GetDataPath(++number);
        fs::create_directories(target.parent_path());
        fs::copy_file(FixturePath(slot.file), target, fs::copy_options::overwrite_existing);
        GameProgress::instance()->LoadSave(number);
        ASSERT_NE(GameProgress::ProgressData(), nullptr);
        for (const std::string& feature : slot.features)
            EXPECT_TRUE(GameProgress::HasFeature(feature)) << feature;
        for (const std::string& key : slot.unlocks)
            EXPECT_TRUE(GameProgress::IsUnlock(key)) << key;
        for (const auto& [world, level] : slot.finished)
            EXPECT_TRUE(GameProgress::IsLevelFinished(world, level)) << world << " " << level;
        EXPECT_EQ(GameProgress::GetEnterWorldBaseReason(), slot.reason);
    }
}

TEST_F(HubSlotFixtures, DISABLED_WriteSlots) {
    int number = 0;
    for (const SlotFixture& slot : kSlots) {
        GameProgress::instance()->LoadSave(++number);
        // A committed slot is kept byte for byte; delete it to write it again.
        if (fs::exists(FixturePath(slot.file)))
            continue;
        for (const std::string& feature : slot.features)
            GameProgress::SetFeatureOn(feature);
        for (const std::string& key : slot.unlocks)
            GameProgress::SetUnlock(key);
        for (const auto& [world, level] : slot.finished) {
            LevelMapData record;
            record.worldKey = world;
            LevelMapNodeData node;
            node.name = level;
            node.isUnlock = node.isPlayed = node.isFinished = true;
            record.nodeDataDict[level] = node;
            record.Save(*GameProgress::Cache());
        }
        GameProgress::SetEnterWorldBaseReason(slot.reason);
        GameProgress::Save();
        fs::copy_file(dataDir() / GameProgress::GetDataPath(number), FixturePath(slot.file),
                      fs::copy_options::overwrite_existing);
    }
}

} // namespace
