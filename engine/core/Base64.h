#pragma once
// Base64 text of bytes (the standard alphabet with "=" padding), for byte records kept in text
// stores such as the preferences.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Base64 {
public:
    Base64() = delete;

    static std::string Encode(std::string_view bytes);
    // The bytes, or nothing with `error` set when the text has a length that is not a multiple of
    // four, a character outside the alphabet, or padding anywhere but the last one or two places.
    static std::optional<std::string> Decode(std::string_view text, std::string& error);
};

} // namespace engine
