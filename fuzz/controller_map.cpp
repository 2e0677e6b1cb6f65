// libFuzzer target: the controller map text reader on arbitrary text, every non-negative action id
// taken as known so that the element checks are reached.

#include "fuzz/FuzzEngine.h"

#include "engine/input/ControllerMap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    std::string error;
    engine::input::ControllerMap::FromJson(
        std::string_view(reinterpret_cast<const char*>(data), size), [](int action) { return action >= 0; },
        error);
    return 0;
}
