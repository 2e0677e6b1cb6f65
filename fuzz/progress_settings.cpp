// libFuzzer target: the progress settings reader on arbitrary bytes, then its text form both ways.

#include "fuzz/FuzzEngine.h"

#include "game/services/GameProgressSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    if (auto settings = GameProgressSettings::Parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json")) {
        settings->ParseRawTextUnlockables();
        settings->ParseToRawUnlockables();
    }
    return 0;
}
