/*
 * Checks how a level is stored, read back, named, versioned and measured. ToBytes and FromBytes
 * carry a level through the save library's generic document, and the later tests hold LevelData's
 * own WriteFile, ReadFile and ReadTimestamp to the same bytes, values and refusals. SampleLevel
 * supplies a populated level for both paths, while FileWith builds small files by hand for input a
 * writer would not produce. Refusals reach the tests as SaveReadError from FromBytes, but as a
 * null result from ReadFile. The playing and loaded versions are static and shared between levels,
 * so the version test has to reset one of them halfway.
 */
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelLimits.h"
#include "Vesk.LD.Runtime/model/LevelNaming.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "support/EngineTest.h"
#include "version/Version.h"

#include <fmt/format.h>

#include <functional>

#include <limits>
#include <memory>
#include <set>

using engine::Vector2Int;
using engine::Vector3;
using engine::save::SaveFile;
using engine::save::SaveReadError;
using engine::save::SaveSettings;

namespace {

// Writes through the generic save document in memory, the reference that WriteFile is later
// compared with byte for byte. A level the library cannot store leaves the file without its
// record, so the result is then "{}\n" and no exception.
std::string ToBytes(const LevelData& level) {
    SaveFile file = SaveFile::New(SaveSettings::Raw("level.zlv"));
    file.Save("LevelData", level);
    return file.Serialize();
}

LevelData FromBytes(const std::string& bytes) {
    // The name given here turns up in the reader's error text: the oversize test strips exactly
    // "Cannot read save file 'level.zlv': " from it, so changing the name here breaks that test.
    const SaveFile file = SaveFile::FromBytes(bytes, SaveSettings::Raw("level.zlv"));
    return file.Load("LevelData", LevelData());
}

// A file whose level record holds exactly the given members.
std::string FileWith(const std::string& members) {
    // The three closing braces end the value, the typed record and the file. The members go in as
    // they stand, so the caller supplies the commas and can pass broken or repeated members on
    // purpose.
    return R"({"LevelData": {"type": "LevelData", "value": {)" + members + "}}}";
}

// Leaves parentUid and the four containers at their defaults. The containers then start as null
// pointers, which the file stores as null, and a test that needs one attaches it afterwards.
UnitData Record(int32_t uid, UnitType type, GridRect rect) {
    UnitData record;
    record.uid = uid;
    record.type = type;
    record.gridRect = rect;
    return record;
}

// Walls, a room with checkpoints, a hint, a key reference with targets, a wire path and a note with
// UTF-8 text: every container filled, left none or left empty somewhere.
LevelData SampleLevel() {
    LevelData level("Sample");
    // A negative uid checks that the sign survives the file; uids use the whole signed 32-bit
    // range.
    level.uid = -123456789;
    level.timestamp = 1741305600;
    level.versionNumber = VersionNumber(1, 4, 2);
    level.themeKey = "W02";
    // 0.1f has no exact binary form, so the digits written must be enough to read back the very
    // same float, as the tests compare with plain equality.
    level.allUnitsbounds.center = Vector3(1.5f, 0.1f, 0);
    level.allUnitsbounds.extents = Vector3(3, 2, 0);
    level.AddUnit(Record(11, UnitType::Wall, GridRect({0, 0}, {9, 0})));
    UnitData room = Record(12, UnitType::CameraBounds, GridRect({-5, -3}, {20, 12}));
    room.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"preset", 2}, {"extra", -1}});
    level.AddUnit(room);
    UnitData checkpoint = Record(13, UnitType::PlayerCheckPoint, GridRect(3, 1));
    // Refers to the room above by its uid 12, so the two numbers must change together.
    checkpoint.parentUid = 12;
    level.AddUnit(checkpoint);
    UnitData hint = Record(14, UnitType::HintSprite, GridRect(4, 4));
    // An empty map and not a null pointer: the file must tell {} from null, and ExpectSameRecord
    // fails if one comes back as the other.
    hint.intDict = std::make_shared<UnitIntDict>();
    level.AddUnit(hint);
    UnitData key = Record(15, UnitType::KeyReference, GridRect(6, 1));
    // Targets the wall and the checkpoint, with a 0 between them that must keep its place in the
    // list.
    key.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{11, 0, 13});
    level.AddUnit(key);
    UnitData wire = Record(16, UnitType::WireBody, GridRect({1, 1}, {1, 5}));
    wire.vector3s =
        std::make_shared<std::vector<Vector3>>(std::vector<Vector3>{{1, 1, 0}, {1, 5, 0.25f}, {2.5f, 5, -1}});
    wire.refUIDs = std::make_shared<std::vector<int32_t>>();
    level.AddUnit(wire);
    UnitData note = Record(17, UnitType::Note, GridRect(8, 8));
    note.stringDict =
        std::make_shared<UnitStringDict>(UnitStringDict{{"text", "Schöne Grüße, 猫 🍞"}, {"empty", ""}});
    level.AddUnit(note);
    return level;
}

// Compares two records field by field. The ASSERT lines end only this helper, not the calling
// test, so a null mismatch skips the rest of this record while the caller's loop goes on to the
// next one.
void ExpectSameRecord(const UnitData& a, const UnitData& b) {
    EXPECT_EQ(a.uid, b.uid);
    EXPECT_EQ(a.parentUid, b.parentUid);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.gridRect.start, b.gridRect.start);
    EXPECT_EQ(a.gridRect.end, b.gridRect.end);
    // Checks that both are null or both are set before either is dereferenced. With one side null,
    // the comparison below would crash the run instead of reporting the uid of the failing record.
    ASSERT_EQ(a.refUIDs == nullptr, b.refUIDs == nullptr) << a.uid;
    if (a.refUIDs) {
        EXPECT_EQ(*a.refUIDs, *b.refUIDs);
    }
    ASSERT_EQ(a.intDict == nullptr, b.intDict == nullptr) << a.uid;
    if (a.intDict) {
        // Copying the entries into vectors makes the comparison depend on iteration order as well
        // as on content. The order matters because it decides the order of the entries in the
        // written file.
        EXPECT_EQ(std::vector(a.intDict->begin(), a.intDict->end()),
                  std::vector(b.intDict->begin(), b.intDict->end()));
    }
    ASSERT_EQ(a.stringDict == nullptr, b.stringDict == nullptr) << a.uid;
    if (a.stringDict) {
        EXPECT_EQ(std::vector(a.stringDict->begin(), a.stringDict->end()),
                  std::vector(b.stringDict->begin(), b.stringDict->end()));
    }
    ASSERT_EQ(a.vector3s == nullptr, b.vector3s == nullptr) << a.uid;
    if (a.vector3s) {
        EXPECT_EQ(*a.vector3s, *b.vector3s);
    }
}

