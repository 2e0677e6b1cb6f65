#include "engine/text/ShownName.h"

#include "engine/text/Utf8.h"

#include <fmt/format.h>

namespace engine {

std::string ShownName(std::string_view name) {
    // A name no longer in bytes holds no more characters either.
    if (name.size() <= kMaxShownName)
        return std::string(name);
    size_t index = 0;
    size_t characters = 0;
    size_t cut = 0;
    while (index < name.size()) {
        Utf8::Next(name, index);
        if (++characters == kMaxShownName)
            cut = index;
    }
    if (characters <= kMaxShownName)
        return std::string(name);
    return fmt::format("{}… ({} characters)", name.substr(0, cut), characters);
}

} // namespace engine
