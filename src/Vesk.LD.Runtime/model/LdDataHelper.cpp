/*
 * Walks folder trees for files of one extension and carries out the copies, moves and deletions
 * behind the level library. The three public searches are fronts for one recursive Search; they
 * differ in whether it reports folders or files and whether a hit ends the descent. Copies, moves
 * and renames share a path: the name is checked, the target is joined, the engine call runs inside
 * Attempt, and a success is traced. Callers learn of a failure from an empty text or false, while
 * the reason goes to the log. The export and import dialogs are coroutines built on the same
 * copies.
 */
#include "Vesk.LD.Runtime/model/LdDataHelper.h"

#include "Vesk.LD.Runtime/model/LevelNaming.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveReadError.h"
#include "engine/save/SaveWriteError.h"
#include "engine/services/FileDialog.h"
#include "engine/services/Process.h"
#include "engine/services/SystemInfo.h"
#include "engine/text/ShownName.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using engine::save::FolderEntry;

namespace {

// Plain text joining without normalising. A folder that already ends in a slash gives "a//b",
// which the path classes read as one separator.
std::string Join(const std::string& folder, const std::string& name) {
    return folder + LdDataHelper::SLASH + name;
}

// "Levels/Cave/" has an empty filename after normalising, so the name is then taken from its
// parent path; both "Levels/Cave" and "Levels/Cave/" give "Cave".
std::string LastPart(const std::string& path) {
    return fs::path(path).lexically_normal().filename().string().empty()
               ? fs::path(path).lexically_normal().parent_path().filename().string()
               : fs::path(path).lexically_normal().filename().string();
}

std::string ParentOf(const std::string& path) {
    fs::path normal = fs::path(path).lexically_normal();
    // With a trailing slash, parent_path() only strips the slash. Without this extra step
    // "Levels/Cave/" would give "Levels/Cave" instead of "Levels".
    if (!normal.has_filename())
        normal = normal.parent_path();
    return normal.parent_path().string();
}

// Listed reports each match and descends everywhere; EndsTheSearch reports a folder once and looks
// at nothing below it.
enum class Found { Listed, EndsTheSearch };

// A file (not a folder, not a link, as the listing counts files) of that name in the folder.
bool HoldsFile(const std::string& folder, const std::string& name) {
    std::error_code error;
    // symlink_status does not follow a link, so a link is seen as a link and turned down. With the
    // error code, a missing name means false rather than an exception.
    const fs::file_status status = fs::symlink_status(fs::path(folder) / name, error);
    return !error && fs::exists(status) && !fs::is_directory(status) && !fs::is_symlink(status);
}

// Appends to the list and never clears it, so the recursion and repeated calls share one result. A
// folder that does not exist adds nothing.
void Search(const std::string& folder, const std::string& extension, std::vector<std::string>& list,
            LdDataHelper::FileSort sort, bool files, Found found = Found::Listed,
            const std::string& usualName = {}) {
    if (!engine::save::FolderExists(folder))
        return;
    // The folder that holds the usual file is found without reading the names of all it holds.
    if (found == Found::EndsTheSearch && !usualName.empty() && HoldsFile(folder, usualName)) {
        list.push_back(files ? (fs::path(folder) / usualName).string() : folder);
        return;
    }
    // Only the write-time order needs more than the listing itself.
    std::vector<FolderEntry> entries = sort == LdDataHelper::FileSort::LastWriteTime
                                           ? engine::save::ListFolder(folder)
                                           : engine::save::ListFolderKinds(folder);
    LdDataHelper::SortFileEntries(entries, sort);
    // The folder's own files are tested before the loop below descends. A match may be listed
    // after a subfolder, and by then that subfolder would already have been searched.
    if (found == Found::EndsTheSearch) {
        // The extension is compared exactly, dot and case included, so ".ZLV" does not match
        // ".zlv".
        const auto file = std::find_if(entries.begin(), entries.end(), [&](const FolderEntry& entry) {
            return !entry.isFolder && entry.extension == extension;
        });
        if (file != entries.end()) {
            list.push_back(files ? file->path.string() : folder);
            return;
        }
    }
    for (const FolderEntry& entry : entries) {
        if (entry.isFolder)
            Search(entry.path.string(), extension, list, LdDataHelper::FileSort::None, files, found,
                   usualName);
        else if (entry.extension == extension)
            list.push_back(files ? entry.path.string() : folder);
    }
}

// Runs a file operation; a refusal or failure is logged as one error naming the operation.
template <class Operation>
bool Attempt(const char* what, Operation&& operation) {
    // The operation's own result is dropped; a caller that needs one captures a variable by
    // reference, as DeleteFolder does. Only exceptions derived from std::exception become false.
    try {
        operation();
        return true;
    } catch (const std::exception& error) {
        engine::Log::Error("{0} failed: {1}", what, error.what());
        return false;
    }
}

// One line per folder operation that reached the disk, so scripted runs see what the library did.
void TraceFiles(const char* verb, const std::string& from, const std::string& to) {
    std::string text =
        std::string(verb) + ' ' + engine::PlayTrace::Quote(engine::PlayTrace::DataRelative(from));
    // A deletion has no target and passes an empty text, so its line holds the verb and one path;
    // copies and moves hold two.
    if (!to.empty())
        text += ' ' + engine::PlayTrace::Quote(engine::PlayTrace::DataRelative(to));
    engine::PlayTrace::Write("files", text);
}

// Expects a target whose last part has already been checked. The trace comes after the copy, so a
// failed copy leaves an error in the log but no trace line.
std::string CopyTo(const char* what, const std::string& source, const std::string& target) {
    if (!Attempt(what, [&] { engine::save::CopyTree(source, target); }))
        return {};
    TraceFiles("copy", source, target);
    return target;
}

} // namespace