// Adds nothing of its own: it names the suite for tests that need the engine's test set-up, such
// as those that count or expect log messages. The name, version comparison and geometry tests use
// plain TEST.
class LevelDataTest : public engine::testing::EngineTest {};

// Comparing fields alone could miss a value that reads back equal but is written differently, so
// the level read back is also written again and must give the same bytes.
TEST_F(LevelDataTest, SavedAndReadBackGivesTheSameRecordsAndTheSameBytes) {
    const LevelData level = SampleLevel();
    const std::string bytes = ToBytes(level);
    const LevelData back = FromBytes(bytes);
    EXPECT_EQ(back.uid, level.uid);
    EXPECT_EQ(back.timestamp, level.timestamp);
    EXPECT_EQ(back.name, "Sample");
    EXPECT_EQ(back.versionNumber, level.versionNumber);
    EXPECT_EQ(back.themeKey, level.themeKey);
    EXPECT_EQ(back.allUnitsbounds.center, level.allUnitsbounds.center);
    EXPECT_EQ(back.allUnitsbounds.extents, level.allUnitsbounds.extents);
    ASSERT_EQ(back.unitDataList.size(), level.unitDataList.size());
    for (size_t i = 0; i < level.unitDataList.size(); ++i)
        ExpectSameRecord(back.unitDataList[i], level.unitDataList[i]);
    EXPECT_EQ(ToBytes(back), bytes);
}

TEST_F(LevelDataTest, PropertiesAreWrittenInTheirFixedOrderAndPathNever) {
    LevelData level = SampleLevel();
    // The path is set so that its text would show up if the writer stored it; a level with an
    // empty path could not prove that it is left out.
    level.path = "Main/Sample";
    const std::string text = ToBytes(level);
    EXPECT_EQ(text.find("Main/Sample"), std::string::npos);
    // The first "type" in the text must be the one of the level's own record, before the "type" of
    // a unit.
    EXPECT_EQ(text.find("\"type\": \"LevelData\""), text.find("\"type\""));
    // Walks the text forward, each search starting just past the last hit. That is why "uid" can
    // be listed twice: the first is the level's, and the second is looked for after
    // "unitDataList", so it is a unit's.
    size_t at = 0;
    for (const char* property :
         {"\"uid\"",       "\"timestamp\"", "\"name\"",     "\"versionNumber\"", "\"Major\"",
          "\"Minor\"",     "\"Build\"",     "\"themeKey\"", "\"unitDataList\"",  "\"uid\"",
          "\"parentUid\"", "\"type\"",      "\"gridRect\"", "\"start\"",         "\"x\"",
          "\"y\"",         "\"end\"",       "\"refUIDs\"",  "\"intDict\"",       "\"stringDict\"",
          "\"vector3s\""}) {
        const size_t next = text.find(property, at);
        ASSERT_NE(next, std::string::npos) << property << " after " << at;
        at = next + 1;
    }
    // Searched from the end, since the bounds must follow the last unit's containers and not
    // merely the first unit's.
    const size_t bounds = text.rfind("\"allUnitsbounds\"");
    EXPECT_GT(bounds, text.rfind("\"vector3s\""));
    EXPECT_LT(text.find("\"center\"", bounds), text.find("\"extents\"", bounds));
    // The first unit has no containers: written as none.
    EXPECT_NE(text.find("\"refUIDs\": null"), std::string::npos);
}

