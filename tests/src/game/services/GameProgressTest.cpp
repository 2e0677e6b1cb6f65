/*
 * Runs GameProgress against slot files in the test's data directory and checks its records, scene
 * loads, log lines and the bytes left on disk. The state sits in a singleton that reads its slot
 * when first used, so a test puts slot files, settings, skins and worlds in place first and then
 * calls GameProgress. From there changes pass from the live record and the loaded map into the
 * cached save file and, on a save, to disk. Tests that want to see the disk again drop the cached
 * file first, because an open slot is answered from memory. GameStats counters, GameSettings and
 * the achievement hooks are global state shared with the code under test.
 */
#include "ProgressFixture.h"

#include "Vesk.LD.Runtime/model/GameStats.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SaveReadError.h"
#include "engine/save/SaveTestSupport.h"
#include "game/services/GameProgressAchievementHooks.h"
#include "game/services/GameSettings.h"
#include "game/services/VeskSave.h"

#include <bit>
#include <cstdint>
#include <functional>

// A world-map record whose content does not fit the record.
struct DamagedMapRecord {};
// Writes a record under the map tag with the number 5 where the node dictionary belongs, so the
// entry exists but cannot be read as a LevelMapData. FromJson ignores its input, since the tests
// here store this type and do not read it back.
template <>
struct engine::save::SaveRecord<DamagedMapRecord> {
    static constexpr std::string_view tag = "LevelMapData";
    static Json ToJson(const DamagedMapRecord&) { return Json{{"nodeDataDict", 5}}; }
    static DamagedMapRecord FromJson(const Json&) { return {}; }
};

using namespace engine;
using namespace progresstest;

namespace {

// W01 has branches B01 and B02 off L02; L03 opens only main nodes; L04 is final and leads to W02.
std::shared_ptr<LevelMapSetting> WorldOne() {
    // Tests depend on this exact shape: six nodes enter the completion arithmetic, L01 has a
    // single unlock, L02 lists main node L03 ahead of its branches, and L03 unlocks main nodes
    // alone. L01 must stay first, because one test removes the scene of node 0 and then plays L01.
    return World("W01", "W02",
                 {Node("L01", true, "L02", {"L02"}), Node("L02", true, "L03", {"L03", "B01", "B02"}, true),
                  Node("B01", false, "L03", {"L03"}), Node("B02", false, "L03", {"L03"}),
                  Node("L03", true, "L04", {"L04", "L01"}), Node("L04", true, "")});
}

// The worlds form a chain through their second argument. W05 has an empty successor, which is what
// makes its final node lead back to its own map.
void InstallFiveWorlds() {
    InstallWorlds({{"W01", WorldOne()},
                   {"W02", World("W02", "W03", {Node("A01", true, "A02", {"A02"}), Node("A02", true, "")})},
                   {"W03", World("W03", "W04", {Node("C01", true, "")})},
                   {"W04", World("W04", "W05", {Node("D01", true, "")})},
                   {"W05", World("W05", "", {Node("E01", true, "")})}});
}

class GameProgressTest : public ProgressTest {
protected:
    // Worlds are installed before GameProgress is touched, because its map index is built from
    // them. A test that needs other worlds installs them again before its first GameProgress call.
    void SetUp() override {
        ProgressTest::SetUp();
        InstallFiveWorlds();
    }
    // Writes the slot's file before the singleton opens it.
    void WriteSlot(int slot, const std::function<void(save::SaveFile&)>& fill) {
        // The password has to be the game's own. A slot encrypted under another one is refused on
        // opening, as the unreadable-slot cases below show.
        auto file = save::SaveFile::New(
            save::SaveSettings::Encrypted(GameProgress::GetDataPath(slot), VeskSaveSettings::Password()));
        fill(file);
        file.Sync();
    }
    // GetDataPath is relative: the save layer takes it as it is, but direct filesystem checks need
    // it under the data directory.
    std::filesystem::path SlotPath(int slot) { return dataDir() / GameProgress::GetDataPath(slot); }
    // In the world at that level, with nothing pending and no scene change recorded.
    void At(const std::string& world, const std::string& level) {
        // The world comes first, because the level is looked up in the map of the current world.
        // The two resets come last, to wipe whatever the setters themselves recorded.
        GameProgress::SetCurrentWorld(world);
        GameProgress::SetCurrentLevel(level);
        GameProgress::ShouldSave = false;
        RecordingLoadingManager::Loads().clear();
    }
    // Dereferences the lookup unchecked, so the level must be a node of the world loaded at that
    // moment. Do not keep the reference across a change of world.
    const LevelMapNodeData& NodeOf(const std::string& level) {
        return *GameProgress::LoadedMapData()->GetNodeData(level);
    }
};

TEST_F(GameProgressTest, FreshSlotGetsANewRecordWithTheDefaultsAndNoFileUntilTheFirstWrite) {
    auto settings = std::make_shared<GameProgressSettings>();
    settings->unlockables = {Entry("Duvev Skin 0", true), Entry("Hat", false)};
    settings->features = {Entry("Mini Games", true)};
    InstallProgressSettings(settings);
    // This first call creates the singleton and its record, so the settings above must already be
    // installed for their defaults to be merged in.
    GameProgressData* record = GameProgress::ProgressData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->currentWorld, "W01");
    EXPECT_EQ(GameProgress::GetEnterWorldBaseReason(), EnterWorldBaseReason::FirstTime);
    EXPECT_TRUE(record->IsUnlock("Duvev Skin 0"));
    EXPECT_FALSE(record->IsUnlock("Hat"));
    EXPECT_TRUE(record->HasFeature("Mini Games"));
    // Creating and querying the record leaves the disk untouched; the slot file appears with the
    // Save below.
    EXPECT_FALSE(std::filesystem::exists(SlotPath(1)));
    GameProgress::Save();
    EXPECT_TRUE(std::filesystem::exists(SlotPath(1)));
}

