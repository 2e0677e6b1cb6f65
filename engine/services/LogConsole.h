#pragma once
// The in-game console: whether its window exists and is shown (with notifications the input
// managers switch themselves off and on by), its commands and history, and the buffer of recent log
// lines its window shows. Lines are run on the main thread.

#include "engine/core/Log.h"
#include "engine/services/ConsoleCommands.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The last log lines of Info and above, fed from any thread.
class ConsoleLog {
public:
    static constexpr size_t kLimit = 2000;

    struct Line {
        LogLevel level = LogLevel::Info;
        std::string message;
        // Non-zero for a row that grows in place.
        uint64_t row = 0;
    };

    void Add(LogLevel level, std::string message);
    // A row that grows in place (a streamed answer): shown like a line, never written to the log.
    // Answers its number for `SetRow`, which replaces its text while it is among the kept lines.
    uint64_t AddRow(std::string text);
    void SetRow(uint64_t row, std::string text);
    std::vector<Line> Lines() const;
    // Grows with every line added, so a reader can tell that nothing changed.
    uint64_t version() const;

    // Collects the lines the calling thread adds until `EndCapture`.
    void BeginCapture();
    std::vector<std::string> EndCapture();

private:
    mutable std::mutex mutex_;
    std::deque<Line> lines_;
    uint64_t version_ = 0;
    uint64_t rows_ = 0;
    std::thread::id capturing_;
    bool capture_ = false;
    std::vector<std::string> captured_;
};

class LogConsole {
public:
    LogConsole() = delete;

    static bool Exists();
    // Made once at start-up; from then on the buffer takes every log line.
    static void SetExists(bool exists);
    // Whether the console's window is shown now: set by the shown and hidden notifications.
    static bool IsWindowShown();

    // Show and hide raise the notifications when the state changes; nothing while no window exists.
    static void ShowWindow();
    static void HideWindow();
    static void ToggleWindow();

    static int AddWindowShown(std::function<void()> handler);
    static int AddWindowHidden(std::function<void()> handler);
    static void RemoveWindowShown(int id);
    static void RemoveWindowHidden(int id);
    static void NotifyShown();
    static void NotifyHidden();

    static ConsoleCommands& Commands();
    static ConsoleHistory& History();
    static ConsoleLog& Buffer();
    // Runs a line as typed: into the history, then the command, traced with what it logged.
    static void Run(std::string_view line);
};

} // namespace engine
