// libFuzzer target: the save layer's settings asset reader on arbitrary bytes.

#include "fuzz/FuzzEngine.h"

#include "game/services/VeskSave.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const VeskSaveSettings settings =
        VeskSaveSettings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    // Whatever the file holds, the files are never opened with a password the layer would refuse.
    if (!VeskSaveSettings::IsValidPassword(settings.password))
        std::abort();
    return 0;
}