TEST_F(GameProgressTest, MergeForcesDefaultUnlocksOnButNeverDefaultFeaturesAndAppendsNewKeys) {
    WriteSlot(1, [](save::SaveFile& file) {
        GameProgressData stored;
        // Covers each meeting of stored and default values: A is stored locked but unlocked by
        // default, C the reverse, D locked in both, and B is stored twice with no default. F2
        // repeats a key in the opposite order to B.
        stored.unlockables = {{"A", false}, {"B", false}, {"B", true}, {"C", true}, {"D", false}};
        stored.features = {{"F1", false}, {"F2", true}, {"F2", false}};
        stored.enterWorldBaseReason = 42;
        stored.zuriJumpTimes = -5;
        file.Save(GameProgressData::KEY, stored);
    });
    auto settings = std::make_shared<GameProgressSettings>();
    settings->unlockables = {Entry("A", true), Entry("C", false), Entry("D", false), Entry("N", true)};
    settings->features = {Entry("F1", true), Entry("F3", true), Entry("F4", false)};
    InstallProgressSettings(settings);
    GameProgressData& record = *GameProgress::ProgressData();
    EXPECT_EQ(static_cast<int>(GameProgress::GetEnterWorldBaseReason()), 42) << "kept as read";
    // Loading the current slot copies its counters into GameStats, and a negative one passes
    // through unchanged.
    EXPECT_EQ(GameStats::ZuriJumpTimes, -5);

    struct Row {
        const char* key;
        bool unlocked;
    };
    // A turns true through its default, while C stays true although its default is false, so a
    // default can add an unlock but not take one away. B reads true from the entries false and
    // true.
    for (Row row : {Row{"A", true}, Row{"B", true}, Row{"C", true}, Row{"D", false}, Row{"N", true}}) {
        EXPECT_EQ(record.IsUnlock(row.key), row.unlocked) << row.key;
    }
    // F1 stays false despite a default of true, unlike unlockable A. F2 is stored as true then
    // false and still reads true, so with B above, one true entry wins whatever the order. X is in
    // neither list and answers false.
    for (Row row : {Row{"F1", false}, Row{"F2", true}, Row{"F3", true}, Row{"F4", false}, Row{"X", false}}) {
        EXPECT_EQ(record.HasFeature(row.key), row.unlocked) << row.key;
    }
    std::vector<std::string> keys;
    for (const UnlockableEntry& entry : record.unlockables)
        keys.push_back(entry.key);
    // Stored order and the duplicate B survive the merge. N is the one default key not stored, so
    // it alone is appended.
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "B", "C", "D", "N"}));
    // Three stored entries, F1 and F2 twice, plus the new keys F3 and F4, which go to the end with
    // their default values.
    ASSERT_EQ(record.features.size(), 5u);
    EXPECT_EQ(record.features[3], (UnlockableEntry{"F3", true}));
    EXPECT_EQ(record.features[4], (UnlockableEntry{"F4", false}));

    // A change reaches the map and every list entry of the key; a new key is added.
    record.SetUnlock("B", false);
    EXPECT_FALSE(record.IsUnlock("B"));
    EXPECT_EQ(record.unlockables[1], (UnlockableEntry{"B", false}));
    EXPECT_EQ(record.unlockables[2], (UnlockableEntry{"B", false}));
    record.SetFeatureOn("F9");
    EXPECT_EQ(record.features.back(), (UnlockableEntry{"F9", true}));
    EXPECT_TRUE(record.HasFeature("F9"));
}

