// The level library without the disk: building one folder's level list of 10,000 names with an OR
// tag filter and the name order, the creation-date order with the dates at hand, the folder column's
// rows for 200 folders, and merging a level of 5,000 units into another (offset and uid table, no
// file). The argument is the number of levels, folders or units.

#include "Vesk.LD.Runtime/library/LdLevelMerger.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderListView.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"

#include "Vesk.LD.Runtime/model/LevelData.h"

#include "src/game/flow/level/LevelFiles.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>
#include <vector>

ZURI_COUNTING_ALLOCATOR()

namespace {

std::vector<std::string> LevelNames(int count) {
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    // Names as designers write them: numbered, some tagged, in no useful order.
    for (int i = 0; i < count; ++i)
        names.push_back(fmt::format("L{} Room {}{}", (i * 7919) % count, i % 13, i % 3 == 0 ? " #3" : ""));
    return names;
}

LevelListPanel::LevelSource Source() {
    LevelListPanel::LevelSource source;
    source.exists = [](const std::string&) { return true; };
    source.timestamp = [](const std::string& name) -> std::optional<int64_t> {
        return static_cast<int64_t>(std::hash<std::string>{}(name) % 100000);
    };
    return source;
}

void BM_BuildLevelList(benchmark::State& state) {
    const std::vector<std::string> names = LevelNames(static_cast<int>(state.range(0)));
    const LevelListPanel::LevelSource source = Source();
    for (auto _ : state) {
        FolderFilter filter;
        filter.sortType = FolderFilterSortType::Name;
        filter.tagFilterType = TagFilterType::OR;
        filter.tags = std::vector<std::string>{"#3"};
        benchmark::DoNotOptimize(LevelListPanel::BuildList(names, &filter, source));
    }
}
BENCHMARK(BM_BuildLevelList)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SortByCreateDate(benchmark::State& state) {
    const std::vector<std::string> names = LevelNames(static_cast<int>(state.range(0)));
    const LevelListPanel::LevelSource source = Source();
    for (auto _ : state) {
        FolderFilter filter;
        filter.sortType = FolderFilterSortType::CreateDate;
        benchmark::DoNotOptimize(LevelListPanel::BuildList(names, &filter, source));
    }
}
BENCHMARK(BM_SortByCreateDate)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FolderColumn(benchmark::State& state) {
    std::vector<std::string> full;
    std::vector<std::string> shorts;
    for (int i = 0; i < state.range(0); ++i) {
        const std::string shortPath =
            i % 10 == 0 ? fmt::format("Archive/Pack {}", i) : fmt::format("Group {}/Pack {}", i / 20, i);
        shorts.push_back(shortPath);
        full.push_back("/data/Levels/" + shortPath);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(LevelFolderListView::BuildRows(full, shorts, true));
}
BENCHMARK(BM_FolderColumn)->Arg(200)->Unit(benchmark::kMillisecond);

LevelData Rows(size_t units, int32_t firstUid) {
    LevelData level;
    int32_t uid = firstUid;
    level.AddUnit(level_test::Record(++uid, UnitType::PlayerKitty, GridRect(46, 45)));
    for (int row = 0; level.unitDataList.size() < units; ++row) {
        const int y = 40 + row * 6;
        for (int x = 0; x < 400 && level.unitDataList.size() < units; x += 4)
            level.AddUnit(level_test::Record(++uid, UnitType::Wall, GridRect({x, y}, {x + 3, y + 3})));
    }
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

void BM_MergeLevels(benchmark::State& state) {
    const size_t units = static_cast<size_t>(state.range(0));
    const LevelData receiver = Rows(units, 100);
    // The same uids on purpose: every merged unit needs a fresh one.
    const LevelData merged = Rows(units, 100);
    for (auto _ : state) {
        state.PauseTiming();
        LevelData target = receiver;
        state.ResumeTiming();
        LdLevelMerger::Append(target, merged, LdLevelMerger::OffsetForOne(target));
        benchmark::DoNotOptimize(target.unitDataList.data());
    }
}
BENCHMARK(BM_MergeLevels)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
