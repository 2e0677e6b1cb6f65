/*
 * Checks the reading and writing of the unlockables list, the lookups in a world map, and the JSON
 * readers of both assets. Most tests fill a settings object by hand, run one conversion and
 * compare the whole list, so an extra or missing entry fails too. Where input is bad, the expected
 * error is announced with ExpectError before the call that logs it. The fixture installs no data
 * of its own, and the last test relies on that to reach the shipped assets.
 */
#include "engine/core/Resources.h"
#include "game/services/GameProgressSettings.h"
#include "game/services/LevelMapSetting.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using Entries = std::vector<GameProgressSettingsEntry>;

class ProgressSettingsTest : public engine::testing::EngineTest {};

TEST_F(ProgressSettingsTest, RawTextLinesByFieldCount) {
    struct Row {
        const char* name;
        const char* text;
        Entries expected;
    };
    // Three fields give key and two flags, four add a note. With any other count only the key is
    // kept, so a comma inside a note makes five fields and loses both flags and the note. Blanks
    // around a flag are ignored, including a carriage return, but a note keeps its "\r".
    const std::vector<Row> rows = {
        {"four fields", "Hat,true,False,a hat\n", {{"Hat", true, false, "a hat"}}},
        {"three fields", "Hat, TRUE ,false\n", {{"Hat", true, false, ""}}},
        {"key only", "Hat\n", {{"Hat", false, false, ""}}},
        {"two fields", "Hat,true\n", {{"Hat", false, false, ""}}},
        {"a comma in the note", "Hat,true,true,a, b\n", {{"Hat", false, false, ""}}},
        {"blank lines skipped", "\nA\n\nB,false,true\n", {{"A", false, false, ""}, {"B", false, true, ""}}},
        {"carriage returns",
         "A,True,False,x\r\nB,False,True\r\n",
         {{"A", true, false, "x\r"}, {"B", false, true, ""}}},
        {"no final line break", "A,false,false,n", {{"A", false, false, "n"}}},
    };
    for (const Row& row : rows) {
        GameProgressSettings settings;
        // An entry from before, which must be gone afterwards: reading replaces the list and does
        // not add to it.
        settings.unlockables = {{"old", true, true, ""}};
        settings.rawText = row.text;
        EXPECT_TRUE(settings.ParseRawTextUnlockables()) << row.name;
        EXPECT_EQ(settings.unlockables, row.expected) << row.name;
    }
}

TEST_F(ProgressSettingsTest, ABadFlagEndsTheReadingNamingTheLineAndKeepsEarlierEntries) {
    GameProgressSettings settings;
    settings.rawText = "A,true,true\nB,yes,true\nC,true,true\n";
    ExpectError("line 2 (\"B,yes,true\")");
    EXPECT_FALSE(settings.ParseRawTextUnlockables());
    EXPECT_EQ(settings.unlockables, (Entries{{"A", true, true, ""}}));
}

TEST_F(ProgressSettingsTest, WritingThenReadingGivesTheListBack) {
    GameProgressSettings settings;
    const Entries list = {
        {"Duvev Skin 1", true, false, "cat"}, {"Toast Skin 2", false, true, ""}, {"K", false, false, "n"}};
    settings.unlockables = list;
    settings.ParseToRawUnlockables();
    // Flags are written with a capital letter. An empty note still leaves its comma, so the line
    // has four fields when it is read back.
    EXPECT_EQ(settings.rawText, "Duvev Skin 1,True,False,cat\nToast Skin 2,False,True,\nK,False,False,n\n");
    settings.unlockables.clear();
    EXPECT_TRUE(settings.ParseRawTextUnlockables());
    EXPECT_EQ(settings.unlockables, list);
}

TEST(ProgressSettingsEntry, DefaultUnlockFollowsTheConsoleFlagOnConsolesOnly) {
    // The first flag is for Steam, the second for consoles. Each entry sets just one, so reading
    // the wrong flag gives the opposite answer.
    const GameProgressSettingsEntry steamOnly{"A", true, false, ""};
    const GameProgressSettingsEntry consoleOnly{"B", false, true, ""};
    EXPECT_TRUE(steamOnly.DefaultUnlockOn(false));
    EXPECT_FALSE(steamOnly.DefaultUnlockOn(true));
    EXPECT_FALSE(consoleOnly.DefaultUnlockOn(false));
    EXPECT_TRUE(consoleOnly.DefaultUnlockOn(true));
    EXPECT_TRUE(steamOnly.defaultUnlock()) << "desktop and phone builds read the non-console flag";
    EXPECT_FALSE(consoleOnly.defaultUnlock());
}

