// libFuzzer target for the reader of the records of a progress slot file: arbitrary bytes as that file.

#include "fuzz/RecordFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zuri-fuzz-progress_record-" + std::to_string(getpid()));
    const auto outcome = zurifuzz::FuzzProgressRecordInput(
        std::string_view(reinterpret_cast<const char*>(data), size), folder);
    if (outcome.fault) {
        std::fprintf(stderr, "progress_record: %s\n", outcome.fault->c_str());
        std::abort();
    }
    return 0;
}
