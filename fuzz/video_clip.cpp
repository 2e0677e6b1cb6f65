// libFuzzer target: the video clip reader on arbitrary bytes.

#include "fuzz/FuzzEngine.h"

#include "engine/services/VideoClip.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    std::string reason;
    auto clip = engine::services::VideoClip::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), reason);
    // A taken clip has a duration the player can count to.
    if (clip && (!std::isfinite(clip->duration) || clip->duration <= 0))
        std::abort();
    return 0;
}
