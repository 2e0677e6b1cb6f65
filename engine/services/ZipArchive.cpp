/*
 * Opens a zip archive through libzip, lists its entries once and streams their contents on
 * request. Both factories end in `List`, so an archive that reaches a caller has its entries
 * filled in. The object owns the libzip handle and, for archives in memory, the bytes that the
 * handle reads from. Those bytes must outlive the handle, which decides how the members are
 * stored, moved and released.
 */
#include "engine/services/ZipArchive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <zip.h>

namespace engine::services {

namespace {

// Consumers are promised chunks no larger than this, so raising it changes what they must accept.
constexpr std::size_t kChunk = 64 * 1024;

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text is copied before `zip_error_fini`, which may free the memory it sits in.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string ArchiveError(zip* archive) {
    return zip_error_strerror(zip_get_error(archive));
}

} // namespace

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)), bytes_(std::move(other.bytes_)),
      entries_(std::move(other.entries_)) {}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept {
    if (this != &other) {
        // The old archive goes before `bytes_` is replaced, because it may still refer to the old
        // bytes.
        if (archive_)
            zip_discard(archive_);
        archive_ = std::exchange(other.archive_, nullptr);
        bytes_ = std::move(other.bytes_);
        entries_ = std::move(other.entries_);
    }
    return *this;
}

ZipArchive::~ZipArchive() {
    // This body runs before the members are destroyed, so `bytes_` is still alive here. Discarding
    // closes the archive without writing anything.
    if (archive_)
        zip_discard(archive_);
}

std::optional<ZipArchive> ZipArchive::FromDescriptor(int fd, std::string& error) {
    int code = 0;
    // ZIP_CHECKCONS: a central directory that disagrees with the local headers is refused at open.
    zip* archive = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        ::close(fd);
        error = ErrorText(code);
        return std::nullopt;
    }
    ZipArchive result;
    result.archive_ = archive;
    // On failure the destructor of `result` discards the archive and closes the descriptor with
    // it.
    if (!result.List(error))
        return std::nullopt;
    return result;
}

std::optional<ZipArchive> ZipArchive::FromBytes(std::string bytes, std::string& error) {
    ZipArchive result;
    // The string lives on the heap so that its data keeps its address when the ZipArchive is
    // moved; a short string held directly would take its characters along to a new place.
    result.bytes_ = std::make_unique<std::string>(std::move(bytes));
    zip_error_t failure;
    zip_error_init(&failure);
    // The 0 tells libzip not to free the buffer, which `bytes_` owns.
    zip_source_t* source =
        zip_source_buffer_create(result.bytes_->data(), result.bytes_->size(), 0, &failure);
    if (source)
        result.archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &failure);
    if (!result.archive_) {
        // An opened archive takes over the source, but after a failed open it is still ours to
        // free. A null source is accepted.
        zip_source_free(source);
        error = zip_error_strerror(&failure);
        zip_error_fini(&failure);
        return std::nullopt;
    }
    zip_error_fini(&failure);
    if (!result.List(error))
        return std::nullopt;
    return result;
}

bool ZipArchive::List(std::string& error) {
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (count < 0) {
        error = ArchiveError(archive_);
        return false;
    }
    entries_.reserve(std::size_t(count));
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Raw: no conversion from CP437 or any other guess, so that the caller checks the stored bytes.
        if (zip_stat_index(archive_, i, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            error = ArchiveError(archive_);
            return false;
        }
        ZipEntry entry;
        entry.index = i;
        entry.name = stat.name;
        // libzip marks which fields it could fill in; a size it does not know is listed as 0.
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entry.compressedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
        entry.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The upper 16 bits hold the unix mode: 0x81A40000 gives 0x81A4, octal 100644, a regular
        // file. Other systems give these bits another meaning, so the mode stays empty for them.
        if (zip_file_get_external_attributes(archive_, i, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX)
            entry.unixMode = attributes >> 16;
        entry.directory =
            (!entry.name.empty() && entry.name.back() == '/') || (entry.unixMode && S_ISDIR(*entry.unixMode));
        entries_.push_back(std::move(entry));
    }
    return true;
}

// Chunks are handed on before the checksum of the whole entry is known, so a consumer must treat
// them as provisional until the result is Done. `error` is set for Failed and TooLarge and left
// alone for Stopped.
ZipReadResult ZipArchive::Read(const ZipEntry& entry, std::uint64_t cap,
                               const std::function<bool(std::string_view chunk)>& consume,
                               std::string& error) const {
    zip_file_t* file = zip_fopen_index(archive_, entry.index, 0);
    if (!file) {
        error = ArchiveError(archive_);
        return ZipReadResult::Failed;
    }
    std::string chunk(kChunk, '\0');
    std::uint64_t produced = 0;
    ZipReadResult result = ZipReadResult::Done;
    for (;;) {
        const zip_int64_t n = zip_fread(file, chunk.data(), chunk.size());
        if (n < 0) {
            // A CRC mismatch shows here, at the end of the stream.
            error = zip_error_strerror(zip_file_get_error(file));
            result = ZipReadResult::Failed;
            break;
        }
        if (n == 0)
            break;
        produced += std::uint64_t(n);
        // Counted before the chunk is handed on: with a cap of 100000, one full chunk of 65536
        // passes and a second brings the count to 131072 and is held back. An entry of exactly
        // `cap` bytes is fine.
        if (produced > cap) {
            error = "the entry is larger than " + std::to_string(cap) + " bytes";
            result = ZipReadResult::TooLarge;
            break;
        }
        if (!consume(std::string_view(chunk.data(), std::size_t(n)))) {
            result = ZipReadResult::Stopped;
            break;
        }
    }
    // The loop leaves by `break` alone, so every result closes the file here.
    zip_fclose(file);
    return result;
}

} // namespace engine::services
