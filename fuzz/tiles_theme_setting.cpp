// libFuzzer target: the tile theme settings reader on arbitrary bytes (the palettes it names are read
// from the shipped content), then the lookups on what it read.

#include "fuzz/FuzzEngine.h"

#include "Vesk.LD.Runtime/model/TilesThemeSetting.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    auto setting =
        TilesThemeSetting::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (setting)
        for (const TilesThemeEntry& entry : setting->palette)
            if (entry.palette)
                entry.palette->GetTile(UnitType::Wall);
    return 0;
}
