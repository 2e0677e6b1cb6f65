/*
 * Checks the stored record of a level map: how it is created from a world's setting, updated when
 * that setting changes, and altered by play. Tests install a world, then enter it through
 * GameProgress, which loads or creates the record and settles the current level. Some work on a
 * record directly, to test its operations without a save slot.
 */
#include "ProgressFixture.h"

#include "game/services/VeskSave.h"

#include <stdexcept>

using namespace engine;
using namespace progresstest;

namespace {

class LevelMapDataTest : public ProgressTest {
protected:
    void Install(std::vector<LevelMapNodeSetting> nodes) {
        InstallWorlds({{"W01", World("W01", "", std::move(nodes))}});
    }
    // A new run over the same data folder: the slot file and the singleton are opened again.
    void Reopen() {
        // Saved first, since dropping the cache would lose changes not yet on disk. The world is
        // entered last because the slot must be loaded before its record can be read.
        GameProgress::Save();
        VeskSave::RemoveCache(GameProgress::GetDataPath(1));
        progress().LoadSave(1);
        GameProgress::SetCurrentWorld("W01");
    }
    std::vector<std::string> StoredNames() {
        std::vector<std::string> names;
        for (const auto& [name, node] : GameProgress::LoadedMapData()->nodeDataDict)
            names.push_back(name);
        return names;
    }
};

// A created record has no current level and nothing unlocked; entering the world is what moves to
// the first node and unlocks it.
TEST_F(LevelMapDataTest, FirstVisitIsAllLockedThenTheFirstNodeIsCurrentAndUnlocked) {
    auto setting = World("W01", "", {Node("L01", true, "L02"), Node("L02", true, "", {}, true)});
    auto created = LevelMapData::Create(setting.get());
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->worldKey, "W01");
    EXPECT_FALSE(created->currentLevel.has_value());
    for (const auto& [name, node] : created->nodeDataDict) {
        EXPECT_FALSE(node.isUnlock || node.isPlayed || node.isFinished) << name;
        // Hidden state is 1 for a node with a hidden part and 0 without one; a reveal sets it to
        // 2.
        EXPECT_EQ(node.hiddenState, name == "L02" ? 1 : 0) << name;
    }
    EXPECT_FALSE(LevelMapData::Create(nullptr).has_value());

    InstallWorlds({{"W01", setting}});
    GameProgress::SetCurrentWorld("W01");
    EXPECT_EQ(GameProgress::CurrentLevel(), "L01");
    EXPECT_TRUE(GameProgress::LoadedMapData()->GetNodeData("L01")->isUnlock);
    EXPECT_FALSE(GameProgress::LoadedMapData()->GetNodeData("L02")->isUnlock);
    EXPECT_TRUE(GameProgress::Cache()->KeyExists("Level map data W01"))
        << "the move to the first node is stored";
}

// Plays and finishes L02, then replaces L03 by NEW in the setting and opens the slot again.
TEST_F(LevelMapDataTest, AddedNodesArriveLockedRemovedNodesStayAndStoredFlagsAreKept) {
    Install({Node("L01", true, "L02"), Node("L02", true, "L03"), Node("L03", true, "")});
    GameProgress::SetCurrentWorld("W01");
    GameProgress::PlayLevel("L02");
    // Finishing L02 unlocks L03, the node it leads to at this time.
    GameProgress::FinishCurrentLevel();
    GameProgress::SetCurrentLevelHiddenReveal();
    GameProgress::LoadedMapData()->GetNodeData("L02")->ForceShowNode();

    Install({Node("L01", true, "L02"), Node("L02", true, "NEW"), Node("NEW", true, "")});
    Reopen();
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"L01", "L02", "L03", "NEW"}));
    const LevelMapData& record = *GameProgress::LoadedMapData();
    const LevelMapNodeData* l02 = record.GetNodeData("L02");
    EXPECT_TRUE(l02->isUnlock && l02->isPlayed && l02->isFinished);
    EXPECT_EQ(l02->hiddenState, 2);
    EXPECT_FALSE(l02->ForceShow()) << "never stored";
    EXPECT_TRUE(record.GetNodeData("L03")->isUnlock) << "a removed node keeps its flags";
    const LevelMapNodeData* added = record.GetNodeData("NEW");
    // L02 now leads to NEW and is already finished, yet NEW stays locked: unlocking happens when a
    // level is finished, not when the record is updated.
    EXPECT_FALSE(added->isUnlock || added->isPlayed || added->isFinished);
    EXPECT_EQ(GameProgress::CurrentLevel(), "L02");

    // The removed node still counts once stored: 4 nodes, L01 + L02 + L03 unlocked, L02 finished.
    GameProgress::Save();
    // Each node counts twice, once for unlocked and once for finished, so 3 + 1 out of 8 times 0.9
    // gives 0.45.
    EXPECT_FLOAT_EQ(GameProgress::GetProgressPercent(), 4.0f / 8.0f * 0.9f);
}

