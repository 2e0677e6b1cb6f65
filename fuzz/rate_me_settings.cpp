// libFuzzer target: the rate-me prompt's settings asset reader on arbitrary bytes.

#include "fuzz/FuzzEngine.h"

#include "game/services/RateMeSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    RateMeSettings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    return 0;
}
