// libFuzzer target: bytes as "<data>/developer/settings.json" through the developer settings' reader,
// with the environment variable unset and set to the same bytes.

#include "fuzz/FuzzEngine.h"

#include "devtools/DeveloperSettings.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "zuri-fuzz-developer-settings";
    std::filesystem::create_directories(folder / "developer");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(folder / DeveloperSettings::kFile, std::ios::binary | std::ios::trunc) << bytes;
    (void)DeveloperSettings::Read(folder, nullptr);
    (void)DeveloperSettings::Read(folder, bytes.c_str());
    return 0;
}
