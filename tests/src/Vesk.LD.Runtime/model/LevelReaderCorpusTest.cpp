// Replays the level reader's fuzz corpus through the same reader: no input may crash, a damaged one
// ("bad-*") gives exactly one error naming it, a sound one none, is the level the save library's
// document gives, and writes back to bytes that read back the same, and the date from a sound one's
// head, where there is one, is the whole read's.

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/math/Random.h"
#include "engine/save/SaveFile.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Only the corpus writer uses this path; the replay asks for the corpus by its folder name.
const fs::path kCorpus = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz/level_reader";

class LevelReaderCorpus : public engine::testing::EngineTest {};

TEST_F(LevelReaderCorpus, ReplaysEverySeed) {
    const auto files = engine::testing::ReadFuzzCorpus("level_reader");
    // Without this a missing or empty folder would pass, as the loop would have nothing to check.
    ASSERT_GE(files.size(), 10u);
    for (const auto& [name, bytes, damaged] : files) {
        // The expected error is announced before the read that raises it, by the same name that
        // ReadFile is given.
        if (damaged)
            ExpectError(name);
        // Has to be the same seed as before the second read below. With "repeated-uids.zlv", for
        // one, a uid is drawn, and other draws would give other text.
        engine::Random::InitState(7);
        const auto level = LevelData::ReadFile(bytes, name);
        EXPECT_EQ(level != nullptr, !damaged) << name;
        if (level) {
            if (const std::optional<int32_t> stamp = LevelData::ReadTimestamp(bytes)) {
                EXPECT_EQ(*stamp, level->timestamp) << name;
            }
            const std::string written = level->WriteFile();
            // The level the save library's document gives for the same bytes, with the same draws
            // for uids the file lacks or repeats.
            engine::Random::InitState(7);
            const auto file = engine::save::SaveFile::FromBytes(bytes, engine::save::SaveSettings::Raw(name));
            auto expected = file.Load<std::optional<LevelData>>("LevelData", std::nullopt);
            ASSERT_TRUE(expected.has_value()) << name;
            // Copied over so that the comparison leaves the timestamp out; the rest of the written
            // text has to match byte for byte.
            expected->timestamp = level->timestamp;
            EXPECT_EQ(expected->WriteFile(), written) << name;
            // No seed is set before this read. The written text has to carry its uids itself,
            // since a newly drawn one would show up as a difference.
            const auto again = LevelData::ReadFile(written, name);
            ASSERT_NE(again, nullptr) << name;
            EXPECT_EQ(again->WriteFile(), written) << name;
        }
    }
}

// Puts the members inside the level's value object: "uid": 3 becomes {"LevelData": {"type":
// "LevelData", "value": {"uid": 3}}}. The text is not checked, so broken members give a broken
// file.
std::string Wrap(const std::string& members) {
    return R"({"LevelData": {"type": "LevelData", "value": {)" + members + "}}}";
}

