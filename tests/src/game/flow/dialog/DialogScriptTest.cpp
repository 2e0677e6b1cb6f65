// The dialog script reader over a table of scripts, the instruction form, the language factors, the
// time tag, short keys, and the reader's fuzz corpus replayed.

#include "game/flow/dialog/DialogScript.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include <string>
#include <vector>

namespace {

using Kind = DialogSingleEntryType;

// Trailing members have defaults, so a table row lists values in this order and stops at the last
// one it cares about. The -1 of delay and emoji means the tag is absent. Speed 3 is the factor the
// table test passes, times a tag value of one.
struct Expected {
    Kind kind;
    std::string character;
    std::string text;
    float delay = -1;
    float speed = 3; // with the English factor
    int32_t emoji = -1;
    engine::Vector2 camera{};
    std::string event{};
};

struct ScriptCase {
    const char* name;
    std::string raw;
    std::vector<Expected> entries;
};

// Rows fill Expected by position, so a row that needs a late member spells out the earlier
// defaults as -1 and 3. Together the rows fix which kind wins when tags meet: cat emoji over droid
// emoji, camera over event, event over text, whatever the order of the tags in the line. A line
// left with neither text nor such a tag becomes a Delay. Speed is multiplied: a tag of 2 gives 2 ×
// 3 = 6, while 0 and -2 count as 1 and give 3.
const std::vector<ScriptCase> kCases = {
    {"plain speaker line", "@Duvev: hi", {{Kind::Text, "Duvev", "hi"}}},
    {"speaker mid-line, text before it ignored",
     "Hello @Duvev: hi\nnot a line",
     {{Kind::Text, "Duvev", "hi"}}},
    {"empty line text takes the next line, speaker included",
     "@Duvev:\n@Toast: Hi",
     {{Kind::Text, "Duvev", "@Toast: Hi"}}},
    {"CRLF loses the CR",
     "@Duvev: a\r\n@Toast: b\r\n",
     {{Kind::Text, "Duvev", "a"}, {Kind::Text, "Toast", "b"}}},
    {"full-width colon", "@Toast\xEF\xBC\x9Ax", {{Kind::Text, "Toast", "x"}}},
    {"half a full-width colon is no colon",
     "@Toast\xEF\xBC"
     "x\n@Duvev: y",
     {{Kind::Text, "Duvev", "y"}}},
    {"speaker names are ASCII word characters", "@Zi_z3ri: yo", {{Kind::Text, "Zi_z3ri", "yo"}}},
    {"a removal joining a new tag leaves it", "@A: <del<delay=1>ay=2>", {{Kind::Text, "A", "<delay=2>", 1}}},
    {"the last value counts", "@A: x<delay=1> y<delay=2.25>", {{Kind::Text, "A", "x y", 2.25f}}},
    {"malformed numbers stay as text",
     "@A: <delay=.5><delay=1.><delay= 1><speed=1,5>",
     {{Kind::Text, "A", "<delay=.5><delay=1.><delay= 1><speed=1,5>"}}},
    {"a negative emoji is no emoji tag", "@A: <kemoji=-1>", {{Kind::Text, "A", "<kemoji=-1>"}}},
    {"speed times the language factor", "@A: go<speed=2>", {{Kind::Text, "A", "go", -1, 6}}},
    {"speed zero and negative count as one",
     "@A: a<speed=0>\n@A: b<speed=-2>",
     {{Kind::Text, "A", "a", -1, 3}, {Kind::Text, "A", "b", -1, 3}}},
    {"cat emoji", "@Duvev: <kemoji=3>", {{Kind::KittyEmoji, "Duvev", "", -1, 3, 3}}},
    {"cat emoji before droid emoji",
     "@Duvev: <swemoji=4><kemoji=2>",
     {{Kind::KittyEmoji, "Duvev", "", -1, 3, 2}}},
    {"droid emoji", "@Zizeri: <swemoji=7>", {{Kind::ZizeriEmoji, "Zizeri", "", -1, 3, 7}}},
    {"camera with a missing axis", "@A: <camera_y=2.5>", {{Kind::CameraLook, "A", "", -1, 3, -1, {0, 2.5f}}}},
    {"camera of exactly -1 counts missing", "@A: <camera_x=-1>", {{Kind::Delay, "A", ""}}},
    {"camera before event",
     "@A: <event=\"Go\"><camera_x=1>",
     {{Kind::CameraLook, "A", "", -1, 3, -1, {1, 0}, "Go"}}},
    {"event hides its text",
     "@A: look <event=\"Door 2\">",
     {{Kind::TriggerEvent, "A", "look ", -1, 3, -1, {}, "Door 2"}}},
    {"event names are letters, digits and blanks",
     "@A: <event=\"a_b\">",
     {{Kind::Text, "A", "<event=\"a_b\">"}}},
    {"a pause", "@Broadcast: <delay=1.5>", {{Kind::Delay, "Broadcast", "", 1.5f}}},
    {"out-of-range values count absent",
     "@A: <kemoji=99999999999><delay=1234567890123456789012345678901234567890>",
     {{Kind::Delay, "A", ""}}},
    {"plain text is one broadcast line per text line, blank lines skipped",
     "first\n\n  \nsecond",
     {{Kind::Text, "Broadcast", "first"}, {Kind::Text, "Broadcast", "second"}}},
    {"CRLF plain text", "a\r\n\r\nb", {{Kind::Text, "Broadcast", "a"}, {Kind::Text, "Broadcast", "b"}}},
    {"plain text keeps its tags working", "wait<delay=2>", {{Kind::Text, "Broadcast", "wait", 2}}},
    {"nothing at all", "", {}},
    {"an at sign alone is a plain line", "@", {{Kind::Text, "Broadcast", "@"}}},
};

class DialogScriptTest : public engine::testing::EngineTest {};

TEST_F(DialogScriptTest, ReadsTheTable) {
    // With no speakers in the table, the rows test the parsing alone; the fields taken from
    // speakers have their own test below.
    const DialogScript::SpeakerTable none;
    for (const ScriptCase& script : kCases) {
        SCOPED_TRACE(script.name);
        const auto entries = DialogScript::BuildData(script.raw, 3, none, "dialogs/T");
        // Must stop the test on a mismatch, because the loop indexes script.entries by the size of
        // entries.
        ASSERT_EQ(entries.size(), script.entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const DialogSingleEntry& got = entries[i];
            const Expected& want = script.entries[i];
            EXPECT_EQ(got.entryType, want.kind) << i;
            EXPECT_EQ(got.character, want.character) << i;
            EXPECT_EQ(got.showText, want.text) << i;
            EXPECT_FLOAT_EQ(got.delay, want.delay) << i;
            EXPECT_FLOAT_EQ(got.speed, want.speed) << i;
            EXPECT_EQ(got.emojiIndex, want.emoji) << i;
            EXPECT_FLOAT_EQ(got.cameraLookOffset.x, want.camera.x) << i;
            EXPECT_FLOAT_EQ(got.cameraLookOffset.y, want.camera.y) << i;
            EXPECT_EQ(got.triggerEvent, want.event) << i;
            // These two have no column in the table because the same values hold for each entry
            // read from a script; the instruction form differs in showSpeaker.
            EXPECT_EQ(got.duration, 0) << i;
            EXPECT_TRUE(got.showSpeaker) << i;
        }
    }
}

// The fourth argument of BuildData names the term, and the warning has to carry it so that the
// faulty text can be found. The number is past 2147483647, the largest a 32-bit index holds, and
// one bad tag gives exactly one warning.
TEST_F(DialogScriptTest, OutOfRangeValuesWarnNamingTheTerm) {
    DialogScript::BuildData("@A: <kemoji=99999999999>", 3, {}, "dialogs/W01_L01_A");
    EXPECT_EQ(CountLogs("dialogs/W01_L01_A", engine::LogLevel::Warning), 1);
}

// Speakers are looked up case-sensitively: "Toast" gets the row's 0.08 s per character and its
// colour, while "toast" misses it.
TEST_F(DialogScriptTest, SpeakerFieldsComeFromTheAssetWithTheExactKey) {
    DialogScript::SpeakerTable speakers;
    speakers["Toast"] = {"Toast", 0.08f, engine::Color(1, 0.5f, 0, 1)};
    const auto entries = DialogScript::BuildData("@Toast: a\n@toast: b\n@Broadcast: c", 3, speakers);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FLOAT_EQ(entries[0].secPerChar, 0.08f);
    EXPECT_FLOAT_EQ(entries[0].color.g, 0.5f);
    // Entry 1 differs in case and entry 2 has no row, so both fall back to 0.05 s per character
    // and opaque white.
    for (size_t i : {1u, 2u}) {
        EXPECT_FLOAT_EQ(entries[i].secPerChar, 0.05f);
        EXPECT_FLOAT_EQ(entries[i].color.r, 1);
        EXPECT_FLOAT_EQ(entries[i].color.g, 1);
        EXPECT_FLOAT_EQ(entries[i].color.b, 1);
        EXPECT_FLOAT_EQ(entries[i].color.a, 1);
    }
}

// Unlike BuildData, the instruction form parses nothing: speaker, tags and line break all stay in
// the shown text, and two lines still make one entry. The speed argument goes through unchanged as
// 1.3.
TEST_F(DialogScriptTest, InstructionIsTheWholeRawText) {
    const std::string raw = "@Duvev: move <delay=2> <kemoji=1>\nwith <action=\"move\">";
    const auto entries = DialogScript::BuildDataByInstructionString(raw, 1.3f);
    ASSERT_EQ(entries.size(), 1u);
    const DialogSingleEntry& entry = entries[0];
    EXPECT_EQ(entry.entryType, Kind::Text);
    EXPECT_EQ(entry.character, "Broadcast");
    EXPECT_EQ(entry.showText, raw);
    EXPECT_FLOAT_EQ(entry.speed, 1.3f);
    // Here delay and emoji index are 0, not the -1 that BuildData uses for an absent tag, so the
    // two forms can't be compared by these fields.
    EXPECT_EQ(entry.delay, 0);
    EXPECT_EQ(entry.time, 1);
    EXPECT_FLOAT_EQ(entry.secPerChar, 0.05f);
    EXPECT_FALSE(entry.showSpeaker);
    EXPECT_EQ(entry.emojiIndex, 0);
    EXPECT_TRUE(entry.triggerEvent.empty());
}

// Keys must match to the letter. "Chinese(Traditional)" without the blank gives 1.0, but with the
// blank it falls to the default of 3.0, as do "japanese" in lower case and the empty key.
TEST_F(DialogScriptTest, LanguageFactors) {
    const std::vector<std::pair<std::string, float>> table = {
        {"Japanese", 1.3f},
        {"Korean", 1.3f},
        {"Chinese (Simplified)", 1.0f},
        {"Chinese(Traditional)", 1.0f},
        {"Chinese (Traditional)", 3.0f},
        {"English", 3.0f},
        {"japanese", 3.0f},
        {"", 3.0f},
    };
    for (const auto& [key, factor] : table)
        EXPECT_FLOAT_EQ(DialogScript::GetLanguageSpeed(key), factor) << key;
    // The flag overrides the language's own factor: Japanese gives 9999 instead of 1.3.
    EXPECT_EQ(DialogScript::GetLanguageSpeed("Japanese", true), 9999);
}

// GetTime reads the raw text without regard to speakers, and the last tag wins: 2, then 5, gives
// 5. A missing or malformed tag gives -1, which keeps it apart from a real 0; ".5" lacks its
// leading digit and so counts as malformed.
TEST_F(DialogScriptTest, TimeTagOfTheWholeText) {
    EXPECT_EQ(DialogScript::GetTime("@A: hint"), -1);
    EXPECT_EQ(DialogScript::GetTime("@A: <time=2>\n@B: <time=5>"), 5);
    EXPECT_EQ(DialogScript::GetTime("<time=0>"), 0);
    EXPECT_EQ(DialogScript::GetTime("<time=.5>"), -1);
}

// Keys of up to three characters get a level name and an underscore in front: the first name when
// the flag is true, the second when it is false. "abcd", with four, comes back unchanged.
TEST_F(DialogScriptTest, ShortKeysBelongToTheRunningLevel) {
    using DialogScript::LevelSpecificKey;
    EXPECT_EQ(LevelSpecificKey("A", true, "W01_L01", "ED_X"), "W01_L01_A");
    EXPECT_EQ(LevelSpecificKey("A", false, "W01_L01", "ED_X"), "ED_X_A");
    EXPECT_EQ(LevelSpecificKey("abc", true, "W01_L01", ""), "W01_L01_abc");
    EXPECT_EQ(LevelSpecificKey("abcd", true, "W01_L01", ""), "abcd");
    // Characters, not bytes: three accented letters are still a short key.
    EXPECT_EQ(LevelSpecificKey("\xC3\xA9\xC3\xA9\xC3\xA9", true, "W01_L01", ""),
              "W01_L01_\xC3\xA9\xC3\xA9\xC3\xA9");
}

// A reader that went one call deeper per character or per tag could run out of stack on these
// inputs: a line of 102400 characters, then 10000 tags in a row.
TEST_F(DialogScriptTest, LongLinesAndTagRunsReadWithoutRecursion) {
    std::string line = "@Duvev: " + std::string(100 * 1024, 'x');
    auto entries = DialogScript::BuildData(line, 3, {});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].showText.size(), 100u * 1024);
    std::string tags = "@A: ";
    for (int i = 0; i < 10000; ++i)
        tags += "<delay=1>";
    // All the tags are removed, so a single visible character remains.
    entries = DialogScript::BuildData(tags + "x", 3, {});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].showText, "x");
}

TEST_F(DialogScriptTest, ReplaysTheFuzzCorpus) {
    const auto files = engine::testing::ReadFuzzCorpus("dialog_script");
    // Without this minimum, an empty or misplaced corpus would skip the loop and the test would
    // pass having read nothing.
    ASSERT_GE(files.size(), 5u);
    for (const auto& file : files) {
        const auto entries = DialogScript::BuildData(file.bytes, 3, {}, file.name);
        for (const auto& entry : entries)
            EXPECT_LE(entry.showText.size(), file.bytes.size() + 11) << file.name;
        // One entry is expected for any bytes at all, since the instruction form takes the text
        // whole.
        EXPECT_EQ(DialogScript::BuildDataByInstructionString(file.bytes, 3).size(), 1u) << file.name;
        // The result is dropped on purpose: no value can be foretold for arbitrary bytes, so the
        // call has only to return.
        DialogScript::GetTime(file.bytes);
    }
}

} // namespace
