/*
 * Wraps std::from_chars and std::to_chars, and reports a failure as an empty optional or an empty
 * string instead of throwing.
 */
#include "Vesk.LD.Runtime/model/UnitNumberText.h"

#include <charconv>
#include <cmath>

std::optional<float> UnitNumberText::ParseFloat(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Text such as "12px" parses as 12 but leaves ptr before end, and "inf" parses without an
    // error code, so both extra tests are needed.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> UnitNumberText::ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string UnitNumberText::Format(float value) {
    char buffer[32];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}
