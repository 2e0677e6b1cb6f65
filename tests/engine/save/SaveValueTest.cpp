/*
 * Checks that values come back from a save file exactly as they went in, and pins what happens
 * when they cannot. Values go in through Save, pass through the serialized form and are read again
 * with Load, whose requested type is compared with the stored tag. A tag that cannot be read as
 * that type gives the default and an error, while content that breaks its own tag throws. A small
 * record type with its own converter shows how user types take part, and floats are compared by
 * bit pattern where equality would hide a difference.
 */
#include "SaveTestSupport.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"

#include <bit>
#include <cmath>
#include <limits>

using engine::OrderedMap;
using engine::save::Json;
using engine::save::SaveFile;
using engine::save::SaveReadError;
using engine::save::SaveReadReason;
using engine::save::SaveSettings;
using savetest::ReadBytes;
using savetest::WriteBytes;

namespace {

// A user type for the record tests. The defaulted comparison looks at both fields, which lets
// whole records and lists of records be compared.
struct Checkpoint {
    std::string name;
    int coins = 0;
    friend bool operator==(const Checkpoint&, const Checkpoint&) = default;
};

} // namespace

// The specialization has to be visible before the first Save or Load of a Checkpoint, and it
// cannot sit inside the unnamed namespace, which is why that namespace closes above and opens
// again below.
template <>
struct engine::save::SaveRecord<Checkpoint> {
    // Written as the member's "type" and matched on loading, so changing it would make records in
    // existing files unreadable as Checkpoint.
    static constexpr std::string_view tag = "Checkpoint";
    static Json ToJson(const Checkpoint& value) { return Json{{"name", value.name}, {"coins", value.coins}}; }
    // at() throws when a field is missing and get() throws when it has the wrong type, so a
    // half-filled Checkpoint is never returned. Load turns such a failure into a SaveReadError.
    static Checkpoint FromJson(const Json& json) {
        return {json.at("name").get<std::string>(), json.at("coins").get<int>()};
    }
};

