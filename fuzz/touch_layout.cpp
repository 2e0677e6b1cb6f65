// libFuzzer target: the touch layout file's reader on arbitrary bytes.

#include "fuzz/FuzzEngine.h"

#include "game/ui/touch/TouchLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const TouchLayout::Places places =
        TouchLayout::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    // Whatever the file holds, every control lands somewhere the screen can show it.
    for (const TouchControlPlace& place : places)
        if (!TouchLayout::Acceptable(place))
            std::abort();
    return 0;
}
