// libFuzzer target for the reader of a folder's level map: arbitrary bytes as that file.

#include "fuzz/MapDataFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zuri-fuzz-map_data-" + std::to_string(getpid()));
    const auto outcome =
        zurifuzz::FuzzMapDataInput(std::string_view(reinterpret_cast<const char*>(data), size), folder);
    if (outcome.fault) {
        std::fprintf(stderr, "map_data: %s\n", outcome.fault->c_str());
        std::abort();
    }
    return 0;
}