TEST_F(GameProgressTest, WithoutTheProgressSettingsEveryQueryAnswersFalse) {
    // The factory answers null, which stands for a settings asset that cannot be loaded.
    Resources::Register<GameProgressSettings>(GameProgressSettings::kResourcePath,
                                              [] { return std::shared_ptr<GameProgressSettings>(); });
    WriteSlot(1, [](save::SaveFile& file) {
        GameProgressData stored;
        stored.unlockables = {{"A", true}};
        file.Save(GameProgressData::KEY, stored);
    });
    EXPECT_FALSE(GameProgress::IsUnlock("A"));
    // The stored entry is still in the record although the query above answered false, so missing
    // settings cost the player no data.
    EXPECT_EQ(GameProgress::ProgressData()->unlockables.size(), 1u);
}

TEST_F(GameProgressTest, PlayNextLevelTable) {
    struct Row {
        const char* name;
        const char* world;
        const char* level;
        bool playBranch;
        bool skip;
        bool mapVisible;
        std::vector<std::string> loads;
        const char* worldAfter;
        bool levelFinished;
    };
    // Without a branch request or a skip the level is finished on leaving; with either it is not.
    // A branch request from L02 passes over main node L03 and takes B01, the first branch in the
    // unlock list.
    const std::vector<Row> rows = {
        {"next", "W01", "L01", false, false, false, {"Scene L02|whole"}, "W01", true},
        {"branch with one unlock plays next",
         "W01",
         "L01",
         true,
         false,
         false,
         {"Scene L02|whole"},
         "W01",
         false},
        {"branch takes the first branch node",
         "W01",
         "L02",
         true,
         false,
         false,
         {"Scene B01|whole"},
         "W01",
         false},
        {"branch without a branch node plays nothing", "W01", "L03", true, false, false, {}, "W01", false},
        {"skip", "W01", "L01", false, true, false, {"Scene L02|whole"}, "W01", false},
        {"final, map hidden: next world's first node",
         "W01",
         "L04",
         false,
         false,
         false,
         {"Scene A01|whole"},
         "W02",
         true},
        {"final, map shown: next world's map",
         "W01",
         "L04",
         false,
         false,
         true,
         {"Level Map W02|whole"},
         "W02",
         true},
        {"final of the last world: its own map",
         "W05",
         "E01",
         false,
         false,
         false,
         {"Level Map W05|whole"},
         "W05",
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Wipes the progress of the row before. The first row finishes L01, and the second expects
        // L01 unfinished.
        GameProgress::Clear();
        GameSettings::instance()->LevelMapVisible = row.mapVisible;
        At(row.world, row.level);
        GameProgress::PlayNextLevel(row.playBranch, row.skip);
        EXPECT_EQ(loads(), row.loads);
        EXPECT_EQ(GameProgress::ProgressData()->currentWorld, row.worldAfter);
        EXPECT_EQ(GameProgress::IsLevelFinished(row.world, row.level), row.levelFinished);
        // The level and world being left are remembered even in the row where nothing is played.
        EXPECT_EQ(GameProgress::lastLevelName, row.level);
        EXPECT_EQ(GameProgress::lastMapKey, row.world);
        EXPECT_FALSE(GameProgress::ShouldSave);
    }
}

TEST_F(GameProgressTest, FinalNodeWithANextWorldStoresTheNewWorldAndStartsItAtItsFirstNode) {
    At("W01", "L04");
    GameProgress::PlayNextLevel(false, false);
    EXPECT_EQ(GameProgress::LoadedMapData()->worldKey, "W02");
    EXPECT_EQ(GameProgress::CurrentLevel(), "A01");
    EXPECT_TRUE(NodeOf("A01").isUnlock);
    EXPECT_TRUE(NodeOf("A01").isPlayed);
    // Reads the record back from the save file's cache, not the live record, to show that the
    // change of world was stored.
    auto stored = GameProgressData::GetDataFromCache(*GameProgress::Cache());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->currentWorld, "W02");
    // Finishing the final node changed no other node of its world.
    auto worldOne = LevelMapData::Load("W01");
    ASSERT_TRUE(worldOne.has_value());
    for (const auto& [name, node] : worldOne->nodeDataDict) {
        EXPECT_EQ(node.isFinished, name == "L04") << name;
        // L01 was unlocked by entering the world, which starts it at its first node, and L04 by
        // being made the current level.
        EXPECT_EQ(node.isUnlock, name == "L04" || name == "L01") << name;
    }
}

