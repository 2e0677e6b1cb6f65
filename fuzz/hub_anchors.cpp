// libFuzzer target: the hub's anchors, the "hub" array of a "scene.json" of arbitrary bytes, read as
// the hub's flow and its content check read them. Anchors that read name known buildings once each,
// at finite positions with sizes above 0; refused ones give a message naming the file and the field.

#include "fuzz/FuzzEngine.h"

#include "game/flow/level/LevelSceneSettings.h"
#include "game/hub/HubAnchors.h"
#include "game/hub/WorldBaseGameFlow.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    std::string error;
    std::vector<std::string> warnings;
    const auto settings = LevelSceneSettings::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "scene.json", nullptr, error, warnings);
    if (!settings || settings->hub.is_null())
        return 0;
    const auto anchors = HubAnchors::Parse(settings->hub, "scene.json", error);
    if (!anchors) {
        if (error.rfind("scene.json: hub", 0) != 0)
            std::abort();
        return 0;
    }
    std::set<std::string> seen;
    for (const HubAnchor& anchor : anchors->anchors) {
        if (!WorldBaseGameFlow::BuildingToDialog().count(anchor.building) ||
            !seen.insert(anchor.building).second)
            std::abort();
        if (!std::isfinite(anchor.at.x) || !std::isfinite(anchor.at.y) || !std::isfinite(anchor.size.x) ||
            !std::isfinite(anchor.size.y) || anchor.size.x <= 0 || anchor.size.y <= 0)
            std::abort();
        if (anchors->Find(anchor.building) != &anchor)
            std::abort();
    }
    return 0;
}
