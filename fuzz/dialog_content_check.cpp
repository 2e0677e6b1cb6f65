// libFuzzer target: the dialog check of the content check on arbitrary bytes, standing for the terms
// file or a level file by the first byte (fuzz/DialogContentCheckFuzz.h). Every problem names one of
// the two files.

#include "fuzz/DialogContentCheckFuzz.h"
#include "fuzz/FuzzEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zuri-fuzz-dialog-check-" + std::to_string(getpid()));
    engine::ContentReport report;
    const fuzz::DialogCheckFiles files =
        fuzz::CheckDialogContent(std::string_view(reinterpret_cast<const char*>(data), size), root, report);
    for (const auto& problem : report.problems())
        if (problem.file != files.terms.string() && problem.file != files.level.string())
            std::abort();
    return 0;
}
