#pragma once
// Numbers typed into or stored as unit text properties: read in the C locale whatever the process
// locale is, and written in their shortest form. A non-finite value is not a number.

#include <optional>
#include <string>
#include <string_view>

struct UnitNumberText {
    UnitNumberText() = delete;

    // The whole text must be the number.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<int> ParseInt(std::string_view text);
    static std::string Format(float value);
};
