#pragma once
// Whole-file reads and writes for every file the program stores: a write lands whole or leaves the old
// file as it was, even when the process dies or the disk fills up part-way.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::save {

// Writes the process's temporary of the target in the target's folder (creating the folders), flushes
// it to disk, renames it over the target and flushes the folder. Throws SaveWriteError with the
// system's message on any failure, after removing the temporary; the old target is then untouched.
// Stale temporaries of the target are removed first.
void WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes);

// The temporary that the process `pid` writes for the target: "<target>.zuri-tmp.<pid>", a name that
// says which program made it and which process it belonged to.
std::filesystem::path TemporaryPathOf(const std::filesystem::path& target, long pid);

// Removes the temporaries of the target left by writers that died part-way: regular files of this
// user named exactly as TemporaryPathOf names them, whose process is gone (or is this one, not
// writing it now). Nothing else is touched, and failures are ignored. Answers how many went.
size_t RemoveStaleTemporaries(const std::filesystem::path& target);

// Removes the file and flushes its folder; a missing file is no error. Throws SaveWriteError.
void RemoveFileDurably(const std::filesystem::path& target);

// Renames `from` over `to` (replacing it; both in one folder) and flushes the folder; false when
// `from` does not exist. Throws SaveWriteError, and then both are as they were.
bool RenameFileDurably(const std::filesystem::path& from, const std::filesystem::path& to);

// The one way a file from outside the program is opened for reading: a descriptor (close it) on a
// regular file, -1 when nothing has the name. A FIFO, a device, a socket or a folder is refused at
// once (SaveReadError Unreadable naming `shownPath`), never waited on; links are followed.
int OpenRegularFile(const std::filesystem::path& file, const std::string& shownPath);

// The file's bytes, read through OpenRegularFile, or nothing when it does not exist. A file over `limit`
// bytes is refused before it is read (SaveReadError TooLarge); other failures are SaveReadError Unreadable.
// `shownPath` is the path the error names.
std::optional<std::string> ReadFileLimited(const std::filesystem::path& file, std::size_t limit,
                                           const std::string& shownPath);

// ReadFileLimited for readers that report rather than throw: none with `reason` set to why ("no such
// file", "not a regular file", "larger than N bytes", the system's message).
std::optional<std::string> ReadFileOrReason(const std::filesystem::path& file, std::size_t limit,
                                            std::string& reason);

// Called after the temporary is flushed and closed, just before the rename, so that tests can stop a
// writer at the one moment where both versions exist. Empty by default.
void SetBeforeRenameHookForTesting(std::function<void(const std::filesystem::path& temporary)> hook);

} // namespace engine::save
