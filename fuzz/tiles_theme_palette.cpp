// libFuzzer target: the tile palette reader on arbitrary bytes, then the tile lookup on what it read.

#include "fuzz/FuzzEngine.h"

#include "Vesk.LD.Runtime/model/TilesThemePalette.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    if (auto palette = TilesThemePalette::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                                "fuzz.json"))
        for (const auto& entry : palette->mainData)
            palette->GetTile(entry.type);
    return 0;
}
