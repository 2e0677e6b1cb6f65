#pragma once
// Reads of the cat's ability fields from a character file that refuse a negative speed, height or
// duration, naming the field.

#include "engine/platformer/CharacterSettings.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace ability_settings {

inline void ReadNonNegative(engine::platformer::CharacterSettings& settings,
                            std::initializer_list<std::pair<std::string_view, float*>> fields) {
    for (const auto& [name, value] : fields)
        if (settings.Read(name, *value))
            settings.Require(name, *value >= 0, "must not be negative");
}

} // namespace ability_settings