// Regenerates the corpus with this reader's own writer and hand-made edge cases:
//   ./build/test_src_Vesk_LD_Runtime_model --gtest_also_run_disabled_tests --gtest_filter='*WriteCorpus'
TEST_F(LevelReaderCorpus, DISABLED_WriteCorpus) {
    fs::create_directories(kCorpus);
    // Replaces a file of the same name and leaves others in the folder alone. Binary mode keeps
    // line ends from being translated.
    const auto write = [](const std::string& name, const std::string& bytes) {
        std::ofstream(kCorpus / name, std::ios::binary) << bytes;
    };
    LevelData level("Seed");
    level.uid = 1234567;
    level.timestamp = 1741305600;
    level.versionNumber = VersionNumber(1, 2, 3);
    level.themeKey = "W01";
    // Each of the six records carries exactly one optional collection: vector3s on 0, 2 and 4,
    // refUIDs on 1, intDict on 3 and stringDict on 5. Records 3 to 5 have the first record, uid
    // 100, as parent.
    for (int i = 0; i < 6; ++i) {
        UnitData record;
        record.uid = 100 + i;
        record.parentUid = i > 2 ? 100 : 0;
        record.type = i % 2 ? UnitType::Wall : UnitType::WireBody;
        record.gridRect = GridRect({i, -i}, {i + 3, 2});
        if (i % 2 == 0)
            record.vector3s = std::make_shared<std::vector<engine::Vector3>>(
                std::vector<engine::Vector3>{{float(i), 0.5f, 0}, {1e-3f, -7, 2}});
        if (i == 1)
            record.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{102, 0});
        if (i == 3)
            record.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{"direction 4", 2}});
        if (i == 5)
            record.stringDict =
                std::make_shared<UnitStringDict>(UnitStringDict{{"text", "Grüße 🐈\n\"quoted\""}});
        level.AddUnit(record);
    }
    write("own-level.zlv", level.WriteFile());
    write("own-empty.zlv", LevelData("Empty").WriteFile());
    std::string twice = level.WriteFile();
    // The second timestamp goes in just before allUnitsbounds, behind the records. insert throws
    // if the writer did not put out that name.
    twice.insert(twice.find("\"allUnitsbounds\""), "\"timestamp\": 5,\n      ");
    write("timestamp-twice.zlv", twice);
    write("camera-setting.zlv", Wrap(R"("cameraSetting": {"size": 5}, "name": "Old", "uid": 3)"));
    // The second record has no uid and only one coordinate of its rectangle, and still counts as
    // sound.
    write("missing-members.zlv", Wrap(R"("unitDataList": [{"uid": 1}, {"gridRect": {"end": {"y": 4}}}])"));
    write("none-and-empty.zlv", Wrap(R"("themeKey": null, "unitDataList": [{"refUIDs": null, "intDict": {},
        "stringDict": null, "vector3s": []}])"));
    write("repeated-uids.zlv", Wrap(R"("unitDataList": [{"uid": 9}, {"uid": 9}])"));
    write("uid-edges.zlv",
          Wrap(R"("uid": -2147483648, "unitDataList": [{"uid": 2147483647, "parentUid": -2147483607}])"));
    // The comma before the closing brace breaks the JSON. From here on the names start with
    // "bad-", so the replay expects an error for each.
    write("bad-damaged-json.zlv", Wrap(R"("uid": 1,)"));
    write("bad-wrong-type.zlv", Wrap(R"("unitDataList": [{"gridRect": {"start": "here"}}])"));
    // Each corner fits in 32 bits and so does the span of 2,000,000,000, but the area of about
    // 4e18 does not.
    write("bad-absurd-rectangle.zlv", Wrap(R"("unitDataList": [{"gridRect": {"start": {"x": -1000000000,
        "y": -1000000000}, "end": {"x": 1000000000, "y": 1000000000}}}])"));
    std::string many;
    // Gives {},{},{} and so on: well-formed JSON in which the number of records is what is wrong.
    for (int i = 0; i < 20001; ++i)
        many += fmt::format("{}{{}}", i ? "," : "");
    write("bad-too-many-records.zlv", Wrap(R"("unitDataList": [)" + many + "]"));
    write("bad-deep.zlv", Wrap(R"("cameraSetting": )" + std::string(70, '[') + std::string(70, ']')));
    // This file and the next four are written without Wrap, because the fault lies in the outer
    // shape: no level entry, a null value, another type tag, an array, no bytes at all.
    write("bad-no-level.zlv", R"({"Other": {"type": "int", "value": 1}})");
    write("bad-none-level.zlv", R"({"LevelData": {"type": "LevelData", "value": null}})");
    write("bad-other-tag.zlv", R"({"LevelData": {"type": "int", "value": 1}})");
    write("bad-not-an-object.zlv", "[1, 2, 3]");
    write("bad-empty.zlv", "");
    // A valid JSON number, but beyond the largest float, about 3.4e38.
    write("bad-huge-number.zlv", Wrap(R"("unitDataList": [{"vector3s": [{"x": 1e39}]}])"));
}

} // namespace
