// The developer tools that reach outside the game: a 64 MiB level pack downloaded from the loopback
// into a file (goal: at least 100 MB/s, and the main thread's poll of the transfer at most 5 µs with
// no allocation), a pack of 2,000 files of 10 KiB checked and extracted (goal: at most 1 s), and the
// chat stream's line splitter with its piece reader (goal: at least 50 MB/s).

#include "devtools/LevelPack.h"
#include "devtools/chat/DeepSeek.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"
#include "engine/services/ZipArchive.h"
#include "support/CountingAllocator.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestZip.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Three independent benchmarks, each building its fixture before its timed loop and reporting
// through the benchmark's state. The download runs a real engine against an in-process server and
// polls the transfer until it is done, measuring each poll apart from the whole. The extraction
// and the line splitting start no engine: they call the pack and stream code directly on data made
// in memory. On-disk work goes to temporary folders named by process id, so that runs side by side
// do not delete each other's files.
ZURI_COUNTING_ALLOCATOR()

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Scratch {
    fs::path folder = fs::temp_directory_path() / ("zuri-bench-devtools-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Engine> engine;
    Scratch() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine::EngineConfig config;
        config.dataDir = folder;
        // Built in the body rather than as a member initializer, because the folder it is given
        // must first be emptied and created.
        engine = std::make_unique<engine::Engine>(config);
    }
    ~Scratch() {
        // Members are destroyed only after this body ends, so without the reset the folder would
        // be removed under a live engine.
        engine.reset();
        fs::remove_all(folder);
    }
};

void BM_DownloadLoopback(benchmark::State& state) {
    ::setenv("ZURI_NETWORK", "loopback", 1);
    // Comes after the environment variable, so that anything read while the engine starts already
    // sees the loopback setting.
    Scratch scratch;
    engine::testing::LoopbackHttpServer server;
    const std::size_t bytes = std::size_t(64) << 20;
    engine::testing::LoopbackHttpServer::Answer answer;
    answer.body.assign(bytes, 'z');
    server.SetAnswer("/pack.zip", answer);
    int64_t polls = 0, pollAllocations = 0;
    Clock::duration pollTime{};
    for (auto _ : state) {
        engine::services::HttpRequest request;
        request.url = server.url() + "/pack.zip";
        request.sink = engine::services::HttpSink::File;
        request.file = (scratch.folder / "Levels.zip").string();
        request.sizeCap = std::size_t(512) << 20;
        engine::services::HttpTransfer transfer = engine::services::HttpClient::Send(std::move(request));
        // The allocation count is read outside the two clock readings, so its cost stays out of
        // the poll time. The break comes after the counting, so the poll that finds the transfer
        // done is included and each download has at least one.
        for (;;) {
            const int64_t before = zuri::testing::Allocations();
            const Clock::time_point start = Clock::now();
            const bool done = transfer.done();
            benchmark::DoNotOptimize(transfer.progress());
            pollTime += Clock::now() - start;
            pollAllocations += zuri::testing::Allocations() - before;
            ++polls;
            if (done)
                break;
            // Outside the poll time but inside the iteration's: at 100 MB/s the 67,108,864 bytes
            // take about 670 ms, so a late wake-up of some 0.2 ms hardly shows.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (transfer.failure() != engine::services::HttpFailure::None)
            state.SkipWithError(transfer.error().c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["poll_us"] =
        polls ? std::chrono::duration<double, std::micro>(pollTime).count() / double(polls) : 0;
    state.counters["allocs_per_poll"] = polls ? double(pollAllocations) / double(polls) : 0;
}
// Real time, since the main thread mostly sleeps and its CPU time would make the rate far too
// high.
BENCHMARK(BM_DownloadLoopback)
    ->Name("BM_DownloadLoopback/64MiB")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ExtractPack(benchmark::State& state) {
    using namespace engine::testing::zip_items;
    const std::string payload(10 * 1024, 'p');
    std::vector<Item> items;
    // Spreads the files over 20 packs, each file in its own folder: i = 41 gives "Levels
    // Upload/Pack 1/L41/main.zlv". With 2,000 files that is 100 to a pack, and no path repeats.
    for (int64_t i = 0; i < state.range(0); ++i)
        items.push_back(
            File("Levels Upload/Pack " + std::to_string(i % 20) + "/L" + std::to_string(i) + "/main.zlv",
                 payload));
    std::string error;
    const auto archive = engine::services::ZipArchive::FromBytes(MakeZip(items), error);
    if (!archive) {
        state.SkipWithError(error.c_str());
        return;
    }
    const fs::path staging = fs::temp_directory_path() / ("zuri-bench-pack-" + std::to_string(::getpid()));
    // The previous output is removed with the clock stopped, so each extraction starts without a
    // staging folder. The last output is left for the removal after the loop.
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(staging);
        state.ResumeTiming();
        benchmark::DoNotOptimize(LevelPack::Extract(*archive, staging));
    }
    fs::remove_all(staging);
    state.counters["files"] = double(state.range(0));
}
BENCHMARK(BM_ExtractPack)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SseLines(benchmark::State& state) {
    std::string stream;
    // Whole events are appended, so the stream ends just past 8 MiB and never in the middle of
    // one.
    while (stream.size() < (std::size_t(8) << 20))
        stream +=
            R"(data: {"id":"x","model":"m","created":1,"choices":[{"delta":{"content":"a piece of text"},)"
            R"("index":0,"finish_reason":null}]})"
            "\n\n";
    std::vector<std::string> lines;
    for (auto _ : state) {
        // A new splitter for each pass, so no partial line carries over; clearing the vector keeps
        // its capacity for the next pass.
        engine::services::HttpLineSplitter splitter(DeepSeek::kMaxLineBytes);
        lines.clear();
        // In reads of 16 KiB, as a transfer hands them over.
        for (std::size_t at = 0; at < stream.size(); at += 16384)
            splitter.Feed(std::string_view(stream).substr(at, 16384), lines);
        std::size_t content = 0;
        // The blank lines between events fail the prefix test. The 6 dropped characters are "data:
        // ", and reading the first choice relies on every event above holding one.
        for (const std::string& line : lines)
            if (line.rfind("data: ", 0) == 0)
                content += DeepSeek::StreamResponse::Parse(std::string_view(line).substr(6))
                               .choices->front()
                               .delta.content.size();
        benchmark::DoNotOptimize(content);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}
BENCHMARK(BM_SseLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
