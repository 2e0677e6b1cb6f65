/*
 * Passes each bus event to the play trace and then to the added observers, and turns event
 * arguments into trace text. Notify builds its line through FormatArgs, which joins one FormatArg
 * result per argument. FormatArg tries the built-in types first, then a formatter registered for
 * the exact type, so a formatter has to be registered before the first event that needs it is
 * written. The static methods share one state object.
 */
#include "engine/events/BusObserver.h"

#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

struct ObserverState {
    std::vector<std::pair<int, BusObserver::Observer>> observers;
    // Mirrors observers.size() so that Active need not touch the vector; code that changes the
    // vector has to store it again.
    std::atomic<size_t> count{0};
    // The reset leaves this alone, so an id handed out before it cannot remove an observer added
    // after it.
    int nextId = 1;
    std::unordered_map<std::type_index, std::function<std::string(const std::any&)>> formatters;
    std::vector<std::function<std::optional<std::string>(const Object*)>> objectFormatters;
};

// Built on the first call, so code that registers during static initialization finds it ready in
// whatever order the files start.
ObserverState& State() {
    static ObserverState state;
    return state;
}

// Formatters stay across tests (they are type facts, registered once); observers do not.
const bool registered = StaticReset::Register([] {
    State().observers.clear();
    State().count = 0;
});

template <class T>
const T* As(const std::any& value) {
    return std::any_cast<T>(&value);
}

} // namespace

int BusObserver::Add(Observer observer) {
    ObserverState& state = State();
    const int id = state.nextId++;
    state.observers.emplace_back(id, std::move(observer));
    state.count = state.observers.size();
    return id;
}

void BusObserver::Remove(int id) {
    ObserverState& state = State();
    std::erase_if(state.observers, [id](const auto& entry) { return entry.first == id; });
    state.count = state.observers.size();
}

bool BusObserver::Active() {
    return PlayTrace::IsOpen() || State().count.load(std::memory_order_relaxed) != 0;
}

void BusObserver::Notify(EventKey event, const EventArgs& args) {
    if (PlayTrace::IsOpen()) {
        std::string text = event.ToString();
        if (std::string rest = FormatArgs(args); !rest.empty())
            text += " " + rest;
        PlayTrace::Write("event", text);
    }
    ObserverState& state = State();
    if (state.observers.empty())
        return;
    // An observer may add or remove observers: walk a copy.
    auto observers = state.observers;
    // An observer removed by an earlier one in this walk still gets this event; one added here
    // waits for the next.
    for (auto& [id, observer] : observers)
        observer(event, args);
}

std::string BusObserver::FormatArg(const std::any& value) {
    if (!value.has_value())
        return "none";
    if (auto* v = As<bool>(value))
        return PlayTrace::Bool(*v);
    if (auto* v = As<int>(value))
        return std::to_string(*v);
    if (auto* v = As<unsigned>(value))
        return std::to_string(*v);
    if (auto* v = As<long>(value))
        return std::to_string(*v);
    if (auto* v = As<unsigned long>(value))
        return std::to_string(*v);
    if (auto* v = As<long long>(value))
        return std::to_string(*v);
    if (auto* v = As<unsigned long long>(value))
        return std::to_string(*v);
    if (auto* v = As<short>(value))
        return std::to_string(*v);
    if (auto* v = As<unsigned short>(value))
        return std::to_string(*v);
    // Prints as a number, not a character: 65 gives "65".
    if (auto* v = As<signed char>(value))
        return std::to_string(*v);
    if (auto* v = As<unsigned char>(value))
        return std::to_string(*v);
    if (auto* v = As<float>(value))
        return PlayTrace::Number(*v);
    if (auto* v = As<double>(value))
        return PlayTrace::Number(*v);
    if (auto* v = As<std::string>(value))
        return PlayTrace::Quote(*v);
    if (auto* v = As<ObjectArg>(value)) {
        // A null or removed object skips the object formatters and goes straight to ObjectName.
        if (v->object && !v->object->removed())
            for (auto& format : State().objectFormatters)
                if (std::optional<std::string> text = format(v->object))
                    return *text;
        return PlayTrace::ObjectName(v->object);
    }
    if (auto* v = As<Vector2>(value))
        return PlayTrace::Vector(*v);
    if (auto* v = As<Vector3>(value))
        return PlayTrace::Vector(*v);
    // Reached only when no type above matched, so a formatter registered for float, say, is never
    // asked.
    auto& formatters = State().formatters;
    if (auto it = formatters.find(std::type_index(value.type())); it != formatters.end())
        return it->second(value);
    return "?";
}

std::string BusObserver::FormatArgs(const EventArgs& args) {
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            text.push_back(' ');
        text += FormatArg(args[i]);
    }
    return text;
}

void BusObserver::RegisterObject(std::function<std::optional<std::string>(const Object*)> format) {
    // The first formatter that returns text wins, so one for a derived class has to be registered
    // before one for its base.
    State().objectFormatters.push_back(std::move(format));
}

void BusObserver::Register(std::type_index type, std::function<std::string(const std::any&)> format) {
    // Registering a type again replaces its formatter.
    State().formatters[type] = std::move(format);
}

} // namespace engine
