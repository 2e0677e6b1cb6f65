#pragma once
// Reads zip archives over libzip, from a descriptor or from bytes in memory: the file itself is opened
// by the one opener of outside files (save::OpenRegularFile), never by path here. Nothing is trusted
// that the archive declares: names come as raw bytes for the caller to check, and a read counts the
// bytes it actually produced against its cap, so a lying size gains nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace engine::services {

struct ZipEntry {
    std::uint64_t index = 0;
    // The name's bytes as stored, in no particular encoding.
    std::string name;
    // As declared by the archive.
    std::uint64_t size = 0;
    std::uint64_t compressedSize = 0;
    // Named with a trailing "/", or marked as a folder by its unix mode.
    bool directory = false;
    bool encrypted = false;
    // The unix mode from the external attributes (type and permission bits); none when the archive was
    // not made on a unix system.
    std::optional<std::uint32_t> unixMode;
};

enum class ZipReadResult {
    Done,
    // More bytes came out than the cap allows; the chunk that passed it was not handed on.
    TooLarge,
    // The consumer asked to stop.
    Stopped,
    // libzip failed: a CRC error, a damaged stream, an encrypted entry; see the error text.
    Failed,
};

class ZipArchive {
public:
    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    // Takes the descriptor (closed with the archive, or at once when the open fails). None with `error`
    // set when it is not a zip archive libzip can read.
    static std::optional<ZipArchive> FromDescriptor(int fd, std::string& error);
    static std::optional<ZipArchive> FromBytes(std::string bytes, std::string& error);

    const std::vector<ZipEntry>& entries() const { return entries_; }

    // Hands the entry's bytes on in chunks of at most 64 KiB; `consume` answers false to stop.
    ZipReadResult Read(const ZipEntry& entry, std::uint64_t cap,
                       const std::function<bool(std::string_view chunk)>& consume, std::string& error) const;

private:
    ZipArchive() = default;
    bool List(std::string& error);

    zip* archive_ = nullptr;
    std::unique_ptr<std::string> bytes_;
    std::vector<ZipEntry> entries_;
};

} // namespace engine::services