TEST_F(LevelDataTest, TheReaderSkipsUnknownPropertiesAndKeepsNewValuesForMissingOnes) {
    // Made before the level is read, so its timestamp is a lower bound: a level whose file has no
    // timestamp takes one from its own creation, which cannot be earlier.
    const LevelData fresh;
    const LevelData level = FromBytes(FileWith(R"(
        "cameraSetting": {"size": 5, "follow": [1, 2]},
        "name": "Cave",
        "unitDataList": [
            {"uid": 5, "legacy": true, "gridRect": {"start": {"x": 2}, "depth": 3}},
            {"type": 256, "refUIDs": null, "intDict": {}, "stringDict": null, "vector3s": [{"x": 1.5}]}
        ]
    )"));
    EXPECT_EQ(level.name, "Cave");
    // The file gives no uid, so the level keeps the non-zero one it drew when it was created.
    EXPECT_NE(level.uid, 0);
    EXPECT_GE(level.timestamp, fresh.timestamp);
    EXPECT_TRUE(level.versionNumber.IsEmpty());
    EXPECT_FALSE(level.themeKey.has_value());
    ASSERT_EQ(level.unitDataList.size(), 2u);
    const UnitData& first = level.unitDataList[0];
    EXPECT_EQ(first.uid, 5);
    EXPECT_EQ(first.type, UnitType::None);
    // A missing coordinate counts as 0 by itself: "start" holds only x = 2 and reads as (2, 0),
    // and the absent "end" reads as (0, 0) and does not copy the start.
    EXPECT_EQ(first.gridRect.start, Vector2Int(2, 0));
    EXPECT_EQ(first.gridRect.end, Vector2Int(0, 0));
    const UnitData& second = level.unitDataList[1];
    EXPECT_EQ(second.type, UnitType::Wall);
    EXPECT_EQ(second.refUIDs, nullptr);
    // The second unit has "intDict": {} and "refUIDs": null. The first must give an empty map and
    // the second a null pointer.
    ASSERT_NE(second.intDict, nullptr);
    EXPECT_TRUE(second.intDict->empty());
    EXPECT_EQ(second.stringDict, nullptr);
    ASSERT_NE(second.vector3s, nullptr);
    EXPECT_EQ(second.vector3s->at(0), Vector3(1.5f, 0, 0));

    // A part left out of the version stays 0, and the unknown "Patch" is skipped: only Minor is
    // given, so the result is 0.3.0.
    const LevelData partial = FromBytes(FileWith(R"("versionNumber": {"Minor": 3, "Patch": 9})"));
    EXPECT_EQ(partial.versionNumber, VersionNumber(0, 3, 0));
    EXPECT_TRUE(partial.unitDataList.empty());
}

// Each case breaks one member, and the error must lead to it: the record, the unit's zero-based
// place in the list, then the property path. In [{}, 4] the first unit is accepted and the 4 is
// reported as "UnitData 1".
TEST_F(LevelDataTest, AMemberOfTheWrongTypeRefusesTheLevelNamingRecordAndProperty) {
    struct Case {
        const char* members;
        const char* message;
    };
    // The messages are matched as parts of the error, so some stop before the "found ..." ending.
    // The numbers sit just past a type's range: 4294967296 is 2 to the power 32, too large for a
    // 32-bit integer, and 1e300 fits a double but not a float.
    const Case cases[] = {
        {R"("uid": "7")", R"(LevelData "uid": expected an integer, found a string)"},
        {R"("timestamp": 4294967296)", R"(LevelData "timestamp": the integer is outside the 32-bit range)"},
        {R"("name": null)", R"(LevelData "name": expected a text, found a null)"},
        {R"("versionNumber": {"Minor": true})", R"(LevelData "versionNumber" "Minor": expected an integer)"},
        {R"("themeKey": 3)", R"(LevelData "themeKey": expected a text)"},
        {R"("unitDataList": {})", R"(LevelData "unitDataList": expected a list, found an object)"},
        {R"("unitDataList": [{}, 4])", R"(UnitData 1: expected a record, found an integer)"},
        {R"("unitDataList": [{"gridRect": {"start": {"x": "1"}}}])",
         R"(UnitData 0 "gridRect" "start" "x": expected an integer)"},
        {R"("unitDataList": [{"refUIDs": [1, "b"]}])", R"(UnitData 0 "refUIDs": expected an integer)"},
        {R"("unitDataList": [{"intDict": {"a": 1.5}}])",
         R"(UnitData 0 "intDict": expected an integer, found a number)"},
        {R"("unitDataList": [{"stringDict": {"a": null}}])", R"(UnitData 0 "stringDict": expected a text)"},
        {R"("unitDataList": [{"vector3s": [{"x": 1e300}]}])",
         R"(UnitData 0 "vector3s" "x": the number is outside)"},
        {R"("allUnitsbounds": {"center": []})", R"(LevelData "allUnitsbounds" "center": expected a record)"},
    };
    for (const Case& c : cases) {
        try {
            FromBytes(FileWith(c.members));
            // Reached only if no exception came, so a member that is wrongly accepted fails the
            // test and does not pass unnoticed.
            ADD_FAILURE() << "accepted " << c.members;
        } catch (const SaveReadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << error.what() << "\n  wanted: " << c.message;
        }
    }
}

TEST_F(LevelDataTest, LevelsBeyondTheLimitsAreRefusedBeforeAnyUnitIsBuilt) {
    // Expects the members to be refused with an error containing the message. Only SaveReadError
    // is caught; another exception type escapes and fails the test.
    const auto refused = [&](const std::string& members, const std::string& message) {
        try {
            FromBytes(FileWith(members));
            ADD_FAILURE() << "accepted a level expected to fail with " << message;
        } catch (const SaveReadError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    };
    // Both corners fit in 32 bits, but the width between them does not: 1000000000 - (-1000000000)
    // + 1 is 2000000001 cells per side, and the area is about 4e18. The corners have to be refused
    // before such sizes are used.
    refused(R"("unitDataList": [{"gridRect": {"start": {"x": -1000000000, "y": -1000000000},
                                              "end": {"x": 1000000000, "y": 1000000000}}}])",
            "lies outside the level limits");
    // One cell past the edge: x = 4096 is refused, while the rectangles further down reach x =
    // 4095 and fail only for their total area.
    refused(R"("unitDataList": [{"gridRect": {"start": {"x": 0, "y": 0}, "end": {"x": 4096, "y": 0}}}])",
            "lies outside the level limits");

    std::string many = R"("unitDataList": [)";
    // Exactly one record more than the limit. The uids run from 1 with no repeats, so the count is
    // the one thing wrong with the file.
    for (int i = 0; i < 20001; ++i)
        many += fmt::format("{}{{\"uid\": {}}}", i ? "," : "", i + 1);
    refused(many + "]", "20001 unit records, more than 20000");

    std::string big = R"("unitDataList": [)";
    // Each rectangle is within the limits, and only the sum is too large. Corners are inclusive,
    // so x 0 to 4095 and four rows make 4096 * 4 = 16384 cells; 244 units cover 3997696 and the
    // 245th brings the total to 4014080, over 4000000.
    for (int i = 0; i < 245; ++i)
        big += fmt::format(
            R"({}{{"uid": {}, "gridRect": {{"start": {{"x": 0, "y": {}}}, "end": {{"x": 4095, "y": {}}}}}}})",
            i ? "," : "", i + 1, i * 4, i * 4 + 3);
    refused(big + "]", "the units cover 4014080 cells, more than 4000000");

    std::string points = R"("unitDataList": [{"vector3s": [)";
    // Each {} is a valid point at the origin, so 4097 of them break nothing but the limit of 4096
    // points in one unit.
    for (int i = 0; i < 4097; ++i)
        points += i ? ",{}" : "{}";
    refused(points + "]}]", "4097 points, more than 4096");
}

