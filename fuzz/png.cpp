// libFuzzer target: the PNG reader on arbitrary bytes.

#include "fuzz/FuzzEngine.h"

#include "engine/render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    engine::Texture2D::DecodePNG(std::span<const uint8_t>(data, size), "fuzz input");
    return 0;
}
