/*
 * Checks a zip archive's entries and writes those below the pack's prefix into a new staging
 * folder. Extract first has Plan judge the complete entry list, with NameFault for the names and
 * TypeFault for the stored file types, and gets back the list of paths to create. It then makes
 * the folders and streams each file to disk under a limit per entry and one for the total. A fault
 * at either stage surfaces as a LevelPackError, and removing what was written is the caller's
 * task.
 */
#include "devtools/LevelPack.h"

#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "engine/services/ZipArchive.h"
#include "engine/text/ShownName.h"
#include "engine/text/Utf8.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::services::ZipArchive;
using engine::services::ZipEntry;
using engine::services::ZipReadResult;

namespace {

constexpr std::size_t kMaxName = 4096;
constexpr std::size_t kMaxComponent = 255;
constexpr std::string_view kPrefix = "Levels Upload/";

// Control bytes and bytes that are not UTF-8 are shown escaped, so that a hostile name cannot drive the
// console or the log.
std::string Shown(std::string_view name) {
    // Validity is judged for the whole name: one bad byte makes all bytes from 0x80 up appear
    // escaped, even those of well-formed characters. A line feed shows as \x0a in either case.
    const bool utf8 = engine::Utf8::IsValid(name);
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && !utf8))
            out += fmt::format("\\x{:02x}", c);
        else
            out += char(c);
    }
    return engine::ShownName(out);
}

[[noreturn]] void Refuse(std::string_view name, std::string_view why) {
    throw LevelPackError(fmt::format("the pack's entry \"{}\" is refused: {}", Shown(name), why));
}

// Keeps empty parts, so "a//b" gives "a", "" and "b" and NameFault can refuse it. There is at
// least one part even for an empty path, which makes front() valid. The views point into the
// caller's text, which must outlive them.
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos)
            return parts;
        start = slash + 1;
    }
}

// One entry to write: its path below "Levels Upload/" without a trailing slash.
struct Planned {
    // Borrowed from the archive's entry list, so a plan is usable only while the archive lives.
    const ZipEntry* entry = nullptr;
    std::string path;
    bool folder = false;
};

std::string TypeFault(const ZipEntry& entry) {
    // An archive need not record a Unix mode, and a mode may lack its type bits; neither is a
    // fault, and entry.directory alone then decides.
    if (!entry.unixMode || (*entry.unixMode & S_IFMT) == 0)
        return {};
    const std::uint32_t type = *entry.unixMode & S_IFMT;
    if (type == S_IFLNK)
        return "it is a symbolic link";
    if (type != S_IFREG && type != S_IFDIR)
        return "it is neither a plain file nor a folder";
    // The recorded type must agree with the entry's directory flag, since the flag decides whether
    // Extract makes a folder or a file.
    if ((type == S_IFDIR) != entry.directory)
        return "it is neither a plain file nor a folder";
    return {};
}

