// libFuzzer target: bytes as the play-test file, through its key list, every session's analysis and
// listing, and the summary over all of them.

#include "fuzz/FuzzEngine.h"
#include "fuzz/PlaytestRecordsFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    zurifuzz::FuzzPlaytestRecords(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
