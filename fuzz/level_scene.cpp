// libFuzzer target: the level scene settings reader ("scene.json") on arbitrary bytes, then the
// scene it describes with each component's and the flow's own reader. A file that reads gives
// settings within their rules; one that does not gives a message naming the file. No field of a
// component may crash the scene's build.

#include "fuzz/FuzzEngine.h"
#include "fuzz/LevelSceneFuzz.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    static const bool registered = [] {
        fuzz::RegisterSceneComponents();
        return true;
    }();
    (void)registered;
    std::string error;
    std::vector<std::string> warnings;
    const auto settings = fuzz::ReadLevelScene(std::string_view(reinterpret_cast<const char*>(data), size),
                                               "scene.json", error, warnings);
    if (!settings) {
        if (error.rfind("scene.json: ", 0) != 0)
            std::abort();
        return 0;
    }
    if (!std::isfinite(settings->resetDelay) || settings->resetDelay < 0 ||
        (settings->scene && settings->scene->empty()))
        std::abort();
    for (const auto& component : settings->components)
        if (!LevelScene::IsComponentRegistered(component.type))
            std::abort();
    fuzz::BuildLevelScene(*settings);
    return 0;
}
