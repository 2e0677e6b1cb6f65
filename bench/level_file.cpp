// A level file of 5 000 units, data only (no frame pacing, no units made): reading its bytes into a
// LevelData (straight from the text, and through the save library's document for a file beside
// another member) and writing a LevelData to bytes. Budget: the read under 20 ms and at most half of
// nlohmann's parse of the same bytes (BM_ParseLevel5000); the
// write under 12 ms and at most 1.5 times nlohmann's dump(2) of the same document (BM_DumpDocument),
// shown at 1x, 4x and 16x the units. A file over the unit limit is refused at the limit.

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// An editor level as levels are built: mostly walls, then wires with their path points, buttons and
// gates with targets and toggles, a few notes. The heavy mix gives every fourth unit points, every
// fourth targets and toggles and every fourth a text, as a worst case.
LevelData MakeLevel(bool heavy, int units = 5000) {
    LevelData level("Bench");
    level.themeKey = "W01";
    level.versionNumber = VersionNumber(1, 2, 3);
    for (int i = 0; i < units; ++i) {
        UnitData record;
        record.uid = 1000 + i;
        record.parentUid = i % 10 ? 0 : 1000;
        const int x = (i * 37) % 2000 - 1000;
        const int y = (i * 13) % 600 - 300;
        record.gridRect = GridRect({x, y}, {x + 1 + i % 4, y + 2});
        const int kind = heavy ? i % 4 : (i % 20 < 12 ? 0 : i % 20 < 15 ? 1 : i % 20 < 19 ? 2 : 3);
        switch (kind) {
        case 0:
            record.type = UnitType::Wall;
            break;
        case 1: {
            record.type = UnitType::WireBody;
            auto points = std::make_shared<std::vector<engine::Vector3>>();
            for (int k = 0; k < (heavy ? 6 : 4); ++k)
                points->push_back({float(x + k) + 0.5f, float(y) * 0.25f, 0});
            record.vector3s = points;
            break;
        }
        case 2:
            record.type = UnitType::Button;
            record.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1000 + i + 1, 0});
            record.intDict =
                std::make_shared<UnitIntDict>(UnitIntDict{{"button type", 1}, {"direction 4", 2}});
            break;
        default:
            record.type = UnitType::Note;
            record.stringDict =
                std::make_shared<UnitStringDict>(UnitStringDict{{"text", "Mind the gap, cat."}});
            break;
        }
        level.AddUnit(record);
    }
    return level;
}

struct Sample {
    LevelData level;
    std::string bytes;
    explicit Sample(bool heavy) : level(MakeLevel(heavy)), bytes(level.WriteFile()) {}
};

void StartEngine() {
    static const std::unique_ptr<engine::Engine> engine = [] {
        engine::EngineConfig config;
        config.dataDir = "/tmp";
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        return std::make_unique<engine::Engine>(config);
    }();
}

const Sample& Shared(bool heavy) {
    StartEngine();
    static const Sample typical(false);
    static const Sample worst(true);
    return heavy ? worst : typical;
}

void Load(benchmark::State& state, bool heavy) {
    const Sample& sample = Shared(heavy);
    for (auto _ : state) {
        auto level = LevelData::ReadFile(sample.bytes, "bench.zlv");
        if (!level || level->unitDataList.size() != 5000)
            state.SkipWithError("the level did not read back");
        benchmark::DoNotOptimize(level);
    }
    state.counters["bytes"] = double(sample.bytes.size());
}

// The same level beside another member, which the direct read leaves to the save library's document
// reader: what a read costs when it builds the document.
void BM_LoadLevel5000ThroughTheDocument(benchmark::State& state) {
    const Sample& sample = Shared(false);
    const std::string bytes = "{\n  \"Other\": {\"type\": \"int\", \"value\": 1}," + sample.bytes.substr(1);
    for (auto _ : state) {
        auto level = LevelData::ReadFile(bytes, "bench.zlv");
        if (!level || level->unitDataList.size() != 5000)
            state.SkipWithError("the level did not read back");
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(BM_LoadLevel5000ThroughTheDocument)->Unit(benchmark::kMillisecond);

// nlohmann's parse of the same bytes into the document type the save library keeps: the read's
// anchor (budget: the read at most half of it, and under 20 ms).
void Parse(benchmark::State& state, bool heavy) {
    const Sample& sample = Shared(heavy);
    for (auto _ : state) {
        engine::save::Json document = engine::save::Json::parse(sample.bytes);
        benchmark::DoNotOptimize(document);
    }
    state.counters["bytes"] = double(sample.bytes.size());
}

void Save(benchmark::State& state, bool heavy) {
    const Sample& sample = Shared(heavy);
    for (auto _ : state) {
        std::string bytes = sample.level.WriteFile();
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_LoadLevel5000(benchmark::State& state) {
    Load(state, false);
}
BENCHMARK(BM_LoadLevel5000)->Unit(benchmark::kMillisecond);

void BM_ParseLevel5000(benchmark::State& state) {
    Parse(state, false);
}
BENCHMARK(BM_ParseLevel5000)->Unit(benchmark::kMillisecond);

void BM_SaveLevel5000(benchmark::State& state) {
    Save(state, false);
}
BENCHMARK(BM_SaveLevel5000)->Unit(benchmark::kMillisecond);

void BM_LoadLevel5000Heavy(benchmark::State& state) {
    Load(state, true);
}
BENCHMARK(BM_LoadLevel5000Heavy)->Unit(benchmark::kMillisecond);

void BM_ParseLevel5000Heavy(benchmark::State& state) {
    Parse(state, true);
}
BENCHMARK(BM_ParseLevel5000Heavy)->Unit(benchmark::kMillisecond);

void BM_SaveLevel5000Heavy(benchmark::State& state) {
    Save(state, true);
}
BENCHMARK(BM_SaveLevel5000Heavy)->Unit(benchmark::kMillisecond);

// The typical mix at 1x, 4x and 16x the units: the file's write, and nlohmann's dump(2) of the
// document the file holds, in the same run.
void BM_SaveLevelScaled(benchmark::State& state) {
    StartEngine();
    const LevelData level = MakeLevel(false, 5000 * int(state.range(0)));
    for (auto _ : state) {
        std::string bytes = level.WriteFile();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["units"] = double(level.unitDataList.size());
}
BENCHMARK(BM_SaveLevelScaled)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_DumpDocument(benchmark::State& state) {
    StartEngine();
    const LevelData level = MakeLevel(false, 5000 * int(state.range(0)));
    const engine::save::Json document = engine::save::Json::parse(level.WriteFile());
    for (auto _ : state) {
        std::string text = document.dump(2);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_DumpDocument)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// 80 000 units, four times the limit: refused with one logged error.
void BM_RefuseOversizeLevel(benchmark::State& state) {
    StartEngine();
    const std::string bytes = MakeLevel(false, 80000).WriteFile();
    for (auto _ : state) {
        auto level = LevelData::ReadFile(bytes, "oversize.zlv");
        if (level)
            state.SkipWithError("the oversize level was read");
        benchmark::DoNotOptimize(level);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_RefuseOversizeLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
