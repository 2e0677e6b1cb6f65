/*
 * Passes each formatted message through one mutex-guarded state: it is stamped, then offered to
 * the open trace, the observers and last the sink or stderr. The mutex stays held during those
 * calls, so a stamp source, sink or observer that logs or replaces one of them would lock it
 * again. The level and the observed flag are atomics, so callers can drop a message before
 * formatting it, without the lock.
 */
#include "engine/core/Log.h"

#include "engine/core/LogObservers.h"
#include "engine/core/PlayTrace.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::atomic<LogLevel> minimum = LogLevel::Info;
    Log::Sink sink;
    std::vector<std::pair<int, Log::Sink>> observers;
    // Ids count up and are not reused, so an old id cannot remove a later observer.
    int nextObserver = 1;
    std::atomic<bool> observed = false;
    std::function<std::pair<int64_t, double>()> stamp;
};
// Built on first use, so static initializers elsewhere can already log.
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

// The match is exact: "warning" parses, "Warning" and "warn" give none.
std::optional<LogLevel> ParseLogLevel(std::string_view text) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (text == ToString(level))
            return level;
    return std::nullopt;
}

std::string Log::FormatLine(LogLevel level, int64_t frame, double time, std::string_view message) {
    // Frame 12 at 0.5 seconds with the warning "low" gives "[12 0.5000s] warning: low".
    return fmt::format("[{} {:.4f}s] {}: {}", frame, time, ToString(level), message);
}

void Log::Emit(LogLevel level, std::string message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto [frame, time] = state.stamp ? state.stamp() : std::pair<int64_t, double>{0, 0.0};
    LogRecord record{level, frame, time, std::move(message), {}};
    // Reads the record's copy, since the parameter has just been moved from.
    record.line = FormatLine(level, frame, time, record.message);
    if (level >= LogLevel::Warning && PlayTrace::IsOpen())
        PlayTrace::Write("log", fmt::format("{} {}", ToString(level), PlayTrace::Quote(record.message)));
    if (level >= LogLevel::Info)
        for (const auto& [id, observer] : state.observers)
            observer(record);
    // Checked only after the trace and the observers: with the minimum at Error, a warning reaches
    // both and stops here.
    if (level < state.minimum)
        return;
    if (state.sink) {
        state.sink(record);
        return;
    }
    std::fputs(record.line.c_str(), stderr);
    std::fputc('\n', stderr);
}

bool Log::Traced() {
    return PlayTrace::IsOpen();
}

bool Log::Observed() {
    // Relaxed is enough: a stale value only affects lines written while an observer is being added
    // or removed.
    return State().observed.load(std::memory_order_relaxed);
}

LogLevel Log::minimumLevel() {
    return State().minimum.load(std::memory_order_relaxed);
}

namespace LogObservers {

int Add(Log::Sink observer) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextObserver++;
    state.observers.emplace_back(id, std::move(observer));
    state.observed = true;
    return id;
}

void Remove(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.observers, [id](const auto& entry) { return entry.first == id; });
    state.observed = !state.observers.empty();
}

bool Any() {
    return Log::Observed();
}

} // namespace LogObservers

void Log::SetMinimumLevel(LogLevel level) {
    State().minimum.store(level, std::memory_order_relaxed);
}

void Log::SetSink(Sink sink) {
    // Waits for a line in progress, so another thread's Emit no longer uses the old sink once this
    // returns.
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Log::SetStampSource(std::function<std::pair<int64_t, double>()> source) {
    std::lock_guard lock(State().mutex);
    State().stamp = std::move(source);
}

} // namespace engine
