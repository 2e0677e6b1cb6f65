#pragma once
// Whole-file operations on save files by path (below the data folder) or by settings: existence,
// deletion, byte copies and one backup per file. Copies are atomic at their target and keep
// encrypted files readable, since nothing in them depends on the path.

#include "engine/save/SaveSettings.h"

#include <string_view>

namespace engine::save {

bool FileExists(std::string_view path);
bool FileExists(const SaveSettings& settings);

// A missing file is no error.
void DeleteFile(std::string_view path);
void DeleteFile(const SaveSettings& settings);

// Byte copy; throws SaveReadError when the source is missing or unreadable, SaveWriteError when the
// target cannot be written (it is then as it was).
void CopyFile(std::string_view from, std::string_view to);
void CopyFile(const SaveSettings& from, const SaveSettings& to);

// Copies the file to "<file>.bak", replacing an older backup; false (and nothing changes) when the
// file does not exist.
bool CreateBackup(std::string_view path);
bool CreateBackup(const SaveSettings& settings);

// Copies "<file>.bak" back over the file atomically; false without a backup.
bool RestoreBackup(std::string_view path);
bool RestoreBackup(const SaveSettings& settings);

} // namespace engine::save
