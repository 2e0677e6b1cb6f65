// libFuzzer target: the sprite-sheet reader on arbitrary text, with no folder to read pictures from.

#include "fuzz/FuzzEngine.h"

#include "engine/text/SpriteSheet.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    engine::SpriteSheet::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz input");
    return 0;
}
