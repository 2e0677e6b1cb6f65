#include "engine/save/FolderTree.h"

#include "engine/core/Application.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveWriteError.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <dirent.h>

namespace engine::save {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Parts(const fs::path& path) {
    std::vector<fs::path> parts;
    for (const auto& part : path)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// Component-wise, so that "/data-old" is not taken to lie in "/data".
bool StartsWith(const fs::path& path, const fs::path& base) {
    const auto parts = Parts(path);
    const auto baseParts = Parts(base);
    return parts.size() >= baseParts.size() && std::equal(baseParts.begin(), baseParts.end(), parts.begin());
}

fs::path Normal(const fs::path& path) {
    fs::path normal = fs::absolute(path).lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

[[noreturn]] void ThrowWrite(const fs::path& path, const std::error_code& error) {
    throw SaveWriteError(path.string(), error.message());
}

} // namespace

std::vector<FolderEntry> ListFolder(const fs::path& folder) {
    std::vector<FolderEntry> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return entries;
    for (const fs::directory_entry& entry : it) {
        std::error_code ec;
        const fs::file_status status = entry.symlink_status(ec);
        if (ec || fs::is_symlink(status))
            continue;
        FolderEntry item;
        item.path = entry.path();
        item.name = entry.path().filename().string();
        item.extension = entry.path().extension().string();
        item.lastWriteTime = entry.last_write_time(ec);
        item.isFolder = fs::is_directory(status);
        entries.push_back(std::move(item));
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

std::vector<FolderEntry> ListFolderKinds(const fs::path& folder) {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK)
            continue;
        if (entry->d_type == DT_UNKNOWN) {
            // Not typed by this file system: asked without following a link, as ListFolder does.
            std::error_code ec;
            const fs::file_status status = fs::symlink_status(folder / name, ec);
            if (ec || fs::is_symlink(status))
                continue;
            isFolder = fs::is_directory(status);
        }
        FolderEntry item;
        item.path = folder / name;
        item.name = name;
        const size_t dot = name.rfind('.');
        // As fs::path::extension: a leading dot alone makes no extension.
        if (dot != std::string_view::npos && dot != 0)
            item.extension = name.substr(dot);
        item.isFolder = isFolder;
        entries.push_back(std::move(item));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool FolderExists(const fs::path& folder) {
    std::error_code error;
    return !folder.empty() && fs::is_directory(folder, error);
}

fs::path CheckWritableTarget(const fs::path& path) {
    const std::string text = path.string();
    if (text.empty())
        throw SavePathError(text, "empty");
    if (text.find('\0') != std::string::npos)
        throw SavePathError(text, "contains a NUL byte");
    for (const auto& part : path)
        if (part == "..")
            throw SavePathError(text, "contains a '..' component");
    const fs::path root = Normal(Application::dataPath());
    const fs::path target = Normal(path.is_absolute() ? path : root / path);
    if (!StartsWith(target, root))
        throw SavePathError(text, "outside the data folder");
    CheckStaysInside(target, root, text);
    return target;
}

bool IsInDataFolder(const fs::path& path) {
    try {
        CheckWritableTarget(path);
        return true;
    } catch (const SavePathError&) {
        return false;
    }
}

void CreateFolders(const fs::path& folder) {
    const fs::path target = CheckWritableTarget(folder);
    std::error_code error;
    fs::create_directories(target, error);
    if (error)
        ThrowWrite(target, error);
}

namespace {

void CopyInto(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to, error);
    if (error)
        ThrowWrite(to, error);
    for (const FolderEntry& entry : ListFolder(from)) {
        if (entry.isFolder) {
            CopyInto(entry.path, to / entry.name);
            continue;
        }
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(entry.path, ec)))
            continue;
        const auto bytes = ReadFileLimited(entry.path, SaveFile::kMaxFileSize, entry.path.string());
        if (bytes)
            WriteFileAtomic(to / entry.name, *bytes);
    }
}

} // namespace

void CopyTree(const fs::path& from, const fs::path& to) {
    const fs::path target = CheckWritableTarget(to);
    const fs::path source = Normal(from);
    if (!FolderExists(source))
        throw SaveWriteError(to.string(), "the folder \"" + from.string() + "\" does not exist");
    if (StartsWith(target, source))
        throw SavePathError(to.string(), "inside the folder it would be copied from");
    CopyInto(source, target);
}

void MoveTree(const fs::path& from, const fs::path& to) {
    const fs::path source = CheckWritableTarget(from);
    const fs::path target = CheckWritableTarget(to);
    std::error_code error;
    if (!FolderExists(source))
        throw SaveWriteError(to.string(), "the folder \"" + from.string() + "\" does not exist");
    if (fs::exists(fs::symlink_status(target, error)))
        throw SaveWriteError(to.string(), "it exists already");
    if (StartsWith(target, source))
        throw SavePathError(to.string(), "inside the folder it would be moved from");
    fs::create_directories(target.parent_path(), error);
    if (error)
        ThrowWrite(target, error);
    fs::rename(source, target, error);
    if (!error)
        return;
    if (error.value() != EXDEV)
        ThrowWrite(target, error);
    CopyInto(source, target);
    DeleteTree(source);
}

bool DeleteTree(const fs::path& folder) {
    const fs::path target = CheckWritableTarget(folder);
    if (target == Normal(Application::dataPath()))
        throw SavePathError(folder.string(), "the data folder itself");
    std::error_code error;
    if (!fs::exists(fs::symlink_status(target, error)))
        return false;
    fs::remove_all(target, error);
    if (error)
        ThrowWrite(target, error);
    return true;
}

void ClearFolder(const fs::path& folder) {
    const fs::path target = CheckWritableTarget(folder);
    std::error_code error;
    fs::directory_iterator it(target, error);
    if (error)
        return;
    std::vector<fs::path> children;
    for (const fs::directory_entry& entry : it)
        children.push_back(entry.path());
    for (const fs::path& child : children) {
        fs::remove_all(child, error);
        if (error)
            ThrowWrite(child, error);
    }
}

std::optional<std::string> ReadTextFile(const fs::path& file) {
    return ReadFileLimited(file, SaveFile::kMaxFileSize, file.string());
}

} // namespace engine::save
