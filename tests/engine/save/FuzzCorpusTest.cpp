/*
 * Feeds each file of the stored corpus to the fuzzing entry point, so inputs that once caused
 * trouble are tried again in a normal test run. No result is compared: the replay passes if the
 * calls return. A second test, disabled by default, writes the seeds with the library's own
 * writer, each starting with a mode byte, followed by the save data.
 */
#include "fuzz/SaveFileFuzz.h"

#include "engine/save/SaveCipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

const std::filesystem::path kCorpus =
    std::filesystem::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz/save_file";

// A missing folder gives an empty list, and names starting with a dot are skipped. The list is
// sorted because directory_iterator promises no order.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(folder))
        return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    zurifuzz::FuzzSaveFileInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Crashes the fuzzer finds are kept beside the seeds, so they replay with them.
TEST(SaveFileFuzzCorpus, ReplaysTheSeedsAndEveryCrash) {
    const auto seeds = FilesIn(kCorpus);
    // Without a minimum, a missing or empty folder would replay nothing and still pass.
    EXPECT_GE(seeds.size(), 5u);
    for (const auto& file : seeds) {
        SCOPED_TRACE(file.string());
        Replay(file);
    }
}

// Regenerates the seed corpus with this library's own writer:
//   ./build/test_engine_save --gtest_also_run_disabled_tests --gtest_filter='*WriteSeedCorpus'
TEST(SaveFileFuzzCorpus, DISABLED_WriteSeedCorpus) {
    using namespace engine::save;
    const auto folder = kCorpus;
    std::filesystem::create_directories(folder);
    // The mode is a char, so it goes out as one raw byte and not as a digit: 0 for the plain
    // seeds, 1 for the encrypted ones. A seed of the same name is overwritten, while other files
    // in the folder stay.
    auto write = [&](const std::string& name, char mode, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << mode << bytes;
    };

    SaveFile all = SaveFile::New(SaveSettings::Raw("seed.json"));
    all.Save("flag", true);
    all.Save("count", -7);
    // 1 << 50 does not fit in 32 bits, so the seed holds an integer that needs the wide type.
    all.Save("big", int64_t(1) << 50);
    all.Save("scale", 0.1f);
    all.Save("ratio", 2.5);
    all.Save("name", "Zuri \xE3\x83\x88");
    all.Save("none", std::optional<std::string>());
    all.Save("cell", engine::Vector2Int{3, -4});
    all.Save("point", engine::Vector3{1, 2, 3});
    engine::Bounds bounds;
    bounds.extents = {1, 1, 1};
    all.Save("box", bounds);
    all.Save("list", std::vector<int>{1, 2, 3});
    // The second row is empty, so the seed has rows of unequal length.
    all.Save("grid", std::vector<std::vector<float>>{{1, 2}, {}});
    all.Save("dict", engine::OrderedMap<std::string, double>{{"b", 1}, {"a", 2}});
    all.Save("paths", engine::OrderedMap<std::string, std::vector<engine::Vector3>>{{"p", {{0, 1, 2}}}});
    const std::string raw = all.Serialize();
    write("raw_all_types.json", 0, raw);
    write("raw_small.json", 0, "{\"a\": {\"type\": \"int\", \"value\": 1}}\n");
    // Cutting the text in half leaves JSON that stops before its closing brace.
    write("raw_truncated.json", 0, raw.substr(0, raw.size() / 2));
    write("raw_record.json", 0, R"({"r":{"type":"LevelData","value":{"name":"W01","coins":3}}})");
    write("raw_deep.json", 0, R"({"d":{"type":"list","value":[[[[[[[[[[[[1]]]]]]]]]]]]}})");
    write("raw_wrong_content.json", 0,
          R"({"a":{"type":"Vector3","value":[1,2,3]},"b":{"type":"dict","value":{"x":"y"}}})");

    // Uses the password constant that the fuzzing header provides, so the seeds and the fuzzing
    // code share one key.
    SaveFile secret = SaveFile::New(SaveSettings::Encrypted("seed.es3", zurifuzz::kFuzzPassword));
    secret.Save("coins", 12);
    secret.Save("name", "Zuri");
    const std::string encrypted = secret.Serialize();
    write("encrypted_small.es3", 1, encrypted);
    std::string flipped = encrypted;
    // The index equals the header size, so the lowest bit of the first byte after the header
    // changes and the header stays intact.
    flipped[SaveCipher::kHeaderSize] ^= 1;
    write("encrypted_flipped.es3", 1, flipped);
    // The header is complete but no encrypted data follows it, which covers the empty body.
    write("encrypted_header_only.es3", 1, encrypted.substr(0, SaveCipher::kHeaderSize));
}

} // namespace
