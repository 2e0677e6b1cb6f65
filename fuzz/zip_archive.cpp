// libFuzzer target: the zip reader on arbitrary bytes, listing and reading every entry under a cap.

#include "engine/services/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto archive = engine::services::ZipArchive::FromBytes(
        std::string(reinterpret_cast<const char*>(data), size), error);
    if (!archive)
        return 0;
    for (const auto& entry : archive->entries())
        archive->Read(
            entry, 1 << 20, [](std::string_view) { return true; }, error);
    return 0;
}
