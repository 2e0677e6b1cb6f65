#pragma once
// An input behaviour: the press timings and axis settings that a player's actions are read with.
// An action reads the behaviour its catalogue entry names (0 by default); a user-data store keeps each
// behaviour in its JSON text form, which `FromJson` reads back equal.

#include "engine/input/ActionCatalog.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::input {

struct InputBehavior {
    int id = 0;
    std::string name = "Default";
    // Seconds a button is held for a short and a long press; the most between the downs of a double
    // press.
    double buttonShortPressTime = 0.5;
    double buttonLongPressTime = 1.0;
    double buttonDoublePressSpeed = 0.3;
    // Units per second a digital source moves an axis towards its target.
    float digitalAxisSpeed = 4;

    // The catalogue's timings as behaviour 0.
    static InputBehavior FromTimings(const PressTimings& timings);

    std::string ToJson() const;
    // Null with `error` set when the text is not such an object, a field has the wrong type, a time
    // is not positive or the long press is not after the short one.
    static std::optional<InputBehavior> FromJson(std::string_view text, std::string& error);

    bool operator==(const InputBehavior&) const = default;
};

} // namespace engine::input