// The first record with a uid keeps it and later ones get a new one. With 5, 6, 5, 5 the first two
// stay, and the third and fourth are renumbered with one warning each, hence two warnings.
TEST_F(LevelDataTest, RepeatedUidsGetFreshOnesWithAWarning) {
    const LevelData level =
        FromBytes(FileWith(R"("unitDataList": [{"uid": 5}, {"uid": 6}, {"uid": 5}, {"uid": 5}])"));
    ASSERT_EQ(level.unitDataList.size(), 4u);
    EXPECT_EQ(level.unitDataList[0].uid, 5);
    EXPECT_EQ(level.unitDataList[1].uid, 6);
    std::set<int32_t> uids;
    for (const UnitData& record : level.unitDataList) {
        EXPECT_NE(record.uid, 0);
        uids.insert(record.uid);
    }
    // Four distinct uids mean that the fresh ones clash neither with each other nor with 5 and 6.
    EXPECT_EQ(uids.size(), 4u);
    EXPECT_EQ(CountLogs("the uid 5 is repeated", engine::LogLevel::Warning), 2);
}

TEST_F(LevelDataTest, UidOffsetWrapsAtThe32BitEdgeThroughASavedFile) {
    UnitData record = Record(5, UnitType::Button, GridRect(0, 0));
    record.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{7, 0});
    // Adds 42 to the uid and to each reference: 5 becomes 47 and 7 becomes 49. A parentUid of 0
    // stays 0, while a 0 inside refUIDs is shifted like the rest and becomes 42.
    record.OffsetAllUidData();
    EXPECT_EQ(record.uid, 47);
    EXPECT_EQ(record.parentUid, 0);
    EXPECT_EQ(*record.refUIDs, (std::vector<int32_t>{49, 42}));

    LevelData level("Wrap");
    // The offset wraps modulo 2 to the power 32: 2147483647 + 42 = 2147483689, and less 4294967296
    // that is -2147483607. The parent starts one lower and ends one lower. Going through a file
    // shows that the wrapped values are still valid uids to the reader.
    UnitData edge = Record(std::numeric_limits<int32_t>::max(), UnitType::Wall, GridRect(0, 0));
    edge.parentUid = std::numeric_limits<int32_t>::max() - 1;
    edge.OffsetAllUidData();
    level.AddUnit(edge);
    const LevelData back = FromBytes(ToBytes(level));
    EXPECT_EQ(back.unitDataList.at(0).uid, -2147483607);
    EXPECT_EQ(back.unitDataList.at(0).parentUid, -2147483608);
}

TEST_F(LevelDataTest, PrintListsTheLevelAndItsRecords) {
    LevelData level("Cave");
    level.AddUnit(Record(1, UnitType::PosGate, GridRect({1, 2}, {3, 4})));
    level.Print();
    // The whole list of info messages is compared, so an extra or missing line fails, and so does
    // any change in the odd punctuation of the unit's line.
    EXPECT_EQ(Messages(engine::LogLevel::Info),
              (std::vector<std::string>{"Level: Cave", "PosGate start pos:(1, 2) end pos,(3, 4)"}));
}

