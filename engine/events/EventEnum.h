#pragma once
// Enumerations that travel on the event bus. Each declares itself once, with a name table made from
// the same list as its values, so equal numbers of different enumerations never meet and logs read
// `GameEvent.KillPlayer`:
//
//     #define GAME_EVENT_VALUES(X) X(KillPlayer, 41) X(RespawnPlayer, 42)
//     ENGINE_ENUM(GameEvent, GAME_EVENT_VALUES)
//
// The macro makes `enum class GameEvent : int32_t` and, beside it, `EnumInfoOf(GameEvent)`, found by
// argument-dependent lookup.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

struct EnumEntry {
    int32_t value;
    const char* name;
};

struct EnumInfo {
    const char* name;
    const EnumEntry* entries;
    size_t count;

    // The first name of the value, or empty when it has none.
    std::string_view NameOf(int32_t value) const {
        for (size_t i = 0; i < count; ++i)
            if (entries[i].value == value)
                return entries[i].name;
        return {};
    }
    // The value of the first member with that exact name, or none.
    std::optional<int32_t> ValueOf(std::string_view name) const {
        for (size_t i = 0; i < count; ++i)
            if (name == entries[i].name)
                return entries[i].value;
        return std::nullopt;
    }
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumInfoOf(e) } -> std::same_as<const EnumInfo&>;
};

// "GameEvent.KillPlayer", or "GameEvent(200)" for a value without a name.
template <NamedEnum E>
std::string EnumName(E value) {
    const EnumInfo& info = EnumInfoOf(value);
    auto raw = static_cast<int32_t>(value);
    std::string_view name = info.NameOf(raw);
    if (name.empty())
        return std::string(info.name) + "(" + std::to_string(raw) + ")";
    return std::string(info.name) + "." + std::string(name);
}

// One event of one enumeration: the key of the bus.
struct EventKey {
    const EnumInfo* type = nullptr;
    int32_t value = 0;

    EventKey() = default;
    template <NamedEnum E>
    EventKey(E event) : type(&EnumInfoOf(event)), value(static_cast<int32_t>(event)) {}

    std::string ToString() const {
        if (!type)
            return "(no event)";
        std::string_view name = type->NameOf(value);
        if (name.empty())
            return std::string(type->name) + "(" + std::to_string(value) + ")";
        return std::string(type->name) + "." + std::string(name);
    }
    friend bool operator==(const EventKey& a, const EventKey& b) {
        return a.type == b.type && a.value == b.value;
    }
};

struct EventKeyHash {
    size_t operator()(const EventKey& key) const noexcept {
        return std::hash<const void*>()(key.type) ^
               (static_cast<size_t>(static_cast<uint32_t>(key.value)) * 0x9E3779B97F4A7C15ull);
    }
};

} // namespace engine

#define ENGINE_ENUM_VALUE_(name, value) name = value,
#define ENGINE_ENUM_ENTRY_(name, value) ::engine::EnumEntry{value, #name},

#define ENGINE_ENUM(Enum, LIST)                                                                              \
    enum class Enum : int32_t { LIST(ENGINE_ENUM_VALUE_) };                                                  \
    inline const ::engine::EnumInfo& EnumInfoOf(Enum) {                                                      \
        static constexpr ::engine::EnumEntry kEntries[] = {LIST(ENGINE_ENUM_ENTRY_)};                        \
        static constexpr ::engine::EnumInfo kInfo{#Enum, kEntries, std::size(kEntries)};                     \
        return kInfo;                                                                                        \
    }