TEST_F(GameProgressTest, PlayLevelLoadsTheNodesSceneAndMarksItPlayed) {
    At("W01", "L01");
    GameProgress::PlayLevel("L03");
    EXPECT_EQ(loads(), std::vector<std::string>{"Scene L03|whole"});
    EXPECT_TRUE(HasLog("Play level: L03, scene: Scene L03"));
    EXPECT_EQ(GameProgress::CurrentLevel(), "L03");
    EXPECT_TRUE(NodeOf("L03").isUnlock && NodeOf("L03").isPlayed);

    // Node 0 is L01. Without a scene it cannot be played: an error is logged and the current level
    // stays L03, as it does for a name the map does not have.
    progress().loadedMapSetting->nodeSettings->at(0).scene.reset();
    ExpectError("Scene not found");
    GameProgress::PlayLevel("L01");
    EXPECT_EQ(GameProgress::CurrentLevel(), "L03");
    GameProgress::PlayLevel("Nowhere");
    EXPECT_EQ(GameProgress::CurrentLevel(), "L03");
    // The one load is still that of L03; neither refused call reached the loading manager.
    EXPECT_EQ(loads().size(), 1u);
}

TEST_F(GameProgressTest, BranchCheckTestsUnlockNotFinishAndReportsOnceEveryWorldIsDone) {
    std::vector<std::string> calls;
    bool alreadyUnlocked = false;
    // Captured by reference, so setting alreadyUnlocked further down changes the answer without
    // installing the hook again.
    GameProgressAchievementHooks::IsUnlocked = [&](const std::string&) { return alreadyUnlocked; };
    GameProgressAchievementHooks::Unlock = [&](const std::string& key) { calls.push_back("unlock " + key); };
    GameProgressAchievementHooks::CheckNoDamageAchievement = [&] { calls.push_back("no damage"); };

    At("W01", "L02");
    GameProgress::LoadedMapData()->SetLevelUnlocked("B01");
    GameProgress::FinishCurrentLevel();
    EXPECT_FALSE(GameProgress::HasFeature("W01 Branch Finished")) << "B02 is still locked";

    GameProgress::LoadedMapData()->SetLevelUnlocked("B02");
    GameProgress::FinishCurrentLevel();
    EXPECT_TRUE(GameProgress::HasFeature("W01 Branch Finished")) << "unlocked, not finished, is enough";
    EXPECT_TRUE(calls.empty()) << "the other worlds are not branch-finished yet";

    // The check looks for a feature named after each world plus " Branch Finished". Setting the
    // four others by hand leaves W01, already flagged above, as the last one needed.
    for (const char* world : {"W02", "W03", "W04", "W05"})
        GameProgress::SetFeatureOn(std::string(world) + " Branch Finished");
    alreadyUnlocked = true;
    GameProgress::FinishCurrentLevel();
    EXPECT_TRUE(calls.empty()) << "an unlocked achievement stops the check at once";

    alreadyUnlocked = false;
    GameProgress::FinishCurrentLevel();
    // The order matters too: the achievement is unlocked first and the no-damage check follows.
    EXPECT_EQ(calls, (std::vector<std::string>{"unlock MAIN_ACHIEVEMENT_13", "no damage"}));
    EXPECT_TRUE(GameProgress::ShouldSave);
}