// The name is a year letter, a hexadecimal month digit, a two-digit day and four digits of the
// uid: March 7, 2025 gives "D307" and December 31, 2026 gives "EC31".
TEST(LevelNames, DefaultNamesFromTheDateAndTheUid) {
    std::tm date{};
    date.tm_year = 2025 - 1900;
    // std::tm counts months from 0 and years from 1900, so 2 is March.
    date.tm_mon = 2;
    date.tm_mday = 7;
    struct Case {
        int32_t uid;
        const char* name;
    };
    // The four digits start at the third character of the uid's decimal text, and the minus sign
    // counts as a character: 123456789 gives 3456, but -123456789 gives 2345. Shorter uids are
    // padded with zeros, so 7 gives 0007 and -42 gives 0042. The smallest 32-bit value, whose
    // positive counterpart does not fit, gives 1474.
    const Case cases[] = {
        {123456789, "D307 3456"}, {-123456789, "D307 2345"},
        {7, "D307 0007"},         {-42, "D307 0042"},
        {0, "D307 0000"},         {123456, "D307 3456"},
        {-12345, "D307 2345"},    {std::numeric_limits<int32_t>::min(), "D307 1474"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelData::BuildLevelName(c.uid, date), c.name) << c.uid;
    date.tm_year = 2026 - 1900;
    date.tm_mon = 11;
    date.tm_mday = 31;
    EXPECT_EQ(LevelData::BuildLevelName(99999999, date), "EC31 9999");
    const LevelData level;
    EXPECT_EQ(level.name, level.BuildLevelName());
}

TEST(LevelNames, CopyNames) {
    // The first CP with two digits is counted up, and the same text elsewhere changes with it:
    // both CP07 become CP08, but CP01 stays when CP05 was found first. Just two digits are read,
    // so CP100 becomes CP110, the 10 turning into 11 before the last 0. A name without a space
    // before its CP does not count as a copy and gets " CP01" appended.
    const std::pair<const char*, const char*> cases[] = {
        {"Cave", "Cave CP01"},         {"Cave CP01", "Cave CP02"},
        {"Cave CP99", "Cave CP100"},   {"CP05 Cave CP01", "CP06 Cave CP01"},
        {"CaveCP01", "CaveCP01 CP01"}, {"A CP07 B CP07", "A CP08 B CP08"},
        {"Cave CP100", "Cave CP110"},  {"", " CP01"},
    };
    for (const auto& [name, copy] : cases)
        EXPECT_EQ(LevelNaming::GetUniqueName(name), copy) << name;
    EXPECT_TRUE(LevelNaming::IsDuplicateName("x Cave CP01 y"));
    EXPECT_FALSE(LevelNaming::IsDuplicateName(" CP1"));
}

TEST(LevelNames, TagsAndDisplayNames) {
    std::optional<std::vector<std::string>> tags;
    // A tag is a # directly followed by digits, and it keeps its # in the list. When none is
    // found, the call also clears the list left by an earlier call, so "Cave # 3" leaves no value
    // behind.
    EXPECT_TRUE(LevelData::GetTagsFromLevelName("Cave #3 #12", tags));
    EXPECT_EQ(tags, (std::vector<std::string>{"#3", "#12"}));
    EXPECT_FALSE(LevelData::GetTagsFromLevelName("Cave # 3", tags));
    EXPECT_FALSE(tags.has_value());
    EXPECT_EQ(LevelData::GetDisplayLevelName("#1#22"), "<sprite=1><sprite=22>");
    // The digits are copied as typed, not parsed as a number, so #03 keeps its leading zero.
    EXPECT_EQ(LevelData::GetDisplayLevelName("Cave #03 end"), "Cave <sprite=03> end");
    EXPECT_EQ(LevelData::GetDisplayLevelName("Cave"), "Cave");
}

// Names come from files and folders with no bound of their own: a million characters must scan in
// one pass and give the same answers as a short name.
TEST(LevelNames, NamesOfAMillionCharactersScanWithoutRecursion) {
    // A matcher that goes one call deeper for each character would run out of stack at this
    // length, and one that starts again at each position would take far too long.
    const std::string filler(1000000, 'a');
    EXPECT_FALSE(LevelNaming::IsDuplicateName(filler));
    EXPECT_EQ(LevelNaming::GetUniqueName(filler), filler + " CP01");
    EXPECT_TRUE(LevelNaming::IsDuplicateName(filler + " CP41"));
    EXPECT_EQ(LevelNaming::GetUniqueName(filler + " CP41"), filler + " CP42");
    // A million spaces and then "CP" with no digits: many places where a match could begin, and
    // none that completes.
    EXPECT_FALSE(LevelNaming::IsDuplicateName(std::string(1000000, ' ') + "CP"));

    std::optional<std::vector<std::string>> tags;
    EXPECT_FALSE(LevelData::GetTagsFromLevelName(std::string(1000000, '#'), tags));
    EXPECT_EQ(LevelData::GetDisplayLevelName(filler), filler);
    // A single tag of 999999 digits, far beyond any integer type, so the digits have to be handled
    // as text.
    const std::string digits = "#" + std::string(999999, '7');
    ASSERT_TRUE(LevelData::GetTagsFromLevelName(digits, tags));
    EXPECT_EQ(tags, std::vector<std::string>{digits});
    EXPECT_EQ(LevelData::GetDisplayLevelName(digits), "<sprite=" + digits.substr(1) + ">");
}

// Cases where a careless scanner parts from the matcher it replaces.
TEST(LevelNames, CopySuffixEdges) {
    // A copy suffix needs one character other than a newline, then a space, CP and two digits. "
    // CP12" has nothing before the space and "a\n CP12" has a newline there, so both fail, while
    // in "a  CP12" the first space serves as that character. Further digits do no harm, as in
    // CP123.
    const std::pair<const char*, bool> duplicates[] = {
        {"a CP12", true},  {" CP12", false},      {"\n CP12", false}, {"a\n CP12", false},
        {"a CP1", false},  {"a CPx2", false},     {"a CP123", true},  {"\r\na CP00", true},
        {"a  CP12", true}, {"CP12 b CP3", false},
    };
    for (const auto& [name, duplicate] : duplicates)
        EXPECT_EQ(LevelNaming::IsDuplicateName(name), duplicate) << name;
    // The first suffix is counted up, wherever the copy suffix stands.
    EXPECT_EQ(LevelNaming::GetUniqueName("CPx CP3 CP09 a CP45"), "CPx CP3 CP10 a CP45");
    // Only the # with digits after it is replaced; the one before it, the one before x and the one
    // at the end stay as text.
    EXPECT_EQ(LevelData::GetDisplayLevelName("##12#x#"), "#<sprite=12>#x#");
}

TEST_F(LevelDataTest, NamesLongerThanTheLimitAreRefusedNamingTheProperty) {
    const std::string longest(LevelLimits::kMaxNameBytes, 'n');
    // A name of exactly the limit is accepted, so the bound is inclusive. The limit counts bytes
    // and not characters, which differ for text beyond ASCII.
    EXPECT_EQ(FromBytes(FileWith(R"("name": ")" + longest + R"(")")).name, longest);
    try {
        FromBytes(FileWith(R"("name": ")" + std::string(1000000, 'n') + R"(")"));
        ADD_FAILURE() << "accepted a name of a million bytes";
    } catch (const SaveReadError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("LevelData \"name\": the name is 1000000 bytes long, more than 1024"),
                  std::string::npos)
            << error.what();
    }
}

