// The save files' JSON reader must take exactly what nlohmann's parser takes, and make the same
// document of it: every case is checked against nlohmann's own parse.

#include "engine/save/JsonReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

using engine::save::Json;
using engine::save::JsonReader;

namespace {

// Far above the 200 levels of the deepest text in the tables below, so the depth limit plays no
// part in a comparison with nlohmann.
constexpr int kNoLimit = 100000;

// Number overflow is nlohmann's out_of_range, the rest its parse_error.
std::optional<Json> Reference(std::string_view text) {
    try {
        // Json::exception is the base of both kinds, so the one catch below turns either into
        // nullopt; an exception of another type escapes and fails the test.
        return Json::parse(text);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// Only a SyntaxError counts as a refusal here. An exception of an unrelated type leaves the
// function and fails the test instead of passing for agreement.
std::optional<Json> Ours(std::string_view text) {
    try {
        return JsonReader::Read(text, kNoLimit);
    } catch (const JsonReader::SyntaxError&) {
        return std::nullopt;
    }
}

// Stricter than Json's ==, which takes unsigned 1 for signed 1 and 0.0 for -0.0.
bool Same(const Json& a, const Json& b) {
    // Equal sizes are what lets the loops below walk both containers in step without running past
    // the end of either one.
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.is_object()) {
        // Members are compared by position and not looked up by key, so the same members in
        // another iteration order do not count as the same document.
        auto left = a.items().begin();
        for (const auto& member : b.items()) {
            if (left.key() != member.key() || !Same(left.value(), member.value()))
                return false;
            ++left;
        }
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!Same(a[i], b[i]))
                return false;
        }
        return true;
    }
    // Comparing the bits keeps the sign of zero: 1e-400 underflows to 0.0 and -1e-400 to -0.0,
    // which == calls equal though their top bits differ.
    if (a.is_number_float())
        return std::bit_cast<uint64_t>(a.get<double>()) == std::bit_cast<uint64_t>(b.get<double>());
    return a == b;
}

bool Checked(std::string_view text) {
    try {
        JsonReader::Check(text, kNoLimit);
        return true;
    } catch (const JsonReader::SyntaxError&) {
        return false;
    }
}

// Both refuse the text, or both make the same document of it; the check that builds nothing takes
// what the read takes.
::testing::AssertionResult Agrees(std::string_view text) {
    const auto reference = Reference(text);
    const auto ours = Ours(text);
    // This comes first because the steps after it rely on it: from here on both are set or both
    // are empty, so testing `ours` alone is enough before dereferencing the two.
    if (reference.has_value() != ours.has_value()) {
        return ::testing::AssertionFailure()
               << (ours ? "took" : "refused") << " what nlohmann " << (reference ? "takes" : "refuses");
    }
    // The two answers differ inside this branch, so `ours` alone tells what the check did: if the
    // read took the text, the check must have refused it.
    if (Checked(text) != ours.has_value())
        return ::testing::AssertionFailure() << "the check " << (ours ? "refused" : "took")
                                             << " what the read " << (ours ? "takes" : "refuses");
    if (ours && !Same(*ours, *reference))
        return ::testing::AssertionFailure() << "made " << ours->dump() << ", nlohmann " << reference->dump();
    return ::testing::AssertionSuccess();
}

// Depth counts the brackets only: Nested(3) gives [[[1]]], three levels, the scalar inside adding
// none.
std::string Nested(int depth, std::string_view inside = "1") {
    return std::string(depth, '[') + std::string(inside) + std::string(depth, ']');
}

// An object of `count` members whose keys repeat every `period` members, so that later values
// replace earlier ones in their first place.
std::string Repeating(int count, int period) {
    std::string text = "{";
    // Repeating(5, 3) gives k0:0, k1:1, k2:2, k0:3, k1:4, which must read as k0:3, k1:4, k2:2.
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + ("\"k" + std::to_string(i % period) + "\":" + std::to_string(i));
    return text + "}";
}