bool LdDataHelper::IsInMacOS() {
    // A substring test, so text around the name does not matter: "Mac OS X" contains "Mac OS".
    return engine::services::SystemInfo::OperatingSystem().find(OS_MAC) != std::string::npos;
}

bool LdDataHelper::IsInWinOS() {
    return engine::services::SystemInfo::OperatingSystem().find(OS_WIN) != std::string::npos;
}

void LdDataHelper::GetFolderPathsContainExtension(const std::string& folder, const std::string& extension,
                                                  std::vector<std::string>& list, FileSort sort) {
    Search(folder, extension, list, sort, false);
}

void LdDataHelper::GetOuterFolderPathsContainExtension(const std::string& folder,
                                                       const std::string& extension,
                                                       std::vector<std::string>& list,
                                                       const std::string& usualName) {
    Search(folder, extension, list, FileSort::None, false, Found::EndsTheSearch, usualName);
}

void LdDataHelper::GetFilePathsContainExtension(const std::string& folder, const std::string& extension,
                                                std::vector<std::string>& list, FileSort sort) {
    Search(folder, extension, list, sort, true);
}

void LdDataHelper::SortFileEntries(std::vector<FolderEntry>& entries, FileSort sort) {
    if (sort != FileSort::LastWriteTime)
        return;
    // Entries with equal times stay in listing order: times 5, 3, 5 become 3 and then the two
    // fives as they stood.
    std::stable_sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return a.lastWriteTime < b.lastWriteTime;
    });
}

std::string LdDataHelper::DuplicateFolder(const std::string& folderPath, const std::string& newName) {
    if (!LdDataHelper::CheckName("Duplicating a folder", newName))
        return {};
    // The copy lands beside its source: "Levels/Cave" duplicated as "Cave 2" becomes "Levels/Cave
    // 2". Since the name was checked to be one component, it cannot lead out of the parent folder.
    return CopyTo("Duplicating a folder", folderPath, Join(ParentOf(folderPath), newName));
}

std::string LdDataHelper::RenameAndCopyFolderTo(const std::string& sourcePath, const std::string& newName,
                                                const std::string& targetFolder) {
    if (!LdDataHelper::CheckName("Copying a folder", newName))
        return {};
    // An existing folder of that name is not looked for here; ImportFile asks FreeFolderName for a
    // free name first.
    return CopyTo("Copying a folder", sourcePath, Join(targetFolder, newName));
}

std::string LdDataHelper::CopyFolderTo(const std::string& folderPath, const std::string& targetFolder) {
    // The name comes from the path itself but can still be unusable: "/" has no last part, and the
    // check then refuses it as empty.
    const std::string name = LastPart(folderPath);
    if (!LdDataHelper::CheckName("Copying a folder", name))
        return {};
    return CopyTo("Copying a folder", folderPath, Join(targetFolder, name));
}