// The first differing part decides: 2.0.0 is above 1.9.9 although its later parts are smaller.
// Parts are signed, so -1.5.5 is below 0.0.0. Equal versions are neither below nor above, which
// keeps IsLowerThan strict.
TEST(LevelVersions, ComparedPartByPart) {
    struct Case {
        VersionNumber x, y;
        bool below, above;
    };
    const Case cases[] = {
        {{1, 2, 3}, {1, 3, 0}, true, false},  {{2, 0, 0}, {1, 9, 9}, false, true},
        {{1, 2, 3}, {1, 2, 3}, false, false}, {{1, 2, 3}, {1, 2, 4}, true, false},
        {{-1, 5, 5}, {0, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.x < c.y, c.below) << c.x.ToString() << " " << c.y.ToString();
        EXPECT_EQ(c.x > c.y, c.above) << c.x.ToString() << " " << c.y.ToString();
        EXPECT_EQ(c.x.IsLowerThan(c.y.Major, c.y.Minor, c.y.Build), c.below);
    }
    EXPECT_EQ(VersionNumber(1, 20, 3).ToString(), "V1_20_3");
    EXPECT_TRUE(VersionNumber().IsEmpty());
    EXPECT_FALSE(VersionNumber(0, 0, 1).IsEmpty());
}

TEST_F(LevelDataTest, PlayingVersionComesOnceFromTheBuildVersionOrIsEmptyWithOneWarning) {
    LevelData level;
    // Starts from a value that must be overwritten: with no build version to be found,
    // UpdateVersion has to store the empty version and not leave 9.9.9 in place.
    level.versionNumber = VersionNumber(9, 9, 9);
    level.UpdateVersion();
    // The second call must use the remembered result, even though it is empty; looking it up again
    // would log a second warning.
    level.UpdateVersion();
    EXPECT_TRUE(level.versionNumber.IsEmpty());
    EXPECT_EQ(CountLogs("no level-format version \"Vesk LD\"", engine::LogLevel::Warning), 1);

    // Forgets the remembered version so that the next UpdateVersion looks it up again. Without
    // this, the empty version found above would stay in force and the version set up below would
    // not be read.
    LevelData::PlayingVersion.reset();
    auto version = std::make_shared<Version>();
    BuildVersionNumber format;
    format.Major = 3;
    format.Minor = 1;
    format.Build = 7;
    version->extraVersions = std::vector<ExtraVersionNumber>{{"Vesk LD", format}};
    Version::instance = version;
    level.UpdateVersion();
    EXPECT_EQ(level.versionNumber, VersionNumber(3, 1, 7));
    // Changes the source after it was read once. The level must still get 3.1.7, which proves that
    // the value is remembered and not looked up on each call.
    format.Major = 4;
    version->extraVersions = std::vector<ExtraVersionNumber>{{"Vesk LD", format}};
    level.UpdateVersion();
    EXPECT_EQ(level.versionNumber, VersionNumber(3, 1, 7));

    // The static comparison asks about the loaded version, not the playing one: 1.2.0 is lower
    // than 1.2.1 but not lower than itself.
    LevelData::LoadedVersion = VersionNumber(1, 2, 0);
    EXPECT_TRUE(LevelData::IsLowerThan(1, 2, 1));
    EXPECT_FALSE(LevelData::IsLowerThan(1, 2, 0));
}

TEST(LevelGeometry, BoundsOfAllUnitsInCells) {
    LevelData level("Bounds");
    // With no units the bounds are zero, not the inverted box that a running minimum and maximum
    // would start from.
    EXPECT_EQ(level.GetAllUnitsBound().extents, Vector3());
    // A unit of type LevelData is left out of the bounds: its rectangle of 100 by 100 changes
    // nothing.
    level.AddUnit(Record(1, UnitType::LevelData, GridRect({-50, -50}, {50, 50})));
    EXPECT_EQ(level.GetAllUnitsBound().center, Vector3());
    EXPECT_EQ(level.GetAllUnitsBound().extents, Vector3());
    // The corners are given right to left, and the result must not depend on that: x runs from 2
    // to 5, so the centre is 3.5 and the extent, which is half the width, is 1.5. Sizes are
    // measured between cell coordinates, so a single row has a height of 0.
    level.AddUnit(Record(2, UnitType::Wall, GridRect({5, 3}, {2, 3})));
    EXPECT_EQ(level.GetAllUnitsBound().center, Vector3(3.5f, 3, 0));
    EXPECT_EQ(level.GetAllUnitsBound().extents, Vector3(1.5f, 0, 0));
    level.AddUnit(Record(3, UnitType::Crate, GridRect(-1, 9)));
    EXPECT_EQ(level.GetAllUnitsBound().min(), Vector3(-1, 3, 0));
    EXPECT_EQ(level.GetAllUnitsBound().max(), Vector3(5, 9, 0));
}

TEST(LevelGeometry, OffsetMovesRectanglesAndOnlySplineBodyPoints) {
    LevelData level("Offset");
    // A tube's points are level positions and must move with its rectangle: (3, 0.5, -1) shifted
    // by (10, -2) becomes (13, -1.5, -1). The z value is not touched.
    UnitData tube = Record(1, UnitType::TubeBody, GridRect({0, 0}, {3, 0}));
    tube.vector3s = std::make_shared<std::vector<Vector3>>(std::vector<Vector3>{{0, 0, 2}, {3, 0.5f, -1}});
    level.AddUnit(tube);
    UnitData wall = Record(2, UnitType::Wall, GridRect(1, 1));
    // A wall may hold points too, but they must stay put although its rectangle moves.
    wall.vector3s = std::make_shared<std::vector<Vector3>>(std::vector<Vector3>{{1, 1, 1}});
    level.AddUnit(wall);
    // A wire without points: its null container must be tolerated while the rectangle still moves
    // from (4, 4) to (14, 2).
    level.AddUnit(Record(3, UnitType::WireBody, GridRect(4, 4)));
    level.OffsetUnits({10, -2});
    EXPECT_EQ(level.unitDataList[0].gridRect.start, Vector2Int(10, -2));
    EXPECT_EQ(level.unitDataList[0].gridRect.end, Vector2Int(13, -2));
    EXPECT_EQ(*level.unitDataList[0].vector3s, (std::vector<Vector3>{{10, -2, 2}, {13, -1.5f, -1}}));
    EXPECT_EQ(level.unitDataList[1].vector3s->at(0), Vector3(1, 1, 1));
    EXPECT_EQ(level.unitDataList[2].gridRect.start, Vector2Int(14, 2));
}

} // namespace

