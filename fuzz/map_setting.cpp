// libFuzzer target: the world-map setting reader on arbitrary bytes, and the lookups on what it reads.

#include "fuzz/FuzzEngine.h"

#include "game/services/LevelMapData.h"
#include "game/services/LevelMapSetting.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    auto setting =
        LevelMapSetting::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!setting)
        return 0;
    if (setting->nodeSettings)
        for (const LevelMapNodeSetting& node : *setting->nodeSettings) {
            setting->ContainsLevel(node.name);
            (void)node.isFinalNode();
        }
    try {
        LevelMapData::Create(setting.get());
    } catch (const std::runtime_error&) {
        // A setting without a node list is refused by name.
    }
    return 0;
}