// The values fit (finished + unlocked) / (2 * nodes) * 0.9 plus the unlocked share of skins times
// 1 - 0.9. For the first row that is 8 / 24 * 0.9 + 1 / 5 * 0.1 = 0.32. Bits are compared because
// reordering the arithmetic can move the last digits: 0x3DCCCCD0 is 1 - 0.9 in single precision,
// not the nearest float to 0.1. Zero nodes or zero skins add 0 and do not divide by zero.
TEST(GameProgressPercent, SinglePrecisionInTheFormulasOrder) {
    struct Row {
        int nodes, finished, unlocked, skins, skinsUnlocked;
        uint32_t bits;
    };
    for (Row row :
         {Row{12, 3, 5, 5, 1, 0x3EA3D70B}, Row{10, 0, 1, 10, 10, 0x3E147AE3},
          Row{0, 0, 0, 10, 10, 0x3DCCCCD0}, Row{0, 0, 0, 0, 0, 0}, Row{4, 4, 4, 0, 0, 0x3F666666}}) {
        const float percent =
            GameProgress::ComputePercent(row.nodes, row.finished, row.unlocked, row.skins, row.skinsUnlocked);
        EXPECT_EQ(std::bit_cast<uint32_t>(percent), row.bits)
            << row.nodes << " nodes, " << row.skins << " skins";
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(GameProgress::ComputePercent(10, 0, 1, 10, 10)), 0x3E147AE3u)
        << "0.145000026, not the 0.144999996 of a factor 0.1";
}

TEST_F(GameProgressTest, PercentCountsTheStoredMapRecordsAndTheCountingSkinsAndSaveRefreshesIt) {
    InstallSkins({{"Duvev Skin 0", true},
                  {"Duvev Skin 1", true},
                  {"Toast Skin 0", false},
                  {"Toast Skin 2", true},
                  {"Toast Skin 3", true},
                  {"Duvev Skin 9", true}});
    // Slot records for W01 (12 nodes: 3 finished, 5 unlocked) and one outside the five worlds.
    WriteSlot(1, [](save::SaveFile& file) {
        // Twelve nodes, while the W01 setting has six, so the expected value can only come from
        // the stored record. Nodes 0 to 2 are finished and unlocked, 3 and 4 unlocked only.
        LevelMapData record;
        record.worldKey = "W01";
        for (int i = 0; i < 12; ++i) {
            LevelMapNodeData node;
            node.name = "N" + std::to_string(i);
            node.isUnlock = i < 5;
            node.isFinished = i < 3;
            record.nodeDataDict.insert_or_assign(node.name, node);
        }
        file.Save(LevelMapData::Key("W01"), record);
        file.Save(LevelMapData::Key("W09"), record);
    });
    // Of the six skins five count, and Toast Skin 0 does not. Unlocking it therefore adds nothing,
    // and the skin share is 1 of 5, which gives 0.32 in total.
    GameProgress::SetUnlock("Duvev Skin 1");
    GameProgress::SetUnlock("Toast Skin 0");
    EXPECT_EQ(std::bit_cast<uint32_t>(GameProgress::GetProgressPercent()), 0x3EA3D70Bu);
    EXPECT_FALSE(GameProgress::IsAllSkinsUnlocked());

    // The stored percentage is not kept up to date between saves; Save computes it afresh.
    EXPECT_EQ(GameProgress::ProgressData()->progressPercentage, 0.0f);
    GameProgress::Save();
    EXPECT_FALSE(GameProgress::ShouldSave);
    // Drops the cached file, so that the percentage below is read from what Save put on disk.
    VeskSave::RemoveCache(GameProgress::GetDataPath(1));
    auto reopened = GameProgress::GetSaveFile(1);
    EXPECT_EQ(std::bit_cast<uint32_t>(GameProgressData::GetProgressPercentageFromCache(*reopened)),
              0x3EA3D70Bu);
}

TEST_F(GameProgressTest, AnUnreadableWorldRecordIsLeftOutOfTheCompletionAndTheSlotIsStillWritten) {
    At("W01", "L01");
    // Placed in the cached save file, so the completion meets it when Save goes through the
    // worlds.
    GameProgress::Cache()->Save(LevelMapData::Key("W02"), DamagedMapRecord{});
    ExpectError("The completion leaves world W02 out");
    GameProgress::Save();
    // W01 alone is counted: six nodes, L01 unlocked and none finished, so 1 of 12 steps times 0.9,
    // or 0.075. W02 adds neither steps nor nodes.
    EXPECT_FLOAT_EQ(GameProgress::ProgressData()->progressPercentage, 1.0f / 12.0f * 0.9f);
    EXPECT_TRUE(std::filesystem::exists(SlotPath(1)));
}

