// libFuzzer target: the input script reader on arbitrary text.

#include "fuzz/FuzzEngine.h"

#include "engine/input/ScriptedInputBackend.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Parses the bytes as one script and checks nothing about the outcome: result and error text are
// dropped, so a refused script passes like an accepted one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    std::string error;
    engine::input::ScriptedInputBackend::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                               "fuzz input", error);
    return 0;
}
