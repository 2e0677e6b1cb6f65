#pragma once
// Fields of the input library's stored JSON records, read with messages of its own ("binding 3 has no
// "keyCode"") instead of the JSON library's, which the log would otherwise quote.

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace engine::input {

// A field that is missing or of the wrong kind; `message` names it.
struct JsonFieldError {
    std::string message;
};

// `where` comes before the field's name in the message ("binding 3 "); empty for the record itself.
inline const nlohmann::json& JsonMember(const nlohmann::json& object, const char* name,
                                        const std::string& where = {}) {
    auto it = object.find(name);
    if (it == object.end())
        throw JsonFieldError{fmt::format("{}has no \"{}\"", where, name)};
    return *it;
}

inline int JsonInt(const nlohmann::json& object, const char* name, const std::string& where = {}) {
    const nlohmann::json& value = JsonMember(object, name, where);
    const bool fits = value.is_number_unsigned()
                          ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                          : value.is_number_integer() &&
                                value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits)
        throw JsonFieldError{fmt::format("{}\"{}\" is not a whole number", where, name)};
    return value.get<int>();
}

inline float JsonFloat(const nlohmann::json& object, const char* name, const std::string& where = {}) {
    const nlohmann::json& value = JsonMember(object, name, where);
    if (!value.is_number())
        throw JsonFieldError{fmt::format("{}\"{}\" is not a number", where, name)};
    return value.get<float>();
}

inline std::string JsonText(const nlohmann::json& object, const char* name, const std::string& where = {}) {
    const nlohmann::json& value = JsonMember(object, name, where);
    if (!value.is_string())
        throw JsonFieldError{fmt::format("{}\"{}\" is not a text", where, name)};
    return value.get<std::string>();
}

inline bool JsonBool(const nlohmann::json& object, const char* name, const std::string& where = {}) {
    const nlohmann::json& value = JsonMember(object, name, where);
    if (!value.is_boolean())
        throw JsonFieldError{fmt::format("{}\"{}\" is not true or false", where, name)};
    return value.get<bool>();
}

} // namespace engine::input
