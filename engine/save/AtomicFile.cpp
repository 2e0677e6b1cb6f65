/*
 * Replaces, removes, renames and reads files so that an interrupted write leaves the old content
 * in place. A write goes to a temporary beside the target, is flushed, and is then renamed over
 * it; the folder is flushed last so that the new name lasts. Before that, temporaries left by dead
 * processes are removed, with a locked set of paths telling which ones this process still uses.
 * Reads open the name once, check the open descriptor and hold the content to a limit.
 */
#include "engine/save/AtomicFile.h"

#include "engine/core/StaticReset.h"
#include "engine/save/SaveReadError.h"
#include "engine/save/SaveWriteError.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine::save {

namespace {

std::function<void(const std::filesystem::path&)>& BeforeRenameHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

const bool kHookReset = StaticReset::Register([] { BeforeRenameHook() = nullptr; });

std::string SystemMessage(int error) {
    return std::system_category().message(error);
}

// Some file systems cannot flush a folder; that is no reason to report a landed write as failed.
void SyncFolder(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw SaveWriteError(target.string(), "cannot open its folder: " + SystemMessage(errno));
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    ::close(fd);
    if (error != 0)
        throw SaveWriteError(target.string(), "cannot flush its folder: " + SystemMessage(error));
}

constexpr std::string_view kTemporaryMark = ".zuri-tmp.";

// The temporaries this process is writing now, so that a cleaner in another thread leaves them alone.
struct InFlight {
    std::mutex mutex;
    // A multiset, because two guards may hold the same path; each guard takes out one entry, and
    // the path counts as in use until the last is gone.
    std::multiset<std::string> paths;
};

InFlight& Writing() {
    static InFlight inFlight;
    return inFlight;
}

struct WritingGuard {
    explicit WritingGuard(std::string path) : path_(std::move(path)) {
        const std::lock_guard lock(Writing().mutex);
        Writing().paths.insert(path_);
    }
    ~WritingGuard() {
        const std::lock_guard lock(Writing().mutex);
        Writing().paths.erase(Writing().paths.find(path_));
    }
    WritingGuard(const WritingGuard&) = delete;
    WritingGuard& operator=(const WritingGuard&) = delete;

private:
    std::string path_;
};

// The writer's process id when `name` is a temporary of the file `base`, else 0.
long TemporaryOwner(std::string_view name, std::string_view base) {
    // For base "a.sav", "a.sav.zuri-tmp.42" gives 42, while "a.sav.bak" gives 0. The prefix test
    // comes first, as substr throws when its start lies beyond the end.
    if (!name.starts_with(base) || name.substr(base.size(), kTemporaryMark.size()) != kTemporaryMark)
        return 0;
    const std::string_view digits = name.substr(base.size() + kTemporaryMark.size());
    // Nine digits fit a 32-bit number without overflow, and a leading zero is refused because
    // to_string writes none.
    if (digits.empty() || digits.size() > 9 || digits.front() == '0')
        return 0;
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

bool IsStale(const std::string& path, long pid) {
    // Signal 0 sends nothing and only tests for the process. ESRCH means it is gone; EPERM means
    // it lives under another user, so its file stays. A file with our own id is stale when no
    // guard lists it, such as one left by an earlier process with the same id.
    if (pid != long(::getpid()))
        return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    const std::lock_guard lock(Writing().mutex);
    return !Writing().paths.contains(path);
}

} // namespace

std::filesystem::path TemporaryPathOf(const std::filesystem::path& target, long pid) {
    std::filesystem::path temporary = target;
    // `+=` appends to the file name without a separator, so the temporary lies in the target's
    // folder: rename cannot cross file systems.
    temporary += std::string(kTemporaryMark) + std::to_string(pid);
    return temporary;
}

size_t RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string base = target.filename().string();
    if (base.empty())
        return 0;
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return 0;
    // Names are collected first and unlinked after the listing is closed, so this loop does not
    // change the folder while reading it.
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(listing)) {
        const long pid = TemporaryOwner(entry->d_name, base);
        if (pid == 0)
            continue;
        const std::string path = (folder / entry->d_name).string();
        struct stat info {};
        // lstat looks at a link itself, so links, folders and other users' files are left alone.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (IsStale(path, pid))
            stale.push_back(path);
    }
    ::closedir(listing);
    size_t removed = 0;
    for (const std::string& path : stale)
        removed += ::unlink(path.c_str()) == 0 ? 1 : 0;
    return removed;
}

void SetBeforeRenameHookForTesting(std::function<void(const std::filesystem::path& temporary)> hook) {
    BeforeRenameHook() = std::move(hook);
}

void WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes) {
    const std::string shown = target.string();
    if (!target.parent_path().empty()) {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec)
            throw SaveWriteError(shown, "cannot create its folder: " + ec.message());
    }
    RemoveStaleTemporaries(target);
    const std::filesystem::path temporary = TemporaryPathOf(target, long(::getpid()));
    // Listed before the file is created; otherwise another thread's cleaner could take the new
    // file for a leftover.
    const WritingGuard writing(temporary.string());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        throw SaveWriteError(shown, SystemMessage(errno));

    // Takes the error as a value, since close and unlink may change errno. `open` is false once
    // close has been called, as the descriptor number must not be closed twice.
    auto fail = [&](int error, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temporary.c_str());
        throw SaveWriteError(shown, SystemMessage(error));
    };

    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, true);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // The bytes are flushed before the rename; otherwise a crash could leave the target's name on
    // incomplete content.
    if (::fsync(fd) != 0)
        fail(errno, true);
    if (::close(fd) != 0)
        fail(errno, false);
    // An exception from the hook leaves the temporary behind, and a later write to the same target
    // can remove it as stale.
    if (BeforeRenameHook())
        BeforeRenameHook()(temporary);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        fail(errno, false);
    // A throw from here comes after the replacement: the target already holds the new bytes.
    SyncFolder(target);
}

void RemoveFileDurably(const std::filesystem::path& target) {
    if (::unlink(target.c_str()) != 0) {
        if (errno == ENOENT)
            return;
        throw SaveWriteError(target.string(), SystemMessage(errno));
    }
    SyncFolder(target);
}

bool RenameFileDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        if (errno == ENOENT)
            return false;
        throw SaveWriteError(from.string(),
                             "cannot rename it to " + to.string() + ": " + SystemMessage(errno));
    }
    SyncFolder(to);
    return true;
}

// The caller owns the returned descriptor and closes it; -1 means that nothing has that name, and
// other failures throw.
int OpenRegularFile(const std::filesystem::path& file, const std::string& shownPath) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer, before anything could look at what
    // the name is; O_NOCTTY keeps a terminal device from becoming the program's own.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return -1;
        throw SaveReadError(shownPath, SaveReadReason::Unreadable, SystemMessage(errno));
    }
    struct stat info {};
    // Asked of the descriptor, not the path, so the answer holds for the very file that will be
    // read.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw SaveReadError(shownPath, SaveReadReason::Unreadable, SystemMessage(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw SaveReadError(shownPath, SaveReadReason::Unreadable,
                            S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        throw SaveReadError(shownPath, SaveReadReason::Unreadable, SystemMessage(error));
    }
    return fd;
}

std::optional<std::string> ReadFileLimited(const std::filesystem::path& file, std::size_t limit,
                                           const std::string& shownPath) {
    const int fd = OpenRegularFile(file, shownPath);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw SaveReadError(shownPath, SaveReadReason::Unreadable, SystemMessage(errno));
    if (static_cast<unsigned long long>(info.st_size) > limit)
        throw SaveReadError(shownPath, SaveReadReason::TooLarge);

    std::string bytes;
    // Room beyond the size for the read that finds the end, so that a large file is not copied whole
    // to make it.
    bytes.reserve(static_cast<size_t>(info.st_size) + 4096);
    // A 10000-byte file reserves 14096. Once reads have filled 10000, the buffer grows to 14096
    // without moving, the next read returns 0, and the string shrinks back to 10000.
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // A file that grows while it is read is still held to the limit.
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() > limit)
                throw SaveReadError(shownPath, SaveReadReason::TooLarge);
            bytes.resize(bytes.size() + 4096);
        }
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw SaveReadError(shownPath, SaveReadReason::Unreadable, SystemMessage(errno));
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    // The last step can pass the limit: with limit 100 and a file reported as empty that yields
    // 300 bytes, the buffer is 4096 and this check refuses it.
    if (bytes.size() > limit)
        throw SaveReadError(shownPath, SaveReadReason::TooLarge);
    return bytes;
}

std::optional<std::string> ReadFileOrReason(const std::filesystem::path& file, std::size_t limit,
                                            std::string& reason) {
    // `reason` is set only when nothing is returned; an exception of another type passes through.
    try {
        auto bytes = ReadFileLimited(file, limit, file.string());
        if (!bytes)
            reason = "no such file";
        return bytes;
    } catch (const SaveReadError& error) {
        reason = error.reason() == SaveReadReason::TooLarge
                     ? "larger than " + std::to_string(limit) + " bytes"
                     : error.detail();
        return std::nullopt;
    }
}

} // namespace engine::save
