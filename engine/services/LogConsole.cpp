#include "engine/services/LogConsole.h"

#include "engine/core/StaticReset.h"
#include "engine/input/InputMapping.h"

namespace engine {

namespace {

struct ConsoleState {
    bool exists = false;
    bool shown = false;
    input::Signal<> shownSignal;
    input::Signal<> hiddenSignal;
};

ConsoleState& State() {
    static ConsoleState state;
    return state;
}

const bool registered = StaticReset::Register([] { State() = ConsoleState{}; });

} // namespace

bool LogConsole::Exists() {
    return State().exists;
}

void LogConsole::SetExists(bool exists) {
    State().exists = exists;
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
    State().shown = true;
    State().shownSignal.Raise();
}

void LogConsole::NotifyHidden() {
    State().shown = false;
    State().hiddenSignal.Raise();
}

} // namespace engine