namespace {

// WriteFile must give what the save library gives, down to the byte, including how text is escaped
// and how numbers are printed. The sample covers ordinary values, and the extra unit adds the
// awkward ones.
TEST_F(LevelDataTest, TheFileIsWrittenWithTheBytesOfTheDocumentPath) {
    LevelData level = SampleLevel();
    UnitData odd = Record(18, UnitType::Note, GridRect({-7, -8}, {-7, -8}));
    odd.stringDict = std::make_shared<UnitStringDict>(
        UnitStringDict{{"te\"xt\n", "tab\there \\ \x01 \x7f end"}, {"", "\xE2\x82\xAC"}});
    // Floats whose text is easily got wrong: a negative zero that must keep its sign, a very small
    // and a very large value that call for an exponent, and fractions that are rounded in binary.
    odd.vector3s = std::make_shared<std::vector<Vector3>>(
        std::vector<Vector3>{{-0.0f, 1e-7f, 3.4e38f}, {0.1f, 123456.789f, -2}});
    odd.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"min", std::numeric_limits<int32_t>::min()},
                                                            {"max", std::numeric_limits<int32_t>::max()}});
    level.AddUnit(odd);
    EXPECT_EQ(level.WriteFile(), ToBytes(level));

    // Clearing the theme and the units checks the absent theme and the empty list, which are
    // written differently from filled ones.
    level.themeKey.reset();
    level.unitDataList.clear();
    EXPECT_EQ(level.WriteFile(), ToBytes(level)) << "no theme, no units";

    // What the library refuses to store is refused as before, with its error.
    for (const auto& spoil : std::vector<std::function<void(LevelData&)>>{
             [](LevelData& l) { l.name = "bad \xC3"; },
             [](LevelData& l) {
                 UnitData point = Record(30, UnitType::WireBody, GridRect(0, 0));
                 point.vector3s = std::make_shared<std::vector<Vector3>>(
                     std::vector<Vector3>{{std::numeric_limits<float>::infinity(), 0, 0}});
                 l.AddUnit(point);
             },
             [](LevelData& l) {
                 UnitData key = Record(31, UnitType::Note, GridRect(0, 0));
                 key.stringDict = std::make_shared<UnitStringDict>(UnitStringDict{{"\xFF", "x"}});
                 l.AddUnit(key);
             },
         }) {
        LevelData spoilt = SampleLevel();
        spoil(spoilt);
        // One expectation for each of the two writes below, WriteFile and then ToBytes, since both
        // report the refusal.
        ExpectError("refused to store key 'LevelData'");
        ExpectError("refused to store key 'LevelData'");
        const std::string written = spoilt.WriteFile();
        EXPECT_EQ(written, ToBytes(spoilt));
        // The refused record is left out as a whole, so what remains is an empty file and not a
        // half-written level.
        EXPECT_EQ(written, "{}\n");
    }
}

TEST_F(LevelDataTest, AnOversizeFileIsRefusedWhileReadWithTheRecordCheckMessage) {
    std::string many = R"("unitDataList": [)";
    // Goes 500 past the limit because the message gives the full count: a reader that stopped
    // counting at the first surplus record would report 20001 and not 20500. Each record also has
    // a point, so there is nested content to pass over.
    for (int i = 0; i < LevelLimits::kMaxUnitRecords + 500; ++i)
        many += fmt::format("{}{{\"uid\": {}, \"vector3s\": [{{\"x\": 1}}]}}", i ? "," : "", i + 1);
    const std::string bytes = FileWith(many + "]");
    std::string late;
    try {
        FromBytes(bytes);
    } catch (const SaveReadError& error) {
        late = error.what();
    }
    // Must hold before the text is used as the model for the message of ReadFile below; an empty
    // text would mean that the file was accepted.
    ASSERT_NE(late.find("20500 unit records, more than 20000"), std::string::npos) << late;

    ExpectError("is refused");
    // ReadFile reports by returning null and logging one error, where FromBytes throws.
    EXPECT_EQ(LevelData::ReadFile(bytes, "level.zlv"), nullptr);
    const auto errors = Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // A level file is no save file to the player: the message gives the reason alone.
    const std::string asSaveFile = "Cannot read save file 'level.zlv': ";
    ASSERT_EQ(late.rfind(asSaveFile, 0), 0u) << late;
    EXPECT_EQ(errors[0], "The level file \"level.zlv\" is refused: " + late.substr(asSaveFile.size()));

    // Damage past the limit is still found: the rest is read, not guessed.
    std::string damaged = bytes;
    // Ten characters before the end lies inside the last record's point, between "x" and its
    // colon. The break is therefore hundreds of records past the limit, and the syntax error must
    // win over the message about the count.
    damaged.insert(damaged.size() - 10, "}");
    ExpectError("syntax error");
    EXPECT_EQ(LevelData::ReadFile(damaged, "level.zlv"), nullptr);
}

} // namespace

// A file read straight from its text gives the level the save library's document gives, whatever its
// members' order, spelling or repetition; files only the document reads are read by it.
TEST_F(LevelDataTest, TheDirectReadGivesTheLevelTheDocumentGives) {
    const std::string sample = LevelData(SampleLevel()).WriteFile();
    const std::string members = R"("uid": 7, "name": "Caf\u00e9 \"Ost\"", "timestamp": 12,)";
    // The order matters in one place: the loop below treats the last file as the one with a
    // repeated uid, so new files belong before it.
    const std::vector<std::string> files = {
        sample,
        // Compact, with the value before its type and a NUL byte after the text.
        R"({"LevelData":{"value":{"uid":3,"name":"N","unitDataList":[{"uid":4,"type":1}]},"type":"LevelData"}})" +
            std::string(1, '\0'),
        // Repeated members: the last one counts, at the place of the first.
        FileWith(members + R"( "uid": 8, "themeKey": "W01", "themeKey": null,
            "unitDataList": [{"uid": 1}], "unitDataList": [
                {"uid": 2, "uid": 3, "gridRect": {"start": {"x": 1, "x": 2}, "end": {"y": 4}},
                 "intDict": {"a": 1, "b": 2, "a": 3}, "stringDict": {"t": "x\ny\u0000z", "t": "\ud83c\udf5e"},
                 "refUIDs": [-0, 2147483647, -2147483648], "vector3s": [{"x": 1e-50, "y": -0.0, "z": 3}],
                 "unknown": {"deep": [[[{}]]], "n": 1e300}}
            ])"),
        // Unknown members at every level, empty containers, integers as floats, a version in parts.
        FileWith(members + R"( "versionNumber": {"Build": 9, "Major": 2, "Tag": "x"},
            "allUnitsbounds": {"center": {"x": 1, "q": 0}, "extents": {"z": 2.5}}, "extra": [true, false, null],
            "unitDataList": [{"uid": 21, "type": 12, "refUIDs": [], "intDict": {}, "stringDict": {}, "vector3s": []},
                             {"uid": 22, "refUIDs": null, "intDict": null, "stringDict": null, "vector3s": null}])"),
        // Another member beside the level, and a text with a byte order mark: for the document alone.
        R"({"Other": {"type": "int", "value": 1}, "LevelData": {"type": "LevelData", "value": {"uid": 5, "name": "B"}}})",
        "\xEF\xBB\xBF" + FileWith(members),
        // A repeated uid draws a fresh one, once.
        FileWith(members + R"( "unitDataList": [{"uid": 9}, {"uid": 9}])"),
    };
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        std::optional<LevelData> expected;
        // A refusal leaves expected empty. Both readers refusing a file counts as agreement, and
        // then there are no fields left to compare.
        try {
            expected = FromBytes(files[i]);
        } catch (const SaveReadError&) {
        }
        std::string error;
        const auto level = LevelData::ReadFile(files[i], "direct.zlv", error);
        ASSERT_EQ(level != nullptr, expected.has_value()) << error;
        if (!level)
            continue;
        EXPECT_EQ(level->uid, expected->uid);
        EXPECT_EQ(level->name, expected->name);
        EXPECT_EQ(level->timestamp, expected->timestamp);
        EXPECT_EQ(level->versionNumber, expected->versionNumber);
        EXPECT_EQ(level->themeKey, expected->themeKey);
        EXPECT_EQ(level->allUnitsbounds.center, expected->allUnitsbounds.center);
        EXPECT_EQ(level->allUnitsbounds.extents, expected->allUnitsbounds.extents);
        ASSERT_EQ(level->unitDataList.size(), expected->unitDataList.size());
        for (size_t u = 0; u < level->unitDataList.size(); ++u) {
            // In the last file the second unit's 9 is a repeat, and each read draws its own
            // replacement. The two cannot be expected to match, so the test only checks that the 9
            // is gone.
            if (i + 1 == files.size() && u == 1) {
                EXPECT_NE(level->unitDataList[u].uid, 9);
                continue;
            }
            ExpectSameRecord(level->unitDataList[u], expected->unitDataList[u]);
        }
        // The last file is left out for the same reason: the fresh uid would appear in the written
        // text and make the two differ.
        if (i + 1 != files.size()) {
            EXPECT_EQ(level->WriteFile(), LevelData(*expected).WriteFile());
        }
    }
}

