// The test table's instructions per gadget kind: the shipped asset reads, a kind listed twice keeps
// its first entry, and one level's block lists each listed kind once in first-met order.

#include "Vesk.LD.Runtime/library/map/LevelTestUnitSettings.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "support/EngineTest.h"

namespace {

// The tests get their settings from the shipped asset or from JSON text handed to Parse, and
// compare the text that AppendLevelTest adds for a LevelData. Record makes a unit with nothing but
// its type set, as the tests vary the type alone.
class LevelTestUnitSettingsTest : public engine::testing::EngineTest {};

UnitData Record(UnitType type) {
    UnitData record;
    record.type = type;
    return record;
}

TEST_F(LevelTestUnitSettingsTest, TheShippedAssetReads) {
    const auto settings = LevelTestUnitSettings::ReadFromDisk();
    ASSERT_TRUE(settings);
    std::string text;
    EXPECT_TRUE(settings->TryGetTestRawString(UnitType::Button, text));
    EXPECT_FALSE(text.empty());
}

TEST_F(LevelTestUnitSettingsTest, ABlockListsEachKindOnceInTheOrderItIsFirstMet) {
    const auto settings = LevelTestUnitSettings::Parse(
        R"({"entries": [{"unitType": "Button", "testRawString": "press"},
                        {"unitType": "Toaster", "testRawString": "toast"},
                        {"unitType": "Button", "testRawString": "second"}]})",
        "test");
    ASSERT_TRUE(settings);
    EXPECT_TRUE(HasLog("list \"Button\" twice", engine::LogLevel::Warning));
    LevelData level("L01");
    // Toaster is met before Button, so toast precedes press although the entries list Button
    // first. Wall has no entry and adds no line; the two CameraBounds records show up as the count
    // under the title.
    for (UnitType type : {UnitType::CameraBounds, UnitType::Toaster, UnitType::Wall, UnitType::Button,
                          UnitType::Button, UnitType::CameraBounds, UnitType::Toaster, UnitType::Button})
        level.AddUnit(Record(type));
    std::string text;
    settings->AppendLevelTest(text, "W2", "L01", level);
    EXPECT_EQ(text, "\nW2 L01\n镜头框数：2\ntoast\npress\n");
    LevelData empty("L02");
    // The text is appended to, not replaced, so the L01 block stays in front. A level without
    // units still gets its title and a zero count.
    settings->AppendLevelTest(text, "W2", "L02", empty);
    EXPECT_EQ(text, "\nW2 L01\n镜头框数：2\ntoast\npress\n\nW2 L02\n镜头框数：0\n");
}

TEST_F(LevelTestUnitSettingsTest, AnUnknownKindOrADamagedFileGivesNoSettings) {
    ExpectError("unknown kind \"Teapot\"");
    EXPECT_FALSE(
        LevelTestUnitSettings::Parse(R"({"entries": [{"unitType": "Teapot", "testRawString": ""}]})", "t"));
    // The entries array is cut off here, so this input fails as JSON, before any kind is looked
    // up.
    ExpectError("are damaged");
    EXPECT_FALSE(LevelTestUnitSettings::Parse(R"({"entries": [)", "t"));
}

} // namespace
