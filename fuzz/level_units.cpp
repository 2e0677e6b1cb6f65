// libFuzzer target: a level file's records applied to live units of every kind with a template, play
// entered and 30 frames stepped. Whatever the toggles, texts and lists hold, no unit may crash.

#include "fuzz/FuzzEngine.h"
#include "fuzz/LevelUnitsFuzz.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "game/gadgets/GadgetTemplates.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = fuzz::Engine();
    static const bool catalogue = [] {
        GadgetTemplates::Install();
        UnitSettings::InitSingleton();
        return true;
    }();
    (void)catalogue;
    fuzz::ApplyLevelUnits(std::string_view(reinterpret_cast<const char*>(data), size), [&](int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Step();
    });
    return 0;
}
