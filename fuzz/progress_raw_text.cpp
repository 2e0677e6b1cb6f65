// libFuzzer target: the unlockables' one-line-per-entry text form on arbitrary bytes, read, written
// and read again.

#include "fuzz/FuzzEngine.h"

#include "game/services/GameProgressSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    GameProgressSettings settings;
    settings.rawText.assign(reinterpret_cast<const char*>(data), size);
    if (settings.ParseRawTextUnlockables()) {
        settings.ParseToRawUnlockables();
        settings.ParseRawTextUnlockables();
    }
    return 0;
}