TEST_F(GameProgressTest, ShowingSlotsTwoAndThreeLeavesTheCurrentSlotsCounters) {
    for (int slot : {2, 3})
        WriteSlot(slot, [slot](save::SaveFile& file) {
            GameProgressData other;
            other.zuriJumpTimes = 100 * slot;
            other.zuriDisassembleTimes = 101;
            other.useHintTimes = 102;
            other.skipLevelTimes = 103;
            other.progressPercentage = 0.25f * static_cast<float>(slot);
            file.Save(GameProgressData::KEY, other);
        });
    // Opens slot 1 before the counters are set. Were it first opened later, its load would
    // overwrite them.
    GameProgress::ProgressData();
    GameStats::ZuriJumpTimes = 7;
    GameStats::DisassembleTimes = 8;
    GameStats::UseHintTimes = 9;
    GameStats::UseSkipTimes = 10;
    for (int slot : {2, 3}) {
        auto file = GameProgress::GetSaveFile(slot);
        // LoadFromCache hands back the other slot's counters in the record alone; the checks after
        // the loop show that GameStats keeps its own. The percentages 0.5 and 0.75 are exact in
        // binary, so they can be compared for equality.
        EXPECT_EQ(GameProgressData::LoadFromCache(*file).zuriJumpTimes, 100 * slot);
        EXPECT_EQ(GameProgressData::GetProgressPercentageFromCache(*file), 0.25f * static_cast<float>(slot));
    }
    EXPECT_EQ(GameStats::ZuriJumpTimes, 7);
    EXPECT_EQ(GameStats::DisassembleTimes, 8);
    EXPECT_EQ(GameStats::UseHintTimes, 9);
    EXPECT_EQ(GameStats::UseSkipTimes, 10);
    GameProgress::Save();
    auto stored = GameProgressData::GetDataFromCache(*GameProgress::GetSaveFile(1));
    ASSERT_TRUE(stored.has_value());
    // Save takes the counters from GameStats into the record, so slot 1 gets 7 and 10 and nothing
    // of slots 2 and 3.
    EXPECT_EQ(stored->zuriJumpTimes, 7);
    EXPECT_EQ(stored->skipLevelTimes, 10);
    EXPECT_EQ(GameProgressData::GetProgressPercentageFromCache(*GameProgress::GetSaveFile(1)), 0.0f);

    // Loading the current slot's own file does bring its counters in.
    GameStats::ZuriJumpTimes = 0;
    progress().LoadSave(1);
    EXPECT_EQ(GameStats::ZuriJumpTimes, 7);
}

