// The writer must give byte for byte what nlohmann's dump gives for the same document.

#include "engine/save/JsonWriter.h"

#include <gtest/gtest.h>

#include <limits>

using engine::save::Json;
using engine::save::JsonWriter;

namespace {

// Drives the writer through a document, call by call, as a record's own writer does.
void WriteThrough(JsonWriter& writer, const Json& value) {
    switch (value.type()) {
    case Json::value_t::object:
        // No call here passes a comma, colon or line break; the writer has to place them from the
        // order of the calls alone, with each Key directly before its value.
        writer.BeginObject();
        for (const auto& [key, member] : value.items()) {
            writer.Key(key);
            WriteThrough(writer, member);
        }
        writer.EndObject();
        return;
    case Json::value_t::array:
        writer.BeginArray();
        for (const Json& item : value)
            WriteThrough(writer, item);
        writer.EndArray();
        return;
    case Json::value_t::string:
        writer.String(value.get_ref<const std::string&>());
        return;
    case Json::value_t::boolean:
        writer.Bool(value.get<bool>());
        return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        // Unsigned values pass through int64_t too, so a test document must not hold an integer
        // above that type's maximum. 9007199254740993 fits, and is one a double could not hold
        // exactly.
        writer.Int(value.get<int64_t>());
        return;
    case Json::value_t::number_float:
        writer.Number(value.get<double>());
        return;
    default:
        writer.Null();
    }
}

TEST(JsonWriter, GivesTheBytesOfDump) {
    const char* documents[] = {
        R"({})",
        R"([])",
        R"({"a": {}, "b": [], "c": [[], [{}]], "d": null})",
        R"({"uid": -12, "big": 9007199254740993, "t": true, "f": false})",
        R"([0.1, -0.0, 1e300, 5e-324, 1.5, 100.0, 1e16, 123456.789, -2.0])",
        R"({"text": "Sch\u00f6ne Gr\u00fc\u00dfe, \u732b \ud83c\udf5e", "esc": "q\" b\\ n\n t\t \u0001 \u007f /"})",
        R"({"": "", "nested": {"deeper": {"list": [1, {"x": 2, "y": [3, 4]}]}}})",
    };
    for (const char* text : documents) {
        const Json document = Json::parse(text);
        for (const bool pretty : {true, false}) {
            for (const unsigned indent : {0u, 4u}) {
                // Text already in the string must survive: the writer appends to it.
                std::string written = "prefix ";
                JsonWriter writer(written, pretty, indent);
                WriteThrough(writer, document);
                EXPECT_TRUE(writer.ok()) << text;
                std::string expected = pretty ? document.dump(2) : document.dump();
                // dump knows no base indent, so it is added after each line break; the first line
                // gets none because it continues the prefix. Line breaks inside strings are
                // escaped in the dump, so only those of the layout are found. Compact output has
                // to ignore the indent.
                if (pretty && indent > 0)
                    for (std::size_t at = expected.find('\n'); at != std::string::npos;
                         at = expected.find('\n', at + 1))
                        expected.insert(at + 1, indent, ' ');
                EXPECT_EQ(written, "prefix " + expected) << text << (pretty ? " pretty" : " compact");

                std::string whole;
                // Handing over the document in one call must give the same bytes as the separate
                // calls.
                JsonWriter(whole, pretty, indent).Value(document);
                EXPECT_EQ(whole, expected) << text;
            }
        }
    }
}

TEST(JsonWriter, WhatTheLibraryRefusesToStoreFailsTheWriter) {
    const auto fails = [](auto write) {
        std::string out;
        JsonWriter writer(out);
        writer.BeginObject();
        write(writer);
        // The object is closed after the bad write, so the failure has to outlast later valid
        // calls until ok() is asked.
        writer.EndObject();
        return !writer.ok();
    };
    EXPECT_TRUE(fails([](JsonWriter& w) {
        w.Key("x");
        // JSON has no form for NaN or infinity. dump would write null for them, which would lose
        // the value silently.
        w.Number(std::numeric_limits<double>::quiet_NaN());
    }));
    EXPECT_TRUE(fails([](JsonWriter& w) {
        w.Key("x");
        w.Number(-std::numeric_limits<double>::infinity());
    }));
    EXPECT_TRUE(fails([](JsonWriter& w) {
        w.Key("x");
        w.String("\xC3(");
    }));
    EXPECT_TRUE(fails([](JsonWriter& w) {
        // Keys are held to valid UTF-8 like string values, and the valid null that follows must
        // not clear the failure.
        w.Key("\xFF");
        w.Null();
    }));
    EXPECT_TRUE(fails([](JsonWriter& w) {
        w.Key("x");
        // emplace_back returns the new element, so Value gets the bare infinity and not the array.
        // The temporary array lives until the end of the full expression, which covers the call.
        w.Value(Json::parse("[1]").emplace_back(std::numeric_limits<double>::infinity()));
    }));
    // The counterpart: without it, a writer that always reported failure would pass.
    EXPECT_FALSE(fails([](JsonWriter& w) {
        w.Key("x");
        w.String("fine");
    }));
}

} // namespace
