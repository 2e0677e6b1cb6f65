// libFuzzer target: a speaker asset of the dialogs on arbitrary bytes; it always gives a usable speaker.

#include "fuzz/FuzzEngine.h"

#include "game/flow/dialog/DialogCharacterSettings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const auto settings = DialogCharacterSettings::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!settings || !std::isfinite(settings->wordSpeed) || settings->wordSpeed <= 0 ||
        settings->color.r < 0 || settings->color.r > 1 || settings->color.a < 0 || settings->color.a > 1)
        std::abort();
    return 0;
}
