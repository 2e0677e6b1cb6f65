#pragma once
// The level pack's archive check and its extraction into a staging folder. A pack is a zip whose
// "Levels Upload/" folder holds one folder per library item; nothing else of it is written. Every entry
// is checked before the first byte is written, and the whole pack is refused on the first bad entry:
// the caller then removes the staging folder, so no half-extracted pack is ever seen.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {
class ZipArchive;
}

class LevelPackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelPack {
public:
    LevelPack() = delete;

    static constexpr const char* EXTRACT_FOLDER = "Levels Upload";

    struct Limits {
        std::size_t entries = 65536;
        std::uint64_t entryBytes = std::uint64_t(64) << 20;
        // Counted on the bytes written, so that sizes the archive declares gain nothing.
        std::uint64_t totalBytes = std::uint64_t(2) << 30;
    };

    // Why the entry name may not be extracted, or empty when it may. Names are raw archive bytes.
    static std::string NameFault(std::string_view name);

    // Writes the entries below "Levels Upload/" into `staging`, which must not exist yet and is made
    // here: the result is `staging/Levels Upload/ITEM/...`. Answers the items (the folders directly
    // below "Levels Upload") by name. Throws LevelPackError naming the refused entry; what was written
    // by then is left for the caller to remove with the staging folder.
    static std::vector<std::string> Extract(const engine::services::ZipArchive& archive,
                                            const std::filesystem::path& staging, const Limits& limits);
    static std::vector<std::string> Extract(const engine::services::ZipArchive& archive,
                                            const std::filesystem::path& staging) {
        return Extract(archive, staging, Limits());
    }
};
