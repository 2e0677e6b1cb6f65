// The level library. Without the disk: building one folder's level list of 10,000 names with an OR
// tag filter and the name order, the creation-date order with the dates at hand, the folder column's
// rows for 200 folders, and appending a level of 5,000 units to another (offset and uid table). In the
// "Level Design" scene, headless, over a generated library of small levels with thumbnails: opening a
// folder of 50 (read it, build its list with an OR filter and the name order), one frame of scrolling
// the grid of a folder of 10,000 (with its heap allocations and the thumbnails held), and merging two
// levels of 5,000 units from their files into one saved file; and with the disk, the folder column of
// 200 folders and the creation-date order of 10,000 levels read from their files. The argument is the number
// of levels, folders or units.

#include "Vesk.LD.Runtime/library/LdLevelMerger.h"
#include "Vesk.LD.Runtime/library/browse/LevelCellData.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderListView.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "app/LevelDesignScene.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/events/EventBus.h"
#include "engine/input/InputMapping.h"
#include "engine/platformer/CharacterFile.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/ScrollRect.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/gadgets/GadgetTemplates.h"

#include "bench/HeadlessEditor.h"
#include "src/game/flow/level/LevelFiles.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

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

void BM_AppendUnits(benchmark::State& state) {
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
BENCHMARK(BM_AppendUnits)->Arg(5000)->Unit(benchmark::kMillisecond);

namespace fs = std::filesystem;

// The editor scene over a data folder of its own, its library written before the scene starts.
struct LibraryRun {
    LibraryRun() {
        setenv("ZURI_CONTENT_DIR", (std::string(ZURI_SOURCE_DIR) + "/content").c_str(), 1);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        dataDir = fs::temp_directory_path() / ("zuri-bench-library-" + std::to_string(getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(Folder("Main"));
    }
    ~LibraryRun() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    fs::path Folder(const std::string& shortPath) const { return dataDir / "Levels" / shortPath; }
    // A folder head and `count` small levels with a 160 x 90 thumbnail each, every fifth tagged "#3".
    void WriteLevels(const std::string& shortPath, int count) {
        fs::create_directories(Folder(shortPath));
        std::ofstream(Folder(shortPath) / "Folder Head.zfd") << "{}";
        LevelData level = Rows(20, 100);
        level.themeKey = "W01";
        const std::string bytes = level.WriteFile();
        const std::vector<engine::Color32> pixels(160 * 90, engine::Color32{90, 140, 200, 255});
        const std::vector<uint8_t> thumbnail = engine::Png::Encode(160, 90, pixels);
        for (int i = 0; i < count; ++i) {
            const fs::path folder = Folder(shortPath) / fmt::format("L{} Room {}{}", (i * 7919) % count,
                                                                    i % 13, i % 5 == 0 ? " #3" : "");
            fs::create_directories(folder);
            std::ofstream(folder / "main.zlv", std::ios::binary) << bytes;
            std::ofstream(folder / "thumbnail.png", std::ios::binary)
                .write(reinterpret_cast<const char*>(thumbnail.data()), std::streamsize(thumbnail.size()));
        }
    }
    void Start() {
        engine = StartHeadlessEngine(dataDir);
        LoadLevelDesignScene();
        StepFrames(3);
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            engine->Step();
    }
    // Opens the folder as a click on its row does, and lets the list build.
    void Open(const std::string& shortPath) {
        LdDataManager::ReadFolder(Folder(shortPath).string());
        engine::Dispatch(nullptr, LDEvent::DiskDataLoaded);
        StepFrames(4);
    }
    LevelListPanel* panel() const { return engine::GameObject::FindObjectOfType<LevelListPanel>(true); }
    fs::path dataDir;
    std::unique_ptr<engine::Engine> engine;
};

void BM_OpenFolder(benchmark::State& state) {
    LibraryRun run;
    run.WriteLevels("Fifty", static_cast<int>(state.range(0)));
    run.Start();
    auto filter = std::make_shared<FolderFilter>();
    filter->sortType = FolderFilterSortType::Name;
    filter->tagFilterType = TagFilterType::OR;
    filter->tags = std::vector<std::string>{"#3"};
    LdDataManager::SetFolderFilter("Fifty", filter);
    LevelListPanel* panel = run.panel();
    if (!panel) {
        state.SkipWithError("no level list");
        return;
    }
    const std::string folder = run.Folder("Fifty").string();
    for (auto _ : state) {
        LdDataManager::ReadFolder(folder);
        panel->BuildLevelNameList();
        benchmark::DoNotOptimize(panel->levelCellDataList.data());
    }
    state.counters["listed"] = double(panel->levelCellDataList.size());
}
BENCHMARK(BM_OpenFolder)->Arg(50)->Iterations(200)->Unit(benchmark::kMillisecond);

// The folder column's rows over a library of 10,000 levels in 200 folders, a tenth in the archive:
// the walk for the folders, their short paths and keys, and the rows the column shows.
void BM_FolderColumnFromDisk(benchmark::State& state) {
    LibraryRun run;
    const int folders = static_cast<int>(state.range(0));
    for (int i = 0; i < folders; ++i)
        run.WriteLevels(i % 10 == 0 ? fmt::format("Archive/Pack {}", i)
                                    : fmt::format("Group {}/Pack {}", i / 20, i),
                        10000 / folders);
    run.Start();
    auto* view = engine::GameObject::FindObjectOfType<LevelFolderListView>(true);
    if (!view) {
        state.SkipWithError("no folder column");
        return;
    }
    for (auto _ : state)
        view->RefreshEntries();
    state.counters["rows"] = double(view->pathes.size());
}
BENCHMARK(BM_FolderColumnFromDisk)->Arg(200)->Iterations(20)->Unit(benchmark::kMillisecond);

// The creation-date order of a folder of 10,000, every level file read once for its date.
void BM_SortByCreateDateFromFiles(benchmark::State& state) {
    LibraryRun run;
    run.WriteLevels("All", static_cast<int>(state.range(0)));
    run.Start();
    auto filter = std::make_shared<FolderFilter>();
    filter->sortType = FolderFilterSortType::CreateDate;
    LdDataManager::SetFolderFilter("All", filter);
    LdDataManager::ReadFolder(run.Folder("All").string());
    LevelListPanel* panel = run.panel();
    if (!panel) {
        state.SkipWithError("no level list");
        return;
    }
    for (auto _ : state) {
        panel->BuildLevelNameList();
        benchmark::DoNotOptimize(panel->levelCellDataList.data());
    }
}
BENCHMARK(BM_SortByCreateDateFromFiles)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Scrolls back and forth over a few screens of the grid, so that once every cell there has shown, a
// frame should read no thumbnail and allocate nothing.
void BM_ListScrollFrame(benchmark::State& state) {
    LibraryRun run;
    run.WriteLevels("All", static_cast<int>(state.range(0)));
    run.Start();
    run.Open("All");
    LevelListPanel* panel = run.panel();
    engine::ui::ScrollRect* scroll = panel ? panel->scrollRect.Get() : nullptr;
    if (!scroll || panel->levelCellDataList.size() != size_t(state.range(0))) {
        state.SkipWithError("the folder did not list");
        return;
    }
    const float height = std::max(1.0f, scroll->ScrollableHeight());
    const float span = 1500.0f;
    const float step = 25.0f;
    float offset = 0;
    float direction = 1;
    const auto scrollOnce = [&] {
        offset += direction * step;
        if (offset >= span || offset <= 0)
            direction = -direction;
        scroll->SetVerticalNormalizedPosition(1.0f - offset / height);
        run.engine->Step();
    };
    for (int i = 0; i < 2 * int(span / step) + 4; ++i)
        scrollOnce();
    int64_t allocations = 0;
    int64_t frames = 0;
    size_t mostLoaded = 0;
    for (auto _ : state) {
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        scrollOnce();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
        ++frames;
        mostLoaded = std::max(mostLoaded, LevelCellData::LoadedCount());
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["thumbnails"] = double(mostLoaded);
}
BENCHMARK(BM_ListScrollFrame)->Arg(10000)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Both levels read from their files, the second's units appended with fresh uids, the first saved.
void BM_MergeLevels(benchmark::State& state) {
    LibraryRun run;
    const size_t units = static_cast<size_t>(state.range(0));
    const std::string receiver = Rows(units, 100).WriteFile();
    fs::create_directories(run.Folder("Main") / "Big A");
    fs::create_directories(run.Folder("Main") / "Big B");
    std::ofstream(run.Folder("Main") / "Big B" / "main.zlv", std::ios::binary)
        << Rows(units, 100).WriteFile();
    run.Start();
    run.Open("Main");
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(run.Folder("Main") / "Big A" / "main.zlv", std::ios::binary | std::ios::trunc)
            << receiver;
        state.ResumeTiming();
        if (!LdLevelMerger::MergeLevels("Big A", {"Big B"})) {
            state.SkipWithError("the merge failed");
            break;
        }
    }
}
BENCHMARK(BM_MergeLevels)->Arg(5000)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