namespace {

// Plain comparison treats -0.0f and 0.0f as equal; their patterns, 0x80000000 and 0, differ.
uint32_t Bits(float value) {
    return std::bit_cast<uint32_t>(value);
}

class SaveValueTest : public engine::testing::EngineTest {
protected:
    // Syncs a copy, because the argument is const, and then opens the same path again. The result
    // comes from the bytes on disk, not from values still held in memory.
    SaveFile Reopen(const SaveFile& file) {
        SaveFile copy = file;
        copy.Sync();
        return SaveFile(file.settings());
    }
};

// Runs the same values through a raw and an encrypted file. Each default passed to Load differs
// from what was saved, so a load that fell back to its default would fail the check.
TEST_F(SaveValueTest, EveryTypeRoundTripsExactly) {
    for (auto settings : {SaveSettings::Raw("Save V2/All Raw.es3"),
                          SaveSettings::Encrypted("Save V2/All.es3", savetest::kPassword)}) {
        SCOPED_TRACE(settings.path);
        // Nothing exists at this path yet; opening a missing file gives an empty one.
        SaveFile file(settings);
        // The smallest positive float and the largest one mark the two ends of what the number
        // text has to preserve.
        const float subnormal = std::numeric_limits<float>::denorm_min();
        const float largest = std::numeric_limits<float>::max();
        file.Save("bool", true);
        file.Save("int min", std::numeric_limits<int32_t>::min());
        file.Save("int max", std::numeric_limits<int32_t>::max());
        file.Save("long min", std::numeric_limits<int64_t>::min());
        file.Save("long max", std::numeric_limits<int64_t>::max());
        file.Save("float tenth", 0.1f);
        file.Save("float minus zero", -0.0f);
        file.Save("float subnormal", subnormal);
        file.Save("float largest", largest);
        file.Save("double", 0.1);
        // Holds three-byte and four-byte UTF-8 sequences next to ASCII.
        file.Save("text",
                  std::string(
                      "Zuri \xE2\x80\x94 \xE3\x83\x88\xE3\x83\xBC\xE3\x82\xB9\xE3\x83\x88 \xF0\x9F\x90\x88"));
        file.Save("empty text", std::string());
        // An empty optional is stored as null under the string tag and has to stay distinct from
        // the empty string above. The list, dict and record below repeat the same pair or its null
        // half.
        file.Save("no text", std::optional<std::string>());
        file.Save("cell", engine::Vector2Int{-3, 2147483647});
        file.Save("point", engine::Vector3{0.1f, -0.0f, largest});
        engine::Bounds bounds;
        bounds.center = {1.5f, -2.25f, 0.1f};
        bounds.extents = {subnormal, 4, 8};
        file.Save("bounds", bounds);
        file.Save("list", std::vector<int>{3, 1, 2});
        file.Save("empty list", std::vector<int>{});
        file.Save("no list", std::optional<std::vector<int>>());
        file.Save("nested", std::vector<std::vector<std::string>>{{"a"}, {}, {"b", "c"}});
        // Erasing "apple" and adding it again moves it to the end, so the order to preserve is
        // zebra, mango, apple, which is neither sorted nor the order of first insertion.
        OrderedMap<std::string, double> dict;
        dict["zebra"] = 1;
        dict["apple"] = 2;
        dict["mango"] = 3;
        dict.erase("apple");
        dict["apple"] = 4;
        file.Save("dict", dict);
        file.Save("empty dict", OrderedMap<std::string, int>{});
        file.Save("no dict", std::optional<OrderedMap<std::string, int>>());
        file.Save("record", Checkpoint{"W01-3", 12});
        file.Save("no record", std::optional<Checkpoint>());
        file.Save("records", std::vector<Checkpoint>{{"a", 1}, {"b", 2}});

        const SaveFile back = Reopen(file);
        EXPECT_EQ(back.GetKeys(), file.GetKeys());
        EXPECT_TRUE(back.Load("bool", false));
        EXPECT_EQ(back.Load("int min", 0), std::numeric_limits<int32_t>::min());
        EXPECT_EQ(back.Load("int max", 0), std::numeric_limits<int32_t>::max());
        EXPECT_EQ(back.Load<int64_t>("long min", 0), std::numeric_limits<int64_t>::min());
        EXPECT_EQ(back.Load<int64_t>("long max", 0), std::numeric_limits<int64_t>::max());
        EXPECT_EQ(Bits(back.Load("float tenth", 0.0f)), Bits(0.1f));
        EXPECT_EQ(Bits(back.Load("float minus zero", 1.0f)), Bits(-0.0f));
        EXPECT_EQ(Bits(back.Load("float subnormal", 0.0f)), Bits(subnormal));
        EXPECT_EQ(Bits(back.Load("float largest", 0.0f)), Bits(largest));
        EXPECT_EQ(back.Load("double", 0.0), 0.1);
        // The two loads use different defaults, so they cannot agree merely because both fell
        // back.
        EXPECT_EQ(back.Load("text", ""), file.Load("text", "x"));
        EXPECT_EQ(back.Load<std::optional<std::string>>("empty text", std::nullopt), std::string());
        // Read as an optional, a stored null comes back as nullopt and the default is ignored.
        // Read as a plain string, as in the next check, it gives the default.
        EXPECT_EQ(back.Load<std::optional<std::string>>("no text", "default"), std::nullopt);
        EXPECT_EQ(back.Load("no text", "default"), "default");
        EXPECT_EQ(back.Load("cell", engine::Vector2Int{}), (engine::Vector2Int{-3, 2147483647}));
        // The components are compared as bits because y is minus zero, which would equal a lost
        // sign.
        const auto point = back.Load("point", engine::Vector3{});
        EXPECT_EQ(Bits(point.x), Bits(0.1f));
        EXPECT_EQ(Bits(point.y), Bits(-0.0f));
        EXPECT_EQ(Bits(point.z), Bits(largest));
        const auto readBounds = back.Load("bounds", engine::Bounds{});
        EXPECT_TRUE(engine::Vector3::ExactlyEquals(readBounds.center, bounds.center));
        EXPECT_TRUE(engine::Vector3::ExactlyEquals(readBounds.extents, bounds.extents));
        EXPECT_EQ(back.Load("list", std::vector<int>{9}), (std::vector<int>{3, 1, 2}));
        EXPECT_EQ(back.Load<std::optional<std::vector<int>>>("empty list", std::nullopt), std::vector<int>{});
        EXPECT_EQ(back.Load<std::optional<std::vector<int>>>("no list", std::vector<int>{9}), std::nullopt);
        EXPECT_EQ(back.Load("nested", std::vector<std::vector<std::string>>{}),
                  (std::vector<std::vector<std::string>>{{"a"}, {}, {"b", "c"}}));
        const auto readDict = back.Load("dict", OrderedMap<std::string, double>{});
        EXPECT_EQ(readDict, dict);
        // The order is collected by iterating, so it is checked separately from the equality
        // above.
        std::vector<std::string> order;
        for (const auto& [key, value] : readDict)
            order.push_back(key);
        EXPECT_EQ(order, (std::vector<std::string>{"zebra", "mango", "apple"}));
        using OptionalDict = std::optional<OrderedMap<std::string, int>>;
        EXPECT_EQ(back.Load<OptionalDict>("empty dict", std::nullopt), (OrderedMap<std::string, int>{}));
        EXPECT_EQ(back.Load<OptionalDict>("no dict", OrderedMap<std::string, int>{}), std::nullopt);
        EXPECT_EQ(back.Load("record", Checkpoint{}), (Checkpoint{"W01-3", 12}));
        EXPECT_EQ(back.Load<std::optional<Checkpoint>>("no record", Checkpoint{}), std::nullopt);
        EXPECT_EQ(back.Load("records", std::vector<Checkpoint>{}),
                  (std::vector<Checkpoint>{{"a", 1}, {"b", 2}}));
    }
}

// Fixes the raw format byte for byte, so any change in indentation, key order or number text shows
// up here.
TEST_F(SaveValueTest, RawBytesArePinnedAndDependOnlyOnContent) {
    SaveFile file = SaveFile::New(SaveSettings::Raw("pinned.json"));
    file.Save("b", true);
    file.Save("f", 0.1f);
    file.Save("l", std::vector<engine::Vector2Int>{{1, -2}});
    file.Save("s", std::optional<std::string>());
    file.Save("e", std::vector<int>{});
    // Only the member carries a tag; the vector inside the list is stored as bare x and y. The
    // float is written as 0.1, not with the longer digits it has as a double, and a null string
    // keeps its string tag.
    const std::string expected = "{\n"
                                 "  \"b\": {\n"
                                 "    \"type\": \"bool\",\n"
                                 "    \"value\": true\n"
                                 "  },\n"
                                 "  \"f\": {\n"
                                 "    \"type\": \"float\",\n"
                                 "    \"value\": 0.1\n"
                                 "  },\n"
                                 "  \"l\": {\n"
                                 "    \"type\": \"list\",\n"
                                 "    \"value\": [\n"
                                 "      {\n"
                                 "        \"x\": 1,\n"
                                 "        \"y\": -2\n"
                                 "      }\n"
                                 "    ]\n"
                                 "  },\n"
                                 "  \"s\": {\n"
                                 "    \"type\": \"string\",\n"
                                 "    \"value\": null\n"
                                 "  },\n"
                                 "  \"e\": {\n"
                                 "    \"type\": \"list\",\n"
                                 "    \"value\": []\n"
                                 "  }\n"
                                 "}\n";
    EXPECT_EQ(file.Serialize(), expected);
    // The member-by-member writer agrees with a whole-document dump.
    EXPECT_EQ(Json::parse(expected).dump(2) + "\n", expected);

    // Same content reached another way (different values first, re-saved) gives the same bytes.
    SaveFile other = SaveFile::New(SaveSettings::Raw("other.json"));
    // Every key first gets another value, and "f" even another type, since 7 is an int. Saving
    // again replaces tag and value together but leaves the key in its place, so no trace of the
    // first round may remain.
    other.Save("b", false);
    other.Save("f", 7);
    other.Save("l", std::vector<engine::Vector2Int>{});
    other.Save("s", std::string("x"));
    other.Save("e", std::vector<int>{1});
    other.Save("b", true);
    other.Save("f", 0.1f);
    other.Save("l", std::vector<engine::Vector2Int>{{1, -2}});
    other.Save("s", std::optional<std::string>());
    other.Save("e", std::vector<int>{});
    EXPECT_EQ(other.Serialize(), expected);
    other.Sync();
    // Ties the file on disk to Serialize: a raw sync writes exactly those bytes.
    EXPECT_EQ(ReadBytes(dataDir() / "other.json"), expected);
}

// Overwriting "c" leaves it first, while deleting "a" gives up its place, so saving it again puts
// it after "b". The order also has to survive a write and a reopen.
TEST_F(SaveValueTest, KeysKeepTheirFirstWritePlace) {
    SaveFile file = SaveFile::New(SaveSettings::Raw("order.json"));
    file.Save("c", 1);
    file.Save("a", 2);
    file.Save("b", 3);
    file.Save("c", 4);
    EXPECT_EQ(file.GetKeys(), (std::vector<std::string>{"c", "a", "b"}));
    file.DeleteKey("a");
    file.Save("a", 5);
    EXPECT_EQ(file.GetKeys(), (std::vector<std::string>{"c", "b", "a"}));
    file.Sync();
    EXPECT_EQ(SaveFile(file.settings()).GetKeys(), (std::vector<std::string>{"c", "b", "a"}));
    file.Clear();
    EXPECT_TRUE(file.empty());
    EXPECT_FALSE(file.KeyExists("c"));
}

// A stored number may be read as another numeric type only if the value is unchanged. Otherwise
// the load logs an error and returns the default instead of a rounded number.
TEST_F(SaveValueTest, NumbersWidenOnlyWhenExact) {
    SaveFile file = SaveFile::New(SaveSettings::Raw("numbers.json"));
    file.Save("int", 7);
    // This is 2^24 + 1. A float has 24 significant bits and would round it to 16777216.
    file.Save("big int", 16777217);
    file.Save("long", int64_t(1) << 40);
    file.Save("long max", std::numeric_limits<int64_t>::max());
    file.Save("float", 0.5f);
    file.Save("tenth float", 0.1f);
    file.Save("tenth double", 0.1);
    file.Save("whole double", 3.0);
    // Passing through the serialized text makes the loads below work on parsed content, without
    // touching the disk.
    file = SaveFile::FromBytes(file.Serialize(), file.settings());

    EXPECT_EQ(file.Load("int", 0.0f), 7.0f);
    EXPECT_EQ(file.Load("int", 0.0), 7.0);
    EXPECT_EQ(file.Load<int64_t>("int", 0), 7);
    // 2^40 is a power of two, so a double holds it exactly.
    EXPECT_EQ(file.Load("long", 0.0), 1099511627776.0);
    EXPECT_EQ(file.Load("float", 0.0), 0.5);
    // The file says 0.1, but the float tag means the value nearest to it as a float, about
    // 0.100000001490116. Widening has to start from that float, not from the text read as a
    // double.
    EXPECT_EQ(file.Load("tenth float", 0.0), double(0.1f));
    // Going from double to int is allowed here because 3.0 has no fraction and is in range.
    EXPECT_EQ(file.Load("whole double", 0), 3);
    ExpectError("holds long, which does not read as int");
    EXPECT_EQ(file.Load("long", -1), -1) << "2^40 does not fit an int";

    struct Inexact {
        const char* key;
        const char* text;
    };
    // Each of these would lose digits as a float: 2^24 + 1, 2^63 - 1, and the double nearest to
    // 0.1.
    for (const Inexact& c : {Inexact{"big int", "holds int, which does not read as float"},
                             Inexact{"long max", "holds long, which does not read as float"},
                             Inexact{"tenth double", "holds double, which does not read as float"}}) {
        ExpectError(c.text);
        EXPECT_EQ(file.Load(c.key, -1.0f), -1.0f) << c.key;
    }
    ExpectError("holds long, which does not read as double");
    // A double has 53 significant bits, too few for 2^63 - 1, so the widest long fails here as
    // well.
    EXPECT_EQ(file.Load("long max", -1.0), -1.0);
}

// A mismatch is reported for the key and leaves the file usable. The first expected text is given
// in full to pin the message: file, key, stored tag and requested type.
TEST_F(SaveValueTest, AWrongTagGivesTheDefaultAndOneError) {
    SaveFile file = SaveFile::New(SaveSettings::Raw("tags.json"));
    file.Save("name", "Zuri");
    file.Save("flag", true);
    file.Save("cell", engine::Vector2Int{1, 2});
    ClearLogs();
    ExpectError("Save file 'tags.json': key 'name' holds string, which does not read as int");
    EXPECT_EQ(file.Load("name", 42), 42);
    ExpectError("key 'flag' holds bool, which does not read as int");
    EXPECT_EQ(file.Load("flag", 5), 5);
    // Tags of similar shape do not convert: a Vector2Int is not extended with a zero z.
    ExpectError("key 'cell' holds Vector2Int, which does not read as Vector3");
    EXPECT_EQ(file.Load("cell", engine::Vector3{1, 1, 1}), (engine::Vector3{1, 1, 1}));
    ExpectError("key 'name' holds string, which does not read as Checkpoint");
    EXPECT_EQ(file.Load("name", Checkpoint{"d", 1}), (Checkpoint{"d", 1}));
    // Four mismatched loads give four errors, one each.
    EXPECT_EQ(CountLogs("does not read as", engine::LogLevel::Error), 4);
    // A missing key is a normal case: it gives the default and logs nothing at any level.
    EXPECT_EQ(file.Load("missing", 3), 3);
    EXPECT_EQ(CountLogs("missing"), 0);
}

// Save returns false and logs an error for a value the file could not hold, and the file object
// stays as it was.
TEST_F(SaveValueTest, BadValuesAreRefusedAtTheCall) {
    SaveFile file = SaveFile::New(SaveSettings::Raw("refused.json"));
    file.Save("kept", 1.5f);
    struct Case {
        const char* what;
        // Each case receives the same file, so a refused save that still left something behind
        // would show in the key list after the loop.
        std::function<bool(SaveFile&)> save;
        const char* reason;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The first case saves over "kept", which already holds 1.5, so a refusal must not erase the
    // old value. The UTF-8 cases include C3 followed by 28, which is no continuation byte, ED A0
    // 80 for U+D800, F4 90 80 80 for U+110000, and E3 83 with its third byte missing. Values
    // inside containers, dict keys and the save key itself are checked too.
    const std::vector<Case> cases = {
        {"NaN float", [&](SaveFile& f) { return f.Save("kept", nan); }, "not finite"},
        {"infinite double", [&](SaveFile& f) { return f.Save("x", inf); }, "not finite"},
        {"NaN in a vector",
         [&](SaveFile& f) {
             return f.Save("x", engine::Vector3{0, nan, 0});
         },
         "not finite"},
        {"NaN in a dict",
         [&](SaveFile& f) {
             return f.Save("x", OrderedMap<std::string, double>{{"a", -inf}});
         },
         "not finite"},
        {"broken sequence", [](SaveFile& f) { return f.Save("x", std::string("a\xC3\x28")); }, "UTF-8"},
        {"overlong slash", [](SaveFile& f) { return f.Save("x", std::string("\xC0\xAF")); }, "UTF-8"},
        {"surrogate", [](SaveFile& f) { return f.Save("x", std::string("\xED\xA0\x80")); }, "UTF-8"},
        {"past U+10FFFF", [](SaveFile& f) { return f.Save("x", std::string("\xF4\x90\x80\x80")); }, "UTF-8"},
        {"truncated", [](SaveFile& f) { return f.Save("x", std::string("\xE3\x83")); }, "UTF-8"},
        {"in a list",
         [](SaveFile& f) {
             return f.Save("x", std::vector<std::string>{"ok", "\xFF"});
         },
         "UTF-8"},
        {"in a dict key",
         [](SaveFile& f) {
             return f.Save("x", OrderedMap<std::string, int>{{"\xFE", 1}});
         },
         "UTF-8"},
        {"in the key", [](SaveFile& f) { return f.Save("\x80", 1); }, "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectError(c.reason);
        EXPECT_FALSE(c.save(file));
    }
    // None of the refused saves created "x" or changed "kept", and the file can still be written
    // and read.
    EXPECT_EQ(file.GetKeys(), std::vector<std::string>{"kept"});
    EXPECT_EQ(file.Load("kept", 0.0f), 1.5f);
    file.Sync();
    EXPECT_EQ(SaveFile(file.settings()).Load("kept", 0.0f), 1.5f);

    // A value nested so deep that the file could not be read back is refused as well.
    Json deep = Json::array();
    // The empty array is one level and each pass adds one, so the result is kMaxNesting - 2 deep:
    // with a limit of 64, 61 passes give 62 levels. The remaining two belong to the top object and
    // the member around the value.
    for (int i = 0; i < engine::save::kMaxNesting - 3; ++i)
        deep = Json::array({deep});
    EXPECT_TRUE(engine::save::CheckStorable(deep, engine::save::kMaxNesting - 2) == std::nullopt);
    // One more array exceeds the limit, so a reason is returned instead of nullopt.
    EXPECT_FALSE(engine::save::CheckStorable(Json::array({deep}), engine::save::kMaxNesting - 2) ==
                 std::nullopt);
}

// Shows when bad content is found: at the open for built-in tags, and only at the load for
// records.
TEST_F(SaveValueTest, ContentThatDoesNotFitItsTag) {
    // Built-in tags are checked when the file opens, so no half-filled object results.
    WriteBytes(dataDir() / "bad.json", R"({"a":{"type":"int","value":1},"b":{"type":"int","value":"x"}})");
    try {
        SaveFile file(SaveSettings::Raw("bad.json"));
        ADD_FAILURE() << "opened";
    } catch (const SaveReadError& e) {
        EXPECT_EQ(e.reason(), SaveReadReason::DamagedJson);
        EXPECT_EQ(e.path(), "bad.json");
        EXPECT_NE(std::string(e.what()).find("key 'b'"), std::string::npos) << e.what();
    }

    // A record's content is only known to its reader.
    WriteBytes(dataDir() / "record.json", R"({"r":{"type":"Checkpoint","value":{"name":5}}})");
    // The open succeeds although the name is a number and the coins are missing, because only
    // SaveRecord knows which fields a Checkpoint needs.
    SaveFile file(SaveSettings::Raw("record.json"));
    try {
        // The tag matches, so the default is not used to cover up the broken content; the load
        // throws.
        file.Load("r", Checkpoint{});
        ADD_FAILURE() << "decoded";
    } catch (const SaveReadError& e) {
        EXPECT_EQ(e.reason(), SaveReadReason::DamagedJson);
    }
    // With a different type requested, the tag check comes first and the record is not decoded, so
    // the same broken member gives a logged error and the default.
    ExpectError("holds Checkpoint, which does not read as int");
    EXPECT_EQ(file.Load("r", 3), 3);
}

} // namespace
