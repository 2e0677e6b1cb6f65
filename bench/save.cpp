// The save library's costs on a 1 MiB encrypted progress file, each step measured on its own:
// serialise plus encrypt, decrypt plus parse, key derivation, and the atomic write to disk.

#include "engine/save/AtomicFile.h"
#include "engine/save/SaveCipher.h"
#include "engine/save/SaveFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <random>
#include <unistd.h>

namespace {

using engine::save::Json;
using engine::save::SaveCipher;
using engine::save::SaveFile;
using engine::save::SaveSettings;

struct LevelRecord {
    std::string name;
    int coins = 0;
    float bestTime = 0;
    bool done = false;
    std::vector<engine::Vector2Int> collected;
};

} // namespace

template <>
struct engine::save::SaveRecord<LevelRecord> {
    static constexpr std::string_view tag = "LevelRecord";
    static Json ToJson(const LevelRecord& r) {
        Json collected = Json::array();
        for (auto cell : r.collected)
            collected.push_back(SaveCodec<Vector2Int>::Encode(cell));
        return Json{{"name", r.name},
                    {"coins", r.coins},
                    {"bestTime", FloatToJson(r.bestTime)},
                    {"done", r.done},
                    {"collected", collected}};
    }
    static LevelRecord FromJson(const Json& json) {
        LevelRecord r;
        r.name = json.at("name").get<std::string>();
        r.coins = json.at("coins").get<int>();
        r.bestTime = json.at("bestTime").get<float>();
        r.done = json.at("done").get<bool>();
        for (const Json& cell : json.at("collected"))
            r.collected.push_back(SaveCodec<Vector2Int>::Decode(cell));
        return r;
    }
};

namespace {

const std::string kPassword = "QIRPAN73VEXT";

// Just over 1 MiB of compact JSON (the encrypted plaintext): a progress file's level records plus a
// few plain values. The size is counted from the records' own compact form, not guessed.
SaveFile MakeProgress() {
    SaveFile file = SaveFile::New(SaveSettings::Encrypted("Save V2/GameProgress1.es3", kPassword));
    std::mt19937 random(1);
    engine::OrderedMap<std::string, LevelRecord> levels;
    size_t compact = 0;
    for (int i = 0; compact < (1u << 20); ++i) {
        LevelRecord record{"Level W" + std::to_string(i / 40) + "-" + std::to_string(i % 40),
                           static_cast<int>(random() % 300),
                           static_cast<float>(random() % 100000) / 1000.0f,
                           (random() & 1) != 0,
                           {}};
        for (int k = 0; k < 8; ++k)
            record.collected.push_back({static_cast<int>(random() % 500), static_cast<int>(random() % 200)});
        // "name":{...}, as the dictionary member is written
        compact += Json(record.name).dump().size() + 2 +
                   engine::save::SaveRecord<LevelRecord>::ToJson(record).dump().size();
        levels.insert_or_assign(record.name, record);
    }
    file.Save("levels", levels);
    file.Save("slot", 1);
    file.Save("skin", "Toast");
    return file;
}

void SerializeAndEncrypt(benchmark::State& state) {
    const SaveFile file = MakeProgress();
    size_t bytes = file.Serialize().size(); // derives the key once, as the first write of a file does
    for (auto _ : state)
        benchmark::DoNotOptimize(file.Serialize());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SerializeAndEncrypt)->Unit(benchmark::kMillisecond);

void DecryptAndParse(benchmark::State& state) {
    const SaveFile file = MakeProgress();
    const std::string bytes = file.Serialize();
    const auto header = SaveCipher::ReadHeader(bytes, "bench");
    const auto key = SaveCipher::DeriveKey(kPassword, header.salt, header.iterations);
    for (auto _ : state) {
        const std::string plain = SaveCipher::Decrypt(bytes, key, "bench");
        std::optional<SaveFile> read = SaveFile::FromBytes(plain, SaveSettings::Raw("bench"));
        benchmark::DoNotOptimize(read);
        // Closing the file is not part of reading it.
        state.PauseTiming();
        read.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["file bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(DecryptAndParse)->Unit(benchmark::kMillisecond);

void KeyDerivation(benchmark::State& state) {
    const std::array<uint8_t, 16> salt{};
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveCipher::DeriveKey(kPassword, salt, SaveCipher::kIterations));
}
BENCHMARK(KeyDerivation)->Unit(benchmark::kMillisecond);

void DiskSync(benchmark::State& state) {
    const std::string bytes = MakeProgress().Serialize();
    const auto folder =
        std::filesystem::temp_directory_path() / ("zuri-bench-save-" + std::to_string(::getpid()));
    const auto target = folder / "GameProgress1.es3";
    for (auto _ : state)
        engine::save::WriteFileAtomic(target, bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    std::filesystem::remove_all(folder);
}
BENCHMARK(DiskSync)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
