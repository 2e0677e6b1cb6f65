// libFuzzer target: the level pack's check and extraction on arbitrary bytes, into a scratch staging
// folder; anything written outside that folder, or any link or odd file inside it, is a finding.

#include "devtools/LevelPack.h"
#include "engine/services/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path scratch =
        fs::temp_directory_path() / ("zuri-fuzz-level-pack-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path staging = scratch / "stage";
    std::string error;
    auto archive = engine::services::ZipArchive::FromBytes(
        std::string(reinterpret_cast<const char*>(data), size), error);
    if (archive) {
        try {
            LevelPack::Extract(*archive, staging, {1024, 1 << 20, 4 << 20});
        } catch (const LevelPackError&) {
        }
    }
    for (const auto& entry : fs::directory_iterator(scratch))
        if (entry.path() != staging)
            std::abort();
    if (fs::exists(staging))
        for (const auto& entry : fs::recursive_directory_iterator(staging)) {
            const fs::file_status status = entry.symlink_status();
            if (!fs::is_regular_file(status) && !fs::is_directory(status))
                std::abort();
        }
    fs::remove_all(scratch);
    return 0;
}
