#pragma once
// The engine's log: one line per message, stamped with the frame and the run's time, on stderr or a
// replaceable sink; safe to call from any thread.

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view ToString(LogLevel level);
std::optional<LogLevel> ParseLogLevel(std::string_view text);

struct LogRecord {
    LogLevel level;
    int64_t frame;
    double time;
    std::string message;
    std::string line;
};

class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    template <class... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Debug, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, format, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, format, std::forward<Args>(args)...);
    }

    template <class... Args>
    static void Write(LogLevel level, fmt::format_string<Args...> format, Args&&... args) {
        // A line below the shown level is still formatted for an observer (the console's buffer) or,
        // from a warning up, for an open trace.
        if (level < minimumLevel() && (level < LogLevel::Warning || !Traced()) &&
            (level < LogLevel::Info || !Observed()))
            return;
        Emit(level, fmt::format(format, std::forward<Args>(args)...));
    }

    // Warnings and errors also go to an open play trace, whatever the minimum level.
    static void Emit(LogLevel level, std::string message);
    static bool Traced();
    // Whether a reader beside the sink takes the lines of Info and above.
    static bool Observed();

    static LogLevel minimumLevel();
    static void SetMinimumLevel(LogLevel level);
    // Replaces the sink; an empty function restores stderr.
    static void SetSink(Sink sink);
    // Where the stamp's frame and time come from; the engine installs its clock here.
    static void SetStampSource(std::function<std::pair<int64_t, double>()> source);
    static std::string FormatLine(LogLevel level, int64_t frame, double time, std::string_view message);
};

} // namespace engine