TEST(JsonReader, TakesWhatNlohmannTakesAndMakesTheSameDocument) {
    using namespace std::string_literals;
    // Several numbers sit on a boundary where the stored type changes: 18446744073709551615 still
    // fits an unsigned 64-bit integer and one more becomes a double, as does one below
    // -9223372036854775808. Same compares types, so a reader that switches at the wrong value
    // fails even where the values look equal.
    const std::vector<std::string> texts = {
        "{}",
        "[]",
        " \t\r\n{ \"a\" : 1 , \"b\" :[ ] } \n",
        "\xEF\xBB\xBF{\"a\":1}",
        "0",
        "-0",
        "-0.0",
        "1e5",
        "1E+5",
        "1.5e-3",
        "123.456",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "4.9e-324",
        "1e-400",
        "-1e-400",
        "1.7976931348623157e308",
        "[0.1, 2.5, -7, 7, 100000000000000000000000]",
        R"("\u0000 \u00e9\u4E2D \ud83d\ude00")",
        R"("\"\\\/\b\f\n\r\t")",
        "\"Zuri \xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\"",
        "[true,false,null]",
        R"({"":0,"a":{"b":{"c":[{}]}}})",
        R"({"a":1,"b":2,"a":3})",
        Repeating(15, 7),
        Repeating(16, 9),
        Repeating(5000, 4000),
        Nested(200),
        // nlohmann reads a NUL byte as the end of the text.
        "{\"a\":1} \0 whatever follows"s,
    };
    for (const std::string& text : texts) {
        // Cut to 80 characters, since the text of Repeating(5000, 4000) runs to tens of thousands.
        SCOPED_TRACE(text.substr(0, 80));
        // Agrees is also content when both sides refuse, so a mistyped entry would pass unnoticed
        // without this assertion.
        ASSERT_TRUE(Reference(text)) << "not valid JSON in the first place";
        EXPECT_TRUE(Agrees(text));
    }
}

TEST(JsonReader, RefusesWhatNlohmannRefuses) {
    using namespace std::string_literals;
    // The s suffix on the last two keeps their NUL byte, where a plain literal would end at it. As
    // a NUL ends the text, the first of them is an empty text and the second an array cut off
    // after its comma.
    const std::vector<std::string> texts = {
        "",
        " ",
        "{",
        "}",
        "[1,]",
        R"({"a":1,})",
        R"({"a" 1})",
        "{1:1}",
        "[01]",
        "[-]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[1e+]",
        "[+1]",
        "[1e999]",
        "[-1e999]",
        "[NaN]",
        "[Infinity]",
        "tru",
        "nul",
        "True",
        "\"abc",
        "\"a\x01\"",
        "\"a\x1F\"",
        "\"a\nb\"",
        "\"\\",
        R"("\u12")",
        R"("\u12G4")",
        R"("\uD800")",
        R"("\uD800\u0041")",
        R"("\uD800\n")",
        R"("\uDC00")",
        R"("\q")",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xE2\x82\"",
        "\"\xFF\"",
        "{} {}",
        "{}x",
        "\xEF\xBB{}",
        " \xEF\xBB\xBF{}",
        "/*c*/{}",
        "[1 2]",
        "\0{}"s,
        "[1,\0]"s,
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // The mirror of the assertion in the test above: if nlohmann took the text, Agrees could
        // pass without a refusal being tested at all.
        ASSERT_FALSE(Reference(text)) << "valid JSON after all";
        EXPECT_TRUE(Agrees(text));
    }
    try {
        JsonReader::Read(R"({"a" 1})", kNoLimit);
        ADD_FAILURE() << "took a member without its colon";
    } catch (const JsonReader::SyntaxError& e) {
        // Counted from zero, byte 5 is the 1: the brace is byte 0, the quoted key takes bytes 1 to
        // 3 and the blank is byte 4. The error is placed after the skipped blank.
        EXPECT_STREQ(e.what(), "syntax error at byte 5: expected ':'");
    }
}

TEST(JsonReader, RefusesNestingBeyondTheLimitBeforeReadingOn) {
    EXPECT_NO_THROW(JsonReader::Read(Nested(64), 64));
    // An object is a level like an array: the braces and 63 brackets make exactly 64, and one more
    // bracket below makes 65.
    EXPECT_NO_THROW(JsonReader::Read("{\"a\":" + Nested(63) + "}", 64));
    EXPECT_THROW(JsonReader::Read(Nested(65), 64), JsonReader::NestingError);
    EXPECT_THROW(JsonReader::Read("{\"a\":" + Nested(64) + "}", 64), JsonReader::NestingError);
    // Whatever comes first decides: the container one too deep, or damage before it.
    EXPECT_THROW(JsonReader::Read(std::string(65, '[') + "x", 64), JsonReader::NestingError);
    // None of these brackets is ever closed, so reading to the end would give a syntax error. A
    // NestingError shows that the reader stopped at the 65th.
    EXPECT_THROW(JsonReader::Read(std::string(1000000, '['), 64), JsonReader::NestingError);
    EXPECT_THROW(JsonReader::Read("[x" + std::string(100, '['), 64), JsonReader::SyntaxError);
    // The check that builds nothing has to keep the same limit at the same depth as the read.
    EXPECT_NO_THROW(JsonReader::Check("{\"a\":" + Nested(63) + "}", 64));
    EXPECT_THROW(JsonReader::Check("{\"a\":" + Nested(64) + "}", 64), JsonReader::NestingError);
    EXPECT_THROW(JsonReader::Check(std::string(1000000, '['), 64), JsonReader::NestingError);
}

