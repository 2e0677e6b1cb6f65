// libFuzzer target: the character file reader on arbitrary bytes, down to the checked description;
// no template is built. A description that reads must carry the parts every build relies on.

#include "fuzz/FuzzEngine.h"

#include "engine/platformer/CharacterFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    std::string error;
    const auto description = engine::platformer::CharacterDescription::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!description) {
        if (error.rfind("fuzz.json: ", 0) != 0)
            std::abort();
        return 0;
    }
    if (description->name.empty() || description->controller.type.empty() ||
        description->character.type.empty() || !error.empty())
        std::abort();
    return 0;
}
