// libFuzzer target: the level scene settings reader ("scene.json") on arbitrary bytes. A file that
// reads gives settings within their rules; one that does not gives a message naming the file.

#include "fuzz/FuzzEngine.h"

#include "game/flow/level/LevelSceneSettings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    std::string error;
    std::vector<std::string> warnings;
    const auto settings = LevelSceneSettings::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "scene.json",
        [](std::string_view type) { return type == "Story"; }, error, warnings);
    if (!settings) {
        if (error.rfind("scene.json: ", 0) != 0)
            std::abort();
        return 0;
    }
    if (!std::isfinite(settings->resetDelay) || settings->resetDelay < 0 ||
        (settings->scene && settings->scene->empty()))
        std::abort();
    for (const auto& component : settings->components)
        if (component.type != "Story")
            std::abort();
    return 0;
}