std::vector<Planned> Plan(const ZipArchive& archive, const LevelPack::Limits& limits) {
    const auto& entries = archive.entries();
    if (entries.empty())
        throw LevelPackError("the pack is an empty zip archive");
    if (entries.size() > limits.entries)
        throw LevelPackError(fmt::format("the pack holds more than {} entries", limits.entries));
    std::vector<Planned> plan;
    // files and folders hold the paths taken so far; folders also gets the parents implied by
    // deeper entries, while namedFolders has only those with an entry of their own. The split lets
    // "A/" follow "A/x", yet refuses a second "A/".
    std::set<std::string, std::less<>> files;
    std::set<std::string, std::less<>> folders;
    std::set<std::string, std::less<>> namedFolders;
    for (const ZipEntry& entry : entries) {
        // Names are checked before the prefix test, so a bad name outside the pack's folder
        // refuses the pack too. The type and encryption checks apply only to entries below the
        // prefix.
        if (std::string why = LevelPack::NameFault(entry.name); !why.empty())
            Refuse(entry.name, why);
        if (entry.name.compare(0, kPrefix.size(), kPrefix) != 0)
            continue;
        std::string_view rest = std::string_view(entry.name).substr(kPrefix.size());
        if (!rest.empty() && rest.back() == '/')
            rest.remove_suffix(1);
        if (rest.empty())
            continue;
        if (std::string why = TypeFault(entry); !why.empty())
            Refuse(entry.name, why);
        if (entry.encrypted)
            Refuse(entry.name, "it is encrypted");
        const auto parts = Components(rest);
        std::string why;
        if (!LdDataHelper::IsSafeName(std::string(parts.front()), &why))
            Refuse(entry.name, "its level folder's name is not a safe name: " + why);
        const std::string path(rest);
        // A file collides with a folder known in any way, a folder only with one that had its own
        // entry. After "A/x", a file "A" is refused but the folder "A/" passes.
        if (files.count(path) || (entry.directory ? namedFolders.count(path) : folders.count(path)))
            Refuse(entry.name, "another entry has the same name");
        std::string prefix;
        // Walks the parents only, without the last part: for "A/b/c" it tests and records "A" and
        // "A/b". A file "A/b" seen earlier refuses the entry.
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            prefix += (i ? "/" : "") + std::string(parts[i]);
            if (files.count(prefix))
                Refuse(entry.name, "another entry has the same name as its folder");
            folders.insert(prefix);
        }
        if (entry.directory) {
            namedFolders.insert(path);
            folders.insert(path);
        } else {
            // A plain file directly in "Levels Upload" is no library item and is not written.
            if (parts.size() == 1)
                continue;
            files.insert(path);
        }
        plan.push_back({&entry, path, entry.directory});
    }
    // Reached with an empty set when nothing lies below the prefix, or only plain files directly
    // in it.
    if (folders.empty())
        throw LevelPackError("The pack holds no level folders");
    return plan;
}

[[noreturn]] void ThrowSystem(const fs::path& path, int error) {
    throw LevelPackError(
        fmt::format("cannot write \"{}\": {}", engine::ShownName(path.string()), std::strerror(error)));
}

// Folders made one component at a time, never through a link: an existing component must be a folder.
void MakeFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0755) == 0)
        return;
    // Saved at once, because lstat may overwrite errno. It is lstat and not stat so that a link to
    // a folder counts as a link and is refused.
    const int error = errno;
    struct stat info {};
    if (error == EEXIST && ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return;
    ThrowSystem(folder, error);
}

// Goes from the top down, because mkdir makes only the last component: "A/b" needs "A" first.
void MakeFolders(const fs::path& base, std::string_view path) {
    fs::path at = base;
    for (std::string_view part : Components(path)) {
        at /= std::string(part);
        MakeFolder(at);
    }
}

// The root must already be resolved, as Extract makes it, or a link in its own path would break
// the comparison. The added slash keeps "/tmp/stage2/x" from passing as lying below "/tmp/stage".
bool Below(const fs::path& path, const fs::path& root) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return false;
    const std::string resolved(real);
    std::free(real);
    const std::string base = root.string() + "/";
    return resolved.compare(0, base.size(), base) == 0;
}

} // namespace

std::string LevelPack::NameFault(std::string_view name) {
    if (name.empty())
        return "its name is empty";
    if (name.size() > kMaxName)
        return fmt::format("its name is longer than {} bytes", kMaxName);
    if (name.front() == '/')
        return "its name starts with \"/\"";
    for (unsigned char c : name) {
        // POSIX treats a backslash and a colon as ordinary characters, so without these two tests
        // such names would pass.
        if (c == '\\')
            return "its name holds a backslash";
        if (c == ':')
            return "its name holds a \":\"";
        if (c < 0x20 || c == 0x7f)
            return "its name holds a control character";
    }
    if (!engine::Utf8::IsValid(name))
        return "its name is not UTF-8";
    std::string_view path = name;
    // Just one slash is dropped, as the mark of a folder; "a//" still leaves an empty component
    // and is refused. The path cannot become empty, since "/" alone was turned away above.
    if (path.back() == '/')
        path.remove_suffix(1);
    for (std::string_view part : Components(path)) {
        if (part.empty())
            return "its name has an empty component";
        if (part == "." || part == "..")
            return fmt::format("its name has a \"{}\" component", part);
        if (part.size() > kMaxComponent)
            return fmt::format("its name has a component longer than {} bytes", kMaxComponent);
    }
    return {};
}

