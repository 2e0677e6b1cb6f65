// libFuzzer target: the unit catalogue reader on arbitrary bytes.

#include "fuzz/FuzzEngine.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    UnitSettings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    return 0;
}
