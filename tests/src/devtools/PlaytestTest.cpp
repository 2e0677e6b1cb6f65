// The play-test records: what each hook records inside a session opened in-process, the stored
// record's text form and its damaged forms, the analysis of a level play and a session, the summary
// over sessions, and that play without a session leaves the file alone.

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "devtools/playtest/PlaytestAnalyzer.h"
#include "devtools/playtest/PlaytestRecorder.h"
#include "devtools/playtest/PlaytestRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalTime.h"
#include "game/services/VeskSave.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Type = PlaytestEntryType;
using Span = PlaytestLevelAnalyzeData::Span;

// Seconds after 2024-03-05 14:07:09.
PlaytestTime At(int seconds) {
    // The seconds are widened before the multiplication, so large offsets do not overflow an int.
    // At(3600) is 15:07:09 on the same day.
    return {PlaytestTime::FromCivil(2024, 3, 5, 14, 7, 9, 0).milliseconds + int64_t(seconds) * 1000};
}

PlaytestEntryData Entry(Type type, int seconds, int32_t bound, const char* level = "L01") {
    return {type, At(seconds), level, bound};
}

// The session flag and the game mode are static and decide whether the hooks record, so both are
// put back after each test; otherwise a later test would start in the middle of a session.
class PlaytestTest : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        PlaytestRecorder::InSession = false;
        GameLauncher::GameMode = GameMode::Unknown;
        EngineTest::TearDown();
    }
    // Writes a file of sessions through the save library, as the fixtures are made.
    void WriteSessions(const std::vector<PlaytestSessionData>& sessions) {
        auto file = VeskSave::GetCache(PlaytestRecorder::FILE_PATH, false);
        std::vector<std::string> keys;
        for (const PlaytestSessionData& session : sessions) {
            // The keys are gathered in the order given, and the list saved below is what tells a
            // reader which sessions the file holds.
            keys.push_back(session.GetKey());
            file->Save(session.GetKey(), session);
        }
        file->Save(PlaytestRecorder::SESSION_KEY_LIST, keys);
        // Writes the cached file to disk, which is where FileText reads it.
        VeskSave::SaveCache(PlaytestRecorder::FILE_PATH);
    }
    // A file that does not exist gives an empty string, not an error.
    std::string FileText() const {
        std::ifstream in(dataDir() / PlaytestRecorder::FILE_PATH);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST(PlaytestTimeTest, SpansReadAsMinutesAndSecondsWithoutHours) {
    struct Case {
        int64_t ms;
        const char* text;
    };
    // Hours are dropped and not carried into the minutes: 3723000 ms is 1 h 2 min 3 s and reads
    // "2m 3s". Part seconds are cut, so 59999 ms is still 59s. A negative span carries the sign on
    // both parts, and the minutes are left out when they are zero, as in "-30s".
    for (Case c : {Case{0, "0s"}, Case{59999, "59s"}, Case{60000, "1m 0s"}, Case{80000, "1m 20s"},
                   Case{3723000, "2m 3s"}, Case{-90000, "-1m -30s"}, Case{-30000, "-30s"}, Case{999, "0s"}})
        EXPECT_EQ(PlaytestLevelAnalyzeData::GetTimeStr(Span{c.ms}), c.text) << c.ms;
}

TEST(PlaytestTimeTest, LocalTimesRoundTripTheirTextAndRefuseAnythingElse) {
    const PlaytestTime start = PlaytestTime::FromCivil(2024, 3, 5, 14, 7, 9, 0);
    EXPECT_EQ(start.ToText(), "2024-03-05T14:07:09.000");
    // The stamp is the two-digit year, month and day, then the time of day. Session keys are built
    // from it, so it has to stay stable for stored files to be found.
    EXPECT_EQ(start.SessionStamp(), "240305_140709");
    EXPECT_EQ(PlaytestTime::Parse("2024-03-05T14:07:09.123")->milliseconds, start.milliseconds + 123);
    // The form is strict. Refused are a space in place of the T, a day that the month does not
    // have, hour 24, missing or four-digit milliseconds, and a sign in the year, which a lenient
    // number parser would accept.
    for (const char* bad :
         {"", "2024-03-05 14:07:09.000", "2024-02-30T14:07:09.000", "2024-03-05T24:00:00.000",
          "2024-03-05T14:07:09", "2024-03-05T14:07:09.0000", "+024-03-05T14:07:09.000"})
        EXPECT_FALSE(PlaytestTime::Parse(bad)) << bad;
}

TEST_F(PlaytestTest, HooksInASessionRecordRoomsOnceAfterAStartOrARespawn) {
    // The recorder wakes with no session open; one is opened in-process.
    PlaytestRecorder::Get();
    PlaytestRecorder::InSession = true;
    GameLauncher::GameMode = GameMode::PlayLevel;
    auto* first = engine::GameObject::Create("Room 1")->AddComponent<CameraBounds>();
    auto* second = engine::GameObject::Create("Room 2")->AddComponent<CameraBounds>();
    // Writes its Start entry at once. The first room entered after it adds nothing, since the
    // Start already stands for that room; the same holds for the first room after a death.
    PlaytestRecorder::RecordLevelStart();
    PlaytestRecorder::RecordEnterBounds(first);
    PlaytestRecorder::RecordDeath();
    PlaytestRecorder::RecordEnterBounds(first);
    PlaytestRecorder::RecordEnterBounds(second);
    // Entering the same room again is not merged: outside a start or a respawn each call adds an
    // entry, so room 2 appears twice below.
    PlaytestRecorder::RecordEnterBounds(second);
    PlaytestRecorder::RecordEnterBounds(first);
    // A new level: a death before its first room carries the last index.
    PlaytestRecorder::RecordLevelStart();
    PlaytestRecorder::RecordDeath();
    // Another mode records nothing, even in the session.
    GameLauncher::GameMode = GameMode::WorldBase;
    PlaytestRecorder::RecordDeath();
    // Being a play mode is not enough either; of the modes tried here only PlayLevel records.
    GameLauncher::GameMode = GameMode::LdPlayLevel;
    PlaytestRecorder::RecordReset();

    std::vector<std::pair<Type, int32_t>> recorded;
    for (const PlaytestEntryData& entry : PlaytestRecorder::Get()->currentSessionData->entries)
        recorded.emplace_back(entry.type, entry.boundIndex);
    // Nine calls were made in PlayLevel and seven entries remain, because the room entries right
    // after the first start and after the first death are left out.
    const std::vector<std::pair<Type, int32_t>> expected = {
        {Type::Start, 1},      {Type::Death, 1}, {Type::EnterBound, 2}, {Type::EnterBound, 2},
        {Type::EnterBound, 1}, {Type::Start, 1}, {Type::Death, 1}};
    EXPECT_EQ(recorded, expected);
}

TEST_F(PlaytestTest, PlayWithoutASessionNeitherCreatesNorChangesTheFile) {
    GameLauncher::GameMode = GameMode::PlayLevel;
    auto* room = engine::GameObject::Create("Room")->AddComponent<CameraBounds>();
    // The mode is the recording one, so only the closed session keeps these hooks from writing.
    PlaytestRecorder::RecordLevelStart();
    PlaytestRecorder::RecordEnterBounds(room);
    PlaytestRecorder::RecordDeath();
    PlaytestRecorder::RecordFinish();
    EXPECT_FALSE(std::filesystem::exists(dataDir() / PlaytestRecorder::FILE_PATH));
    // Asks Instance() because Get() would wake the recorder and so create the very object whose
    // absence is checked.
    EXPECT_EQ(PlaytestRecorder::Instance(), nullptr) << "no hook made the recorder";
}

TEST_F(PlaytestTest, ALevelPlayIsTimedPerRoomAndCountedWhereItDied) {
    // Room 1 lasts from 0 to 30 seconds and room 2 from 30 to the finish at 80, which gives 30 and
    // 50. The death at 40 is counted for room 2 but does not split its time.
    const PlaytestLevelAnalyzeData data =
        PlaytestAnalyzer::AnalyzeLevel({Entry(Type::Start, 0, 1), Entry(Type::EnterBound, 30, 2),
                                        Entry(Type::Death, 40, 2), Entry(Type::Finish, 80, 2)});
    EXPECT_EQ(data.totalDeathCount, 1);
    EXPECT_EQ(data.boundPlayTimeList, (std::vector<Span>{Span{30000}, Span{50000}}));
    EXPECT_EQ(data.totalPlayTime, Span{80000});
    // The death and reset sections list only rooms with a count, so room 1 has no death line and
    // the reset heading stands alone.
    EXPECT_EQ(data.ToString(), "Level: L01\n\n"
                               "Total Death: 1, Total Reset: 0, Total Play Time: 1m 20s\n"
                               "-- Playtime\n---- Bound 1: 30s\n---- Bound 2: 50s\n"
                               "-- Death\n---- Bound 2: 1\n"
                               "-- Reset");
}

TEST_F(PlaytestTest, DamagedIndicesCountInTheTotalsOnlyAndAllocateNothing) {
    // Two deaths name rooms around two billion and one reset names room 0, below the first room,
    // which is 1. A list sized by the largest index would need gigabytes here.
    const PlaytestLevelAnalyzeData data = PlaytestAnalyzer::AnalyzeLevel(
        {Entry(Type::Start, 0, 1), Entry(Type::Death, 1, 2000000000), Entry(Type::Reset, 2, 0),
         Entry(Type::Death, 3, 2000000001), Entry(Type::Finish, 4, 1)});
    EXPECT_EQ(data.totalDeathCount, 2);
    EXPECT_EQ(data.totalResetCount, 1);
    // Still one element, for room 1, the only valid room in the play.
    EXPECT_EQ(data.boundDeathCountList.size(), 1u);
    // Two entries are out of range, but the warning is given once for the play.
    EXPECT_EQ(CountLogs("names a room above", engine::LogLevel::Warning), 1);
}

TEST_F(PlaytestTest, SessionsSplitAtStartsAndTheSummaryCountsEveryPlay) {
    const PlaytestTime start = At(0);
    // Level W01 L02 is played twice, from 0 to 20 and from 21 to 61 seconds, so its average is (20
    // + 40) / 2 = 30. The last entry starts B without any later entry, and the analysis leaves it
    // out.
    PlaytestSessionData first{start,
                              {Entry(Type::Start, 0, 1, "W01 L02"), Entry(Type::Death, 5, 1, "W01 L02"),
                               Entry(Type::Finish, 20, 1, "W01 L02"), Entry(Type::Start, 21, 1, "W01 L02"),
                               Entry(Type::Finish, 61, 1, "W01 L02"), Entry(Type::Start, 62, 1, "B")},
                              0};
    EXPECT_EQ(PlaytestAnalyzer::AnalyzeSession(first).size(), 2u) << "the lone start at the end stays out";
    PlaytestSessionData second{At(3600),
                               {Entry(Type::Start, 3600, 1, "B"), Entry(Type::Reset, 3601, 1, "B"),
                                Entry(Type::Finish, 3610, 1, "B")},
                               0};
    WriteSessions({first, second});
    // The missing key in the middle is passed over and the sessions on both sides of it still
    // count.
    const std::optional<std::string> summary =
        PlaytestAnalyzer::AnalyzeAllText({first.GetKey(), "Session_missing", second.GetKey()});
    ASSERT_TRUE(summary);
    // Levels are sorted by name across the sessions, so B precedes W01 L02 although it was
    // finished later. B counts one play, since the lone start in the first session adds none. The
    // death and reset parts name only levels that have some.
    EXPECT_EQ(*summary, "Play total times\nB: 1\nW01 L02: 2\n"
                        "Play average duration\nB: 10s\nW01 L02: 30s\n"
                        "Death total times\nW01 L02: 1\n"
                        "Reset total times\nB: 1");

    const std::string before = FileText();
    const std::optional<PlaytestSessionData> read = PlaytestRecorder::GetSessionData(second.GetKey());
    ASSERT_TRUE(read);
    // The second session begins 3600 seconds after the base time, hence 15:07:09 in its key and in
    // its first line.
    EXPECT_EQ(read->PrintText(), "Session_240305_150709\n"
                                 "Level: B, 15:07:09, Start at 1\n"
                                 "Level: B, 15:07:10, Reset at 1\n"
                                 "Level: B, 15:07:19, Finish at 1");
    EXPECT_EQ(FileText(), before) << "reading leaves the file alone";
}

TEST_F(PlaytestTest, DamagedRecordsReadAsEmptyOrDropWhatCannotBeRead) {
    const std::filesystem::path file = dataDir() / PlaytestRecorder::FILE_PATH;
    std::filesystem::create_directories(file.parent_path());
    // Written by hand because the save library would not produce it: the key list has the wrong
    // type, one entry has a kind without a name, and another has a time that does not parse.
    std::ofstream(file)
        << R"({"Session_KeyList": {"type": "int", "value": 3}, )"
           R"("Session_a": {"type": "PlaytestSessionData", "value": {"dateTime": "2024-03-05T14:07:09.000", )"
           R"("entries": [{"type": 7, "dateTime": "2024-03-05T14:07:10.000", "levelName": "L", "boundIndex": 1}, )"
           R"({"type": 1, "dateTime": "yesterday", "levelName": "L", "boundIndex": 1}]}}})";
    const std::string before = [&] {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The one error expected is for the key list. It has to be announced before Get(), since that
    // is where the recorder reads the list. The unreadable entry gives only a warning.
    ExpectError("");
    PlaytestRecorder* recorder = PlaytestRecorder::Get();
    EXPECT_TRUE(recorder->sessionKeyList.empty());
    const std::optional<PlaytestSessionData> session = PlaytestRecorder::GetSessionData("Session_a");
    ASSERT_TRUE(session);
    // Only the entry with the unreadable time is dropped. The one with kind 7 is kept, so data
    // with a kind unknown here is not lost by reading it.
    ASSERT_EQ(session->entries.size(), 1u);
    EXPECT_EQ(session->entries[0].ToString(), "Level: L, 14:07:10, 7 at 1")
        << "an unknown kind by its number";
    EXPECT_EQ(CountLogs("cannot be read; they are left out", engine::LogLevel::Warning), 1);
    std::ifstream in(file);
    // Neither the empty list nor the dropped entry may be written back, or reading a damaged file
    // would destroy what is left of it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

// What a reader of the file gives: the key list and each listed or probed session in full.
std::string Describe(const std::optional<PlaytestRecords>& records) {
    if (!records)
        return "unreadable";
    std::vector<std::string> keys = records->KeyList();
    std::string text = "keys:";
    for (const std::string& key : keys)
        text += " " + key;
    // Session_a is asked for even when the list cannot be read, and Session_missing shows how an
    // absent key reads. A key already listed is not added again, because a second request could
    // log its error twice and upset the counts in the cases.
    for (const char* probe : {"Session_a", "Session_missing"})
        if (std::find(keys.begin(), keys.end(), probe) == keys.end())
            keys.push_back(probe);
    for (const std::string& key : keys) {
        text += "\n" + key + ": ";
        const std::optional<PlaytestSessionData> session = records->Session(key);
        if (!session) {
            text += "none";
            continue;
        }
        // The dropped count is part of the text, so two readers that keep the same entries but
        // disagree on how many were lost still differ.
        text += session->dateTime.ToText() + " dropped " + std::to_string(session->droppedEntries);
        for (const PlaytestEntryData& entry : session->entries)
            text += "\n  " + entry.ToString() + " " + entry.dateTime.ToText();
    }
    return text;
}

// The records read straight from the text and those read through the save library's document agree
// on every file, damaged or not, messages included; only the files in the library's own layout are
// read from the text.
TEST_F(PlaytestTest, RecordsReadFromTheTextAreThoseTheSaveLibraryReads) {
    const std::string entry =
        R"({"type": 1, "dateTime": "2024-03-05T14:07:10.000", "levelName": "L", "boundIndex": 2})";
    auto file = [](const std::string& list, const std::string& sessionA) {
        return R"({"Session_KeyList": {"type": "list", "value": )" + list +
               R"(}, "Session_a": {"type": "PlaytestSessionData", "value": )" + sessionA + "}}";
    };
    auto session = [](const std::string& entries) {
        return R"({"dateTime": "2024-03-05T14:07:09.000", "entries": [)" + entries + "]}";
    };
    const std::string listed = R"(["Session_a"])";
    // Has to run before the table is built, because the first case takes its text from the file on
    // disk. The loop later overwrites that file.
    WriteSessions({PlaytestSessionData{At(0), {Entry(Type::Start, 0, 1), Entry(Type::Death, 5, 2)}, 0},
                   PlaytestSessionData{At(60), {Entry(Type::Start, 60, 1)}, 0}});
    // The flag says whether the direct text reader handled the file; false means the save
    // library's document was used, or that nothing could be read. It is checked apart from the
    // content, since a silent fallback would give equal results.
    struct Case {
        const char* name;
        std::string text;
        bool fromText;
        // Errors of one reading (the file, the list and each session asked for).
        int errors;
    };
    const std::vector<Case> cases = {
        {"the save library's own", FileText(), true, 0},
        {"compact", file(listed, session(entry)), true, 0},
        {"empty", "{}", true, 0},
        {"empty lists", file("[]", session("")), true, 0},
        {"escapes, UTF-8, an unknown kind, members in another order",
         file(listed, session(R"({"boundIndex": -3, "levelName": "W\"1\\ \u00e9t\u00e9", )"
                              R"("dateTime": "2024-03-05T14:07:11.000", "type": 9})")),
         false, 0},
        {"plain escapes and UTF-8",
         file(listed, session(R"({"type": 9, "dateTime": "2024-03-05T14:07:11.000", )"
                              R"("levelName": "W\"1\\ \t )"
                              "\xC3\xA9t\xC3\xA9"
                              R"(", "boundIndex": -0})")),
         true, 0},
        {"an entry whose time does not read",
         file(listed,
              session(entry + R"(, {"type": 3, "dateTime": "x", "levelName": "L", "boundIndex": 1})")),
         true, 0},
        {"a repeated session",
         R"({"Session_KeyList": {"type": "list", "value": ["Session_a"]}, "Session_a": {"type": )"
         R"("PlaytestSessionData", "value": )" +
             session(entry) + R"(}, "Session_a": {"type": "PlaytestSessionData", "value": )" + session("") +
             "}}",
         true, 0},
        {"the list naming itself", file(R"(["Session_KeyList", "Session_a"])", session(entry)), true, 1},
        {"truncated", file(listed, session(entry)).substr(0, 60), false, 1},
        {"text after the value", file(listed, session(entry)) + " x", false, 1},
        {"a nul byte after the value", file(listed, session(entry)) + std::string(1, '\0'), false, 0},
        {"a byte order mark", "\xEF\xBB\xBF" + file(listed, session(entry)), false, 1},
        {"a leading zero",
         file(listed, session(R"({"type": 01, "dateTime": "x", "levelName": "L", )"
                              R"("boundIndex": 1})")),
         false, 1},
        {"a fraction",
         file(listed, session(R"({"type": 1.0, "dateTime": "2024-03-05T14:07:10.000", )"
                              R"("levelName": "L", "boundIndex": 1})")),
         false, 1},
        {"a room past 32 bits",
         file(listed, session(R"({"type": 1, "dateTime": "2024-03-05T14:07:10.000", )"
                              R"("levelName": "L", "boundIndex": 2147483648})")),
         false, 1},
        {"a missing level",
         file(listed, session(R"({"type": 1, "dateTime": "2024-03-05T14:07:10.000", "boundIndex": 1})")),
         false, 1},
        {"an extra member",
         file(listed, session(R"({"type": 1, "dateTime": "2024-03-05T14:07:10.000", )"
                              R"("levelName": "L", "boundIndex": 1, "note": [true, null]})")),
         false, 0},
        {"a session without a time", file(listed, R"({"dateTime": 5, "entries": []})"), false, 1},
        {"a session that is none", file(listed, "null"), false, 0},
        {"the value before the type",
         R"({"Session_a": {"value": )" + session(entry) + R"(, "type": "PlaytestSessionData"}})", false, 0},
        {"a list of another type", R"({"Session_KeyList": {"type": "int", "value": 3}})", false, 1},
        {"a list with a number", file(R"(["Session_a", 4])", session(entry)), false, 1},
        {"a name that is not UTF-8",
         file(listed, session(R"({"type": 1, "dateTime": "2024-03-05T14:07:10.000", "levelName": ")"
                              "\xC3"
                              R"(", )"
                              R"("boundIndex": 1})")),
         false, 1},
    };
    const std::filesystem::path path = dataDir() / PlaytestRecorder::FILE_PATH;
    for (const Case& c : cases) {
        // Binary mode keeps the bytes exact, the nul and the byte order mark included. The stream
        // is a temporary, so it is flushed and closed at the end of this statement, before the
        // readers open the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        // The file is read twice below, once from the text and once through the library, and each
        // reading reports its own errors.
        for (int i = 0; i < 2 * c.errors; ++i)
            ExpectError("");
        // Errors come first and warnings after them, whatever order they were logged in, so the
        // comparison checks the texts and their order within each level.
        auto serious = [this] {
            std::vector<std::string> lines = Messages(engine::LogLevel::Error);
            for (const std::string& line : Messages(engine::LogLevel::Warning))
                lines.push_back(line);
            return lines;
        };
        ClearLogs();
        const std::optional<PlaytestRecords> fromText = PlaytestRecords::Read();
        // Must come before the messages are collected: the list and the sessions are asked for in
        // here, and their errors belong to the reading too.
        const std::string read = Describe(fromText);
        const std::vector<std::string> messages = serious();
        EXPECT_EQ(int(Messages(engine::LogLevel::Error).size()), c.errors) << c.name;
        ClearLogs();
        std::optional<PlaytestRecords> library;
        // If the library cannot read the file, the optional stays empty and is described as
        // "unreadable", the same as a failed direct reading.
        if (auto document = PlaytestRecorder::ReadFile())
            library = PlaytestRecords::FromFile(std::move(document));
        EXPECT_EQ(read, Describe(library)) << c.name;
        // Relies on the line above having described the library's records, which is when the
        // errors for its list and sessions are logged.
        EXPECT_EQ(messages, serious()) << c.name;
        EXPECT_EQ(fromText && fromText->readFromText(), c.fromText) << c.name;
    }
}

} // namespace

