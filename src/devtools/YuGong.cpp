/*
 * Moves a file and its ".meta" companion as a pair. The existence checks in Move refuse the common
 * cases before anything is touched; the renames then test the target again atomically, since a
 * file can appear between check and move. If the second rename does not succeed, the first is
 * reversed.
 */
#include "devtools/YuGong.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoSource = "源文件不存在";
constexpr const char* kTargetExists = "目标文件已存在";

fs::path Meta(const fs::path& path) {
    return fs::path(path.string() + ".meta");
}

// Looks at the entry itself and not through a link, so a dangling symbolic link counts as
// existing. A failed query counts as not existing.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// A rename that never replaces: false when the target exists, by then or already.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    throw fs::filesystem_error("cannot move", from, to, std::error_code(errno, std::generic_category()));
}

} // namespace

void YuGong::Move(const fs::path& source, const fs::path& target) {
    if (!Exists(source)) {
        engine::Log::Error("{}", kNoSource);
        return;
    }
    const bool companion = Exists(Meta(source));
    if (Exists(target) || (companion && Exists(Meta(target)))) {
        engine::Log::Error("{}", kTargetExists);
        return;
    }
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());
    if (!RenameNoReplace(source, target)) {
        engine::Log::Error("{}", kTargetExists);
        return;
    }
    if (!companion)
        return;
    bool moved = false;
    try {
        moved = RenameNoReplace(Meta(source), Meta(target));
    } catch (...) {
        // The file is put back before the exception goes on, so that it is not parted from its
        // companion.
        RenameNoReplace(target, source);
        throw;
    }
    if (!moved) {
        // A companion made in between: the file goes back, so that the two stay together.
        RenameNoReplace(target, source);
        engine::Log::Error("{}", kTargetExists);
    }
}

void YuGong::MoveFiles(const fs::path&) {}