bool LdDataHelper::MoveFolderTo(const std::string& folderPath, const std::string& targetFolder) {
    const std::string name = LastPart(folderPath);
    if (!LdDataHelper::CheckName("Moving a folder", name))
        return false;
    const std::string target = Join(targetFolder, name);
    // Both sides are normalised, so "Levels/./Cave" and "Levels/Cave" count as one place. This
    // false comes without a log line, unlike the others.
    if (fs::path(target).lexically_normal() == fs::path(folderPath).lexically_normal())
        return false;
    if (!Attempt("Moving a folder", [&] { engine::save::MoveTree(folderPath, target); }))
        return false;
    TraceFiles("move", folderPath, target);
    return true;
}

bool LdDataHelper::RenameFolder(const std::string& folderPath, const std::string& newName) {
    if (!LdDataHelper::CheckName("Renaming a folder", newName))
        return false;
    // The folder keeps its parent and changes only its last part, so renaming is a move within one
    // folder.
    const std::string target = Join(ParentOf(folderPath), newName);
    if (!Attempt("Renaming a folder", [&] { engine::save::MoveTree(folderPath, target); }))
        return false;
    TraceFiles("move", folderPath, target);
    return true;
}

std::string LdDataHelper::FreeFolderName(const std::string& targetFolder, const std::string& name) {
    std::string free = name;
    std::error_code error;
    // exists() follows links and says false for one whose target is gone, so is_symlink() is asked
    // too. The name is free only at this moment, because nothing reserves it; use it right away.
    while (fs::exists(fs::path(targetFolder) / free, error) ||
           fs::is_symlink(fs::path(targetFolder) / free, error))
        free = LevelNaming::GetUniqueName(free);
    return free;
}

bool LdDataHelper::DeleteFolder(const std::string& path) {
    // DeleteTree has two ways to fail: an exception, which Attempt logs, and false for a path that
    // is not there, which is logged below.
    bool deleted = false;
    if (!Attempt("Deleting a folder", [&] { deleted = engine::save::DeleteTree(path); }))
        return false;
    if (!deleted)
        engine::Log::Error("Deleting a folder failed: \"{0}\" does not exist", path);
    else
        TraceFiles("delete", path, {});
    return deleted;
}

bool LdDataHelper::ClearFolder(const std::string& path) {
    return Attempt("Clearing a folder", [&] { engine::save::ClearFolder(path); });
}

std::string LdDataHelper::GetValidFileName(const std::string& text) {
    std::string name = text;
    // Only one blank goes, and before the other characters do. Cleaning does not replace the
    // check: "/" becomes empty and ".." stays, so the result still has to pass IsSafeName.
    if (!name.empty() && name.back() == ' ')
        name.pop_back();
    std::erase_if(name, [](char c) {
        // Plain char may be signed; bytes of non-ASCII letters would then be negative, count as
        // below 0x20 and be dropped.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
    return name;
}

bool LdDataHelper::CheckName(const char* what, const std::string& name) {
    std::string why;
    if (IsSafeName(name, &why))
        return true;
    // The refused name may hold control characters, so it goes through ShownName before it reaches
    // the log.
    engine::Log::Error("{0} refused: the name \"{1}\" {2}", what, engine::ShownName(name), why);
    return false;
}

bool LdDataHelper::IsSafeName(const std::string& name, std::string* why) {
    // Returns false in each case so that a test can end with it. On success `why` is left
    // untouched.
    const auto refuse = [&](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (name.empty())
        return refuse("is empty");
    if (name == "." || name == "..")
        return refuse("names a folder step, not a folder");
    // Testing single bytes works on UTF-8 because the bytes of a multi-byte character are all 0x80
    // or above and never look like a slash or control character.
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\')
            return refuse("holds a path separator");
        if (byte < 0x20 || byte == 0x7F)
            return refuse("holds a control character");
    }
    // Embeddings, overrides and isolates show a name in another order than its bytes ("txt.exe"
    // reversed before a real extension).
    for (size_t index = 0; index < name.size();) {
        // Next moves the index past the character it reads, so the loop has no step of its own.
        // Decoding is needed because U+202E is the bytes E2 80 AE, which the loop above lets
        // through.
        const char32_t code = engine::Utf8::Next(name, index);
        if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))
            return refuse("holds a bidirectional control character");
    }
    return true;
}

