#pragma once
// Operations on whole folder trees of the data folder: listing with names, extensions and write
// times, copy (symbolic links skipped), move, delete and clear, and plain text files read under the
// save library's size limit. Every folder or file written, moved or removed must lie in the data
// folder; sources of copies and listings may lie anywhere.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::save {

struct FolderEntry {
    std::filesystem::path path;
    std::string name;
    // The last suffix with its dot (".zlv"); empty when the name has none.
    std::string extension;
    std::filesystem::file_time_type lastWriteTime;
    bool isFolder = false;
};

// The folder's entries (symbolic links left out) in listing order, which is by name so that every
// machine lists alike; empty when the folder does not exist.
std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder);
// The same entries without their write times (left at the default), taken from the listing alone:
// nothing in the folder is opened or examined unless the file system cannot tell an entry's kind,
// which keeps a search through thousands of level folders to one read per folder.
std::vector<FolderEntry> ListFolderKinds(const std::filesystem::path& folder);

bool FolderExists(const std::filesystem::path& folder);

// The path made absolute and normal when it lies in the data folder (the folder itself counts),
// also after symbolic links are followed; SavePathError otherwise.
std::filesystem::path CheckWritableTarget(const std::filesystem::path& path);
// Whether the path lies in the data folder, without throwing.
bool IsInDataFolder(const std::filesystem::path& path);

// Creates the folder and its parents. Throws SavePathError or SaveWriteError.
void CreateFolders(const std::filesystem::path& folder);
// Copies the tree into `to` (created when missing; files already there are replaced atomically).
// Symbolic links are skipped. A target inside the source is refused. Throws SavePathError,
// SaveReadError (a file over the size limit or unreadable) or SaveWriteError.
void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames the tree (copy and delete across file systems); an existing target is refused.
void MoveTree(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes the tree; false when there was nothing. Throws SavePathError or SaveWriteError.
bool DeleteTree(const std::filesystem::path& folder);
// Removes everything inside the folder and keeps the folder.
void ClearFolder(const std::filesystem::path& folder);

// A plain text file's content, nothing when it does not exist. Over 64 MiB: SaveReadError TooLarge.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

} // namespace engine::save