namespace {

// The two sessions of the play-test scenario's data folder.
std::vector<PlaytestSessionData> ScenarioSessions() {
    // The first session is an 80 second play through two rooms with one death, the second, a day
    // later, a 25 second play with one reset. A change here also changes the text that the stored
    // file must match.
    return {PlaytestSessionData{At(0),
                                {Entry(Type::Start, 0, 1, "L01"), Entry(Type::EnterBound, 30, 2, "L01"),
                                 Entry(Type::Death, 40, 2, "L01"), Entry(Type::Finish, 80, 2, "L01")},
                                0},
            PlaytestSessionData{At(86400),
                                {Entry(Type::Start, 86400, 1, "L02"), Entry(Type::Reset, 86410, 1, "L02"),
                                 Entry(Type::Finish, 86425, 1, "L02")},
                                0}};
}

TEST_F(PlaytestTest, TheScenariosFileIsWhatTheSaveLibraryWritesForItsSessions) {
    WriteSessions(ScenarioSessions());
    // A file that cannot be opened reads as empty text and fails the comparison. A change to the
    // save library's layout shows up here as well, because the texts are compared whole and not
    // parsed.
    std::ifstream committed(std::filesystem::path(ZURI_SOURCE_DIR) /
                            "tests/fixtures/scenarios/console/playtest/Save V2/Playtest Raw.es3");
    EXPECT_EQ(FileText(), std::string(std::istreambuf_iterator<char>(committed), {}));
}

} // namespace