TEST(ProgressSettingsTruth, AnyCaseWithBlanks) {
    bool value = false;
    for (const char* text : {"true", "TRUE", " True\r", "\ttRuE  "}) {
        EXPECT_TRUE(GameProgressSettings::TryParseTruth(text, value) && value) << text;
    }
    // The value is still true from the loop above, so the first text here also shows that false is
    // really written to it.
    for (const char* text : {"false", "FALSE", " False\r"}) {
        EXPECT_TRUE(GameProgressSettings::TryParseTruth(text, value) && !value) << text;
    }
    // Blanks are allowed around the word but not within it, and neither numbers nor longer words
    // count as a flag.
    for (const char* text : {"", "1", "yes", "tru e", "truee"}) {
        EXPECT_FALSE(GameProgressSettings::TryParseTruth(text, value)) << text;
    }
}

TEST_F(ProgressSettingsTest, MapSettingNodeLookups) {
    LevelMapSetting setting;
    // The node list is optional and still unset here; a lookup must give null and not touch it.
    EXPECT_EQ(setting.GetNode("L01"), nullptr);
    setting.nodeSettings = std::vector<LevelMapNodeSetting>(3);
    (*setting.nodeSettings)[0].name = "";
    (*setting.nodeSettings)[1].name = "L01";
    (*setting.nodeSettings)[2].name = "L01";
    (*setting.nodeSettings)[2].isMain = true;
    // With two nodes of one name the first is returned, even though the second is the main one.
    EXPECT_EQ(setting.GetNode("L01"), &(*setting.nodeSettings)[1]);
    EXPECT_EQ(setting.GetNode("L09"), nullptr);
    EXPECT_TRUE(setting.ContainsLevel("L01"));
    EXPECT_FALSE(setting.ContainsLevel("L09"));
    EXPECT_FALSE(setting.ContainsLevel("")) << "even with a node named \"\"";
    EXPECT_EQ(LevelMapSetting::Create("new"), nullptr);
    LevelMapNodeSetting node;
    EXPECT_TRUE(node.isFinalNode());
    // A missing next level and an empty one both mean the end of the path.
    node.nextLevelName = "";
    EXPECT_TRUE(node.isFinalNode());
    node.nextLevelName = "L02";
    EXPECT_FALSE(node.isFinalNode());
}

TEST_F(ProgressSettingsTest, AssetReadersNameTheFileOfWhatDoesNotFit) {
    auto setting = LevelMapSetting::Parse(R"({"worldKey":"W02","worldKeyNext":"W03","mapScene":null,
        "nodeSettings":[{"name":"L01","scene":"S","isMain":true,"nextLevelName":null,"unlockNodeNames":["L02"]}]})",
                                          "w.json");
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->worldKeyNext, "W03");
    ASSERT_TRUE(setting->HasNodes());
    EXPECT_EQ(setting->GetNode("L01")->scene, "S");
    EXPECT_TRUE(setting->GetNode("L01")->isFinalNode());
    // A map without nodeSettings is still valid. The list stays unset, which differs from an empty
    // one.
    EXPECT_FALSE(LevelMapSetting::Parse(R"({"worldKey":"W02"})", "n.json")->nodeSettings.has_value());

    // In order: cut-off JSON, a list at the top level, a number for a string, a number for a node,
    // and an object for the node list. Each gives null and one error that names the file, so the
    // expectation is renewed for each text.
    for (const char* text :
         {"{", "[]", R"({"worldKey":5})", R"({"nodeSettings":[1]})", R"({"nodeSettings":{}})"}) {
        ExpectError("\"bad.json\"");
        EXPECT_EQ(LevelMapSetting::Parse(text, "bad.json"), nullptr) << text;
    }
    ExpectError("\"bad.json\"");
    EXPECT_EQ(GameProgressSettings::Parse(R"({"unlockables":[{"key":1}]})", "bad.json"), nullptr);
    // A missing console flag reads as false and a missing note as empty. The raw text "B" is not
    // turned into an entry at this point; the list comes from "unlockables" alone.
    auto progress = GameProgressSettings::Parse(
        R"({"unlockables":[{"key":"A","defaultUnlockOnSteam":true}],"features":[],"rawText":"B"})",
        "ok.json");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->unlockables, (Entries{{"A", true, false, ""}}));
}

TEST_F(ProgressSettingsTest, ShippedAssetsAreFoundByResourcePath) {
    auto settings = GameProgressSettings::Get();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->unlockables.empty());
    const auto paths = Resources::Paths<LevelMapSetting>(LevelMapSetting::kFolder);
    // The count is fixed, so adding or removing a shipped map means changing this number.
    ASSERT_EQ(paths.size(), 5u);
    for (const std::string& path : paths) {
        auto setting = Resources::Load<LevelMapSetting>(path);
        ASSERT_NE(setting, nullptr) << path;
        EXPECT_TRUE(setting->HasNodes()) << path;
    }
}

} // namespace
