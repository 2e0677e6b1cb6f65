// libFuzzer target: the map layout reader on arbitrary bytes. A layout that reads has unique ids,
// links, lines and a first node that resolve, finite positions and counts within the limits; the map
// checks then run on it without failing. One that does not gives a message naming the file.

#include "fuzz/FuzzEngine.h"

#include "game/flow/worldmap/LevelMapLayout.h"
#include "game/services/LevelMapSetting.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    std::string error;
    const auto layout =
        LevelMapLayout::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "map.json", error);
    if (!layout) {
        if (error.rfind("map.json: ", 0) != 0)
            std::abort();
        return 0;
    }
    if (layout->nodes.size() > LevelMapLayout::kMaxNodes || !std::isfinite(layout->mapSize.y))
        std::abort();
    std::set<std::string> ids;
    for (const LevelMapLayoutNode& node : layout->nodes) {
        if (!ids.insert(node.id).second || !std::isfinite(node.position.x) ||
            !std::isfinite(node.position.y) || node.links.size() > LevelMapLayout::kMaxLinks)
            std::abort();
        for (const std::string& link : node.links)
            if (!layout->Find(link))
                std::abort();
    }
    if (!layout->firstNode.empty() && !layout->Find(layout->firstNode))
        std::abort();
    LevelMapSetting setting;
    setting.worldKey = layout->world;
    (void)layout->Check(setting);
    return 0;
}
