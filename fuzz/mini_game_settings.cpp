// libFuzzer target for the mini-games' scene data: arbitrary bytes as one `components` entry, read by
// the game it names or by every game.

#include "fuzz/FuzzEngine.h"
#include "fuzz/MiniGameSettingsFuzz.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const auto outcome = zurifuzz::FuzzMiniGameSettingsInput(data, size);
    if (outcome.fault) {
        std::fprintf(stderr, "mini game settings: %s\n", outcome.fault->c_str());
        std::abort();
    }
    return 0;
}