#include "fuzz/PlaytestRecordsFuzz.h"
#include "support/FuzzCorpus.h"

namespace {

// The fuzz target's corpus: every input runs through the readers, a damaged one ("bad-*") is refused.
TEST_F(PlaytestTest, TheRecordsCorpusReplaysWithoutAFailure) {
    const auto files = engine::testing::ReadFuzzCorpus("playtest_records");
    // Without this, a corpus folder that is empty would let the loop below pass without testing
    // anything.
    ASSERT_FALSE(files.empty());
    for (const auto& [name, bytes, damaged] : files) {
        // Logs from the previous input are dropped, so each file starts with none.
        ClearLogs();
        // Its second session has no readable time: one error for each reader that asks for it (the
        // records read two ways, and the summary).
        if (name == "odd-records.es3") {
            ExpectError("Session_b");
            ExpectError("Session_b");
            ExpectError("Session_b");
        }
        // Its list names itself, a list and no session.
        if (name == "text-layout-edges.es3") {
            ExpectError("Session_KeyList");
            ExpectError("Session_KeyList");
            ExpectError("Session_KeyList");
        }
        // The target returns true for input it accepts, which has to be the opposite of the
        // corpus's damaged mark. The errors named above must be announced before this call, as it
        // runs the readers.
        EXPECT_EQ(zurifuzz::FuzzPlaytestRecords(bytes), !damaged) << name;
    }
}

} // namespace
