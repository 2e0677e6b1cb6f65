// The save library's costs on a 1 MiB encrypted progress file, each step measured on its own:
// serialise plus encrypt, decrypt plus parse, key derivation, and the atomic write to disk; then a
// first open of the file in a run (with its key derivation) apart from a reopen (none), and
// start-up's opening of a slot's save files (budget: under 60 ms; a reopen at most 10 ms per MiB), and
// the main thread's longest hold by a key derivation where a player meets the files (5 ms).

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveCipher.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveKeyCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <filesystem>
#include <memory>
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

// A data folder of the engine's own, as an earlier run left it: the three slots' progress files
// (1 MiB each), the raw settings file and, for an old install, the three older encrypted files that
// start-up migrates to raw twins.
struct DataFolder {
    static constexpr const char* kOlder[] = {"Save V2/GameSettings.es3", "Save V2/MiniGames.es3",
                                             "Save V2/Playtest.es3"};
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zuri-bench-open-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Engine> engine;

    DataFolder() {
        engine::EngineConfig config;
        config.dataDir = root;
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine = std::make_unique<engine::Engine>(config);
        for (int slot = 1; slot <= 3; ++slot) {
            SaveFile file = MakeProgress();
            file.SetSettings(Progress(slot));
            file.Sync();
        }
        SaveFile settings = SaveFile::New(SaveSettings::Raw("Save V2/GameSettings Raw.es3"));
        settings.Save("SaveSlotIndex", 1);
        settings.Save("MusicVolume", 0.8f);
        settings.Sync();
        for (const char* path : kOlder) {
            SaveFile older = SaveFile::New(SaveSettings::Encrypted(path, kPassword));
            older.Save("HighScore_1", 120);
            older.Sync();
        }
        engine::save::SaveKeyCache::Clear();
    }
    ~DataFolder() {
        engine.reset();
        std::filesystem::remove_all(root);
    }
    static SaveSettings Progress(int slot) {
        return SaveSettings::Encrypted("Save V2/GameProgress" + std::to_string(slot) + ".es3", kPassword);
    }
};

void FirstOpen(benchmark::State& state) {
    DataFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        engine::save::SaveKeyCache::Clear();
        state.ResumeTiming();
        std::optional<SaveFile> file(std::in_place, DataFolder::Progress(1));
        benchmark::DoNotOptimize(file);
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void Reopen(benchmark::State& state) {
    DataFolder folder;
    SaveFile(DataFolder::Progress(1));
    for (auto _ : state) {
        std::optional<SaveFile> file(std::in_place, DataFolder::Progress(1));
        benchmark::DoNotOptimize(file);
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(Reopen)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the program does at start: the keys of the encrypted files start-up reads (the three older
// files and the three slots) derived side by side, then the files opened one after another: the
// older files when the install has them (argument 1), the raw settings and the current slot's
// progress file; with argument 3 also the other two slots, as a save-slot screen reads them.
void StartUpOpen(benchmark::State& state) {
    DataFolder folder;
    std::vector<SaveSettings> encrypted;
    for (const char* path : DataFolder::kOlder)
        encrypted.push_back(SaveSettings::Encrypted(path, kPassword));
    for (int slot = 1; slot <= 3; ++slot)
        encrypted.push_back(DataFolder::Progress(slot));
    const bool older = state.range(0) == 1;
    const int slots = state.range(0) == 3 ? 3 : 1;
    if (!older)
        for (const char* path : DataFolder::kOlder)
            std::filesystem::remove(folder.root / path);
    for (auto _ : state) {
        state.PauseTiming();
        engine::save::SaveKeyCache::Clear();
        std::vector<SaveFile> open;
        open.reserve(8);
        state.ResumeTiming();
        SaveFile::PrepareKeys(encrypted);
        if (older)
            for (const char* path : DataFolder::kOlder)
                open.emplace_back(SaveSettings::Encrypted(path, kPassword));
        open.emplace_back(SaveSettings::Raw("Save V2/GameSettings Raw.es3"));
        for (int slot = 1; slot <= slots; ++slot)
            open.emplace_back(DataFolder::Progress(slot));
        benchmark::DoNotOptimize(open);
        state.PauseTiming();
        open.clear();
        state.ResumeTiming();
    }
    state.SetLabel(older        ? "old install; goal: under 60 ms"
                   : slots == 3 ? "every slot"
                                : "goal: under 60 ms");
}
BENCHMARK(StartUpOpen)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest the main thread is held by a key derivation where a player meets the save files, with
// frames paced at 64 a second as a window paces them: the title (start-up prepares the keys as the
// program does, and the loading sequence's save check reads the settings and the current slot 300
// frames later, as the start-up timeline has it), the save-slot panel (every slot read), Continue
// (the current slot read and written back) and a switch to an empty slot half a second after the
// panel opens (a new game: a new file's first write). Budget: 5 ms each.
enum class Moment { Title, SlotPanel, Continue, SlotSwitch };

void Frames(int count) {
    std::this_thread::sleep_for(std::chrono::microseconds(15625) * count);
}

void MainThreadBlock(benchmark::State& state, Moment moment) {
    DataFolder folder;
    std::filesystem::remove(folder.root / "Save V2/GameProgress3.es3");
    for (const char* path : DataFolder::kOlder)
        std::filesystem::remove(folder.root / path);
    std::vector<SaveSettings> encrypted;
    for (int slot = 1; slot <= 3; ++slot)
        encrypted.push_back(DataFolder::Progress(slot));
    double longest = 0;
    for (auto _ : state) {
        engine::save::SaveKeyCache::Clear();
        SaveFile::PrepareKeys(encrypted);
        engine::save::SaveKeyCache::PrepareNewKey(kPassword);
        Frames(300);
        engine::save::SaveKeyCache::ResetLongestMainThreadBlock();
        std::vector<SaveFile> open;
        open.emplace_back(SaveSettings::Raw("Save V2/GameSettings Raw.es3"));
        open.emplace_back(DataFolder::Progress(1));
        if (moment != Moment::Title) {
            engine::save::SaveKeyCache::ResetLongestMainThreadBlock();
            Frames(30);
        }
        if (moment == Moment::SlotPanel)
            for (int slot = 1; slot <= 3; ++slot)
                open.emplace_back(DataFolder::Progress(slot));
        if (moment == Moment::Continue) {
            open.back().Save("Continued", true);
            open.back().Sync();
        }
        if (moment == Moment::SlotSwitch) {
            engine::save::SaveKeyCache::PrepareNewKey(kPassword);
            Frames(32);
            SaveFile fresh = SaveFile::New(DataFolder::Progress(3));
            fresh.Save("NewGame", true);
            fresh.Sync();
            std::filesystem::remove(folder.root / "Save V2/GameProgress3.es3");
        }
        const double blocked =
            std::chrono::duration<double, std::milli>(engine::save::SaveKeyCache::LongestMainThreadBlock())
                .count();
        longest = std::max(longest, blocked);
        benchmark::DoNotOptimize(open);
    }
    engine::save::SaveKeyCache::WaitIdle(std::chrono::seconds(30));
    state.counters["longest_block_ms"] = longest;
}
BENCHMARK_CAPTURE(MainThreadBlock, Title, Moment::Title)->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(MainThreadBlock, SlotPanel, Moment::SlotPanel)->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(MainThreadBlock, Continue, Moment::Continue)->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(MainThreadBlock, SlotSwitch, Moment::SlotSwitch)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
