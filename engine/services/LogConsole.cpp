/*
 * Keeps the console's state in one object that a static reset rebuilds, and recent log lines in a
 * buffer with its own mutex. The first SetExists(true) installs a log observer that copies records
 * into that buffer. Run ties the parts together: it stores the line in the history, brackets the
 * command with BeginCapture and EndCapture, and traces what was logged in between.
 */
#include "engine/services/LogConsole.h"

#include "engine/core/LogObservers.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"
#include "engine/input/InputMapping.h"

#include <memory>
#include <utility>

namespace engine {

void ConsoleLog::Add(LogLevel level, std::string message) {
    std::lock_guard lock(mutex_);
    // Lines other threads log during a capture reach the buffer but not the captured output. The
    // copy must come before the message is moved away below.
    if (capture_ && std::this_thread::get_id() == capturing_)
        captured_.push_back(message);
    lines_.push_back({level, std::move(message)});
    while (lines_.size() > kLimit)
        lines_.pop_front();
    ++version_;
}

uint64_t ConsoleLog::AddRow(std::string text) {
    std::lock_guard lock(mutex_);
    // Row numbers start at 1, because 0 marks an ordinary line.
    lines_.push_back({LogLevel::Info, std::move(text), ++rows_});
    while (lines_.size() > kLimit)
        lines_.pop_front();
    ++version_;
    return rows_;
}

void ConsoleLog::SetRow(uint64_t row, std::string text) {
    std::lock_guard lock(mutex_);
    // Searches from the newest line backwards. A row that has already been trimmed is not found,
    // and then the version stays as it was.
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line)
        if (line->row == row) {
            line->message = std::move(text);
            ++version_;
            return;
        }
}

std::vector<ConsoleLog::Line> ConsoleLog::Lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

uint64_t ConsoleLog::version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

// There is room for one capture at a time: a second begin takes over the thread id and discards
// what was collected so far.
void ConsoleLog::BeginCapture() {
    std::lock_guard lock(mutex_);
    capture_ = true;
    capturing_ = std::this_thread::get_id();
    captured_.clear();
}

std::vector<std::string> ConsoleLog::EndCapture() {
    std::lock_guard lock(mutex_);
    capture_ = false;
    return std::exchange(captured_, {});
}

namespace {

struct ConsoleState {
    bool exists = false;
    bool shown = false;
    input::Signal<> shownSignal;
    input::Signal<> hiddenSignal;
    std::unique_ptr<ConsoleCommands> commands;
    ConsoleHistory history;
    // Shared with the log's observer, which may still be running on another thread at a reset.
    std::shared_ptr<ConsoleLog> buffer = std::make_shared<ConsoleLog>();
    int observer = 0;
};

ConsoleState& State() {
    static ConsoleState state;
    return state;
}

void Reset() {
    ConsoleState& state = State();
    // Must come before the state is replaced, which would lose the id and leave the observer
    // feeding the old buffer.
    if (state.observer)
        LogObservers::Remove(state.observer);
    state = ConsoleState{};
}

// The variable exists for its initializer, which registers Reset during static initialization.
const bool registered = StaticReset::Register(Reset);

} // namespace

bool LogConsole::Exists() {
    return State().exists;
}

void LogConsole::SetExists(bool exists) {
    ConsoleState& state = State();
    state.exists = exists;
    // The stored id keeps a repeated call from adding a second observer, which would double every
    // line. SetExists(false) leaves the observer in place.
    if (exists && !state.observer)
        state.observer = LogObservers::Add(
            [buffer = state.buffer](const LogRecord& record) { buffer->Add(record.level, record.message); });
}

int LogConsole::AddWindowShown(std::function<void()> handler) {
    return State().shownSignal.Add(std::move(handler));
}

int LogConsole::AddWindowHidden(std::function<void()> handler) {
    return State().hiddenSignal.Add(std::move(handler));
}

void LogConsole::RemoveWindowShown(int id) {
    State().shownSignal.Remove(id);
}

void LogConsole::RemoveWindowHidden(int id) {
    State().hiddenSignal.Remove(id);
}

bool LogConsole::IsWindowShown() {
    return State().shown;
}

void LogConsole::NotifyShown() {
    // Set before the signal is raised, so handlers that ask IsWindowShown get the new state.
    State().shown = true;
    State().shownSignal.Raise();
}

void LogConsole::NotifyHidden() {
    State().shown = false;
    State().hiddenSignal.Raise();
}

void LogConsole::ShowWindow() {
    if (Exists() && !IsWindowShown())
        NotifyShown();
}

void LogConsole::HideWindow() {
    if (Exists() && IsWindowShown())
        NotifyHidden();
}

void LogConsole::ToggleWindow() {
    if (IsWindowShown())
        HideWindow();
    else
        ShowWindow();
}

ConsoleCommands& LogConsole::Commands() {
    ConsoleState& state = State();
    // Created on first use, and again on the first use after a reset.
    if (!state.commands)
        state.commands = std::make_unique<ConsoleCommands>();
    return *state.commands;
}

ConsoleHistory& LogConsole::History() {
    return State().history;
}

ConsoleLog& LogConsole::Buffer() {
    return *State().buffer;
}

void LogConsole::Run(std::string_view line) {
    if (PlayTrace::IsOpen())
        PlayTrace::Write("console", "run " + PlayTrace::Quote(line));
    History().Add(line);
    // Kept alive across the run: a command may reset the console's state.
    std::shared_ptr<ConsoleLog> buffer = State().buffer;
    buffer->BeginCapture();
    Commands().Run(line);
    std::vector<std::string> out = buffer->EndCapture();
    if (PlayTrace::IsOpen())
        for (const std::string& text : out)
            PlayTrace::Write("console", "out " + PlayTrace::Quote(text));
}

} // namespace engine
