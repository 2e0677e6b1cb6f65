#include "engine/services/LogConsole.h"

#include "engine/core/StaticReset.h"
#include "engine/input/InputMapping.h"

namespace engine {

namespace {

struct ConsoleState {
    bool exists = false;
    input::Signal<> shown;
    input::Signal<> hidden;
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
    return State().shown.Add(std::move(handler));
}

int LogConsole::AddWindowHidden(std::function<void()> handler) {
    return State().hidden.Add(std::move(handler));
}

void LogConsole::RemoveWindowShown(int id) {
    State().shown.Remove(id);
}

void LogConsole::RemoveWindowHidden(int id) {
    State().hidden.Remove(id);
}

void LogConsole::NotifyShown() {
    State().shown.Raise();
}

void LogConsole::NotifyHidden() {
    State().hidden.Raise();
}

} // namespace engine
