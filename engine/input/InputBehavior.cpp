/*
 * Turns press timings and axis speed into an input behaviour and converts that behaviour to and
 * from JSON text. Reading checks each field before it is used and gives up at the first bad one,
 * leaving the reason in the error text. Limits that involve several fields are tested last, once
 * all the numbers have been read.
 */
#include "engine/input/InputBehavior.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine::input {

InputBehavior InputBehavior::FromTimings(const PressTimings& timings) {
    InputBehavior b;
    b.buttonShortPressTime = timings.shortPress;
    b.buttonLongPressTime = timings.longPress;
    b.buttonDoublePressSpeed = timings.doublePress;
    b.digitalAxisSpeed = timings.digitalAxisSpeed;
    return b;
}

std::string InputBehavior::ToJson() const {
    // The ordered form writes the keys in this order, where the plain json type would sort them.
    // The float speed widens to double exactly, so it reads back equal.
    nlohmann::ordered_json doc{{"id", id},
                               {"name", name},
                               {"buttonShortPressTime", buttonShortPressTime},
                               {"buttonLongPressTime", buttonLongPressTime},
                               {"buttonDoublePressSpeed", buttonDoublePressSpeed},
                               {"digitalAxisSpeed", digitalAxisSpeed}};
    return doc.dump();
}

std::optional<InputBehavior> InputBehavior::FromJson(std::string_view text, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the input behaviour is not a JSON object";
        return std::nullopt;
    }
    InputBehavior b;
    // Takes whole and fractional numbers alike. Zero passes here and is refused by the later
    // check.
    auto number = [&](const char* key, double& out) {
        if (!doc.contains(key) || !doc.at(key).is_number()) {
            error = std::string("\"") + key + "\" is not a number";
            return false;
        }
        out = doc.at(key).get<double>();
        if (!std::isfinite(out) || out < 0) {
            error = std::string("\"") + key + "\" is not a finite number of 0 or more";
            return false;
        }
        return true;
    };
    // The range is tested in 64 bits before narrowing: 5000000000 cut to 32 bits would pass for
    // 705032704.
    if (!doc.contains("id") || !doc.at("id").is_number_integer() || doc.at("id").get<int64_t>() < 0 ||
        doc.at("id").get<int64_t>() > 1'000'000) {
        error = "\"id\" is not a whole number of 0 to 1000000";
        return std::nullopt;
    }
    b.id = doc.at("id").get<int>();
    if (!doc.contains("name") || !doc.at("name").is_string()) {
        error = "\"name\" is not a text";
        return std::nullopt;
    }
    b.name = doc.at("name").get<std::string>();
    double speed = 0;
    if (!number("buttonShortPressTime", b.buttonShortPressTime) ||
        !number("buttonLongPressTime", b.buttonLongPressTime) ||
        !number("buttonDoublePressSpeed", b.buttonDoublePressSpeed) || !number("digitalAxisSpeed", speed))
        return std::nullopt;
    // Equal press times are refused too: 0.5 and 0.5 would leave no gap between short and long.
    if (b.buttonShortPressTime <= 0 || b.buttonDoublePressSpeed <= 0 || speed <= 0 ||
        b.buttonLongPressTime <= b.buttonShortPressTime) {
        error = "the press times and the axis speed must be positive, the long press after the short one";
        return std::nullopt;
    }
    b.digitalAxisSpeed = float(speed);
    return b;
}

} // namespace engine::input
