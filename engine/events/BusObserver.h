#pragma once
// Hears every event sent on the bus, before its handlers and whether or not it has any: the one
// event source of the play trace ("FRAME event GameEvent.KillPlayer ARGS") and of the fixtures that
// record events. Arguments are written by position: integers, floats with four decimals, true or
// false, quoted strings, objects by quoted name or none, vectors as (x,y[,z]), enumerations as their
// numbers, other types through a registered formatter, else "?".

#include "engine/core/Object.h"
#include "engine/events/EventArgs.h"
#include "engine/events/EventEnum.h"

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>

namespace engine {

class BusObserver {
public:
    BusObserver() = delete;

    using Observer = std::function<void(EventKey event, const EventArgs& args)>;
    // Observers run in the order they were added; returns an id for Remove.
    static int Add(Observer observer);
    static void Remove(int id);

    // True when a trace is open or an observer is added: only then are sends without handlers built.
    static bool Active();
    static void Notify(EventKey event, const EventArgs& args);

    // How a value of type T reads in a trace line.
    template <class T>
    static void RegisterFormatter(std::function<std::string(const T&)> format) {
        Register(typeid(T), [format](const std::any& value) { return format(*std::any_cast<T>(&value)); });
    }
    // How an object of class T (or derived) reads, instead of its quoted name.
    template <class T>
    static void RegisterObjectFormatter(std::function<std::string(const T&)> format) {
        RegisterObject([format](const Object* object) -> std::optional<std::string> {
            if (const auto* typed = dynamic_cast<const T*>(object))
                return format(*typed);
            return std::nullopt;
        });
    }
    static std::string FormatArg(const std::any& value);
    // The arguments joined by single spaces; empty without any.
    static std::string FormatArgs(const EventArgs& args);

private:
    static void RegisterObject(std::function<std::optional<std::string>(const Object*)> format);
    static void Register(std::type_index type, std::function<std::string(const std::any&)> format);
};

} // namespace engine
