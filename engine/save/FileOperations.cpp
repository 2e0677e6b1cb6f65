#include "engine/save/FileOperations.h"

#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveReadError.h"

#include <sys/stat.h>

namespace engine::save {

namespace {

std::string BackupPath(std::string_view path) {
    return std::string(path) + ".bak";
}

// False when there is nothing to copy.
bool CopyIfPresent(std::string_view from, std::string_view to) {
    const auto source = ResolvePath(from);
    const auto target = ResolvePath(to);
    auto bytes = ReadFileLimited(source, SaveFile::kMaxFileSize, std::string(from));
    if (!bytes)
        return false;
    WriteFileAtomic(target, *bytes);
    return true;
}

} // namespace

bool FileExists(std::string_view path) {
    struct stat info {};
    return ::stat(ResolvePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileExists(const SaveSettings& settings) {
    return FileExists(settings.path);
}

void DeleteFile(std::string_view path) {
    RemoveFileDurably(ResolvePath(path));
}

void DeleteFile(const SaveSettings& settings) {
    DeleteFile(settings.path);
}

void CopyFile(std::string_view from, std::string_view to) {
    if (!CopyIfPresent(from, to))
        throw SaveReadError(std::string(from), SaveReadReason::Unreadable, "no such file");
}

void CopyFile(const SaveSettings& from, const SaveSettings& to) {
    CopyFile(from.path, to.path);
}

bool CreateBackup(std::string_view path) {
    return CopyIfPresent(path, BackupPath(path));
}

bool CreateBackup(const SaveSettings& settings) {
    return CreateBackup(settings.path);
}

bool RestoreBackup(std::string_view path) {
    return CopyIfPresent(BackupPath(path), path);
}

bool RestoreBackup(const SaveSettings& settings) {
    return RestoreBackup(settings.path);
}

} // namespace engine::save