std::vector<std::string> LevelPack::Extract(const ZipArchive& archive, const fs::path& staging,
                                            const Limits& limits) {
    // Must come before the first mkdir: a pack refused here leaves nothing on the disk.
    const std::vector<Planned> plan = Plan(archive, limits);
    // An existing folder is an error as well, so old content cannot mix with the new pack.
    if (::mkdir(staging.c_str(), 0755) != 0)
        ThrowSystem(staging, errno);
    char* real = ::realpath(staging.c_str(), nullptr);
    if (!real)
        ThrowSystem(staging, errno);
    const fs::path root(real);
    std::free(real);
    const fs::path base = root / EXTRACT_FOLDER;
    MakeFolder(base);

    std::uint64_t written = 0;
    std::set<std::string> items;
    for (const Planned& planned : plan) {
        // Many entries share an item; the set keeps each name once and sorted. A folder entry
        // without a slash gives its whole path.
        items.insert(planned.path.substr(0, planned.path.find('/')));
        if (planned.folder) {
            MakeFolders(base, planned.path);
            continue;
        }
        // There is always a slash, because Plan drops plain files without one. The parents are
        // made here since an archive need not list its folders.
        const std::size_t slash = planned.path.rfind('/');
        MakeFolders(base, std::string_view(planned.path).substr(0, slash));
        const fs::path file = base / planned.path;
        // O_EXCL makes an existing file an error instead of overwriting it, which also covers file
        // systems where two different names meet in one file.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0)
            ThrowSystem(file, errno);
        int writeError = 0;
        bool totalPassed = false;
        std::string error;
        // With the default limits and 2000 MiB written, 48 MiB of the 2048 remain, so the cap is
        // 48 instead of 64. A cap below the entry limit tells the later test that the total ran
        // out, not the entry's own allowance.
        const std::uint64_t cap = std::min(limits.entryBytes, limits.totalBytes - written);
        const ZipReadResult result = archive.Read(
            *planned.entry, cap,
            [&](std::string_view chunk) {
                while (!chunk.empty()) {
                    // write may take only part of the chunk, so the loop goes on with the rest; an
                    // interrupted call is repeated. Any other error is kept for later, and the
                    // false answer reports it to the reader.
                    const ssize_t n = ::write(fd, chunk.data(), chunk.size());
                    if (n < 0) {
                        if (errno == EINTR)
                            continue;
                        writeError = errno;
                        return false;
                    }
                    chunk.remove_prefix(std::size_t(n));
                    written += std::uint64_t(n);
                }
                return true;
            },
            error);
        totalPassed = result == ZipReadResult::TooLarge && cap < limits.entryBytes;
        // Closed before any of the throws below, so they do not leak the descriptor. An earlier
        // write error is kept, since it is the cause.
        if (::close(fd) != 0 && !writeError)
            writeError = errno;
        // Tested before the read result: a read that our own callback broke off says nothing about
        // the archive.
        if (writeError)
            ThrowSystem(file, writeError);
        if (totalPassed)
            throw LevelPackError(fmt::format("the pack unpacks to more than {} bytes", limits.totalBytes));
        if (result == ZipReadResult::TooLarge)
            Refuse(planned.entry->name, fmt::format("it unpacks to more than {} bytes", limits.entryBytes));
        if (result != ZipReadResult::Done)
            Refuse(planned.entry->name, error);
        if (!Below(file, root))
            Refuse(planned.entry->name, "it was written outside the staging folder");
    }
    return {items.begin(), items.end()};
}