TEST_F(GameProgressTest, BackUpDamageAndRestore) {
    At("W01", "L01");
    GameProgress::FinishCurrentLevel();
    GameProgress::Save();
    // The backup must be taken after the first Save, while the file on disk holds L01 as finished,
    // and before play moves on.
    progress().BackUpSave();
    progress().FinishAndPlayNextLevel();
    GameProgress::Save();

    const std::string path = GameProgress::GetDataPath(1);
    savetest::WriteBytes(SlotPath(1), "damaged bytes");
    // With the old file still cached, the damage on disk would go unnoticed.
    VeskSave::RemoveCache(path);
    // Caught by hand and not with EXPECT_THROW, because the message is checked for the slot's
    // path.
    try {
        GameProgress::GetSaveFile(1);
        ADD_FAILURE() << "a damaged slot file opened";
    } catch (const save::SaveReadError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
    EXPECT_THROW(progress().LoadSave(1), save::SaveReadError);
    // A failed load leaves no record at all. Save and FinishCurrentLevel must cope with that null
    // and write nothing, so the damaged bytes stay for the restore.
    EXPECT_EQ(GameProgress::ProgressData(), nullptr);
    GameProgress::Save();
    GameProgress::FinishCurrentLevel();
    EXPECT_EQ(savetest::ReadBytes(SlotPath(1)), "damaged bytes");

    VeskSave::RemoveCache(path);
    ASSERT_TRUE(save::RestoreBackup(path));
    progress().LoadSave(1);
    // NodeOf reads the loaded map, so the world is entered again to bring in its restored record.
    GameProgress::SetCurrentWorld("W01");
    EXPECT_TRUE(NodeOf("L01").isFinished);
    EXPECT_FALSE(NodeOf("L02").isFinished) << "the record as backed up, before the second finish";
}

// Whatever is wrong with the slot's file at start-up: one error naming it and why, the slot marked
// damaged, play on a fresh record, and the file byte for byte as it was, whatever play stores.
TEST_F(GameProgressTest, AnUnreadableSlotAtCreationIsReportedOnceKeptAndPlayGoesOnOnDefaults) {
    auto settings = std::make_shared<GameProgressSettings>();
    settings->unlockables = {Entry("Duvev Skin 0", true)};
    InstallProgressSettings(settings);
    // Gives real encrypted bytes, used cut in half below and whole at the end, where the slot has
    // to load again.
    WriteSlot(1, [](save::SaveFile& file) { file.Save("Kept", 5); });
    const std::string sound = savetest::ReadBytes(SlotPath(1));
    auto raw = save::SaveFile::New(save::SaveSettings::Raw(GameProgress::GetDataPath(1)));
    raw.Save("Kept", 5);
    auto other =
        save::SaveFile::New(save::SaveSettings::Encrypted(GameProgress::GetDataPath(1), "OTHERPASS123"));
    other.Save("Kept", 5);
    // A file cut short and one under another password share one reason. Bytes that are no save
    // file at all, an empty file included, get another, and so does an unencrypted file.
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"damaged", "damaged bytes", "not a save file"},
        {"truncated", sound.substr(0, sound.size() / 2), "wrong password or damaged"},
        {"empty", "", "not a save file"},
        {"another password", other.Serialize(), "wrong password or damaged"},
        {"unencrypted", raw.Serialize(), "raw file opened encrypted"},
    };
    const std::string path = GameProgress::GetDataPath(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Creation is what is tested, so the singleton of the case before has to be gone at once;
        // otherwise instance() would return it without reading the slot again.
        if (GameProgress::HasInstance())
            DestroyImmediate(progress().gameObject());
        VeskSave::RemoveCache(path);
        savetest::WriteBytes(SlotPath(1), c.bytes);
        ExpectError("The progress file \"" + path + "\" cannot be read: " + c.reason);
        ASSERT_NO_THROW(GameProgress::instance());
        EXPECT_TRUE(GameProgress::IsCurrentSlotDamaged());
        EXPECT_EQ(progress().damagedSlot, 1);
        ASSERT_NE(GameProgress::ProgressData(), nullptr);
        EXPECT_TRUE(GameProgress::IsUnlock("Duvev Skin 0"));
        // With no save file behind the record, later changes stay in memory and have nothing to
        // write through.
        EXPECT_EQ(GameProgress::Cache(), nullptr);

        // Goes through the ways play stores progress: a feature, a change of world and level, a
        // finished level, an explicit save and a flush of all cached files.
        GameProgress::SetPassIntro();
        At("W01", "L01");
        GameProgress::FinishCurrentLevel();
        GameProgress::Save();
        VeskSave::SaveAllCache();
        EXPECT_EQ(savetest::ReadBytes(SlotPath(1)), c.bytes);
        // Continue still meets the damaged file, so that the panel can offer the backup.
        EXPECT_THROW(GameProgress::GetSaveFile(1), save::SaveReadError);
    }

    // A load that succeeds clears the mark.
    VeskSave::RemoveCache(path);
    savetest::WriteBytes(SlotPath(1), sound);
    progress().LoadSave(1);
    EXPECT_FALSE(GameProgress::IsCurrentSlotDamaged());
    EXPECT_NE(GameProgress::Cache(), nullptr);
}

TEST_F(GameProgressTest, AnUnknownWorldKeyLeavesEveryStoredRecordAsItWas) {
    At("W01", "L02");
    GameProgress::Save();
    // Taken after a save, so that a record added for the unknown world, or one dropped, would show
    // as a difference in the keys.
    const std::vector<std::string> keysBefore = GameProgress::Cache()->GetKeys();
    ExpectError("No map setting for world \"W09\"");
    GameProgress::SetCurrentWorld("W09");
    GameProgress::Save();
    EXPECT_EQ(GameProgress::Cache()->GetKeys(), keysBefore);
    auto worldOne = LevelMapData::Load("W01");
    ASSERT_TRUE(worldOne.has_value());
    // W01's record keeps its level and all six nodes, so the refused change of world did not
    // overwrite it with an empty map.
    EXPECT_EQ(worldOne->currentLevel, "L02");
    EXPECT_EQ(worldOne->nodeDataDict.size(), 6u);
}

