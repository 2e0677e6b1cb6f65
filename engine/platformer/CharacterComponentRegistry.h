#pragma once
// The classes a character file may name, by name: how to add one to an object, how to make a loose
// one for checking a file, and how to read its settings. The framework's classes are registered on
// first use; the game registers its own at start.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platformer/CharacterSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::platformer {

class CharacterComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<Component*(GameObject&)> add;
        // A component on no object, for checking settings without building anything.
        std::function<std::shared_ptr<Component>()> make;
        std::function<Component*(GameObject&)> find;
        // Null for a class without settings.
        std::function<void(Component&, CharacterSettings&)> configure;
    };

    template <class T>
    requires std::derived_from<T, Component>
    static void Register(std::string name) {
        Entry entry;
        entry.name = name;
        entry.add = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
        entry.make = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        entry.find = [](GameObject& object) -> Component* { return object.GetComponent<T>(); };
        if constexpr (requires(T & t, CharacterSettings & s) { t.Configure(s); })
            entry.configure = [](Component& component, CharacterSettings& settings) {
                static_cast<T&>(component).Configure(settings);
            };
        Add(std::move(entry));
    }

    // The entry of that name, or null.
    static const Entry* Find(std::string_view name);

private:
    static void Add(Entry entry);
};

} // namespace engine::platformer