// The library's date order reads only a file's head; wherever that read answers, reading the file
// whole must give the same date, and wherever a whole read refuses the file, the head read must
// step aside (it answers nothing) so that the refusal stands.
TEST_F(LevelDataTest, TheTimestampFromTheHeadIsTheWholeReadsOrNothing) {
    LevelData sample = SampleLevel();
    const std::string written = sample.WriteFile();
    // Swaps the first occurrence of a text in the written sample. A text that is not found fails
    // the test but does not stop it, so the bytes are then returned unchanged; calling replace
    // with npos would throw.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string bytes = written;
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
    };
    const std::string bounds = R"("allUnitsbounds": {"center": {"x": 1, "y": 2, "z": 0}, )"
                               R"("extents": {"x": 3, "y": 4, "z": 0}})";
    // Set only now, after written was taken, so the two texts differ in their date.
    sample.timestamp = -5;
    const std::string negative = sample.WriteFile();
    const std::string encrypted = [&] {
        SaveFile file = SaveFile::New(SaveSettings::Encrypted("level.zlv", "secret"));
        file.Save("LevelData", SampleLevel());
        return file.Serialize();
    }();
    struct Case {
        const char* what;
        std::string bytes;
        bool fromHead;
    };
    // An intact date at the front is not enough. A file cut after it, an extra brace at the end, a
    // missing comma after the name or a second timestamp must all yield no answer. Some files
    // without an answer are still valid, such as one with the timestamp before the uid; they are
    // merely left to the whole read.
    const Case cases[] = {
        {"as written", written, true},
        {"a negative date", negative, true},
        {"on one line", FileWith(R"("uid": 5, "timestamp": 77, "name": "x", )" + bounds), true},
        {"cut short", written.substr(0, written.size() / 2), false},
        {"cut after the head", written.substr(0, written.find("\"name\"")), false},
        {"more after the end", written + "}", false},
        {"no timestamp", FileWith(R"("uid": 5, "name": "x", )" + bounds), false},
        {"the timestamp after the units",
         FileWith(R"("uid": 5, "unitDataList": [], "timestamp": 99, )" + bounds), false},
        {"the timestamp before the uid", FileWith(R"("timestamp": 99, "uid": 5, )" + bounds), false},
        {"a second timestamp later", FileWith(R"("uid": 5, "timestamp": 1, "timestamp": 2, )" + bounds),
         false},
        {"beyond 32 bits", replaced("\"timestamp\": 1741305600", "\"timestamp\": 4294967296"), false},
        {"a fraction", replaced("\"timestamp\": 1741305600", "\"timestamp\": 1741305600.5"), false},
        {"a leading zero", replaced("\"timestamp\": 1741305600", "\"timestamp\": 01741305600"), false},
        {"a damaged head", replaced("\"type\": \"LevelData\"", "\"type\": \"LevelDat\""), false},
        {"damaged between", replaced("\"name\": \"Sample\",", "\"name\": \"Sample\""), false},
        {"nested too deep between",
         replaced("\"name\": \"Sample\"", "\"name\": " + std::string(70, '[') + std::string(70, ']')), false},
        {"a byte order mark", "\xEF\xBB\xBF" + written, false},
        {"encrypted", encrypted, false},
        {"empty", "", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::string error;
        const std::shared_ptr<LevelData> whole = LevelData::ReadFile(test.bytes, "level.zlv", error);
        const std::optional<int32_t> head = LevelData::ReadTimestamp(test.bytes);
        EXPECT_EQ(head.has_value(), test.fromHead);
        // No answer is always allowed here, as the caller can still read the whole file. An answer
        // is not: it must belong to a file that the whole read accepts, and with the same date.
        if (head) {
            ASSERT_NE(whole, nullptr) << error;
            EXPECT_EQ(*head, whole->timestamp);
        }
    }
    // Fixed values as well, since the loop above only shows that the two reads agree with each
    // other.
    EXPECT_EQ(LevelData::ReadTimestamp(written), 1741305600);
    EXPECT_EQ(LevelData::ReadTimestamp(negative), -5);
}