bool LdDataHelper::IsSafeShortPath(const std::string& shortPath, std::string* why) {
    if (shortPath.empty()) {
        if (why)
            *why = "is empty";
        return false;
    }
    size_t from = 0;
    for (;;) {
        // "A/B" is tested as "A" and then "B". A leading, trailing or doubled slash leaves an
        // empty component, which IsSafeName refuses, so "A//B" and "A/" both fail.
        const size_t slash = shortPath.find('/', from);
        if (!IsSafeName(shortPath.substr(from, slash == std::string::npos ? std::string::npos : slash - from),
                        why))
            return false;
        if (slash == std::string::npos)
            return true;
        from = slash + 1;
    }
}

// The texts are taken by value because the coroutine is suspended while the dialog is open and the
// caller's arguments may be gone by then.
engine::Task<void> LdDataHelper::ExportFile(std::string saveName, std::string filePath) {
    engine::services::FileDialogRequest request;
    request.kind = engine::services::FileDialogKind::Save;
    request.pick = engine::services::FileDialogPick::FilesAndFolders;
    request.allowMultiSelection = false;
    request.title = "Save Level";
    request.initialPath = engine::Application::dataPath().string();
    request.loadButtonText = "Save";
    const engine::services::FileDialogResult result =
        co_await engine::services::FileDialogs::Get().Show(std::move(request));
    // A cancelled dialog is no error and ends without a log line.
    if (!result.success || result.paths.empty())
        co_return;
    if (!LdDataHelper::CheckName("Exporting a level", saveName))
        co_return;
    const std::string target = Join(result.paths.front(), saveName);
    // An empty answer means the copy failed, and CopyTo has logged it already.
    if (!CopyTo("Exporting a level", filePath, target).empty())
        engine::Log::Info("Save to {0}", target);
}

engine::Task<void> LdDataHelper::ImportFile(std::string destinationPath, std::function<void()> callback) {
    engine::services::FileDialogRequest request;
    request.kind = engine::services::FileDialogKind::Load;
    request.pick = engine::services::FileDialogPick::Folders;
    request.allowMultiSelection = true;
    request.title = "Load Level";
    // Typed paths start in the data folder, where every pick has to lie.
    request.initialPath = engine::Application::dataPath().string();
    request.loadButtonText = "Load";
    const engine::services::FileDialogResult result =
        co_await engine::services::FileDialogs::Get().Show(std::move(request));
    if (result.success) {
        // Each level is copied before the next name is chosen, so FreeFolderName sees the earlier
        // copies. They land directly in the destination however deep they were found, and a failed
        // one does not stop the rest.
        for (const std::string& chosen : result.paths) {
            std::vector<std::string> levels;
            GetFolderPathsContainExtension(chosen, ".zlv", levels, FileSort::None);
            // A folder holding two level files is listed twice; one copy is enough.
            levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
            // Two picked levels of one name would otherwise merge into one folder.
            for (const std::string& level : levels)
                RenameAndCopyFolderTo(level, FreeFolderName(destinationPath, LastPart(level)),
                                      destinationPath);
        }
    }
    // Calling an empty std::function would throw, so a caller may pass none.
    if (callback)
        callback();
}

void LdDataHelper::OpenInFileBrowser(const std::string& path) {
    std::error_code error;
    // A path that does not exist counts as no folder and takes the file branch.
    const bool folder = fs::is_directory(path, error);
    engine::ProcessOptions options;
    options.searchPath = true;
    if (IsInMacOS()) {
        std::string shown = path;
        std::replace(shown.begin(), shown.end(), '\\', '/');
        std::vector<std::string> argv{"open"};
        // On its own "open" shows a folder's contents; "-R" reveals a file selected in its folder.
        if (!folder)
            argv.push_back("-R");
        argv.push_back(shown);
        engine::Process::Run(argv, {}, options);
    } else if (IsInWinOS()) {
        std::string shown = path;
        // Explorer expects backslashes after its switches, and the switch and path travel as one
        // argument, as in "/select,C:\Levels\a.zlv".
        std::replace(shown.begin(), shown.end(), '/', '\\');
        engine::Process::Run({"explorer.exe", (folder ? "/root," : "/select,") + shown}, {}, options);
    }
}
