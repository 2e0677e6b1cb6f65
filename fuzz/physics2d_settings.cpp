// libFuzzer target: the 2D physics settings reader on arbitrary bytes, then the name lookups of what
// it read.

#include "fuzz/FuzzEngine.h"

#include "engine/physics2d/Physics2DSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto settings = engine::phys2d::Physics2DSettings::Parse(text, "fuzz.json");
    for (const auto& name : settings.layerNames)
        settings.LayerOf(name);
    return 0;
}