TEST_F(LevelMapDataTest, RecordOperationsIgnoreNamesThatAreNoNode) {
    auto record =
        *LevelMapData::Create(World("W01", "", {Node("L01", true, "L02"), Node("L02", true, "")}).get());
    // Gives the record a current level first, so that a wrong move by the calls below would show.
    record.SetToLevel("L01");
    for (const char* name : {"", "Nowhere"}) {
        record.SetToLevel(name);
        record.SetLevelUnlocked(std::string(name));
        record.SetLevelFinished(name, nullptr);
        EXPECT_EQ(record.GetNodeData(name), nullptr);
    }
    record.SetLevelUnlocked(std::nullopt);
    EXPECT_EQ(record.currentLevel, "L01");
    EXPECT_EQ(record.nodeDataDict.size(), 2u);

    // A node that leads nowhere. Finishing it sets its finished flag and no unlock flag.
    LevelMapNodeSetting final = Node("L02", true, "");
    record.SetLevelFinished("L02", &final);
    EXPECT_TRUE(record.GetNodeData("L02")->isFinished);
    EXPECT_FALSE(record.GetNodeData("L02")->isUnlock) << "a final node unlocks nothing, itself included";
    record.SetLevelHiddenReveal("L01", nullptr);
    EXPECT_EQ(record.GetNodeData("L01")->hiddenState, 2) << "also without a hidden part";
}

// A setting without a node list throws, both on creating and on updating, while a null setting
// quietly gives no record.
TEST_F(LevelMapDataTest, ASettingWithoutANodeListIsRefused) {
    auto setting = World("W01", "", {});
    setting->nodeSettings.reset();
    try {
        LevelMapData::Create(setting.get());
        ADD_FAILURE() << "created";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No node settings");
    }
    EXPECT_THROW(LevelMapData::UpdateData(setting.get(), LevelMapData()), std::runtime_error);
    EXPECT_FALSE(LevelMapData::UpdateData(nullptr, LevelMapData()).has_value());
}

// Loading does not correct a stored record: the unknown node and its hidden state of 7 stay. Only
// the current level is checked against the installed nodes.
TEST_F(LevelMapDataTest, StoredValuesOutOfRangeAreKeptAsRead) {
    Install({Node("L01", true, "")});
    {
        auto file = GameProgress::Cache();
        LevelMapData stored;
        stored.worldKey = "W01";
        stored.currentLevel = "Gone";
        LevelMapNodeData odd;
        odd.name = "Gone";
        odd.hiddenState = 7;
        stored.nodeDataDict.insert_or_assign("Gone", odd);
        file->Save(LevelMapData::Key("W01"), stored);
    }
    GameProgress::SetCurrentWorld("W01");
    EXPECT_EQ(GameProgress::LoadedMapData()->GetNodeData("Gone")->hiddenState, 7);
    EXPECT_EQ(GameProgress::CurrentLevel(), "L01") << "a current level that is no node moves to the first";
    EXPECT_FALSE(LevelMapData::Load("").has_value());
}

} // namespace