// Mutations of real save files (the fuzz seeds) catch what a hand-made table forgets.
TEST(JsonReader, AgreesWithNlohmannOnMutatedSaveFiles) {
    const auto folder = std::filesystem::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz/save_file";
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Files that start with another byte are passed over, and the mode byte itself is dropped
        // because it is not part of the JSON.
        if (!bytes.empty() && bytes[0] == 0) // raw seeds; the first byte picks the mode
            seeds.push_back(bytes.substr(1));
    }
    // Fails when the fixtures are missing, where the loop below would otherwise take a remainder
    // by zero.
    ASSERT_GE(seeds.size(), 3u);
    // A directory is listed in no particular order. Sorting makes the fixed random seed below pick
    // the same texts and edits on every run with the same fixtures.
    std::sort(seeds.begin(), seeds.end());

    constexpr std::string_view kPalette = "{}[]\",:\\/u0123456789eE.+- \ntfnlrsa\xC3\xA9\xED\xF0\x80\xBF";
    std::mt19937 random(8);
    for (int round = 0; round < 4000; ++round) {
        std::string text = seeds[random() % seeds.size()];
        // One to three edits. An erase can leave the text empty, and the loop must stop then
        // because the position is taken modulo its size.
        for (int edits = 1 + random() % 3; edits > 0 && !text.empty(); --edits) {
            const std::size_t at = random() % text.size();
            const char c = kPalette[random() % kPalette.size()];
            switch (random() % 4) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.erase(at, 1);
                break;
            case 2:
                text.insert(at, 1, c);
                break;
            default:
                // Doubles up to 15 bytes in place: with "[1,2]", position 1 and length 2 the text
                // becomes "[1,1,2]". substr returns a copy and stops at the end of the text, so a
                // long length is harmless; a length of 0 leaves the text as it was.
                text.insert(at, text.substr(at, random() % 16));
            }
        }
        SCOPED_TRACE(text);
        // An assertion rather than an expectation, so the run ends at the first disagreement with
        // that one text in the trace.
        ASSERT_TRUE(Agrees(text));
    }
}

} // namespace

namespace {

TEST(JsonReader, ACappedArrayStopsTheReadAndCountsTheRestWithoutKeepingIt) {
    // Caps the array under key "b" of the object under the root's key "a" at three items.
    const JsonReader::ItemLimit limit{{"a", "b"}, 3};
    // Gives the count carried by TooManyItems, or nullopt when the read finishes without it. Other
    // exceptions escape and fail the test.
    const auto count = [&](std::string_view text) -> std::optional<std::size_t> {
        try {
            JsonReader::Read(text, kNoLimit, &limit);
            return std::nullopt;
        } catch (const JsonReader::TooManyItems& many) {
            return many.count();
        }
    };
    EXPECT_EQ(count(R"({"a": {"b": [1, 2, 3]}})"), std::nullopt) << "at the cap";
    EXPECT_EQ(count(R"({"a": {"b": []}})"), std::nullopt);
    // The count covers the array's own items, those before the cap included: six here, with the
    // contents of the nested array and object left out.
    EXPECT_EQ(count(R"({"a": {"b": [1, "two", [3], {"four": [4, 4, 4, 4]}, null, 6.5]}})"), 6u);
    EXPECT_EQ(count(R"({"x": 1, "a": {"y": [1, 2, 3, 4], "b": [{}, {}, {}, {}]}})"), 4u);
    // Only the array at the path counts: the same names elsewhere are read as usual.
    EXPECT_EQ(count(R"({"b": [1, 2, 3, 4], "a": {"c": {"b": [1, 2, 3, 4]}}, "z": {"a": {"b": 1}}})"),
              std::nullopt);
    // An array on the way breaks the path, whether it is the root or lies between "a" and "b".
    EXPECT_EQ(count(R"([{"a": {"b": [1, 2, 3, 4]}}])"), std::nullopt);
    EXPECT_EQ(count(R"({"a": [{"b": [1, 2, 3, 4]}]})"), std::nullopt);
    // The rest is read by the same grammar.
    EXPECT_THROW(JsonReader::Read(R"({"a": {"b": [1, 2, 3, 4, tru]}})", kNoLimit, &limit),
                 JsonReader::SyntaxError);
    EXPECT_THROW(JsonReader::Read(R"({"a": {"b": [1, 2, 3, 4, "\x"]}})", kNoLimit, &limit),
                 JsonReader::SyntaxError);
    // The depth limit also holds past the cap. The objects and the capped array are levels 1 to 3,
    // so the third bracket of the fourth item opens level 6 where 5 are allowed.
    EXPECT_THROW(JsonReader::Read(R"({"a": {"b": [1, 2, 3, [[[[1]]]]]}})", 5, &limit),
                 JsonReader::NestingError);
}

} // namespace
