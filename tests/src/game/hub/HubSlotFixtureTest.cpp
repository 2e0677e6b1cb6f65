// The described slots of the hub scenarios (tests/fixtures/scenarios/hub/*.json), written as the
// scenario runner writes them: each loads in the game as the record its scenario relies on.

#include "game/services/GameProgress.h"
#include "game/services/GameProgressData.h"
#include "game/services/LevelMapData.h"
#include "game/services/PlayerSkinData.h"
#include "support/EngineTest.h"
#include "support/SlotRecord.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using engine::testing::SlotRecord;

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
    {"w01-none.json", {"Pass Intro", "W01"}, EnterWorldBaseReason::None},
    // Both hints already seen, so an entry shows nothing.
    {"w02-open.json",
     {"Pass Intro", "W01", "W02", "Player Check Skin", "Player Check Mini Games"},
     EnterWorldBaseReason::None},
    {"reason-finish-w01.json", {"Pass Intro", "W01"}, EnterWorldBaseReason::Finish_W01},
    // A second cat skin to choose in the wardrobe; no hint at entry.
    {"wardrobe.json",
     {"Pass Intro", "W01", "W02", "Player Check Skin", "Player Check Mini Games"},
     EnterWorldBaseReason::None,
     {"Duvev Skin 1"}},
    // Three games in the cabinet; no hint at entry.
    {"cabinet.json",
     {"Pass Intro", "W01", "W02", "W03", "Player Check Skin", "Player Check Mini Games"},
     EnterWorldBaseReason::None},
    // W01's last level finished but W02 never opened, and no reason stored: the entry repairs it.
    {"w01-l24-finished.json", {"Pass Intro", "W01"}, EnterWorldBaseReason::None, {}, {{"W01", "L24"}}},
    // Back from the last world's boss: the main game is finished at entry.
    {"reason-finish-w05.json",
     {"Pass Intro", "W01", "W02", "W03", "W04", "W05", "Player Check Skin", "Player Check Mini Games"},
     EnterWorldBaseReason::Finish_W05},
};

fs::path FixturePath(const char* file) {
    return fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/scenarios/hub" / file;
}

class HubSlotFixtures : public engine::testing::EngineTest {
protected:
    // Writes the description as slot `number` and loads it as the game does.
    void LoadDescribed(const std::string& description, int number) {
        const fs::path target = dataDir() / GameProgress::GetDataPath(number);
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << SlotRecord::Encrypt(description, "slot.json", number);
        GameProgress::instance()->LoadSave(number);
    }
};

TEST_F(HubSlotFixtures, TheDescribedSlotsLoadAsTheirRecords) {
    // One slot number each: a slot file is read once, when its file object first opens.
    int number = 0;
    for (const SlotFixture& slot : kSlots) {
        SCOPED_TRACE(slot.file);
        const fs::path target = dataDir() / GameProgress::GetDataPath(++number);
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary)
            << SlotRecord::EncryptFile(FixturePath(slot.file), slot.file, number);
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

TEST_F(HubSlotFixtures, AReasonByNumberMapRecordsAndSkinsAreStoredAsDescribed) {
    LoadDescribed(R"({"reason": 12, "maps": {"W02": {"unlocked": ["L01"], "current": "L02"}},
                      "Player Skin": {"kittySkinKey": "Duvev Skin 3"}})",
                  1);
    ASSERT_NE(GameProgress::ProgressData(), nullptr);
    // A number naming no reason is kept as stored, for the hub's own repair.
    EXPECT_EQ(GameProgress::ProgressData()->enterWorldBaseReason, 12);
    auto map = LevelMapData::Load(*GameProgress::Cache(), "W02");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->currentLevel, "L02");
    ASSERT_NE(map->GetNodeData("L01"), nullptr);
    EXPECT_TRUE(map->GetNodeData("L01")->isUnlock);
    EXPECT_FALSE(map->GetNodeData("L01")->isFinished);
    ASSERT_NE(map->GetNodeData("L02"), nullptr);
    EXPECT_TRUE(map->GetNodeData("L02")->isUnlock);
    const PlayerSkinData skins = GameProgress::Cache()->Load<PlayerSkinData>(PlayerSkinData::KEY, {});
    EXPECT_EQ(skins.kittySkinKey, "Duvev Skin 3");
    EXPECT_EQ(skins.toastSkinKey, PlayerSkinData::DEFAULT_TOAST);
}

TEST(SlotRecord, ABadDescriptionIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* description;
        const char* message;
    };
    for (const Case& c : {
             Case{"[1]", "slot.json: (file): expected an object"},
             Case{"{\"features\": \"W01\"}", "slot.json: features: expected an array of strings"},
             Case{"{\"unlocks\": [\"a\", 3]}", "slot.json: unlocks[1]: expected a string"},
             Case{"{\"reason\": \"Finish_W09\"}", "slot.json: reason: \"Finish_W09\" names no entry reason"},
             Case{"{\"maps\": {\"W01\": {\"done\": []}}}", "slot.json: maps.W01.done: unknown member"},
             Case{"{\"Player Skin\": {\"kittySkinKey\": \"\"}}",
                  "slot.json: Player Skin.kittySkinKey: the string is empty"},
             Case{"{\"feature\": []}", "slot.json: feature: unknown member"},
             Case{"{\"features\": [", "slot.json: (file): not JSON"},
         }) {
        try {
            (void)SlotRecord::Encrypt(c.description, "slot.json", 1);
            ADD_FAILURE() << c.description << " was taken";
        } catch (const SlotRecord::Refused& refused) {
            EXPECT_EQ(std::string(refused.what()).rfind(c.message, 0), 0u)
                << c.description << " gave: " << refused.what();
        }
    }
}

} // namespace