TEST_F(GameProgressTest, ContinueSendsARecordOfAnOlderVersionBackToTheFirstWorld) {
    // The record is written straight to the file without a version stamp, and that is how
    // ContinueGame takes it for an older one.
    WriteSlot(1, [](save::SaveFile& file) {
        GameProgressData stored;
        stored.currentWorld = "W03";
        file.Save(GameProgressData::KEY, stored);
    });
    GameProgress::ContinueGame();
    EXPECT_EQ(loads(), std::vector<std::string>{"Level Map W01|whole"});

    RecordingLoadingManager::Loads().clear();
    // SaveProgress stamps the record with the running build, so the same world is now accepted and
    // its map opened.
    GameProgress::ProgressData()->currentWorld = "W03";
    GameProgress::SaveProgress();
    GameProgress::ContinueGame();
    EXPECT_EQ(loads(), std::vector<std::string>{"Level Map W03|whole"}) << "stamped with this build now";
}

TEST_F(GameProgressTest, NewSlotIsWrittenAtOnceAndTheSettingsRememberIt) {
    // Leaves an unsaved change in slot 1, which has no file yet. Switching slots drops it and does
    // not create a file for it.
    GameProgress::SetPassIntro();
    EXPECT_TRUE(GameProgress::ShouldSave);
    GameProgress::SaveCurrentAndLoadNewSlot(2);
    EXPECT_FALSE(std::filesystem::exists(SlotPath(1)))
        << "a slot never written is not written on the way out";
    EXPECT_TRUE(std::filesystem::exists(SlotPath(2)));
    EXPECT_FALSE(GameProgress::HasFeature("Pass Intro"));

    // Slot 2 has a file by now, so leaving it saves the change, and coming back finds the feature
    // set.
    GameProgress::SetPassIntro();
    GameProgress::SaveCurrentAndLoadNewSlot(1);
    GameProgress::SaveCurrentAndLoadNewSlot(2);
    EXPECT_TRUE(GameProgress::HasFeature("Pass Intro")) << "slot 2 was saved on the way to slot 1";
    EXPECT_EQ(GameSettings::instance()->SaveSlotIndex, 2);
    EXPECT_TRUE(GameProgress::HaveSaveFiles());

    // Clear deletes the file of the current slot, here 2, and leaves a fresh record in its place,
    // so callers still find a non-null one.
    GameProgress::Clear();
    EXPECT_FALSE(std::filesystem::exists(SlotPath(2)));
    EXPECT_NE(GameProgress::ProgressData(), nullptr);
}

TEST_F(GameProgressTest, MapIndexRejectsSettingsWithoutNodesAndKeepsTheFirstOfADuplicateWorld) {
    auto empty = World("W02", "", {});
    auto missing = World("W03", "", {});
    // The two ways of having no nodes: C has an empty list, D no list at all. Both are reported
    // and left out of the index.
    missing->nodeSettings.reset();
    InstallWorlds(
        {{"A", WorldOne()}, {"B", World("W01", "", {Node("Z", true, "")})}, {"C", empty}, {"D", missing}});
    ExpectError("Map setting \"MapSettings/C\" has no nodes");
    ExpectError("Map setting \"MapSettings/D\" has no nodes");
    progress();
    EXPECT_TRUE(HasLog("\"MapSettings/A\" and \"MapSettings/B\" are both world \"W01\"", LogLevel::Warning));
    ASSERT_TRUE(progress().mapSettingPathDict.has_value());
    // Four settings leave one entry. A and B claim the same world, and the path met first stays,
    // with a warning that names both.
    EXPECT_EQ(progress().mapSettingPathDict->size(), 1u);
    EXPECT_EQ(progress().mapSettingPathDict->at("W01"), "MapSettings/A");
}

TEST_F(GameProgressTest, CheatUnlockMapUnlocksEveryNodeAndWrites) {
    // W02 is not the current world, so the unlock has to reach that world's stored record and not
    // just the loaded map.
    progress().CheatUnlockMap("W02");
    EXPECT_TRUE(GameProgress::HasFeature("W02"));
    EXPECT_TRUE(HasLog("Unlock level: A02"));
    auto stored = LevelMapData::Load(*GameProgress::GetSaveFile(1), "W02");
    ASSERT_TRUE(stored.has_value());
    // A02 is W02's second node, which entering the world would not unlock, so this shows that the
    // cheat went past the first node.
    EXPECT_TRUE(stored->GetNodeData("A02")->isUnlock);
    EXPECT_TRUE(std::filesystem::exists(SlotPath(1)));
}

} // namespace
